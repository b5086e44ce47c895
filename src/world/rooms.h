// What the game decides by room: one record per room, in one table.
//
// Every rule that used to hang on a room's name (the front-end rooms that
// park the player, the rooms without a heads-up display, the darkened
// butcher rooms, the music, the caption, the clock, the trophies handed out
// on entry, the butcher's ways in particular rooms) is a field here. A new
// room needs only its map: without a row it takes its family's rules, and a
// map may override any field for its own room with a map property of the
// field's name (docs/levels.md). A row is for a room whose rules differ from
// its family's and belong with the game rather than the map.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vt {

struct RoomData;

class World;

// The rooms the game's code goes to by name.
inline constexpr const char* kRoomInit = "Init";
inline constexpr const char* kRoomDisclaimer = "Disclaimer";
inline constexpr const char* kRoomTitle = "Titlescreen";
inline constexpr const char* kRoomTutorialStart = "PP_1";
inline constexpr const char* kRoomButcherStart = "butcher_1";
inline constexpr const char* kRoomThanks = "halloween_demoend";
inline constexpr const char* kRoomSecret = "tutorialskip_1";
inline constexpr const char* kRoomPlayground = "afterdemo_playground";
// Made by the game itself where the program cannot end (see endcard.h).
inline constexpr const char* kRoomEndCard = "endcard";

// How a fade-out that has come back from black ends in the room.
enum class RoomEnding : std::uint8_t {
    none,    // it goes; play goes on
    thanks,  // a slow darkening, a pause, then on to the playground
    quit,    // a long pause, then the game ends
};

// The room families with rules of their own.
inline constexpr const char* kFamilyTutorial = "PP";
inline constexpr const char* kFamilyButcher = "butcher";

// What the speedrun clock does on entering the room.
enum class RoomClock : std::uint8_t {
    none,
    start,   // starts counting, unless it already is
    stop,    // stops for good
    glitch,  // the secret room's glitch
};

struct RoomRules {
    std::string name;
    // The room family: the letters of the name ("PP_3" -> "PP"). A restart
    // from the pause menu goes to the family's first room; the tutorial
    // family (PP) costs no health and shows no camera overlay, the butcher
    // family brings the butcher track back. These family rules apply to a
    // room with no row too.
    std::string family;
    bool parked = false;          // the player is held out of sight
    bool fallout_exempt = false;  // falling out of the room is not a death
    bool no_gui = false;          // no speedrun clock, no minimap
    bool fixed_view = false;      // the view is not steered, no heads-up display
    bool still = false;           // the pause menu neither animates nor opens
    bool pause_refused = false;   // the pause menu does not open (it may still slide)
    bool no_overlay = false;      // no camera overlay (darkness, health, score)
    double darkness = 0;          // alpha of the dark layer over the view; 0: none
    bool ambience = false;        // the chase ambience plays under the music
    bool menu_fade = false;       // the master volume drains slowly (the title)
    bool doors_shut = false;      // doors neither open nor show the up arrow
    bool quiet_dash = false;      // the dash makes no sound
    bool frees_player = false;    // a player walking through a door or frozen walks on
    std::string moves_on_to;      // a room entered only to go on at once to this one
    std::string restart_room;     // where the pause menu's restart goes ("" stays)
    std::string music;            // track started on entry ("" keeps the current one)
    std::string caption;          // window caption set on entry ("" keeps it)
    RoomClock clock = RoomClock::none;
    RoomEnding ending = RoomEnding::none;
    bool opening_fade = false;    // the fade from black plays here, once a run
    bool title = false;           // the title: options keep it asleep, the log-in button waits here
    bool screen = false;          // a screen to read or choose on, not to play: no touch controls
    std::vector<std::pair<int, std::string>> trophies;  // pushed on entry, in order
    std::vector<std::pair<int, std::string>> fallout_trophies;  // pushed on falling out
    // The butcher in this room:
    bool chaser_scene = false;   // the walk-out scene: sleeps, walks off when seen
    bool chaser_fast = false;    // chases at the fast speed
    bool chaser_hidden = false;  // hidden until any touch of the trigger wakes him
    bool chaser_drops_in = false;  // leaving the room drops him back at the top left
};

// The rules of a room by name: its row, or the defaults of a room without
// one (family from its name), then the overrides of its map's properties.
RoomRules room_rules_of(const World& w, const std::string& room);
// The rules of the room being played, looked up once per room entry.
const RoomRules& room_rules();

// Every room with a row, in table order.
const std::vector<RoomRules>& room_table();

// The letters of a room name (every non-letter removed), its family:
// "PP_3" -> "PP".
std::string room_letters(const std::string& room);

// The rules a map gives that name other rooms (`moves_on_to`,
// `restart_room`) are checked once the rooms are read, as door targets are:
// one that names a missing room, or a chain of rooms moving on to each other
// for ever, is reported naming the map and dropped from it.
void check_room_links(std::vector<RoomData>& rooms);

}  // namespace vt
