/*
 * Loads game data without a renderer or sound device, gathers the faults that loading throws or
 * reports, then judges the chosen rooms against the assets and rooms as a whole. check_data sorts
 * the targets into mod folders and single maps, loads the assets, reads the maps and hands the
 * judged ones to check_room; run_check prints the outcome. The maps read and the maps judged are
 * kept apart, because a mod's door may lead to a game room that nobody asked about.
 * declarations_json goes its own way: it lists kinds and settings and spawns each placeable kind
 * to see its first values.
 */
#include "app/check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/entity.h"
#include "engine/room.h"
#include "engine/world.h"
#include "platform/platform.h"
#include "world/runstate.h"
#include "platform/paths.h"
#include "platform/sound_decoder.h"
#include "player/player.h"
#include "world/placeables.h"
#include "world/rooms.h"

namespace vt {

namespace fs = std::filesystem;

// Looks in rooms/ itself, not in folders below it. If rooms/ cannot be opened, ec takes the error,
// the iterator starts at its end and the list comes back empty.
std::vector<std::string> room_files_of(const std::string& data_dir) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto& ent : fs::directory_iterator(platform::utf8_path(data_dir) / "rooms", ec))
        if (ent.path().extension() == ".tmj") files.push_back(ent.path());
    // The file system gives entries in no fixed order. Sorting makes the order the same on each
    // machine, which matters because the later of two rooms with one name wins.
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (auto& f : files) out.push_back(platform::path_utf8(f));
    return out;
}

namespace {

std::string object_place(const Placement& p) {
    return "object " + std::to_string(p.id) + " (" + (p.kind.empty() ? std::string("no kind") : p.kind) + ")";
}

// Null when no room has the name. check_data puts one room a name into ctx, so the first match is
// then the only one.
const RoomData* room_named(const CheckContext& ctx, const std::string& name) {
    for (const RoomData* r : ctx.rooms)
        if (r->name == name) return r;
    return nullptr;
}

// What is wrong with a name a setting gives ("" when it names something).
std::string name_fault(const SettingDecl& d, const std::string& value, const CheckContext& ctx) {
    // Only types whose value names something are looked up; the others have been judged by their
    // type alone before this is called.
    switch (d.type) {
    case SettingType::sprite:
        if (!ctx.assets->sprite(value)) return "names sprite '" + value + "', which is not in the asset manifest";
        return "";
    case SettingType::room:
        if (!room_named(ctx, value)) return "names room '" + value + "', which does not exist";
        return "";
    case SettingType::track: {
        const SoundAsset* s = ctx.assets->sound(value);
        // Being in the manifest is not enough: a sound whose group is not 1 is refused with the
        // same words as a missing one.
        if (!s || s->group != 1) return "names music track '" + value + "', which is not in the asset manifest";
        return "";
    }
    default:
        return "";
    }
}

void check_setting(const SettingDecl* d, const std::string& file, const std::string& where,
                   const std::string& name, const PropValue& v, const CheckContext& ctx, Diagnostics& out) {
    // The type comes first, and a value that fails it is not looked up as a name, so one mistake
    // gives one fault.
    std::string fault = setting_type_fault(*d, v);
    // An empty text passes when the setting's own default is empty too, as it then says no more
    // than leaving the setting out. Where the default is a name, the empty text goes through
    // name_fault like other values.
    if (fault.empty() && !(v.type == PropValue::Type::String && v.str.empty() && d->fallback[0] == '\0'))
        fault = name_fault(*d, v.as_string(), ctx);
    if (!fault.empty()) out.add(file, where, "'" + name + "' " + fault);
}

}  // namespace

// ctx.assets must not be null, and ctx.rooms must already hold each room that a door may lead to,
// or sound doors would be reported.
void check_room(const RoomData& room, const CheckContext& ctx, Diagnostics& out) {
    const std::string& file = room.file.empty() ? room.name : room.file;
    for (const auto& [name, v] : room.props) {
        // Other map properties are the modder's own; only the game's are judged.
        if (const SettingDecl* d = find_map_setting(name)) check_setting(d, file, "map", name, v, ctx, out);
    }
    for (const BackgroundLayer& b : room.backgrounds) {
        // A layer that shows a colour or names no picture has nothing to look up.
        if (b.has_color || b.sprite.empty() || ctx.assets->sprite(b.sprite)) continue;
        out.add(file, "layer '" + b.name + "'", "its picture '" + b.sprite + "' is not in the asset manifest");
    }
    for (const AssetLayer& l : room.asset_layers)
        for (const AssetElement& e : l.elements)
            if (!ctx.assets->sprite(e.sprite))
                out.add(file, "layer '" + l.name + "'" + (e.name.empty() ? "" : ", element '" + e.name + "'"),
                        "sprite '" + e.sprite + "' is not in the asset manifest");
    for (const TilesetRef& t : room.tilesets) {
        // A tile set passes if the manifest knows it, if it names no picture, or if its picture is
        // on disk, so a map can bring a tile set of its own.
        if (ctx.assets->tileset(t.name) || t.image.empty() || fs::exists(platform::utf8_path(t.image_path)))
            continue;
        out.add(file, "tile set '" + t.name + "'",
                "is not in the asset manifest and its picture " + t.image + " is not there");
    }

    const auto& code_only = code_only_kinds();
    for (const Placement& p : room.placements) {
        const std::string where = object_place(p);
        const PlaceableDecl* kind = find_placeable(p.kind);
        if (!kind) {
            // These two tests choose only the wording. A kind the game knows but maps may not
            // place is told apart from an unknown name, which is more likely a slip in typing.
            const bool registered = KindRegistry::get().find(p.kind) != nullptr;
            const bool internal = std::any_of(code_only.begin(), code_only.end(),
                                              [&](const char* k) { return p.kind == k; });
            out.add(file, where,
                    p.kind.empty() ? std::string("has no kind (set its class or type)")
                    : registered || internal ? "kind '" + p.kind + "' is made by the game itself and cannot be placed"
                                             : "unknown kind '" + p.kind + "'");
            continue;
        }
        for (const auto& [name, v] : p.props) {
            // Unlike a property of the map, a property of a placed object has to be declared, so a
            // misspelt setting is caught here.
            const SettingDecl* d = find_setting(*kind, name);
            if (!d) {
                out.add(file, where, p.kind + " has no setting '" + name + "'");
                continue;
            }
            check_setting(d, file, where, name, v, ctx, out);
        }
        // Where an exit sends the player, a marker must wait.
        if (p.kind == "door" || p.kind == "hallway") {
            const PropValue* tr = find_prop(p.props, "targetRoom");
            const PropValue* td = find_prop(p.props, "targetDoor");
            // An exit that names no room is judged as leading to kRoomInit, and one that names no
            // door as leading to door A.
            const RoomData* target = room_named(ctx, tr ? tr->as_string() : std::string(kRoomInit));
            const std::string letter = td ? td->as_string() : "A";
            const std::string marker = arrival_marker(letter);
            if (!target || marker.empty()) continue;  // reported above
            const bool found = std::any_of(target->placements.begin(), target->placements.end(),
                                           [&](const Placement& q) { return q.kind == marker; });
            if (!found)
                out.add(file, where,
                        "sends the player to door " + letter + " of '" + target->name + "', which has no " + marker +
                            " marker");
        }
    }
}

namespace {

// Either folder will do, so a mod may bring rooms and no manifest. A path that is not there
// answers false through ec instead of throwing.
bool is_data_folder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p / "manifest", ec) || fs::is_directory(p / "rooms", ec);
}

// Compares the folders themselves and not their spelling, so "data" and "./data" are the same. An
// error counts as different.
bool same_folder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(platform::utf8_path(a), platform::utf8_path(b), ec);
}

// A sound that opens but yields no samples would play as silence.
void check_sounds(const Assets& assets, Diagnostics& out) {
    for (const auto& [name, s] : assets.sounds()) {
        std::unique_ptr<platform::SoundDecoder> dec = platform::open_sound_decoder(s.path);
        // Room for 1024 frames of two channels. One block is read from each sound, enough to see
        // whether samples come out.
        std::int16_t buf[2 * 1024];
        if (!dec || dec->read(buf, 1024) <= 0)
            out.add("sound '" + name + "' (" + s.file + ")", "", "does not decode as WAV or Ogg Vorbis");
    }
}

}  // namespace

Diagnostics check_data(const std::string& game_data, const std::vector<std::string>& targets,
                       std::string* summary) {
    Diagnostics out;
    // What the loaders mend as they read comes back below, judged like the rest.
    QuietReports quiet;
    // The result is dropped on purpose: reports from before this check must not be counted among
    // its faults.
    take_reports();
    Assets assets;
    std::vector<std::string> maps;     // every map the game would read
    std::set<std::string> judged;      // the maps to report on
    bool judge_all = targets.empty();
    std::vector<std::string> game_maps = room_files_of(game_data);
    maps = game_maps;
    for (const std::string& t : targets) {
        const fs::path p = platform::utf8_path(t);
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            if (!is_data_folder(p)) {
                out.add(t, "", "is neither a data folder nor a mod's folder (no manifest/ or rooms/ in it)");
                continue;
            }
            // The game's own folder must not be laid over itself as a mod. Its maps are in the
            // list already, so naming it only has them judged.
            if (same_folder(t, game_data)) {
                judge_all = true;
                continue;
            }
            // Done before assets.load below, the same order the game keeps at its start.
            assets.add_mod_dir(t);
            for (const std::string& f : room_files_of(t)) {
                maps.push_back(f);
                judged.insert(f);
            }
        } else if (fs::exists(p, ec)) {
            // A single map goes after the game's maps, so it replaces a game room of the same
            // name.
            maps.push_back(t);
            judged.insert(t);
        } else {
            out.add(t, "", "not found");
        }
    }
    // With only a mod as target the game's maps are still read, for the mod's doors to lead to,
    // but their faults are not shown.
    if (judge_all)
        for (const std::string& f : game_maps) judged.insert(f);

    try {
        assets.load(game_data, nullptr, nullptr, &out);
    } catch (const std::exception& e) {
        // A failed load becomes one more fault, and the rooms are still judged against what assets
        // holds by then.
        out.add(e.what());
    }
    check_sounds(assets, out);

    // Later files win a room's name, as in the game.
    std::vector<RoomData> loaded;
    std::vector<bool> report;
    for (const std::string& f : maps) {
        try {
            loaded.push_back(load_tiled_map(f));
            // Reached only when the map has loaded, so report and loaded keep the same indexes
            // even if a map between them throws.
            report.push_back(judged.count(f) > 0);
        } catch (const MapError& e) {
            // A map outside the judged set that does not load is passed over without a word; its
            // room is then not among those known to the check.
            if (judged.count(f)) out.add(e.fault);
        } catch (const std::exception& e) {
            if (judged.count(f)) out.add(e.what());
        }
    }
    std::map<std::string, std::size_t> last;
    // Later indexes overwrite earlier ones. If a game map at 0 and a mod's map at 5 share a name,
    // last keeps 5 and doors are judged against the mod's room.
    for (std::size_t i = 0; i < loaded.size(); ++i) last[loaded[i].name] = i;
    CheckContext ctx;
    ctx.assets = &assets;
    // These pointers reach into loaded, which must not grow from here on.
    for (const auto& [name, i] : last) ctx.rooms.push_back(&loaded[i]);
    std::size_t rooms = 0;
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (!report[i]) continue;
        check_room(loaded[i], ctx, out);
        ++rooms;
    }
    assets.sprites();  // every picture measured: one that would not decode has been reported
    // Taken before the links are checked, because the reports that come from the links are
    // filtered and these are not.
    std::vector<Fault> mended = take_reports();
    {
        // Rooms that move on to each other for ever, judged on a copy as
        // the game judges them; a rule naming a missing room was named by
        // the setting checks above already.
        std::vector<RoomData> copy = loaded;
        check_room_links(copy);
        // The filter goes by the words of the report. If "does not exist" is reworded where it is
        // written, the same missing room will be named twice.
        for (Fault& f : take_reports())
            if (f.what.find("does not exist") == std::string::npos) mended.push_back(std::move(f));
    }
    for (Fault& f : mended) {
        // A report on something other than a map is kept; one on a map is kept only if that map is
        // judged. This relies on f.file being spelled as in maps.
        const bool a_map = std::find(maps.begin(), maps.end(), f.file) != maps.end();
        if (!a_map || judged.count(f.file)) out.add(std::move(f));
    }
    // The rooms counted are those that loaded and were judged, while sprites, tile sets and sounds
    // are counted over the game's data and the mods together.
    if (summary)
        *summary = std::to_string(rooms) + " room" + (rooms == 1 ? "" : "s") + ", " +
                   std::to_string(assets.sprites().size()) + " sprites, " + std::to_string(assets.tilesets().size()) +
                   " tile sets, " + std::to_string(assets.sounds().size()) + " sounds";
    return out;
}

// Calls new_run and builds a platform and world of its own, so it does not belong in the middle of
// a game: Game::start prints the result and ends.
std::string declarations_json(const std::string& game_data) {
    using json = nlohmann::json;
    KindRegistry& reg = KindRegistry::get();
    reg.finalize();
    // What a placed thing of each kind starts as, its own create handler
    // run, in a world of its own: the defaults the project shows.
    new_run();
    platform::PlatformOptions popts;
    popts.headless = true;
    std::unique_ptr<platform::Platform> plat = platform::make_headless_platform(popts);
    Assets assets;
    assets.load(game_data, nullptr, nullptr);
    World w(*plat, assets);
    // The world is never stepped here, so the values are those a thing has straight after its
    // spawn. If nothing is spawned the object stays empty.
    auto started = [&](const char* kind) {
        json j = json::object();
        Entity* e = w.spawn(KindRef::named(kind), 0, 0);
        if (!e) return j;
        j["sprite_index"] = e->sprite_index ? e->sprite_index->name : "";
        j["mask_index"] = e->mask_index ? e->mask_index->name : "";
        j["image_index"] = e->image_index.v;
        j["image_speed"] = e->image_speed.v;
        j["image_alpha"] = e->image_alpha.v;
        j["image_angle"] = e->image_angle.v;
        j["image_blend"] = e->image_blend;
        j["image_xscale"] = e->image_xscale.v;
        j["image_yscale"] = e->image_yscale.v;
        j["depth"] = e->depth.v;
        j["visible"] = e->visible;
        return j;
    };
    auto settings = [](const std::vector<SettingDecl>& list) {
        json out = json::array();
        for (const SettingDecl& d : list) {
            json j = {{"name", d.name}, {"type", setting_type_word(d.type)}, {"default", d.fallback}, {"doc", d.doc}};
            // choices and alias are written only when they apply, so a reader must take a missing
            // key as none.
            if (!d.choices.empty()) j["choices"] = d.choices;
            if (d.alias) j["alias"] = true;
            out.push_back(j);
        }
        return out;
    };
    json registered = json::array();
    for (int i = 0; i < reg.count(); ++i) {
        const KindInfo& k = reg.at(i);
        // Entries without a factory are left out, so the list can be shorter than reg.count().
        if (!k.factory) continue;
        registered.push_back(
            {{"name", k.name}, {"parent", k.parent_name}, {"sprite", k.sprite}, {"depth", k.depth}});
    }
    json placeable = json::array();
    for (const PlaceableDecl& k : placeable_kinds())
        placeable.push_back({{"kind", k.kind},
                             {"group", k.group},
                             {"doc", k.doc},
                             {"settings", settings(k.settings)},
                             {"starts", started(k.kind)}});
    // nlohmann turns a list of pairs that each begin with a text into an object, so these become
    // keys and not nested arrays.
    json doc = {{"registered", registered},
                {"placeable", placeable},
                {"common", settings(common_settings())},
                {"code_only", code_only_kinds()},
                {"map", settings(map_settings())}};
    // nlohmann::json keeps an object's keys sorted, so the text does not depend on the order they
    // are written in above.
    return doc.dump(1) + "\n";
}

int run_check(const std::string& game_data, const std::vector<std::string>& targets) {
    // check_room asks the registry about kinds that maps may not place, so the registry is
    // completed before the check begins.
    KindRegistry::get().finalize();
    std::string summary;
    const Diagnostics d = check_data(game_data, targets, &summary);
    for (const Fault& f : d.faults()) std::printf("%s\n", f.line().c_str());
    if (d.empty()) {
        std::printf("no faults: %s checked\n", summary.c_str());
        return 0;
    }
    std::printf("%zu fault%s\n", d.faults().size(), d.faults().size() == 1 ? "" : "s");
    // One fault or many give 1, which a script can tell from the 2 that parse_args sets for a bad
    // command line.
    return 1;
}

}  // namespace vt
