/*
 * Answers which rules apply in a room. The table of rows is built on first use; a lookup copies
 * the row of that name or starts a bare one, lays the family's rules over it and then the map's
 * own properties, so the map has the last word. The answer for the room being played is kept until
 * the world or its count of room entries changes. Links between rooms set in maps are checked on
 * the list of rooms read, and a bad one is taken out of its map's properties.
 */
#include "world/rooms.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "engine/world.h"

namespace vt {
namespace {

const char* const kCaptionStart = "Vantorra";
const char* const kCaptionMenu = "Vantorra | Main Menu";
const char* const kCaptionTutorial = "Vantorra | Rorarir's Pizza";
const char* const kCaptionButcher = "Vantorra | Vuder's Butcher Shop";
const char* const kCaptionThanks = "Vantorra | Thanks for playing!";

// Fields other than the name and family stay at the struct's defaults. "level_template" becomes
// the family "leveltemplate", which has no rules of its own.
RoomRules row(const char* name) {
    RoomRules r;
    r.name = name;
    r.family = room_letters(name);
    return r;
}

RoomRules butcher(int n) {
    // row() copies the text, so the temporary string may go at the end of the statement. Rooms 1
    // to 10 get a darkness of 0.4, rooms 11 and 12 get 0.6.
    RoomRules r = row(("butcher_" + std::to_string(n)).c_str());
    // The cage lamps light only so much; the cold store is darker still.
    r.darkness = n >= 11 ? 0.6 : 0.4;
    return r;
}

// Family rules are not written into the rows, because room_rules_of() adds them: the bare PP_2 row
// has an empty restart_room, yet its lookup gives PP_1.
std::vector<RoomRules> make_table() {
    std::vector<RoomRules> t;
    {
        RoomRules r = row(kRoomInit);
        r.parked = r.fallout_exempt = r.no_gui = r.fixed_view = r.still = true;
        r.screen = true;
        r.caption = kCaptionStart;  // the window needs a name before the title gives it its own
        r.moves_on_to = kRoomDisclaimer;
        t.push_back(r);
    }
    {
        RoomRules r = row(kRoomDisclaimer);
        r.parked = r.fallout_exempt = r.no_gui = r.fixed_view = r.still = true;
        r.screen = true;
        t.push_back(r);
    }
    {
        RoomRules r = row(kRoomTitle);
        r.parked = r.fallout_exempt = r.no_gui = r.fixed_view = true;
        r.pause_refused = true;
        r.menu_fade = true;
        r.title = true;
        r.screen = true;
        r.music = "mus_menudark";
        r.caption = kCaptionMenu;
        t.push_back(r);
    }
    {
        RoomRules r = row(kRoomTutorialStart);
        r.music = "mus_tutorial";
        r.caption = kCaptionTutorial;
        r.clock = RoomClock::start;
        r.opening_fade = true;
        t.push_back(r);
    }
    t.push_back(row("PP_2"));
    {
        RoomRules r = row("PP_3");
        r.fallout_trophies = {{0, "tutorial1"}};
        t.push_back(r);
    }
    t.push_back(row("PP_4"));
    t.push_back(row("PP_5"));
    {
        RoomRules r = row("level_template");
        r.caption = kCaptionTutorial;
        t.push_back(r);
    }
    {
        // The letters of this name give "tutorialskip", not "PP", so the tutorial family's restart
        // room and hidden overlay do not reach it.
        RoomRules r = row(kRoomSecret);
        r.parked = r.fallout_exempt = r.fixed_view = r.still = true;
        r.quiet_dash = true;
        r.music = "mus_ambience";
        r.caption = kCaptionTutorial;
        r.clock = RoomClock::glitch;
        r.ending = RoomEnding::quit;
        r.trophies = {{5, "secret"}};
        t.push_back(r);
    }
    {
        RoomRules r = butcher(1);
        r.doors_shut = true;  // the way back into the tutorial closes once the chase begins
        r.music = "mus_butcher";
        r.caption = kCaptionButcher;
        r.clock = RoomClock::start;
        r.trophies = {{1, "tutorial2"}, {2, "tutorial3"}};
        t.push_back(r);
    }
    // These rows leave music and caption empty, which keeps whatever an earlier room set, such as
    // butcher_1.
    for (int n = 2; n <= 12; ++n) {
        RoomRules r = butcher(n);
        if (n == 4) {
            r.ambience = true;
            r.chaser_scene = true;
        }
        if (n == 7) r.chaser_drops_in = true;
        if (n == 12) r.chaser_fast = r.chaser_hidden = true;
        t.push_back(r);
    }
    {
        RoomRules r = row(kRoomThanks);
        r.parked = r.still = true;
        r.no_overlay = true;
        r.music = "mus_menudark";
        r.caption = kCaptionThanks;
        r.clock = RoomClock::stop;
        r.ending = RoomEnding::thanks;
        r.trophies = {{6, "halloween"}, {3, "vuder1"}, {4, "vuder2"}};
        t.push_back(r);
    }
    {
        RoomRules r = row(kRoomPlayground);
        r.no_gui = true;
        r.no_overlay = true;
        r.frees_player = true;
        r.restart_room = kRoomTitle;
        r.music = "mus_menu";
        r.caption = kCaptionThanks;
        t.push_back(r);
    }
    return t;
}

// Above a half is on: 1 sets the flag, 0 and 0.5 clear it.
bool flag(const PropValue& v) { return v.as_number() > 0.5; }

// A map property of a field's name overrides the field for that map's room.
void apply_props(RoomRules& r, const Properties& props) {
    // An unknown key changes nothing. The name and the two trophy lists have no key here and stay
    // as the row gave them.
    for (const auto& [key, v] : props) {
        if (key == "family") r.family = v.as_string();
        else if (key == "parked") r.parked = flag(v);
        else if (key == "fallout_exempt") r.fallout_exempt = flag(v);
        else if (key == "no_gui") r.no_gui = flag(v);
        else if (key == "fixed_view") r.fixed_view = flag(v);
        else if (key == "still") r.still = flag(v);
        else if (key == "pause_refused") r.pause_refused = flag(v);
        else if (key == "no_overlay") r.no_overlay = flag(v);
        else if (key == "darkness") r.darkness = v.as_number();
        else if (key == "ambience") r.ambience = flag(v);
        else if (key == "menu_fade") r.menu_fade = flag(v);
        else if (key == "doors_shut") r.doors_shut = flag(v);
        else if (key == "quiet_dash") r.quiet_dash = flag(v);
        else if (key == "frees_player") r.frees_player = flag(v);
        else if (key == "music") r.music = v.as_string();
        else if (key == "caption") r.caption = v.as_string();
        else if (key == "moves_on_to") r.moves_on_to = v.as_string();
        else if (key == "restart_room") r.restart_room = v.as_string();
        else if (key == "clock") {
            // A word other than these four leaves the row's clock alone, while "none" switches off
            // one the row had set.
            const std::string c = v.as_string();
            if (c == "start") r.clock = RoomClock::start;
            else if (c == "stop") r.clock = RoomClock::stop;
            else if (c == "glitch") r.clock = RoomClock::glitch;
            else if (c == "none") r.clock = RoomClock::none;
        }
        else if (key == "ending") {
            const std::string e = v.as_string();
            if (e == "thanks") r.ending = RoomEnding::thanks;
            else if (e == "quit") r.ending = RoomEnding::quit;
            else if (e == "none") r.ending = RoomEnding::none;
        }
        else if (key == "opening_fade") r.opening_fade = flag(v);
        else if (key == "title") r.title = flag(v);
        else if (key == "screen") r.screen = flag(v);
        else if (key == "chaser_scene") r.chaser_scene = flag(v);
        else if (key == "chaser_fast") r.chaser_fast = flag(v);
        else if (key == "chaser_hidden") r.chaser_hidden = flag(v);
        else if (key == "chaser_drops_in") r.chaser_drops_in = flag(v);
    }
}

}  // namespace

std::string room_letters(const std::string& room) {
    std::string out;
    // std::isalpha is undefined for negative values, which a plain char can hold for bytes above
    // 127, hence the cast. Case is kept, so "pp_1" gives "pp" and misses the tutorial family; a
    // name without letters gives an empty family.
    for (char c : room)
        if (std::isalpha(static_cast<unsigned char>(c))) out += c;
    return out;
}

const std::vector<RoomRules>& room_table() {
    static const std::vector<RoomRules> table = make_table();
    return table;
}

RoomRules room_rules_of(const World& w, const std::string& room) {
    RoomRules r;
    bool found = false;
    for (const RoomRules& t : room_table()) {
        if (t.name == room) {
            r = t;
            found = true;
            break;
        }
    }
    if (!found) r = row(room.c_str());
    const RoomData* data = w.room_data(room);
    if (data) {
        // The family is read ahead of the other properties because the rules below depend on it: a
        // map "attic" with family "butcher" restarts at butcher_1.
        if (const PropValue* v = find_prop(data->props, "family")) r.family = v->as_string();
    }
    // The family's rules, whichever of its rooms: the tutorial pizzeria shows
    // no camera overlay, and a restart goes back to a family's first room.
    if (r.family == kFamilyTutorial) {
        r.no_overlay = true;
        r.restart_room = kRoomTutorialStart;
    } else if (r.family == kFamilyButcher) {
        r.restart_room = kRoomButcherStart;
    }
    // Applied after the family's rules so that a map can undo them: no_overlay set to 0 in a PP
    // room brings the overlay back.
    if (data) apply_props(r, data->props);
    return r;
}

void check_room_links(std::vector<RoomData>& rooms) {
    // A later map of the same name wins, as when the rooms are added.
    std::map<std::string, RoomData*> by_name;
    // These pointers reach into the caller's vector, so it must not grow or shrink during the
    // check. An earlier map of a repeated name is not checked.
    for (RoomData& r : rooms) by_name[r.name] = &r;
    auto drop = [](RoomData& r, const char* key, const std::string& why) {
        const PropValue* v = find_prop(r.props, key);
        report(Fault{r.file, "map", std::string(key) + " '" + (v ? v->as_string() : "") + "' " + why +
                                             "; the rule is dropped"});
        // Erased after the report, which still reads the value through v. A row's own rule shows
        // again once the map's is gone.
        r.props.erase(std::remove_if(r.props.begin(), r.props.end(), [&](const auto& p) { return p.first == key; }),
                      r.props.end());
    };
    for (auto& [name, r] : by_name) {
        for (const char* key : {"moves_on_to", "restart_room"}) {
            // An empty value is accepted: it means no target, and lets a map cancel the link its
            // row has.
            const PropValue* v = find_prop(r->props, key);
            if (v && !v->as_string().empty() && !by_name.count(v->as_string()))
                drop(*r, key, "names a room that does not exist");
        }
    }
    // Where a room moves on to: its map's rule, else its row's.
    auto next = [&](const std::string& room) -> std::string {
        auto it = by_name.find(room);
        // A property found here counts even when empty, so the row is asked only if the map says
        // nothing.
        if (it != by_name.end())
            if (const PropValue* v = find_prop(it->second->props, "moves_on_to")) return v->as_string();
        for (const RoomRules& t : room_table())
            if (t.name == room) return t.moves_on_to;
        return "";
    };
    for (auto& [name, r] : by_name) {
        if (!find_prop(r->props, "moves_on_to")) continue;
        // Followed as far as there are rooms; coming back to this one is a
        // loop that would change rooms every step.
        std::set<std::string> seen{name};
        // If maps "a" and "b" name each other, the walk from "a" goes to "b" and back to "a", so
        // a's rule is dropped. The walk from "b" then ends at "a", and b's rule stays.
        for (std::string at = next(name); !at.empty() && by_name.count(at); at = next(at)) {
            if (at == name) {
                drop(*r, "moves_on_to", "leads back to this room through rooms that all move on");
                break;
            }
            if (!seen.insert(at).second) break;  // a loop further on, dropped from a room of its own
        }
    }
}

const RoomRules& room_rules() {
    static const World* cached_world = nullptr;
    static std::uint64_t cached_serial = 0, cached_entry = 0;
    static RoomRules cached;
    const World& w = world();
    // The null cached_world makes the first call fill the cache. The entry count catches coming
    // back into the same room, where the name alone would look unchanged. The returned reference
    // stays valid, but its contents are replaced by the first call after a change, so copy what
    // must outlast the room.
    if (cached_world != &w || cached_serial != w.serial() || cached_entry != w.room_entries()) {
        cached = room_rules_of(w, w.room());
        cached_world = &w;
        cached_serial = w.serial();
        cached_entry = w.room_entries();
    }
    return cached;
}

}  // namespace vt
