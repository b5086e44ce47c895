// Rooms from Tiled JSON maps (docs/levels.md describes the conventions).
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>
#include <nlohmann/json.hpp>

#include "engine/json_depth.h"
#include "engine/room.h"
#include "platform/chars.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace vt {

namespace fs = std::filesystem;
using json = nlohmann::json;

// ------------------------------------------------------------ property values

namespace {

using platform::trim;

// The whole trimmed text must be one finite number. A single leading plus is dropped, a second one
// as in "++5" is refused, and out is left alone on failure.
bool parse_number(const std::string& text, double& out) {
    std::string s = trim(text);
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    if (s.empty() || s[0] == '+') return false;
    double v = 0;
    if (!platform::parse_double(s.data(), s.data() + s.size(), v) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

// Booleans already hold 0 or 1 in num. Text that is not a number gives 0, which holds_number tells
// apart from a real 0.
double PropValue::as_number() const {
    if (type != Type::String) return num;
    double v = 0;
    return parse_number(str, v) ? v : 0;
}

bool PropValue::holds_number() const {
    double v = 0;
    return type != Type::String || parse_number(str, v);
}

std::string PropValue::as_string() const {
    switch (type) {
        case Type::String: return str;
        case Type::Bool: return num != 0 ? "1" : "0";
        case Type::Number: break;
    }
    // Whole values are written without a decimal part, 3.0 as "3", while 2.5 takes the shortest
    // form. The bound keeps the cast within long long and sends infinity to the other branch.
    if (num == std::floor(num) && std::fabs(num) < 1e15)
        return std::to_string(static_cast<long long>(num));
    return platform::format_double_shortest(num);
}

// The first entry of that name wins. The pointer leads into props and holds only as long as that
// list is not changed; nullptr means the name is absent.
const PropValue* find_prop(const Properties& props, const std::string& name) {
    for (const auto& [k, v] : props)
        if (k == name) return &v;
    return nullptr;
}

// ------------------------------------------------------------------ the map

namespace {

// Limits beyond which a map is taken as damaged (or hostile) rather than big.
// The biggest room of the game has about 40,000 cells in 11 layers and 71
// objects, all within a few thousand pixels; every room is read at start-up
// and its layers copied on entry, so what one map may claim stays bounded.
constexpr uint64_t kMaxCells = uint64_t{1} << 22;  // tile cells, all layers together
constexpr int kMaxLayers = 256;                     // layers of every kind, groups included
constexpr std::size_t kMaxObjects = 16384;
constexpr std::size_t kMaxTilesets = 256;
constexpr std::size_t kMaxProperties = 1024;   // of one map, layer or object
constexpr int kMinTile = 8, kMaxTile = 1024;        // tile width and height, in pixels
constexpr int64_t kMaxRoomSide = 65536;             // room width and height, in pixels
// The area is the tighter bound for long rooms: one 65536 pixels wide may be at most 4096 high.
constexpr int64_t kMaxRoomArea = int64_t{1} << 28;  // pixels; 16384 x 16384
// Objects may stand this far outside the room (spawners, triggers beyond the
// edge), no further; their scales are held to this, so that no object covers
// more of the collision grid than the room itself.
constexpr double kMaxOffRoom = 4096;
constexpr double kMaxObjectScale = 1024;

// Starting depths for layers that set none of their own; default_depth counts down from them.
constexpr double kTileDepth = 100;
constexpr double kAssetDepth = 50;
constexpr double kBackgroundDepth = 1000;

// The state of one load, made anew by parse_tiled_map and handed to every reader that may fail, so
// that each message can name the file.
struct Ctx {
    std::string file;  // for messages
    fs::path dir;      // the map's folder, for relative paths
    // Each file a map refers to is read once per load, however often named.
    std::map<std::string, json> templates;
    // Keyed by the resolved path, so two spellings of one path share an entry.
    std::map<std::string, json> tilesets;
    // Ids of the placements read so far, over all object layers; asset elements are not entered.
    std::set<int> ids;
};

[[noreturn]] void fail(const Ctx& c, const std::string& what) { throw MapError(Fault{c.file, "", what}); }

// `ctx` names the layer or object ("layer 'Tiles_1': "), as the messages
// read; its closing colon is the line's.
[[noreturn]] void fail(const Ctx& c, const std::string& ctx, const std::string& what) {
    // Callers build contexts by appending to text that ends in ": ", so "layer 'Tiles_1': "
    // arrives here and is stored as "layer 'Tiles_1'".
    std::string where = ctx;
    if (where.size() >= 2 && where.compare(where.size() - 2, 2, ": ") == 0) where.resize(where.size() - 2);
    throw MapError(Fault{c.file, where, what});
}

std::string where(const std::string& layer) { return "layer '" + layer + "': "; }

// An object's id as written, for messages; "?" for none, or for one that no
// integer holds (1e106 cannot even be converted).
std::string id_text(const json& o) {
    auto it = o.find("id");
    if (it == o.end()) return "?";
    if (it->is_number_unsigned()) return std::to_string(it->get<std::uint64_t>());
    if (it->is_number_integer()) return std::to_string(it->get<std::int64_t>());
    if (it->is_number_float()) {
        const double d = it->get<double>();
        // An id written as 12.0 is shown as 12. The bound comes before the cast, which would be
        // undefined for a value outside the integer's range.
        if (std::fabs(d) < 1e15 && d == std::floor(d)) return std::to_string(static_cast<std::int64_t>(d));
    }
    return "?";
}

// Used before the object has been checked, which works because id_text answers "?" for a missing
// or odd id instead of throwing.
std::string obj_where(const std::string& layer, const json& o) {
    return "layer '" + layer + "', object " + id_text(o) + ": ";
}

// Optional members: absent or null gives the default, a wrong type is an error.
double num(const Ctx& c, const json& j, const char* key, double def, const std::string& ctx) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return def;
    if (!it->is_number()) fail(c, ctx, std::string("\"") + key + "\" must be a number");
    double v = it->get<double>();
    if (!std::isfinite(v)) fail(c, ctx, std::string("\"") + key + "\" must be finite");
    return v;
}

// Read through num, so 32.0 is accepted and 32.5 refused. The limit of 1e9 keeps the cast within
// int and lets callers multiply two such values in 64 bits.
int whole(const Ctx& c, const json& j, const char* key, int def, const std::string& ctx) {
    double v = num(c, j, key, def, ctx);
    if (v != std::floor(v) || std::fabs(v) > 1e9) fail(c, ctx, std::string("\"") + key + "\" must be a whole number");
    return static_cast<int>(v);
}

// Numbers are accepted too, any value but 0 meaning true; text is refused, even "true".
bool flag(const Ctx& c, const json& j, const char* key, bool def, const std::string& ctx) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return def;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    fail(c, ctx, std::string("\"") + key + "\" must be true or false");
}

// Absent, null and "" all come back as "", so a caller cannot tell a missing member from an empty
// one.
std::string str(const Ctx& c, const json& j, const char* key, const std::string& ctx) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return "";
    if (!it->is_string()) fail(c, ctx, std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
}

// "#RRGGBB" or "#AARRGGBB" to the game's 0xBBGGRR.
bool parse_color(const std::string& text, uint32_t& out) {
    std::string s = trim(text);
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) return false;
    uint32_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    // Checking where the scan stopped refuses text with a bad digit further on, such as "12G456",
    // which from_chars alone would accept up to the G.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    // Red and blue change places and the alpha of the eight-digit form is dropped: "#FF102030"
    // becomes 0x302010.
    const uint32_t rr = (v >> 16) & 0xFF, gg = (v >> 8) & 0xFF, bb = v & 0xFF;
    out = (bb << 16) | (gg << 8) | rr;
    return true;
}

// The file name without folder or extension: "rooms/cave.json" gives "cave".
std::string stem(const std::string& path) { return platform::path_utf8(platform::utf8_path(path).stem()); }

// Relative names start from dir and absolute ones stand as they are. An empty name stays empty, or
// a missing picture would turn into the path of the folder. From "maps/x", "../tiles/a.png"
// becomes "maps/tiles/a.png".
std::string resolve(const fs::path& dir, const std::string& rel) {
    if (rel.empty()) return "";
    const fs::path p = platform::utf8_path(rel);
    // The generic form keeps the same separators on every system.
    return platform::path_utf8((p.is_absolute() ? p : dir / p).lexically_normal().generic_u8string());
}

// Turns the "properties" list into name and value pairs in map order. A missing list is an empty
// result, but a value that does not fit its declared type refuses the map. Duplicate names are
// kept, and find_prop then sees the first.
Properties read_props(const Ctx& c, const json& j, const std::string& ctx) {
    Properties out;
    auto it = j.find("properties");
    if (it == j.end() || it->is_null()) return out;
    if (!it->is_array()) fail(c, ctx, "\"properties\" must be a list");
    if (it->size() > kMaxProperties)
        fail(c, ctx, "more than " + std::to_string(kMaxProperties) + " properties");
    for (const json& p : *it) {
        if (!p.is_object()) fail(c, ctx, "a property must be an object");
        const std::string name = str(c, p, "name", ctx);
        if (name.empty()) fail(c, ctx, "a property has no name");
        const std::string type = str(c, p, "type", ctx);
        // A property without a value is read as null, which the branches below refuse with a
        // message that names the property.
        const json& v = p.contains("value") ? p["value"] : json();
        const std::string pctx = ctx + "property '" + name + "': ";
        if (type == "class") continue;  // structured values have no field to land in
        PropValue pv;
        if (type == "bool") {
            if (!v.is_boolean()) fail(c, pctx, "must be true or false");
            pv = PropValue::boolean(v.get<bool>());
        } else if (type == "int" || type == "float" || type == "object") {
            if (!v.is_number()) fail(c, pctx, "must be a number");
            pv = PropValue::number(v.get<double>());
        } else if (type == "string" || type == "color" || type == "file") {
            if (!v.is_string()) fail(c, pctx, "must be a string");
            pv = PropValue::string(v.get<std::string>());
        } else if (type.empty()) {
            // Hand-written maps may leave the type out: go by the value.
            if (v.is_boolean()) pv = PropValue::boolean(v.get<bool>());
            else if (v.is_number()) pv = PropValue::number(v.get<double>());
            else if (v.is_string()) pv = PropValue::string(v.get<std::string>());
            else fail(c, pctx, "unsupported value");
        } else {
            fail(c, pctx, "unsupported type '" + type + "'");
        }
        out.emplace_back(name, std::move(pv));
    }
    return out;
}

// A numeric property, if present; strings that hold numbers count.
std::optional<double> num_prop(const Ctx& c, const Properties& props, const char* name,
                               const std::string& ctx) {
    // nullopt tells "not set" apart from a set 0, so callers can apply their own default. Unlike
    // as_number, text that is not a number is an error here. Booleans count as 0 or 1.
    const PropValue* p = find_prop(props, name);
    if (!p) return std::nullopt;
    double v = 0;
    if (p->type == PropValue::Type::String && !parse_number(p->str, v))
        fail(c, ctx, std::string("property '") + name + "' must be a number");
    if (p->type != PropValue::Type::String) v = p->num;
    return v;
}

// ------------------------------------------------------------- tile data

bool base64_decode(const std::string& in, std::string& out) {
    auto val = [](char ch) -> int {
        if (ch >= 'A' && ch <= 'Z') return ch - 'A';
        if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
        if (ch >= '0' && ch <= '9') return ch - '0' + 52;
        if (ch == '+') return 62;
        if (ch == '/') return 63;
        return -1;
    };
    out.clear();
    uint32_t acc = 0;
    int bits = 0;
    bool padded = false;
    for (char ch : in) {
        if (std::isspace(static_cast<unsigned char>(ch))) continue;
        // Only the position of the padding is checked, not its length; read_tile_data catches data
        // cut short when it compares sizes.
        if (ch == '=') {
            padded = true;
            continue;
        }
        if (padded) return false;  // data after padding
        int v = val(ch);
        if (v < 0) return false;
        // acc works as a shift register in which only the lowest `bits` bits are still unread;
        // older ones fall off the top unharmed. For "TW" the values 19 and 22 make 12 bits, of
        // which the upper 8 give 0x4D, and 4 wait for the next character.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    return true;
}

// Inflates zlib (window 15) or gzip (15 + 16) data to exactly `expect` bytes.
bool inflate_exact(const std::string& in, int window_bits, size_t expect, std::string& out) {
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit2(&zs, window_bits) != Z_OK) return false;
    out.assign(expect + 1, '\0');  // one spare byte reveals data that is too long
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    // One call has to finish the stream. Data that overruns the buffer never reaches Z_STREAM_END
    // and fails, so memory stays bounded by expect + 1. A stream that is short, or one byte too
    // long, still returns true with its real length, and read_tile_data refuses it by size.
    int rc = inflate(&zs, Z_FINISH);
    size_t got = out.size() - zs.avail_out;
    // Released before the result is tested, so that the failing path frees zlib's state too.
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return false;
    out.resize(got);
    return true;
}

// Accepts a list of numbers, or base64 text that may be packed with zlib or gzip, and brings them
// all to one number per cell. The caller must have bounded `cells` already, since it sets the size
// of the buffer for unpacking.
std::vector<uint32_t> read_tile_data(const Ctx& c, const json& layer, const std::string& name,
                                     size_t cells) {
    const std::string ctx = where(name);
    auto it = layer.find("data");
    if (it == layer.end() || it->is_null()) fail(c, ctx, "no tile data");
    std::vector<uint32_t> gids;
    if (it->is_array()) {
        gids.reserve(it->size());
        for (const json& g : *it) {
            if (!g.is_number()) fail(c, ctx, "tile data must be numbers");
            double d = g.get<double>();
            // The full 32-bit range is allowed because the flip bits sit at the top of the number.
            // A double holds each such whole number exactly.
            if (d < 0 || d > 4294967295.0 || d != std::floor(d)) fail(c, ctx, "tile data holds a bad tile number");
            gids.push_back(static_cast<uint32_t>(d));
        }
    } else if (it->is_string()) {
        const std::string enc = str(c, layer, "encoding", ctx);
        if (enc != "base64") fail(c, ctx, "tile data as text must be base64 (found encoding '" + enc + "')");
        std::string bytes;
        if (!base64_decode(it->get<std::string>(), bytes)) fail(c, ctx, "tile data is not valid base64");
        const std::string comp = str(c, layer, "compression", ctx);
        // Four bytes per cell; at the limit of kMaxCells that is 16 MiB.
        const size_t expect = cells * 4;
        if (comp == "zlib" || comp == "gzip") {
            std::string raw;
            if (!inflate_exact(bytes, comp == "zlib" ? 15 : 15 + 16, expect, raw))
                fail(c, ctx, "tile data cannot be decompressed (" + comp + ")");
            bytes.swap(raw);
        } else if (!comp.empty()) {
            fail(c, ctx, "unsupported compression '" + comp + "' (use zlib, gzip or none)");
        }
        if (bytes.size() % 4 != 0) fail(c, ctx, "tile data is not a whole number of tiles");
        gids.resize(bytes.size() / 4);
        for (size_t i = 0; i < gids.size(); ++i) {
            const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i * 4);
            // Put together byte by byte, lowest first, so the host's byte order does not matter:
            // 05 00 00 80 gives 0x80000005, tile 5 mirrored across.
            gids[i] = uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
        }
    } else {
        fail(c, ctx, "tile data must be a list or base64 text");
    }
    // TileLayer::gid_at tests a cell only against width and height before it indexes, so a list of
    // another length must not get through.
    if (gids.size() != cells)
        fail(c, ctx, "tile data has " + std::to_string(gids.size()) + " cells, expected " +
                    std::to_string(cells));
    return gids;
}

// --------------------------------------------------------------- tile sets

// Throws json::exception on malformed text, MapError (naming `what`) on a
// document beyond the limits of json_depth.h.
json parse_json(const Ctx& c, const std::string& text, const std::string& what) {
    // The shape is tested on the raw text, before the parser builds anything from it.
    if (const std::string fault = json_shape_fault(text); !fault.empty()) fail(c, what + fault);
    return json::parse(text);
}

json read_json_file(const Ctx& c, const std::string& path, const std::string& what) {
    std::string text;
    // A device or a pipe named as a tile set would be read forever.
    const platform::ReadStatus st = platform::read_file_status(path, text);
    if (st != platform::ReadStatus::ok) fail(c, what + " " + path + " " + platform::describe(st));
    // Only the parser's own errors are reworded here; a MapError from parse_json already names the
    // path and passes through.
    try {
        return parse_json(c, text, what + " " + path + ": ");
    } catch (const json::exception& e) {
        fail(c, what + " " + path + " is not valid JSON: " + e.what());
    }
}

// Goes by the extension alone, in lower case. It lets callers answer with advice on exporting
// instead of a bare JSON error.
bool is_xml_name(const std::string& p) {
    std::string ext = platform::path_utf8(platform::utf8_path(p).extension());
    return ext == ".tsx" || ext == ".tx" || ext == ".xml";
}

// Reads one entry of the map's tile set list. The first number and the source come from the entry
// itself; when a source is named, everything else comes from that file.
TilesetRef read_tileset(Ctx& c, const json& t, size_t index) {
    const std::string ctx = "tileset " + std::to_string(index + 1) + ": ";
    if (!t.is_object()) fail(c, ctx, "must be an object");
    TilesetRef ref;
    double fg = num(c, t, "firstgid", 1, ctx);
    // The upper bound is the largest number left once the three flip bits are taken off a cell.
    if (fg < 1 || fg > 0x1FFFFFFF || fg != std::floor(fg)) fail(c, ctx, "bad firstgid");
    ref.firstgid = static_cast<uint32_t>(fg);

    const json* def = &t;
    fs::path base = c.dir;
    ref.source = str(c, t, "source", ctx);
    if (!ref.source.empty()) {
        if (is_xml_name(ref.source))
            fail(c, ctx, "external tile set " + ref.source + " is in XML; export it as JSON (.tsj)");
        const std::string path = resolve(c.dir, ref.source);
        auto cached = c.tilesets.find(path);
        if (cached == c.tilesets.end()) cached = c.tilesets.emplace(path, read_json_file(c, path, "tile set")).first;
        if (!cached->second.is_object()) fail(c, ctx, "tile set " + path + " is not a tile set");
        // The pointer stays good because it leads into a std::map, whose elements do not move when
        // others are added.
        def = &cached->second;
        // A picture named in an external set is relative to that set's folder, not to the map's.
        base = platform::utf8_path(path).parent_path();
    }
    const json& d = *def;
    ref.name = str(c, d, "name", ctx);
    if (ref.name.empty() && !ref.source.empty()) ref.name = stem(ref.source);
    ref.image = str(c, d, "image", ctx);
    ref.image_path = resolve(base, ref.image);
    ref.imagewidth = whole(c, d, "imagewidth", 0, ctx);
    ref.imageheight = whole(c, d, "imageheight", 0, ctx);
    ref.tilewidth = whole(c, d, "tilewidth", 32, ctx);
    ref.tileheight = whole(c, d, "tileheight", 32, ctx);
    ref.columns = whole(c, d, "columns", 0, ctx);
    ref.tilecount = whole(c, d, "tilecount", 0, ctx);
    ref.margin = whole(c, d, "margin", 0, ctx);
    ref.spacing = whole(c, d, "spacing", 0, ctx);
    // The size must be positive, while columns and tilecount may be 0, as they are when absent;
    // bake_cells passes over such sets.
    if (ref.tilewidth < 1 || ref.tileheight < 1) fail(c, ctx, "tile size must be at least 1");
    if (ref.columns < 0 || ref.tilecount < 0 || ref.margin < 0 || ref.spacing < 0)
        fail(c, ctx, "columns, tilecount, margin and spacing must not be negative");
    return ref;
}

// ----------------------------------------------------------------- objects

// Objects made from a template take the template's members unless they set
// their own; properties merge by name.
json apply_template(Ctx& c, const json& o, const std::string& ctx) {
    const std::string tpl = str(c, o, "template", ctx);
    if (tpl.empty()) return o;
    if (is_xml_name(tpl)) fail(c, ctx, "template " + tpl + " is in XML; save templates as JSON (.tj)");
    const std::string path = resolve(c.dir, tpl);
    auto cached = c.templates.find(path);
    if (cached == c.templates.end()) {
        json t = read_json_file(c, path, "template");
        // Tested before it is stored, so whatever the cache holds is known to be an object.
        if (!t.is_object() || !t.contains("object") || !t["object"].is_object())
            fail(c, ctx, "template " + path + " holds no object");
        cached = c.templates.emplace(path, t["object"]).first;
    }
    // A copy, since the cached template serves further objects. The object's own members then
    // overwrite the template's, its id and position among them.
    json merged = cached->second;
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() == "template" || it.key() == "properties") continue;
        merged[it.key()] = *it;
    }
    json props = merged.contains("properties") && merged["properties"].is_array() ? merged["properties"]
                                                                                  : json::array();
    if (o.contains("properties") && o["properties"].is_array()) {
        const json& own = o["properties"];
        // Both lists are bounded before the merge. The merged one may still exceed the limit, and
        // read_props refuses it then.
        if (own.size() > kMaxProperties || props.size() > kMaxProperties)
            fail(c, ctx, "more than " + std::to_string(kMaxProperties) + " properties");
        // By name, so that merging costs no more than reading.
        std::unordered_map<std::string, std::vector<std::size_t>> by_name;
        for (std::size_t i = 0; i < props.size(); ++i)
            if (props[i].is_object()) by_name[props[i].value("name", "")].push_back(i);
        for (const json& p : own) {
            if (!p.is_object()) {
                // Kept although malformed, so that read_props reports it instead of it vanishing
                // here.
                props.push_back(p);
                continue;
            }
            // A name that is not a string makes value() throw; parse_tiled_map turns that into a
            // MapError naming the file.
            const std::string name = p.value("name", "");
            auto hit = by_name.find(name);
            if (hit != by_name.end()) {
                // Every template entry of that name is replaced, so no old value is left beside
                // the new one.
                for (std::size_t i : hit->second) props[i] = p;
            } else {
                // Indexed as well, so a name that the object itself repeats replaces its earlier
                // entry, and the last one wins.
                by_name[name].push_back(props.size());
                props.push_back(p);
            }
        }
    }
    merged["properties"] = props;
    return merged;
}

// The object's kind: "type" up to Tiled 1.8 and again from 1.10, "class" in 1.9.
std::string kind_of(const Ctx& c, const json& o, const std::string& ctx) {
    std::string k = str(c, o, "type", ctx);
    if (k.empty()) k = str(c, o, "class", ctx);
    return k;
}

// What a layer inherits from the groups around it. read_layers combines it with the layer's own
// values on the way down, so the flat lists in RoomData need no knowledge of groups.
struct LayerEnv {
    double offx = 0, offy = 0;
    bool visible = true;
    double opacity = 1;
};

// Running totals for the whole map, shared by all levels of the recursion. The first three number
// the layers of each kind for default_depth; the others are held against the limits.
struct Counters {
    int tiles = 0, assets = 0, backgrounds = 0;
    int layers = 0;
    uint64_t cells = 0;
    std::size_t objects = 0;
};

// Later layers get smaller depths, down to a floor: tile layers run 100, 99 and so on to 51, which
// the fiftieth and all after it share. Assets stay within 50 to 11 and backgrounds within 1000 to
// 501, so the defaults of two kinds never mix. Layers with a depth of their own advance the index
// too.
double default_depth(double base, int index, double floor_at) {
    return std::max(base - index, floor_at);
}

// Reads one object layer, either into a single AssetLayer of drawn elements or into placements
// appended to the room. Templates, offsets, flips and limits are handled the same way for both;
// the split comes after the checks. room.width and room.height must be set already.
void read_object_layer(Ctx& c, const json& layer, const std::string& name, const LayerEnv& env,
                       const Properties& lprops, bool asset_layer, Counters& n, RoomData& room) {
    const std::string ctx = where(name);
    auto objs = layer.find("objects");
    if (objs != layer.end() && !objs->is_null() && !objs->is_array())
        fail(c, ctx, "\"objects\" must be a list");

    AssetLayer al;
    if (asset_layer) {
        al.name = name;
        al.visible = env.visible;
        auto d = num_prop(c, lprops, "depth", ctx);
        al.depth = d ? *d : default_depth(kAssetDepth, n.assets, 11);
        ++n.assets;
    }
    // An asset layer without objects is still recorded, with its depth and visibility.
    if (objs == layer.end() || objs->is_null()) {
        if (asset_layer) room.asset_layers.push_back(std::move(al));
        return;
    }

    for (const json& raw : *objs) {
        if (!raw.is_object()) fail(c, ctx, "an object must be a JSON object");
        // Errors in the template itself are reported under the raw object's id; from the next line
        // on, the merged object supplies it.
        const json o = apply_template(c, raw, obj_where(name, raw));
        const std::string octx = obj_where(name, o);
        const Properties props = read_props(c, o, octx);
        const double w = num(c, o, "width", 0, octx), h = num(c, o, "height", 0, octx);
        const double gidd = num(c, o, "gid", 0, octx);
        if (gidd < 0 || gidd > 4294967295.0 || gidd != std::floor(gidd)) fail(c, octx, "bad gid");
        const uint32_t gid = static_cast<uint32_t>(gidd);
        // The offsets of the layer and its groups are added here, so what is stored are room
        // positions and no later step may add them again.
        double x = num(c, o, "x", 0, octx) + env.offx;
        double y = num(c, o, "y", 0, octx) + env.offy;
        // Tile objects hang from their bottom-left corner.
        if (gid != 0) y -= h;
        // Only a plain rectangle is to be filled by scaling. Points, ellipses, polygons, texts and
        // tile objects may have a width and height as well, but is_rect stays false for them.
        const bool shaped = flag(c, o, "point", false, octx) || flag(c, o, "ellipse", false, octx) ||
                            o.contains("polygon") || o.contains("polyline") || o.contains("text") ||
                            gid != 0;
        const bool visible = flag(c, o, "visible", true, octx) && env.visible;
        auto xs = num_prop(c, props, "image_xscale", octx);
        auto ys = num_prop(c, props, "image_yscale", octx);
        // A flipped tile object becomes a scale of -1, unless the map sets that scale itself, in
        // which case the property wins and the flip bit changes nothing here.
        if (!xs && gid != 0 && (gid & 0x80000000u)) xs = -1.0;
        if (!ys && gid != 0 && (gid & 0x40000000u)) ys = -1.0;
        // Counts asset elements and placements of all layers together.
        if (++n.objects > kMaxObjects)
            fail(c, "more than " + std::to_string(kMaxObjects) + " objects");
        if ((xs && std::fabs(*xs) > kMaxObjectScale) || (ys && std::fabs(*ys) > kMaxObjectScale))
            fail(c, octx, "image_xscale and image_yscale must lie within +-" +
                        std::to_string(int(kMaxObjectScale)));
        if (w < 0 || h < 0) fail(c, octx, "negative size");
        // Tested after the offsets and the shift to the top-left corner, with the size included.
        // In a room 960 pixels wide the right edge may reach 960 + 4096 = 5056.
        if (x < -kMaxOffRoom || y < -kMaxOffRoom || x + w > room.width + kMaxOffRoom ||
            y + h > room.height + kMaxOffRoom)
            fail(c, octx, "lies more than " + std::to_string(int(kMaxOffRoom)) +
                        " pixels outside the room");

        if (asset_layer) {
            AssetElement e;
            e.name = str(c, o, "name", octx);
            const PropValue* sp = find_prop(props, "sprite");
            // The property "sprite" comes first; without it the object's kind names the sprite.
            e.sprite = sp ? sp->as_string() : kind_of(c, o, octx);
            e.x = x;
            e.y = y;
            e.xscale = xs.value_or(1);
            e.yscale = ys.value_or(1);
            e.frame = num_prop(c, props, "image_index", octx).value_or(0);
            e.speed = num_prop(c, props, "image_speed", octx).value_or(0);
            e.alpha = num_prop(c, props, "image_alpha", octx).value_or(1);
            // Only the element's own flag. The visibility inherited from layer and groups is kept
            // once, in al.visible.
            e.visible = flag(c, o, "visible", true, octx);
            al.elements.push_back(std::move(e));
            continue;
        }

        Placement p;
        p.id = whole(c, o, "id", 0, octx);
        // A missing id was read as 0 and is refused here too.
        if (p.id <= 0) fail(c, octx, "objects need a positive id");
        // The id is the entity's identity in the run's persistence lists.
        if (!c.ids.insert(p.id).second) fail(c, octx, "the id is used by another object");
        p.kind = kind_of(c, o, octx);
        p.name = str(c, o, "name", octx);
        p.layer = name;
        p.x = x;
        p.y = y;
        p.width = w;
        p.height = h;
        p.gid = gid;
        p.is_rect = !shaped && w > 0 && h > 0;
        p.xscale = xs;
        p.yscale = ys;
        p.visible = visible;
        p.rotation = num(c, o, "rotation", 0, octx);
        // The two scales have moved into fields of their own; all other properties are passed on
        // in their order, known to the loader or not.
        for (const auto& [k, v] : props)
            if (k != "image_xscale" && k != "image_yscale") p.props.emplace_back(k, v);
        room.placements.push_back(std::move(p));
    }
    if (asset_layer) room.asset_layers.push_back(std::move(al));
}

// Counts the layers and tile cells of the whole tree before any tile data is
// decoded, so that a map of many huge compressed layers is refused before it
// costs anything.
void check_totals(const Ctx& c, const json& layers, int map_w, int map_h, int& count, uint64_t& cells) {
    // Wrong shapes are passed over without an error here and below, because read_layers meets them
    // again and can say which layer is at fault.
    if (!layers.is_array()) return;
    for (const json& layer : layers) {
        if (!layer.is_object()) continue;
        if (++count > kMaxLayers) fail(c, "more than " + std::to_string(kMaxLayers) + " layers");
        auto type = layer.find("type");
        if (type == layer.end() || !type->is_string()) continue;
        if (*type == "group") {
            if (auto sub = layer.find("layers"); sub != layer.end()) check_totals(c, *sub, map_w, map_h, count, cells);
        } else if (*type == "tilelayer") {
            // Missing sides take the map's, as in read_layers. Negative or huge ones count as 0
            // and are left for read_layers to refuse; the bound also keeps the product of two
            // sides below 1e18, well inside 64 bits.
            auto side = [&](const char* key, int def) {
                auto it = layer.find(key);
                if (it == layer.end() || !it->is_number()) return uint64_t(def);
                const double v = it->get<double>();
                return v > 0 && v < 1e9 ? uint64_t(v) : uint64_t(0);
            };
            cells += side("width", map_w) * side("height", map_h);
            if (cells > kMaxCells)
                fail(c, "too large: the map's tile layers hold more than " + std::to_string(kMaxCells) +
                            " cells together");
        }
    }
}

void read_layers(Ctx& c, const json& layers, const LayerEnv& parent, int map_w, int map_h, int tw,
                 int th, Counters& n, RoomData& room) {
    // Walks the layers in file order and calls itself for groups, so the lists in room end up in
    // drawing-tree order without nesting. The map's cell counts and tile size are handed down
    // unchanged.
    if (!layers.is_array()) fail(c, "\"layers\" must be a list");
    for (const json& layer : layers) {
        if (!layer.is_object()) fail(c, "a layer must be a JSON object");
        if (++n.layers > kMaxLayers) fail(c, "more than " + std::to_string(kMaxLayers) + " layers");
        const std::string name = str(c, layer, "name", "a layer: ");
        const std::string ctx = where(name);
        const std::string type = str(c, layer, "type", ctx);
        const Properties props = read_props(c, layer, ctx);
        // Offsets add, visibility needs every level and opacities multiply: a layer at offset 16
        // and opacity 0.5 in a group at 32 and 0.5 ends at offset 48 and opacity 0.25.
        LayerEnv env;
        env.offx = parent.offx + num(c, layer, "offsetx", 0, ctx);
        env.offy = parent.offy + num(c, layer, "offsety", 0, ctx);
        env.visible = parent.visible && flag(c, layer, "visible", true, ctx);
        env.opacity = parent.opacity * num(c, layer, "opacity", 1, ctx);
        auto depth = num_prop(c, props, "depth", ctx);

        if (type == "group") {
            auto sub = layer.find("layers");
            if (sub != layer.end() && !sub->is_null()) read_layers(c, *sub, env, map_w, map_h, tw, th, n, room);
        } else if (type == "tilelayer") {
            if (layer.contains("chunks")) fail(c, ctx, "infinite maps are not supported; turn off \"Infinite\" in the map properties");
            TileLayer tl;
            tl.name = name;
            tl.width = whole(c, layer, "width", map_w, ctx);
            tl.height = whole(c, layer, "height", map_h, ctx);
            if (tl.width < 0 || tl.height < 0) fail(c, ctx, "negative size");
            // Each side is at most 1e9, so the product fits in 64 bits. The sum is tested before
            // read_tile_data, which allocates by it.
            const uint64_t cells = static_cast<uint64_t>(tl.width) * static_cast<uint64_t>(tl.height);
            n.cells += cells;
            if (cells > kMaxCells || n.cells > kMaxCells)
                fail(c, ctx, "too large: the map's tile layers hold more than " +
                            std::to_string(kMaxCells) + " cells together");
            tl.tilewidth = tw;
            tl.tileheight = th;
            tl.offsetx = env.offx;
            tl.offsety = env.offy;
            tl.visible = env.visible;
            tl.opacity = env.opacity;
            tl.depth = depth ? *depth : default_depth(kTileDepth, n.tiles, 51);
            ++n.tiles;
            tl.gids = read_tile_data(c, layer, name, static_cast<size_t>(cells));
            room.tile_layers.push_back(std::move(tl));
        } else if (type == "imagelayer") {
            BackgroundLayer bg;
            bg.name = name;
            bg.image = str(c, layer, "image", ctx);
            bg.image_path = resolve(c.dir, bg.image);
            const PropValue* sp = find_prop(props, "sprite");
            // The property "sprite" wins over the picture's file name. With neither, the sprite
            // stays empty, as for a layer that is only a colour.
            bg.sprite = sp ? sp->as_string() : (bg.image.empty() ? "" : stem(bg.image));
            bg.offsetx = env.offx;
            bg.offsety = env.offy;
            bg.repeatx = flag(c, layer, "repeatx", false, ctx);
            bg.repeaty = flag(c, layer, "repeaty", false, ctx);
            bg.visible = env.visible;
            bg.opacity = env.opacity;
            bg.depth = depth ? *depth : default_depth(kBackgroundDepth, n.backgrounds, 501);
            ++n.backgrounds;
            // A colour that cannot be read refuses the map; has_color then separates a chosen
            // black from no colour at all.
            if (const PropValue* col = find_prop(props, "color")) {
                if (!parse_color(col->as_string(), bg.color))
                    fail(c, ctx, "property 'color' must be a colour like #RRGGBB");
                bg.has_color = true;
            }
            room.backgrounds.push_back(std::move(bg));
        } else if (type == "objectgroup") {
            const PropValue* a = find_prop(props, "assets");
            // rfind with position 0 is a test for the prefix, in exactly this spelling. The
            // property works as a boolean or as a number above 0.5.
            const bool assets = name.rfind("Assets", 0) == 0 || (a && a->as_number() > 0.5);
            read_object_layer(c, layer, name, env, props, assets, n, room);
        }
        // Other layer types carry nothing the game uses.
    }
}

// The view is drawn onto the canvas: magnified more than kMaxZoom times a
// room pixel covers a patch of the screen, shrunk more than kMaxZoom times
// a screen holds more of the room than the game can bake in a frame. A side
// beyond either is held to it, and the map is told so.
constexpr int kMaxZoom = 16, kMaxShrink = 4;

int view_side(const Ctx& c, const char* key, double v, int canvas) {
    // The lower bound is rounded up so that the zoom never passes the limit: for a canvas side of
    // 540 it is 555 / 16 = 34, where 33 would already magnify 16.4 times. The upper bound is 2160.
    const int lo = (canvas + kMaxZoom - 1) / kMaxZoom, hi = canvas * kMaxShrink;
    const double held = std::clamp(v, double(lo), double(hi));
    if (held != v)
        report(Fault{c.file, "map", std::string(key) + " " + platform::format_double_shortest(v) +
                                             " lies outside " + std::to_string(lo) + " to " + std::to_string(hi) +
                                             "; it is held to " + std::to_string(int(held))});
    return static_cast<int>(std::lround(held));
}

// Checks the header first, then fixes the room's size, then reads properties, tile sets and
// layers. The size has to come before the layers, because objects are measured against it.
RoomData parse_map(Ctx& c, const std::string& text) {
    json doc;
    try {
        doc = parse_json(c, text, "");
    } catch (const json::exception& e) {
        fail(c, std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("layers")) fail(c, "not a Tiled map (no layers)");
    const std::string type = str(c, doc, "type", "");
    if (!type.empty() && type != "map") fail(c, "not a Tiled map (type '" + type + "')");
    const std::string orient = str(c, doc, "orientation", "");
    if (!orient.empty() && orient != "orthogonal") fail(c, "only orthogonal maps are supported, not " + orient);
    if (flag(c, doc, "infinite", false, ""))
        fail(c, "infinite maps are not supported; turn off \"Infinite\" in the map properties");

    RoomData room;
    room.file = c.file;
    // The default of 0 makes a map without a size fail the check below.
    const int w = whole(c, doc, "width", 0, ""), h = whole(c, doc, "height", 0, "");
    const int tw = whole(c, doc, "tilewidth", 32, ""), th = whole(c, doc, "tileheight", 32, "");
    if (w < 1 || h < 1) fail(c, "the map must be at least one tile wide and high");
    if (tw < kMinTile || th < kMinTile || tw > kMaxTile || th > kMaxTile)
        fail(c, "the tile size must lie between " + std::to_string(kMinTile) + " and " +
                    std::to_string(kMaxTile) + " pixels");
    // Computed in 64 bits, as two ints could overflow. In the test that follows, the side limits
    // stand before pw * ph, so the area is multiplied only when both sides are small.
    const int64_t pw = static_cast<int64_t>(w) * tw, ph = static_cast<int64_t>(h) * th;
    if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxCells || pw > kMaxRoomSide ||
        ph > kMaxRoomSide || pw * ph > kMaxRoomArea)
        fail(c, "the map is too large (" + std::to_string(pw) + " x " + std::to_string(ph) +
                    " pixels; at most " + std::to_string(kMaxRoomSide) + " a side and " +
                    std::to_string(kMaxRoomArea) + " in all)");
    // The limits just passed guarantee that these products fit in an int.
    room.width = w * tw;
    room.height = h * th;

    room.props = read_props(c, doc, "map: ");
    const PropValue* nm = find_prop(room.props, "name");
    // An empty "name" counts as none, and the file's stem takes its place.
    room.name = nm && !nm->as_string().empty() ? nm->as_string() : stem(c.file);
    auto vw = num_prop(c, room.props, "view_width", "map: ");
    auto vh = num_prop(c, room.props, "view_height", "map: ");
    // Zero or less is refused outright, while a positive size out of range is only held to the
    // nearest bound by view_side.
    if ((vw && *vw <= 0) || (vh && *vh <= 0)) fail(c, "map", "view_width and view_height must be positive");
    room.view_width = vw ? view_side(c, "view_width", *vw, platform::kCanvasW) : platform::kCanvasW;
    room.view_height = vh ? view_side(c, "view_height", *vh, platform::kCanvasH) : platform::kCanvasH;

    const std::string bg = str(c, doc, "backgroundcolor", "");
    if (!bg.empty() && !parse_color(bg, room.background))
        fail(c, "backgroundcolor '" + bg + "' is not a colour");

    if (auto ts = doc.find("tilesets"); ts != doc.end() && !ts->is_null()) {
        if (!ts->is_array()) fail(c, "\"tilesets\" must be a list");
        if (ts->size() > kMaxTilesets) fail(c, "more than " + std::to_string(kMaxTilesets) + " tile sets");
        for (size_t i = 0; i < ts->size(); ++i) room.tilesets.push_back(read_tileset(c, (*ts)[i], i));
    }

    int layer_count = 0;
    uint64_t cell_count = 0;
    // Runs over the whole tree with counters of its own; read_layers starts again from zero with
    // n.
    check_totals(c, doc["layers"], w, h, layer_count, cell_count);
    Counters n;
    read_layers(c, doc["layers"], LayerEnv{}, w, h, tw, th, n, room);
    return room;
}

}  // namespace

RoomData parse_tiled_map(const std::string& json_text, const std::string& file_for_errors) {
    // The given file name is more than a label: its folder is the base for relative paths, and its
    // stem is the room's fallback name. The map itself is not read from it.
    Ctx c;
    c.file = file_for_errors;
    c.dir = platform::utf8_path(file_for_errors).parent_path();
    try {
        return parse_map(c, json_text);
    } catch (const MapError&) {
        // Passed on untouched, since the handler below would reduce its fault to plain text and
        // lose the layer or object named in it.
        throw;
    } catch (const std::exception& e) {
        // Whatever slipped past the checks above still names the file.
        throw MapError(Fault{c.file, "", e.what()});
    }
}

RoomData load_tiled_map(const std::string& path) {
    std::string text;
    // Far above any room's size; a device or a pipe named as a map would
    // otherwise be read until memory runs out.
    constexpr std::size_t kMaxMapBytes = std::size_t(32) << 20;
    const platform::ReadStatus st = platform::read_file_status(path, text, kMaxMapBytes);
    if (st != platform::ReadStatus::ok) throw MapError(Fault{path, "", platform::describe(st, kMaxMapBytes)});
    // The path goes along with the text, so that tile sets, templates and pictures are looked up
    // from the map's own folder.
    return parse_tiled_map(text, path);
}

}  // namespace vt
