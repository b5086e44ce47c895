#include "display/tutorialsign.h"

#include <cstdint>
#include <cstdlib>

#include "display/dialogbox.h"
#include "display/string_wrap.h"
#include "engine/world.h"
#include "frontend/prompt.h"
#include "player/player.h"
#include "world/runstate.h"

namespace vt {
namespace {

KindDef<TutorialSign> tutorialsign_kind{kTutorialSign, {.sprite = "spr_tutorialsign",
                                                         .depth = 2,
                                                         .collides = {kPlayer}}};

// A generous bound on pages, so a mistyped index cannot eat memory.
constexpr std::int32_t kMaxPages = 256;

// "text[12]" -> 12; -1 when the name is not a page.
std::int32_t page_index(const std::string& name) {
    if (name.size() < 7 || name.compare(0, 5, "text[") != 0 || name.back() != ']') return -1;
    const std::string digits = name.substr(5, name.size() - 6);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    if (digits.size() > 4) return -1;
    const auto n = static_cast<std::int32_t>(std::strtol(digits.c_str(), nullptr, 10));
    return n < kMaxPages ? n : -1;
}

}  // namespace

std::string expand_sign_text(const std::string& templ) {
    // The signs name what the player presses now: the key, the pad's button
    // or the on-screen control bound to the action.
    const std::pair<const char*, Action> keys[] = {
        {"{jump}", Action::Jump}, {"{down}", Action::Down}, {"{up}", Action::Up},
        {"{attack}", Action::Attack}, {"{dash}", Action::Dash},
    };
    std::string out;
    size_t i = 0;
    while (i < templ.size()) {
        bool replaced = false;
        if (templ[i] == '{') {
            for (const auto& [tag, action] : keys) {
                const std::string t = tag;
                if (templ.compare(i, t.size(), t) == 0) {
                    out += action_name(action);
                    i += t.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += templ[i++];
    }
    return out;
}

void TutorialSign::on_create() {
    depth = 2;
    image_speed = 0.25;
}

void TutorialSign::on_collision(Entity& other) {
    auto* p = dynamic_cast<Player*>(&other);
    if (p == nullptr) return;
    if (!p->in.key_up || p->in_state(PlayerState::frozen)) return;

    auto* box = world().spawn_as<DialogBox>(kDialogBox, x, y, -9);
    if (box != nullptr) {
        // The game's own signs have one page; further pages set by a room are
        // handed over too, so text_last can reach them.
        box->text = text;
        if (box->text.empty()) box->text.emplace_back();
        box->text_last = text_last;
        box->text_width = text_width;
        box->text[0] = string_wrap(box->text[0], box->text_width);
    }
    p->enter(PlayerState::frozen);
}

bool TutorialSign::set_property(const std::string& name, const PropValue& v) {
    const std::int32_t page = page_index(name);
    if (page >= 0) {
        // Built here, while the room is being entered, so the sign names the
        // keys bound at this moment.
        if (text.size() <= static_cast<size_t>(page)) text.resize(static_cast<size_t>(page) + 1);
        text[static_cast<size_t>(page)] = expand_sign_text(v.as_string());
        return true;
    }
    if (name == "text_last") {
        text_last = v.as_number();
        return true;
    }
    if (name == "text_width") {
        text_width = v.as_number();
        return true;
    }
    return Entity::set_property(name, v);
}

}  // namespace vt
