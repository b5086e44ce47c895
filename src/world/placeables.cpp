/*
 * Holds the rules for map content as constant tables and answers questions against them: which
 * kinds may be placed, which settings a kind or a map accepts, and whether a value has the right
 * form. A check takes a kind name to its row with find_placeable(), a setting name to its
 * declaration with find_setting() or find_map_setting(), and gives that declaration and the value
 * to setting_type_fault(). The public tables are built on first call and do not change afterwards,
 * so the finders hand out plain pointers into them. No asset is looked up here.
 */
#include "world/placeables.h"

#include <cmath>

namespace vt {
namespace {

using T = SettingType;

// Shared by "door" and "hallway", which each get a copy when placeable_kinds() is first called.
// That first call must therefore come after this file's namespace-scope objects are built, not
// from another file's static initialiser.
const std::vector<SettingDecl> kExitSettings = {
    {"targetRoom", T::room, "Init", "the room it leads to"},
    {"targetDoor", T::door, "A", "letter of the marker (doorA ... doorD) where the player arrives"},
};

// The enemies differ just in the default corpse, so the one declaration is made here. The pointer
// is stored, not the text: pass a string literal or something else that outlives the table.
std::vector<SettingDecl> enemy_settings(const char* corpse) {
    return {{"deadspr", T::sprite, corpse, "the picture of the corpse that flies off"}};
}

// Both sizes of secret block take the same two settings and differ in the default debris sprite.
// As with enemy_settings(), the pointer passed in has to outlive the table.
std::vector<SettingDecl> secret_block_settings(const char* debris) {
    return {{"debrisspr", T::sprite, debris, "sprite of the four debris pieces"},
            {"maxind", T::number, "2", "the debris pieces pick a frame below this number"}};
}

}  // namespace

const std::vector<PlaceableDecl>& placeable_kinds() {
    // Each row gives kind, group, doc and own settings; {} leaves the kind with the common
    // settings alone. Rows of one group stand together, so put a new kind beside its group.
    // Defaults are written as text whatever the type, such as "0" for a number. Kind names must be
    // unique, because find_placeable() stops at the first match.
    static const std::vector<PlaceableDecl> kinds = {
        {"wall", "Ground and walls", "solid ground; a rectangle covers exactly its area", {}},
        {"platform", "Ground and walls", "one-way ground, solid from above", {}},
        {"slope", "Ground and walls", "rises to the right; mirror with image_xscale = -1", {}},
        {"monsterwall", "Only for the butcher", "ground and walls for the butcher alone", {}},
        {"monsterplatform", "Only for the butcher", "a one-way platform for the butcher alone", {}},
        {"monsterslope", "Only for the butcher", "a slope for the butcher alone", {}},
        {"ladder", "Climbing", "climbed by holding up", {}},
        {"stairs", "Climbing", "a ladder drawn as stairs", {}},
        {"door", "Doors", "entered by holding up in front of it; place as a point", kExitSettings},
        {"hallway", "Doors", "a walk-through exit, usually a rectangle along the room's edge", kExitSettings},
        {"doorA", "Doors", "arrival marker A", {}},
        {"doorB", "Doors", "arrival marker B", {}},
        {"doorC", "Doors", "arrival marker C", {}},
        {"doorD", "Doors", "arrival marker D", {}},
        {"doorF", "Doors", "arrival marker F", {}},
        {"destroyable", "Breakable blocks", "a 32x32 block that breaks", {}},
        {"destroyablebig", "Breakable blocks", "a 64x64 block that breaks", {}},
        {"secretdestroyable", "Breakable blocks", "an invisible 32x32 block behind the tile art",
         secret_block_settings("spr_destroyabledebris")},
        {"secretdestroyablebig", "Breakable blocks", "an invisible 64x64 block behind the tile art",
         secret_block_settings("spr_destroyable_bigdebris")},
        {"collect", "Points and health", "10 points", {}},
        {"bigcollect", "Points and health", "50 points", {}},
        {"hppickup", "Points and health", "one point of health", {}},
        {"toppinfollowercollect", "Followers", "a follower to rescue",
         {{"idlespr", T::sprite, "spr_toppinshroom_idle", "the follower's idle picture"},
          {"walkspr", T::sprite, "spr_toppinshroom_walk", "the follower's walking picture"}}},
        {"forknight", "Enemies", "walks, turns at walls and ledges, hurts with its fork",
         enemy_settings("spr_forknight_dead")},
        {"cheeseslime", "Enemies", "walks like the fork knight, does not hurt",
         enemy_settings("spr_cheeseslime_dead")},
        {"olivefly", "Enemies", "flies level, hurts with its whole body", enemy_settings("spr_olivefly_dead")},
        {"tutorialknight", "Enemies", "stands, hurts with its fork", enemy_settings("spr_tutorialknight")},
        {"tutorialslime", "Enemies", "stands, does not hurt", enemy_settings("spr_tutorialslime")},
        {"spike", "Hazards", "a rectangle of whole 32-pixel cells; hurts on touch", {}},
        {"frankwurst", "The butcher", "the butcher, who cannot be killed",
         {{"state", T::whole, "0", "0 asleep, 2 chasing at once, 3 lying in wait"},
          {"active", T::flag, "false", "set when the walk-out scene has begun"}}},
        {"alarm", "The butcher", "chase trigger zone: sprinting or attacking inside wakes the butcher", {}},
        {"frankposchange", "The butcher", "relocation marker: puts the butcher elsewhere to lie in wait",
         {{"frankposx", T::number, "0", "where the butcher is put, x"},
          {"frankposy", T::number, "0", "where the butcher is put, y (his feet 49 pixels below)"},
          {"removefrank", T::flag, "false", "the butcher moved is gone for the rest of the run"}}},
        {"hidecrate", "The butcher", "a crate to hide in", {}},
        {"frankeye", "The butcher", "an eye that turns to look at the player", {}},
        {"pepchair", "Props", "a chair that bounces off when hit", {}},
        {"pizzaboxcreature", "Props", "a pizza box creature", {}},
        {"titlecreature", "Props", "the title screen's creature", {}},
        {"tutorialsign", "Signs", "opens the dialog box when the player holds up in front of it",
         {{"text[N]", T::text, "Welcome to the tutorial!",
           "page N of the text; {jump}, {down}, {up}, {attack} and {dash} name the player's keys"},
          {"text_last", T::whole, "0", "index of the last page"},
          {"text_width", T::whole, "800", "wrap width in pixels of the game font"}}},
        {"parallax", "Display", "moves the parallax layers against the view", {}},
        {"minimap", "Display", "the minimap", {}},
        {"fadeout", "Display", "the black cover of room changes",
         {{"fdin", T::whole, "0", "0 darkens, 1 clears"},
          {"fdalpha", T::number, "0", "darkness; 1 or more is fully black"}}},
        {"fade", "Display", "the sliding cover of the first tutorial room", {}},
        {"disclaimer", "Screens", "the disclaimer screen", {}},
        {"peptitle", "Screens", "the title screen", {}},
        {"pressstart", "Screens", "the title screen's press-start prompt", {}},
        {"gamejoltLogIn", "Screens", "the title screen's Game Jolt login button", {}},
        {"afterdemo", "Screens", "the thank-you room's controller", {}},
        {"tutorialskip", "Screens", "the secret room's controller", {}},
    };
    return kinds;
}

const std::vector<SettingDecl>& common_settings() {
    // An empty default on a row with a description means there is no fixed value and the kind
    // decides. The rows "sprite" and "mask" are second names: the {} before true fills `choices`,
    // so that true lands in `alias`. The blend default 16777215 is 255 * 65536 + 255 * 256 + 255,
    // all three channels full, which is white.
    static const std::vector<SettingDecl> common = {
        {"sprite_index", T::sprite, "", "the picture; default: the kind's own"},
        {"sprite", T::sprite, "", "", {}, true},
        {"mask_index", T::sprite, "", "the collision shape; default: the picture"},
        {"mask", T::sprite, "", "", {}, true},
        {"image_index", T::number, "0", "the animation frame"},
        {"image_speed", T::number, "1", "frames advanced per step"},
        {"image_alpha", T::number, "1", "opacity"},
        {"image_angle", T::number, "0", "angle in degrees, counter-clockwise"},
        {"image_blend", T::whole, "16777215", "blend colour, blue in the high byte"},
        {"image_xscale", T::number, "1", "horizontal scale; negative mirrors"},
        {"image_yscale", T::number, "1", "vertical scale"},
        {"depth", T::number, "", "drawing depth, lower in front; default: the kind's own"},
        {"visible", T::flag, "true", "whether it is drawn"},
    };
    return common;
}

const std::vector<const char*>& code_only_kinds() {
    // Bare names, with no settings to look up. find_placeable() does not search this list and
    // returns nullptr for these kinds just as for a misspelt one, so a caller that wants to tell
    // the two apart has to search here itself. A name belongs in this list or in
    // placeable_kinds(), not in both.
    static const std::vector<const char*> kinds = {
        "music", "camera", "dialogbox", "tutorialtimer", "baddie", "baddiehitbox", "forkhitbox", "enemygibs",
        "star", "bangeffect", "baddiedead", "audioconfig", "keyconfig", "options", "pause", "collecthud",
        "speedrunconfig",
        "debris", "destroyables", "followerparent", "plusnumber", "async_dialog", "clickable_button",
        "GameJolt_User", "trophies", "walkcloud", "dashcloud", "trail", "bodyslameffect", "player", "player1",
        "touch_overlay", "endcard",
    };
    return kinds;
}

const std::vector<SettingDecl>& map_settings() {
    // Every flag defaults to false, so a map that sets none gets the ordinary behaviour and each
    // flag switches one exception on. A choice row lists its accepted words last, and its default
    // must be one of them, as "none" is for "clock" and "ending".
    static const std::vector<SettingDecl> map = {
        {"name", T::text, "", "the room's name; default: the file name"},
        {"view_width", T::whole, "960", "width of the camera's view in room pixels"},
        {"view_height", T::whole, "540", "height of the camera's view in room pixels"},
        {"family", T::text, "", "the room's family; default: the letters of its name"},
        {"parked", T::flag, "false", "the player is held out of sight and does not move"},
        {"fallout_exempt", T::flag, "false", "falling out of the room does not put the player back"},
        {"no_gui", T::flag, "false", "no speedrun clock and no minimap"},
        {"fixed_view", T::flag, "false", "the camera does not follow the player; no heads-up display"},
        {"still", T::flag, "false", "the pause menu neither slides nor opens"},
        {"pause_refused", T::flag, "false", "the pause menu does not open"},
        {"no_overlay", T::flag, "false", "no camera overlay at all (darkness, health, score)"},
        {"darkness", T::number, "0", "alpha of the dark layer over the view, 0 for none"},
        {"ambience", T::flag, "false", "the chase ambience plays under the music"},
        {"menu_fade", T::flag, "false", "the master volume drains slowly, as on the title screen"},
        {"doors_shut", T::flag, "false", "doors neither open nor show the up arrow"},
        {"quiet_dash", T::flag, "false", "the dash makes no sound"},
        {"frees_player", T::flag, "false", "a player walking through a door or frozen walks on"},
        {"music", T::track, "", "track started on entry"},
        {"caption", T::text, "", "window caption set on entry"},
        {"moves_on_to", T::room, "", "a room entered only to go on at once to the named one"},
        {"restart_room", T::room, "", "where the pause menu's restart goes"},
        {"clock", T::choice, "none", "the speedrun clock on entry", {"none", "start", "stop", "glitch"}},
        {"ending", T::choice, "none", "what a fade-out back from black does", {"none", "thanks", "quit"}},
        {"opening_fade", T::flag, "false", "the fade from black plays here, once a run"},
        {"title", T::flag, "false", "the title screen: the options keep it asleep"},
        {"screen", T::flag, "false", "a screen to read or choose on: the touch controls stand aside"},
        {"chaser_scene", T::flag, "false", "the butcher sleeps and walks off when seen"},
        {"chaser_fast", T::flag, "false", "the butcher chases at his fast speed"},
        {"chaser_hidden", T::flag, "false", "the butcher is hidden until any touch of the trigger wakes him"},
        {"chaser_drops_in", T::flag, "false", "a butcher leaving the room drops back in at the top left"},
    };
    return map;
}

// Compares the whole name, case included, row by row. The result points into the static table: it
// stays valid until the program exits and must not be deleted.
const PlaceableDecl* find_placeable(const std::string& kind) {
    for (const PlaceableDecl& k : placeable_kinds())
        if (kind == k.kind) return &k;
    return nullptr;
}

namespace {
// "text[12]" matches the declared "text[N]".
bool name_matches(const char* decl, const std::string& name) {
    // Only an index at the very end is supported: whatever a declared name had after "[N]" would
    // not be compared.
    const std::string d = decl;
    // For "text[N]" n is 4, the position of the opening bracket.
    const std::size_t n = d.find("[N]");
    if (n == std::string::npos) return d == name;
    // The shortest match is one digit long: "text[0]" has 7 characters, n + 3. The first n + 1
    // characters, "text[", must be equal. The length test comes first because back() may not be
    // called on an empty string.
    if (name.size() < n + 3 || name.compare(0, n + 1, d, 0, n + 1) != 0 || name.back() != ']') return false;
    // For "text[12]", 8 characters long, this takes 8 - 4 - 2 = 2 characters from position 5,
    // which gives "12".
    const std::string digits = name.substr(n + 1, name.size() - n - 2);
    // One to four decimal digits pass, so 9999 is the highest index. "text[]", "text[-1]",
    // "text[12345]" and the literal "text[N]" are all refused.
    return !digits.empty() && digits.size() <= 4 && digits.find_first_not_of("0123456789") == std::string::npos;
}

// The first match wins. The pointer returned leads into `list`, so the list has to outlive it.
// Second names are found too and come back as their own row, with `alias` set.
const SettingDecl* find_in(const std::vector<SettingDecl>& list, const std::string& name) {
    for (const SettingDecl& s : list)
        if (name_matches(s.name, name)) return &s;
    return nullptr;
}
}  // namespace

// The kind's own settings are searched first, so a kind can redeclare a common setting with
// another default. A result from that list lives as long as `kind`: pass the row in the table, not
// a temporary copy.
const SettingDecl* find_setting(const PlaceableDecl& kind, const std::string& name) {
    if (const SettingDecl* s = find_in(kind.settings, name)) return s;
    // "depth" on "spike", which has no settings of its own, is found here.
    return find_in(common_settings(), name);
}

// The common settings are left out on purpose of this search: "name" is found, while "depth" gives
// nullptr because a room has none.
const SettingDecl* find_map_setting(const std::string& name) { return find_in(map_settings(), name); }

// The phrases are worded to follow "must be " in setting_type_fault().
const char* setting_type_name(SettingType t) {
    switch (t) {
    case T::text: return "a text";
    case T::whole: return "a whole number";
    case T::number: return "a number";
    case T::flag: return "true or false";
    case T::sprite: return "a sprite name";
    case T::room: return "a room name";
    case T::door: return "a door letter";
    case T::track: return "a music track name";
    case T::choice: return "one of its words";
    }
    // Reached only by a value outside the enumeration. With no default label, a compiler can warn
    // when a new type lacks its case.
    return "a value";
}

// These words match the enumerators' names and are read by tools, so changing one changes what
// those tools receive. setting_type_name() holds the wording for people.
const char* setting_type_word(SettingType t) {
    switch (t) {
    case T::text: return "text";
    case T::whole: return "whole";
    case T::number: return "number";
    case T::flag: return "flag";
    case T::sprite: return "sprite";
    case T::room: return "room";
    case T::door: return "door";
    case T::track: return "track";
    case T::choice: return "choice";
    }
    return "text";
}

// Returns at the first fault. Messages begin with "must be" and do not name the setting, which is
// left to the caller.
std::string setting_type_fault(const SettingDecl& d, const PropValue& v) {
    using P = PropValue::Type;
    const std::string wants = std::string("must be ") + setting_type_name(d.type);
    switch (d.type) {
    // Any value fits, a number or a flag included, so `v` is not looked at.
    case T::text:
        return "";
    case T::whole:
    case T::number: {
        // The game reads a number written as text too; other text is 0.
        if (!v.holds_number()) return wants + ", not '" + v.str + "'";
        // No range is checked. For a whole number, 2 and -3 equal their floor and pass, while 2.5
        // has floor 2 and is refused.
        const double n = v.as_number();
        if (d.type == T::whole && n != std::floor(n)) return wants + ", not " + v.as_string();
        return "";
    }
    case T::flag:
        // Unlike numbers, a flag written as text is refused, even "true". Strings have to be
        // turned away before `num` is read below.
        if (v.type == P::String) return wants + ", not '" + v.str + "'";
        if (v.num != 0 && v.num != 1) return wants + " (or 0 or 1), not " + v.as_string();
        return "";
    case T::door:
        if (v.type != P::String) return wants + ", not " + v.as_string();
        // The letters are those of the marker kinds doorA to doorD and doorF in placeable_kinds();
        // a new marker needs its letter here too. The match is exact, so "a", "E", "doorA" and an
        // empty text are refused.
        if (v.str != "A" && v.str != "B" && v.str != "C" && v.str != "D" && v.str != "F")
            return wants + " (A, B, C, D or F), not '" + v.str + "'";
        return "";
    case T::choice: {
        // Compared as text, so a value of another type is judged by its written form. Case counts:
        // "Start" does not fit "clock".
        const std::string s = v.as_string();
        for (const char* c : d.choices)
            if (s == c) return "";
        std::string list;
        // The separator is left out while the list is empty, so "clock" gives "none, start, stop,
        // glitch". A choice setting declared without words would refuse every value.
        for (const char* c : d.choices) list += (list.empty() ? "" : ", ") + std::string(c);
        return "must be one of " + list + ", not '" + s + "'";
    }
    case T::sprite:
    case T::room:
    case T::track:
        // Any string passes, an empty one included; whether the name exists is not decided here.
        if (v.type != P::String) return wants + ", not " + v.as_string();
        return "";
    }
    // A type outside the enumeration counts as fitting.
    return "";
}

}  // namespace vt
