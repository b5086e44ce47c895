#include "app/watch.h"

#include <algorithm>
#include <cstdio>

#include "app/check.h"
#include "engine/assets.h"
#include "engine/diagnostics.h"
#include "engine/draw.h"
#include "engine/room.h"
#include "engine/world.h"
#include "physics/collision.h"
#include "platform/paths.h"
#include "player/player.h"
#include "world/runstate.h"

namespace vt {

namespace fs = std::filesystem;

namespace {
// Every file is looked at once in this many passes: at 60 a second, a save
// is seen within a quarter of a second, whatever the number of files.
constexpr std::size_t kPassesPerRound = 15;
constexpr int kYellow = 0x00FFFF;
// The folders are listed again every two seconds or so, for new files.
constexpr std::uint32_t kRoundsPerListing = 8;

// The message cut at spaces into the few lines the top of the screen holds.
std::vector<std::string> message_lines(const std::string& text) {
    constexpr std::size_t kWidth = 110, kLines = 4;
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size() && out.size() < kLines) {
        std::size_t end = std::min(text.size(), at + kWidth);
        if (end < text.size()) {
            const std::size_t space = text.rfind(' ', end);
            if (space != std::string::npos && space > at) end = space;
        }
        out.push_back(text.substr(at, end - at));
        at = end;
        while (at < text.size() && text[at] == ' ') ++at;
    }
    return out;
}
}  // namespace

Watcher::Watcher(World& w, Assets& assets, std::vector<std::string> maps, std::vector<std::string> folders)
    : world_(w), assets_(assets), maps_(std::move(maps)), folders_(std::move(folders)) {
    list_files();
    for (File& f : files_) look(f);  // as they are now: nothing has changed yet
    world_.set_overlay([this] {
        if (message_.empty()) return;
        // Over everything, small, until the file loads again.
        Draw& d = world_.draw();
        const std::vector<std::string> lines = message_lines("Not reloaded: " + message_);
        d.rectangle_color(0, 0, platform::kCanvasW, 12 + 18 * static_cast<double>(lines.size()), 0, 0.8);
        d.set_font(&run().font);
        d.set_halign(HAlign::Left);
        d.set_valign(VAlign::Top);
        for (std::size_t i = 0; i < lines.size(); ++i)
            d.text_ext(12, 6 + 18 * static_cast<double>(i), lines[i], 0.5, 0.5, 0, kYellow, 1);
    });
}

Watcher::~Watcher() { world_.set_overlay({}); }

void Watcher::add(const std::string& path, What what, const std::string& map) {
    for (const File& f : files_)
        if (f.path == path && f.map == map) return;
    files_.push_back({path, what, map});
}

void Watcher::list_files() {
    std::vector<File> old;
    old.swap(files_);
    std::error_code ec;
    // A room saved for the first time joins the game too.
    for (const std::string& folder : folders_)
        for (const std::string& m : room_files_of(folder))
            if (std::find(maps_.begin(), maps_.end(), m) == maps_.end()) maps_.push_back(m);
    for (const std::string& m : maps_) {
        add(m, What::map);
        // A tile set kept in a file of its own belongs to its map.
        for (const std::string& name : world_.room_names()) {
            const RoomData* rd = world_.room_data(name);
            if (!rd || rd->file != m) continue;
            for (const TilesetRef& t : rd->tilesets) {
                if (t.source.empty()) continue;
                const fs::path ts = platform::utf8_path(m).parent_path() / platform::utf8_path(t.source);
                add(platform::path_utf8(ts.lexically_normal().generic_u8string()), What::map, m);
            }
        }
    }
    for (const std::string& folder : folders_)
        for (auto& ent : fs::directory_iterator(platform::utf8_path(folder) / "manifest", ec))
            if (ent.path().extension() == ".json") add(platform::path_utf8(ent.path().generic_u8string()), What::manifest);
    for (const auto& [name, s] : assets_.sprites())
        if (!s.path.empty()) add(s.path, What::picture);
    for (const auto& [name, t] : assets_.tilesets())
        if (!t.path.empty()) add(t.path, What::picture);
    // What was known keeps its time: a file is new to the list, not changed.
    for (File& f : files_)
        for (const File& o : old)
            if (o.path == f.path) {
                f.time = o.time;
                f.size = o.size;
                f.exists = o.exists;
            }
}

bool Watcher::look(File& f) {
    std::error_code ec;
    const fs::path p = platform::utf8_path(f.path);
    const auto t = fs::last_write_time(p, ec);
    const bool exists = !ec;
    const std::uintmax_t size = exists ? fs::file_size(p, ec) : 0;
    const bool changed = exists != f.exists || (exists && (t != f.time || size != f.size));
    f.time = t;
    f.size = size;
    f.exists = exists;
    // A file gone is a save half done; its return is the change.
    return changed && exists;
}

void Watcher::poll() {
    if (files_.empty()) return;
    const std::size_t slice = (files_.size() + kPassesPerRound - 1) / kPassesPerRound;
    for (std::size_t i = 0; i < slice && next_ < files_.size(); ++i, ++next_) {
        File& f = files_[next_];
        if (!look(f)) continue;
        switch (f.what) {
        case What::map: changed_maps_.insert(f.map.empty() ? f.path : f.map); break;
        case What::manifest: manifest_changed_ = true; break;
        case What::picture: changed_pictures_.insert(f.path); break;
        }
    }
    if (next_ < files_.size()) return;
    next_ = 0;
    if (!changed_maps_.empty() || !changed_pictures_.empty() || manifest_changed_) reload();
    else if (++rounds_ % kRoundsPerListing == 0) list_files();
}

void Watcher::show(const std::string& fault) {
    if (fault == message_) return;
    message_ = fault;
    if (!fault.empty()) std::fprintf(stderr, "vantorra: not reloaded: %s\n", fault.c_str());
}

void Watcher::rebuild_keeping_player() {
    Player* p = the_player();
    if (!p) {
        world_.rebuild_room({});
        return;
    }
    const Real x = p->x, y = p->y, xs = p->xscale;
    world_.rebuild_room([&] {
        Player* q = the_player();
        // The room start put it at the door; where it stood is better, unless
        // a wall stands there now.
        if (!q || solid(*q, x, y)) return;
        q->x = x;
        q->y = y;
        q->xprevious = x;
        q->yprevious = y;
        q->xscale = xs;
        world_.moved(q);
    });
}

void Watcher::reload_map(const std::string& path) {
    RoomData room;
    try {
        room = load_tiled_map(path);
    } catch (const MapError& e) {
        show(e.fault.line());
        return;
    } catch (const std::exception& e) {
        show(e.what());
        return;
    }
    const std::vector<std::string> unknown = unknown_kinds(room);
    if (!unknown.empty()) {
        show(unknown.front());
        return;
    }
    show("");
    const std::string name = room.name;
    world_.add_room(std::move(room));
    if (name == world_.room()) rebuild_keeping_player();
}

void Watcher::reload() {
    const std::set<std::string> maps = std::move(changed_maps_);
    const std::set<std::string> pictures = std::move(changed_pictures_);
    const bool manifest = manifest_changed_;
    changed_maps_.clear();
    changed_pictures_.clear();
    manifest_changed_ = false;
    for (const std::string& m : maps) reload_map(m);
    if (!pictures.empty() || manifest) {
        Diagnostics faults;
        const Assets::Refreshed r = assets_.refresh(pictures, faults);
        if (!faults.empty()) {
            const std::size_t more = faults.faults().size() - 1;
            show(faults.faults().front().line() +
                 (more ? " (and " + std::to_string(more) + " more)" : std::string()));
        } else if (maps.empty()) {
            show("");
        }
        // Tile layers are baked from their tile sets when a room is entered.
        if (r.tilesets > 0) rebuild_keeping_player();
    }
    if (manifest || !maps.empty()) list_files();
}

}  // namespace vt
