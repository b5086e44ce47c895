/*
 * Works out from a JSON list of data parts, with byte sizes and the part indices each room needs,
 * whether a room's data has arrived and how far along it is, and draws the wait as a bar. load
 * fills the tables; needs picks a room's own list or the shared fallback, and landed and fraction
 * both build on it. Parts are taken to arrive in list order, so a single count of arrived parts
 * tells which indices are complete.
 */
#include "app/late_rooms.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "display/camera.h"
#include "engine/assets.h"
#include "engine/draw.h"
#include "engine/world.h"
#include "platform/files.h"
#include "platform/late_data.h"
#include "world/runstate.h"

namespace vt {

bool LateRooms::load(const std::string& path) {
    std::string text;
    if (!platform::file_exists(path) || !platform::read_file(path, text)) return false;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("parts") || !doc["parts"].is_array()) return false;
    bytes_.clear();
    for (const auto& p : doc["parts"]) bytes_.push_back(p.value("bytes", 0.0));
    const int n = static_cast<int>(bytes_.size());
    // Keeps only whole-number indices from 0 to n - 1, which is what lets fraction index bytes_
    // without a check. The sizes must therefore be read before any list.
    auto parts = [n](const nlohmann::json& list) {
        std::vector<int> out;
        if (list.is_array())
            for (const auto& v : list)
                if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < n) out.push_back(v.get<int>());
        return out;
    };
    rooms_.clear();
    if (doc.contains("rooms") && doc["rooms"].is_object())
        for (auto it = doc["rooms"].begin(); it != doc["rooms"].end(); ++it) rooms_[it.key()] = parts(*it);
    // A room the list does not name waits for everything but the music.
    other_rooms_ = doc.contains("other_rooms") ? parts(doc["other_rooms"]) : std::vector<int>{};
    return true;
}

const std::vector<int>& LateRooms::needs(const std::string& room) const {
    auto it = rooms_.find(room);
    return it == rooms_.end() ? other_rooms_ : it->second;
}

bool LateRooms::landed(const std::string& room, int arrived) const {
    // A room that needs nothing has landed, as all_of is true over an empty list. With needs {0,
    // 2} and two parts arrived, part 2 is still out and the room waits.
    const std::vector<int>& n = needs(room);
    return std::all_of(n.begin(), n.end(), [&](int p) { return p < arrived; });
}

double LateRooms::fraction(const std::string& room, int arrived) const {
    double want = 0, got = 0;
    for (int p : needs(room)) {
        const double b = bytes_[static_cast<std::size_t>(p)];
        want += b;
        // A part still coming counts for what has been received, capped at its listed size. Sizes
        // 100 and 300, with the first landed and 150 bytes of the second in, give 250 / 400 =
        // 0.625.
        got += p < arrived ? b : std::min(b, platform::late_part_received(p));
    }
    return want > 0 ? got / want : 1.0;
}

void draw_loading_screen(World& w, double fraction) {
    constexpr double kBarW = 360, kBarH = 18, kBarY = 300;
    auto& r = w.platform().renderer();
    Draw& d = w.draw();
    r.begin_frame(0);
    d.begin_gui();
    d.set_alpha(1);
    d.set_color(c_white);
    // Before the camera has built the game font (a page started in a level
    // waits before its first room), the same one is made here.
    static Font own;
    if (!run().font.sprite && !own.sprite)
        if (const Sprite* s = w.assets().sprite("spr_font"))
            own = make_sprite_font(*s, kGameFontChars, true, 0);
    const Font& font = run().font.sprite ? run().font : own;
    if (font.sprite) {
        d.set_font(&font);
        d.set_halign(HAlign::Center);
        d.set_valign(VAlign::Top);
        d.text(480, 240, "LOADING");
        d.set_halign(HAlign::Left);
    }
    const double x = 480 - kBarW / 2;
    d.rectangle(x - 4, kBarY - 4, x + kBarW + 4, kBarY + kBarH + 4, true);
    d.rectangle(x, kBarY, x + kBarW * std::clamp(fraction, 0.0, 1.0), kBarY + kBarH, false);
    r.end_frame();
    d.take_texts();
}

}  // namespace vt
