// The asset manifest: every data/manifest/*.json, merged in file-name order so
// that a mod's zz_*.json overrides the game's own entries by name.
#include "engine/assets.h"

// libstb ships the compiled image reader and writer; only the declarations
// are needed here.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <exception>
#include <thread>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/diagnostics.h"
#include "engine/entity.h"
#include "engine/json_depth.h"
#include "engine/png_rows.h"
#include "engine/prefetch.h"
#include "engine/room.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/threads.h"

namespace vt {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

void measure_sprite(Sprite& s, bool auto_bbox);  // below, with the measuring

// Where an entry came from, for messages.
struct Origin {
    std::string kind;      // "sprite", "tileset", "sound"
    std::string name;
    std::string manifest;  // manifest file
    // Empty until get_file has read it; fail leaves an empty part out of its message.
    std::string file;      // asset file as written
};

std::string fault_line(const Origin& o, const std::string& what) {
    std::string msg = o.kind + " '" + o.name + "'";
    if (!o.file.empty()) msg += " (" + o.file + ")";
    if (!o.manifest.empty()) msg += " in " + o.manifest;
    return msg + ": " + what;
}

[[noreturn]] void fail(const Origin& o, const std::string& what) {
    throw AssetError(fault_line(o, what));
}

// A picture claiming more than a picture may be: its sprite stays, drawn as
// the stand-in, since the game looks its sprites up by name.
struct OversizedPicture : AssetError {
    using AssetError::AssetError;
};

// The measures of a sprite whose pixels cannot say: every column of every
// frame counts as opaque.
void stand_in_measures(Sprite& s) {
    const std::size_t frames = static_cast<std::size_t>(std::max(0, s.frames));
    s.opaque_first.assign(frames, 0);
    s.opaque_last.assign(frames, static_cast<short>(s.width - 1));
}

// An explicit null counts as absent, so an optional key falls back to def and a required one
// fails. The value is read as a double first: 32.0 is accepted as 32, while 32.5 is refused. The
// 1e9 limit keeps the cast inside the range of int.
int get_int(const json& e, const char* key, int def, const Origin& o, bool required = false) {
    auto it = e.find(key);
    if (it == e.end() || it->is_null()) {
        if (required) fail(o, std::string("missing \"") + key + "\"");
        return def;
    }
    if (!it->is_number()) fail(o, std::string("\"") + key + "\" must be a number");
    double d = it->get<double>();
    if (d != std::floor(d) || std::fabs(d) > 1e9)
        fail(o, std::string("\"") + key + "\" must be a whole number");
    return static_cast<int>(d);
}

double get_real(const json& e, const char* key, double def, const Origin& o) {
    auto it = e.find(key);
    if (it == e.end() || it->is_null()) return def;
    if (!it->is_number()) fail(o, std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

// Stores the name in o as well as returning it, so failures reported after this call also show the
// asset file. That is why the readers below call it before they check their other fields.
std::string get_file(const json& e, Origin& o) {
    auto it = e.find("file");
    if (it == e.end() || !it->is_string() || it->get<std::string>().empty())
        fail(o, "missing \"file\"");
    o.file = it->get<std::string>();
    return o.file;
}

std::string join(const std::string& dir, const std::string& rel) {
    if (dir.empty()) return rel;
    return dir + "/" + rel;
}

// Frames of one sprite; the longest strip of the game has a few dozen.
constexpr int kMaxFrames = 65536;

struct Manifest {
    std::map<std::string, Sprite> sprites;
    std::map<std::string, Tileset> tilesets;
    std::map<std::string, SoundAsset> sounds;
    // bbox not given: derived from the pixels once they are loaded.
    std::map<std::string, bool> sprite_auto_bbox;
    std::map<std::string, bool> tileset_auto_columns, tileset_auto_count;
    std::map<std::string, std::string> origin;  // entry key -> manifest file
    std::map<std::string, std::string> dir;     // entry key -> the data folder its file is in
};

void read_sprite(const std::string& name, const json& e, const std::string& manifest,
                 Manifest& m) {
    Origin o{"sprite", name, manifest, ""};
    if (!e.is_object()) fail(o, "entry must be an object");
    Sprite s;
    s.name = name;
    s.file = get_file(e, o);
    s.frames = get_int(e, "frames", 1, o);
    s.width = get_int(e, "width", 0, o, true);
    s.height = get_int(e, "height", 0, o, true);
    s.xorigin = get_int(e, "xorigin", 0, o);
    s.yorigin = get_int(e, "yorigin", 0, o);
    s.columns = get_int(e, "columns", 0, o);
    if (s.frames < 1) fail(o, "\"frames\" must be at least 1");
    if (s.width < 1 || s.height < 1) fail(o, "\"width\" and \"height\" must be at least 1");
    if (s.columns < 0) fail(o, "\"columns\" must not be negative");
    // Beyond these no picture could hold the frames anyway; within them the
    // strip's extent is counted without overflow.
    if (s.frames > kMaxFrames || s.columns > kMaxFrames)
        fail(o, "\"frames\" and \"columns\" may be at most " + std::to_string(kMaxFrames));
    if (s.width > kMaxPictureSide || s.height > kMaxPictureSide)
        fail(o, "\"width\" and \"height\" may be at most " + std::to_string(kMaxPictureSide));
    const IRect whole{0, 0, s.width - 1, s.height - 1};
    bool auto_bbox = false;
    auto bb = e.find("bbox");
    if (bb == e.end() || bb->is_null()) {
        s.bbox = whole;
        auto_bbox = true;
    } else if (bb->is_string()) {
        if (bb->get<std::string>() != "full") fail(o, "\"bbox\" must be [left, top, right, bottom] or \"full\"");
        s.bbox = whole;
    } else {
        if (!bb->is_array() || bb->size() != 4) fail(o, "\"bbox\" must be [left, top, right, bottom] or \"full\"");
        int v[4];
        for (int i = 0; i < 4; ++i) {
            const json& n = (*bb)[static_cast<size_t>(i)];
            if (!n.is_number() || n.get<double>() != std::floor(n.get<double>()) ||
                std::fabs(n.get<double>()) > 1e9)
                fail(o, "\"bbox\" values must be whole numbers");
            v[i] = static_cast<int>(n.get<double>());
        }
        s.bbox = IRect{v[0], v[1], v[2], v[3]};
        if (v[0] < 0 || v[1] < 0 || v[2] >= s.width || v[3] >= s.height || v[0] > v[2] || v[1] > v[3])
            fail(o, "bbox [" + std::to_string(v[0]) + ", " + std::to_string(v[1]) + ", " +
                        std::to_string(v[2]) + ", " + std::to_string(v[3]) + "] is outside the " +
                        std::to_string(s.width) + "x" + std::to_string(s.height) + " frame");
    }
    m.sprites[name] = std::move(s);
    m.sprite_auto_bbox[name] = auto_bbox;
    m.origin["sprite:" + name] = manifest;
    m.dir["sprite:" + name] = m.dir[""];
}

void read_tileset(const std::string& name, const json& e, const std::string& manifest,
                  Manifest& m) {
    Origin o{"tileset", name, manifest, ""};
    if (!e.is_object()) fail(o, "entry must be an object");
    Tileset t;
    t.name = name;
    t.file = get_file(e, o);
    t.tilewidth = get_int(e, "tilewidth", 32, o);
    t.tileheight = get_int(e, "tileheight", 32, o);
    t.margin = get_int(e, "margin", 0, o);
    t.spacing = get_int(e, "spacing", 0, o);
    t.columns = get_int(e, "columns", 0, o);
    t.tilecount = get_int(e, "tilecount", 0, o);
    if (t.tilewidth < 1 || t.tileheight < 1) fail(o, "tile size must be at least 1");
    if (t.margin < 0 || t.spacing < 0 || t.columns < 0 || t.tilecount < 0)
        fail(o, "margin, spacing, columns and tilecount must not be negative");
    if (t.tilewidth > kMaxPictureSide || t.tileheight > kMaxPictureSide || t.margin > kMaxPictureSide ||
        t.spacing > kMaxPictureSide || t.columns > kMaxPictureSide)
        fail(o, "tilewidth, tileheight, margin, spacing and columns may be at most " +
                    std::to_string(kMaxPictureSide));
    if (t.tilecount > kMaxPicturePixels)
        fail(o, "\"tilecount\" may be at most " + std::to_string(kMaxPicturePixels));
    m.tileset_auto_columns[name] = t.columns == 0;
    m.tileset_auto_count[name] = t.tilecount == 0;
    if (t.columns == 0) t.columns = 1;
    if (t.tilecount == 0) t.tilecount = t.columns;
    m.tilesets[name] = std::move(t);
    m.origin["tileset:" + name] = manifest;
    m.dir["tileset:" + name] = m.dir[""];
}

void read_sound(const std::string& name, const json& e, const std::string& manifest, Manifest& m) {
    Origin o{"sound", name, manifest, ""};
    if (!e.is_object()) fail(o, "entry must be an object");
    SoundAsset s;
    s.name = name;
    s.file = get_file(e, o);
    s.gain = get_real(e, "gain", 1.0, o);
    if (s.gain < 0) fail(o, "\"gain\" must not be negative");
    auto g = e.find("group");
    if (g == e.end() || g->is_null()) {
        s.group = name.rfind("mus_", 0) == 0 ? 1 : 0;
    } else if (g->is_string() && g->get<std::string>() == "sfx") {
        s.group = 0;
    } else if (g->is_string() && g->get<std::string>() == "music") {
        s.group = 1;
    } else {
        fail(o, "unknown group " + g->dump() + " (use \"sfx\" or \"music\")");
    }
    m.sounds[name] = std::move(s);
    m.origin["sound:" + name] = manifest;
    m.dir["sound:" + name] = m.dir[""];
}

// A fault in one manifest file or entry: thrown, or with a sink reported and
// the file or entry left out.
template <typename Fn>
void guarded(Diagnostics* faults, Fn&& fn) {
    if (!faults) return fn();
    try {
        fn();
    } catch (const AssetError& e) {
        faults->add(e.what());
    }
}

// The manifest files of one data folder, merged into `m` in file-name order.
// A mod's folder (`named` true) is named in messages; the game's own is not.
void read_manifest_dir(const std::string& data_dir, bool named, Manifest& m, Diagnostics* faults) {
    const std::string dir = join(data_dir, "manifest");
    std::error_code ec;
    if (!fs::is_directory(platform::utf8_path(dir), ec)) {
        if (named) return;  // a mod may bring no manifest of its own
        throw AssetError("asset manifest folder " + dir + " not found");
    }
    std::vector<std::string> files;
    for (const auto& ent : fs::directory_iterator(platform::utf8_path(dir), ec)) {
        if (ent.path().extension() == ".json" && ent.is_regular_file(ec))
            files.push_back(platform::path_utf8(ent.path().filename()));
    }
    if (ec) throw AssetError("asset manifest folder " + dir + ": " + ec.message());
    std::sort(files.begin(), files.end());

    m.dir[""] = data_dir;
    for (const std::string& f : files) {
        const std::string path = named ? join(dir, f) : "manifest/" + f;
        json doc;
        guarded(faults, [&] {
            std::string text;
            if (!platform::read_file(join(dir, f), text)) throw AssetError(path + ": cannot be read");
            // Held to the limits of a map.
            if (const std::string fault = json_shape_fault(text); !fault.empty())
                throw AssetError(path + ": " + fault);
            try {
                doc = json::parse(text);
            } catch (const json::exception& ex) {
                throw AssetError(path + ": not valid JSON: " + ex.what());
            }
            if (!doc.is_object()) throw AssetError(path + ": must hold a JSON object");
        });
        if (!doc.is_object()) continue;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& section = it.key();
            if (section != "sprites" && section != "tilesets" && section != "sounds") continue;
            if (!it->is_object()) {
                guarded(faults, [&] { throw AssetError(path + ": \"" + section + "\" must be an object"); });
                continue;
            }
            for (auto e = it->begin(); e != it->end(); ++e) {
                guarded(faults, [&] {
                    if (section == "sprites") read_sprite(e.key(), *e, path, m);
                    else if (section == "tilesets") read_tileset(e.key(), *e, path, m);
                    else read_sound(e.key(), *e, path, m);
                });
            }
        }
    }
}

Manifest read_manifest(const std::string& data_dir, const std::vector<std::string>& mod_dirs = {},
                       Diagnostics* faults = nullptr) {
    Manifest m;
    read_manifest_dir(data_dir, false, m, faults);
    for (const std::string& d : mod_dirs) read_manifest_dir(d, true, m, faults);
    m.dir.erase("");
    return m;
}

// True when every 2x2 block of the picture is one colour: such art can be kept
// at half size without losing a pixel.
bool chunky(const platform::Image& img) {
    if (img.w < 2 || img.h < 2 || img.w % 2 || img.h % 2) return false;
    const auto* px = reinterpret_cast<const uint32_t*>(img.rgba.data());
    const size_t w = static_cast<size_t>(img.w);
    for (size_t y = 0; y < static_cast<size_t>(img.h); y += 2) {
        const uint32_t* a = px + y * w;
        const uint32_t* b = a + w;
        for (size_t x = 0; x < w; x += 2) {
            const uint32_t c = a[x];
            if (a[x + 1] != c || b[x] != c || b[x + 1] != c) return false;
        }
    }
    return true;
}

// Takes the top-left pixel of each 2x2 block: target (1, 0) comes from source (2, 0). Nothing is
// averaged, so the result is lossless only for a picture that chunky has accepted.
platform::Image halve(const platform::Image& img) {
    platform::Image out;
    out.w = img.w / 2;
    out.h = img.h / 2;
    out.rgba.resize(static_cast<size_t>(out.w) * static_cast<size_t>(out.h) * 4);
    const auto* src = reinterpret_cast<const uint32_t*>(img.rgba.data());
    auto* dst = reinterpret_cast<uint32_t*>(out.rgba.data());
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            dst[static_cast<size_t>(y) * static_cast<size_t>(out.w) + static_cast<size_t>(x)] =
                src[static_cast<size_t>(y) * 2 * static_cast<size_t>(img.w) + static_cast<size_t>(x) * 2];
    return out;
}

// Uploads the pixels (at half size when the art allows it) and, unless told to
// keep them, lets them go.
template <typename A>
void upload(A& a, platform::Renderer* renderer, bool halvable, bool keep = false) {
    // With no renderer the scale is still worked out, so tex_scale has the same value in a
    // headless run as in a windowed one.
    if (renderer) {
        if (halvable && chunky(a.image)) {
            a.tex_scale = 2;
            a.texture = renderer->create_texture(halve(a.image));
        } else {
            a.texture = renderer->create_texture(a.image);
        }
    } else if (halvable && chunky(a.image)) {
        a.tex_scale = 2;
    }
    if (!keep) a.image = platform::Image{};
}

// load_image knows just the path. Its error is caught and thrown again through fail, so the
// message also names the entry and the manifest it came from.
platform::Image load_for(const Origin& o, const std::string& data_dir) {
    const std::string path = join(data_dir, o.file);
    if (!platform::file_exists(path)) fail(o, "file not found");
    try {
        return load_image(path);
    } catch (const AssetError& e) {
        fail(o, std::string("unreadable image: ") + e.what());
    }
}


// What keeps a sprite's file, as read, from serving its entry, judged by
// the picture's header: "" when nothing does. `oversized` tells a picture
// that claims more than a picture may be, whose sprite is kept as the
// stand-in.
std::string sprite_file_fault(const Sprite& s, const std::string& bytes, bool& oversized) {
    oversized = false;
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return "unreadable image: too large";
    std::int64_t w = 0, h = 0;
    if (!picture_size(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), w, h)) {
        const char* why = stbi_failure_reason();
        return std::string("unreadable image: ") + (why ? why : "not an image");
    }
    if (std::string too_big = picture_size_fault(w, h); !too_big.empty()) {
        oversized = true;
        return too_big;
    }
    const int cols = s.columns > 0 ? s.columns : s.frames;
    const int rows = (s.frames + cols - 1) / cols;
    const std::int64_t need_w = static_cast<std::int64_t>(std::min(cols, s.frames)) * s.width;
    const std::int64_t need_h = static_cast<std::int64_t>(rows) * s.height;
    if (need_w * need_h > kMaxPicturePixels || need_w > kMaxPictureSide || need_h > kMaxPictureSide)
        return std::to_string(s.frames) + " frames of " + std::to_string(s.width) + "x" +
               std::to_string(s.height) + " need a " + std::to_string(need_w) + "x" + std::to_string(need_h) +
               " picture, more than a picture may be";
    if (w < need_w || h < need_h)
        return "the image is " + std::to_string(w) + "x" + std::to_string(h) + " but " +
               std::to_string(s.frames) + " frames of " + std::to_string(s.width) + "x" +
               std::to_string(s.height) + " need " + std::to_string(need_w) + "x" + std::to_string(need_h);
    return "";
}

// A sprite's file read and its header checked against its entry: the
// pixels are measured later.
void read_sprite_file(Sprite& s, Manifest& m) {
    Origin o{"sprite", s.name, m.origin["sprite:" + s.name], s.file};
    const std::string path = join(m.dir["sprite:" + s.name], s.file);
    s.path = path;
    if (!platform::file_exists(path)) fail(o, "file not found");
    if (!platform::read_file(path, s.encoded)) fail(o, "unreadable image: cannot be read");
    bool oversized = false;
    if (const std::string fault = sprite_file_fault(s, s.encoded, oversized); !fault.empty()) {
        if (oversized) throw OversizedPicture(fault_line(o, fault));
        fail(o, fault);
    }
}

// A tile set's grid over a picture of w x h: its columns and tile count,
// counted from the picture where its entry leaves them out. False when the
// picture is too small for them.
bool fit_grid(Tileset& t, int w, int h, Manifest& m) {
    const int usable_w = w - 2 * t.margin + t.spacing;
    const int usable_h = h - 2 * t.margin + t.spacing;
    const int fit_cols = std::max(0, usable_w / (t.tilewidth + t.spacing));
    const int fit_rows = std::max(0, usable_h / (t.tileheight + t.spacing));
    if (m.tileset_auto_columns[t.name]) t.columns = std::max(1, fit_cols);
    if (m.tileset_auto_count[t.name]) t.tilecount = t.columns * fit_rows;
    const int rows = (t.tilecount + t.columns - 1) / t.columns;
    return fit_cols >= t.columns && fit_rows >= rows;
}

// A tile set's picture read and its grid fitted to it.
void read_tileset_file(Tileset& t, Manifest& m) {
    const std::string& name = t.name;
    Origin o{"tileset", name, m.origin["tileset:" + name], t.file};
    t.path = join(m.dir["tileset:" + name], t.file);
    t.image = load_for(o, m.dir["tileset:" + name]);
    if (!fit_grid(t, t.image.w, t.image.h, m))
        fail(o, "the image is " + std::to_string(t.image.w) + "x" + std::to_string(t.image.h) +
                    ", too small for " + std::to_string(t.tilecount) + " tiles in " +
                    std::to_string(t.columns) + " columns");
}

bool tiles_even(const Tileset& t) {
    return t.tilewidth % 2 == 0 && t.tileheight % 2 == 0 && t.margin % 2 == 0 && t.spacing % 2 == 0;
}

}  // namespace

platform::Image load_image(const std::string& path) {
    std::string data;
    if (!platform::read_file(path, data)) throw AssetError(path + ": cannot be read");
    platform::Image img;
    std::string why;
    bool read = false;
    try {
        read = read_picture_rows(
            reinterpret_cast<const std::uint8_t*>(data.data()), data.size(),
            [&](int w, int h) {
                img.w = w;
                img.h = h;
                img.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
                return true;
            },
            [&](int y, const std::uint8_t* rgba) {
                std::memcpy(&img.rgba[static_cast<size_t>(y) * static_cast<size_t>(img.w) * 4], rgba,
                            static_cast<size_t>(img.w) * 4);
            },
            &why);
    } catch (const std::bad_alloc&) {
        why = "more than memory allows";
    }
    if (!read) throw AssetError(path + ": " + why);
    return img;
}

bool save_png(const std::string& path, const platform::Image& img) {
    // The writer reads width * height * 4 bytes without knowing the buffer's length, so a mismatch
    // has to be refused before the call.
    if (img.w <= 0 || img.h <= 0 ||
        img.rgba.size() != static_cast<size_t>(img.w) * static_cast<size_t>(img.h) * 4)
        return false;
    std::string out;
    // stb may deliver the PNG in several pieces, so each is appended. The lambda captures nothing
    // because it must convert to a plain function pointer; the string travels through ctx instead.
    auto sink = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(sink, &out, img.w, img.h, 4, img.rgba.data(), img.w * 4)) return false;
    // Reached only after the whole picture has been encoded in memory, so a failed encode does not
    // touch a file already at this path.
    return platform::write_file_atomic(path, out);
}

Assets::Assets() = default;
Assets::~Assets() {
    prefetch_.reset();  // its worker may be waiting on a measurement
    // The helper thread works through this object and its sprites, so it has to be joined before
    // the members are destroyed.
    finish_measuring();
}

// Keeps the running total in step with the textures. The size is stored on the sprite so that
// drop_texture subtracts exactly what was added here, and a failed creation counts as 0. The
// fields are mutable because drawing works with const sprites.
void Assets::made_texture(const Sprite& s, const platform::Image& img) const {
    if (img.rgba.empty()) return;
    s.texture = renderer_->create_texture(img);
    s.texture_bytes = s.texture ? static_cast<std::int64_t>(img.rgba.size()) : 0;
    texture_bytes_ += s.texture_bytes;
}

void Assets::drop_texture(const Sprite& s) const {
    renderer_->destroy_texture(s.texture);
    s.texture = 0;
    texture_bytes_ -= s.texture_bytes;
    s.texture_bytes = 0;
}

bool Assets::materialize(const Sprite& s) const {
    if (s.texture) return true;
    if (!renderer_ || s.encoded.empty() || s.undecodable) return false;
    platform::Image img;
    // A decode already under way is waited for, not done twice.
    if (!prefetch_ || !prefetch_->take(&s, img)) img = decode_sprite_pixels(s);
    if (img.rgba.empty()) undecodable(s);
    made_texture(s, img);
    return s.texture != 0;
}

void Assets::undecodable(const Sprite& s) const {
    if (s.undecodable) return;
    s.undecodable = true;
    report(Fault{"sprite '" + s.name + "' (" + s.file + ")", "",
                 "the picture does not decode (damaged, or too large for memory); a stand-in is drawn"});
}

platform::TextureId Assets::standin_texture() const {
    if (standin_ || !renderer_) return standin_;
    // Magenta and black squares of four pixels: plainly not the game's art.
    platform::Image img;
    img.w = img.h = 8;
    img.rgba.resize(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = &img.rgba[static_cast<std::size_t>(y * 8 + x) * 4];
            const bool lit = ((x / 4) + (y / 4)) % 2 == 0;
            p[0] = lit ? 255 : 0, p[1] = 0, p[2] = lit ? 255 : 0, p[3] = 255;
        }
    standin_ = renderer_->create_texture(img);
    return standin_;
}

void Assets::evict(uint64_t frame, uint64_t age) const {
    if (!renderer_) return;
    for (auto& [name, s] : sprites_) {
        // Sprites without encoded bytes are passed over because materialize could not rebuild
        // them. With last_drawn 100 and age 60, the texture stays through frame 160 and goes at
        // 161.
        if (s.texture && !s.encoded.empty() && frame > s.last_drawn + age) drop_texture(s);
    }
}

void Assets::set_prefetch(bool on) {
    // A picture's half size is known once it is measured.
    if (on && !prefetch_)
        prefetch_ = std::make_unique<Prefetcher>([this](const Sprite& s) { await(s); },
                                                 [this](platform::Image& img) {
                                                     if (renderer_) renderer_->prepare_image(img);
                                                 });
    if (!on) prefetch_.reset();
}

std::vector<const Sprite*> Assets::room_sprites(const RoomData& rd) const {
    std::vector<const Sprite*> out;
    std::set<const Sprite*> seen;
    // Found without waiting for their measuring: only which sprites is asked.
    auto add = [&](const std::string& name) {
        auto it = name.empty() ? sprites_.end() : sprites_.find(name);
        const Sprite* s = it == sprites_.end() ? nullptr : &it->second;
        if (s && seen.insert(s).second) out.push_back(s);
    };
    // Characters change pictures as they move: a kind's sprite brings the
    // rest of its sheet family (spr_frankwurst_idle: spr_frankwurst_*).
    auto add_family = [&](const std::string& name) {
        add(name);
        const std::size_t cut = name.rfind('_');
        if (cut == std::string::npos || name.find('_') == cut) return;
        const std::string prefix = name.substr(0, cut + 1);
        for (auto it = sprites_.lower_bound(prefix);
             it != sprites_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
            add(it->first);
    };
    for (const auto& b : rd.backgrounds) add(b.sprite);
    for (const auto& l : rd.asset_layers)
        for (const auto& e : l.elements) add(e.sprite);
    std::set<std::string> kinds(resident_kinds_.begin(), resident_kinds_.end());
    for (const auto& p : rd.placements) kinds.insert(p.kind);
    // What a kind spawns is worked through like a placed kind, once each.
    std::vector<std::string> todo(kinds.begin(), kinds.end());
    while (!todo.empty()) {
        const std::string k = std::move(todo.back());
        todo.pop_back();
        for (const KindInfo* info = KindRegistry::get().find(k); info; info = info->parent) {
            add_family(info->sprite);
            add(info->mask);
            for (const std::string& d : info->draws) add_family(d);
            for (const KindRef& sp : info->spawns)
                if (kinds.insert(sp.name()).second) todo.push_back(sp.name());
        }
    }
    auto drew = drew_in_.find(rd.name);
    if (drew != drew_in_.end())
        for (const Sprite* s : drew->second)
            if (seen.insert(s).second) out.push_back(s);
    return out;
}

void Assets::room_entered(const RoomData& rd, uint64_t frame,
                          const std::function<const RoomData*(const std::string&)>& rooms) {
    // What the room left behind drew while it was on screen.
    if (!room_.empty()) {
        std::vector<const Sprite*>& drew = drew_in_[room_];
        std::set<const Sprite*> have(drew.begin(), drew.end());
        for (const auto& [name, s] : sprites_)
            if (s.last_drawn >= room_frame_ && s.last_drawn > 0 && have.insert(&s).second)
                drew.push_back(&s);
    }
    room_ = rd.name;
    room_frame_ = frame;
    if (!renderer_) return;

    const std::vector<const Sprite*> want = room_sprites(rd);
    const std::set<const Sprite*> keep(want.begin(), want.end());
    if (texture_bytes_ > kTextureBudget) {
        std::vector<const Sprite*> old;
        for (const auto& [name, s] : sprites_)
            if (s.texture && !s.encoded.empty() && !keep.count(&s)) old.push_back(&s);
        std::sort(old.begin(), old.end(), [](const Sprite* a, const Sprite* b) {
            return a->last_drawn != b->last_drawn ? a->last_drawn < b->last_drawn : a->name < b->name;
        });
        for (const Sprite* s : old) {
            if (texture_bytes_ <= kTextureBudget) break;
            drop_texture(*s);
        }
    }
    // What the room left freed (its tile chunks, its objects, pictures let
    // go) goes back to the system, so the resident size follows the room.
    platform::trim_heap();
    if (!prefetch_) return;
    prefetch_->clear_queue();
    for (const Sprite* s : want)
        if (!s->texture && !s->undecodable) prefetch_->want(s);
    // Then the rooms this one leads to, by the names its objects carry.
    std::set<std::string> next;
    for (const auto& p : rd.placements)
        for (const auto& [key, v] : p.props)
            if (v.type == PropValue::Type::String && v.str != rd.name && rooms(v.str)) next.insert(v.str);
    for (const std::string& n : next)
        for (const Sprite* s : room_sprites(*rooms(n)))
            if (!s->texture && !s->undecodable) prefetch_->want(s);
}

void Assets::room_requested(const RoomData& rd) {
    if (!prefetch_ || !renderer_) return;
    for (const Sprite* s : room_sprites(rd))
        if (!s->texture && !s->undecodable) prefetch_->want(s);
}

void Assets::upload_ready(double budget_ms) {
    if (!prefetch_ || !renderer_) return;
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const Sprite* s = nullptr;
    platform::Image img;
    while (prefetch_->pop_ready(s, img)) {
        if (img.rgba.empty()) undecodable(*s);
        if (!s->texture) made_texture(*s, img);
        // Uploaded now means drawn soon: not the first to be let go.
        s->last_drawn = std::max(s->last_drawn, room_frame_);
        img = platform::Image{};
        if (std::chrono::duration<double, std::milli>(clock::now() - start).count() >= budget_ms) break;
    }
}

void Assets::finish_prefetch() {
    if (prefetch_) prefetch_->drain();
}

void Assets::load_manifest(const std::string& data_dir) {
    finish_measuring();
    Manifest m = read_manifest(data_dir, mod_dirs_);
    data_dir_ = data_dir;
    sprites_ = std::move(m.sprites);
    tilesets_ = std::move(m.tilesets);
    sounds_ = std::move(m.sounds);
}

void Assets::load(const std::string& data_dir, platform::Renderer* renderer, platform::Audio* audio,
                  Diagnostics* faults) {
    finish_measuring();
    Manifest m = read_manifest(data_dir, mod_dirs_, faults);
    renderer_ = renderer;
    // With a sink, an entry whose file is at fault is reported and left out.
    std::vector<std::string> dropped;
    auto entry = [&](const std::string& key, auto&& fn) {
        try {
            fn();
        } catch (const AssetError& e) {
            if (!faults) throw;
            faults->add(e.what());
            dropped.push_back(key);
        }
    };

    // Each picture's header is checked against its entry now; its pixels
    // are measured (box, opaque columns, half size) on worker threads while
    // the game starts, and a sprite looked up before then waits for its own.
    std::vector<Sprite*> jobs;
    std::vector<bool> auto_bbox;
    late_sprites_.clear();
    late_sounds_.clear();
    for (auto& [name, s] : m.sprites) entry(name, [&, &name = name, &s = s] {
        const std::string path = join(m.dir["sprite:" + name], s.file);
        if (late_files_ && !platform::file_exists(path)) {
            s.path = path;
            late_sprites_.push_back({name, m.sprite_auto_bbox[name], path});
            return;
        }
        try {
            read_sprite_file(s, m);
        } catch (const OversizedPicture& e) {
            s.encoded = std::string();
            s.undecodable = true;
            stand_in_measures(s);
            const std::string said = e.what() + std::string("; a stand-in is drawn");
            if (faults) faults->add(said);
            else report(Fault{"", "", said});
            return;
        }
        s.measure_slot = static_cast<int>(jobs.size());
        jobs.push_back(&s);
        auto_bbox.push_back(m.sprite_auto_bbox[name]);
    });
    for (const std::string& name : dropped) m.sprites.erase(name);
    dropped.clear();
    for (auto& [name, t] : m.tilesets) entry(name, [&, &t = t] {
        read_tileset_file(t, m);
        // Tile sets keep their pixels: rooms bake their tile layers from them.
        upload(t, renderer, tiles_even(t), true);
    });
    for (const std::string& name : dropped) m.tilesets.erase(name);
    dropped.clear();

    for (auto& [name, s] : m.sounds) entry(name, [&, &name = name, &s = s] {
        Origin o{"sound", name, m.origin["sound:" + name], s.file};
        const std::string path = join(m.dir["sound:" + name], s.file);
        if (late_files_ && !platform::file_exists(path)) late_sounds_.push_back(name);
        else if (!platform::file_exists(path)) fail(o, "file not found");
        s.path = path;
        if (audio) {
            platform::SoundDesc d;
            d.name = name;
            d.file = path;
            d.group = s.group;
            d.gain = s.gain;
            s.id = audio->load(d);
        }
    });
    for (const std::string& name : dropped) m.sounds.erase(name);

    data_dir_ = data_dir;
    sprites_ = std::move(m.sprites);
    tilesets_ = std::move(m.tilesets);
    sounds_ = std::move(m.sounds);
    // The map nodes moved with the map: find the sprites again by name.
    for (Sprite*& j : jobs) j = &sprites_.at(j->name);
    start_measuring(std::move(jobs), std::move(auto_bbox));
}

bool Assets::load_arrived(double budget_ms, platform::Audio* audio) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto spent = [&] { return std::chrono::duration<double, std::milli>(clock::now() - start).count() >= budget_ms; };
    bool any = false;
    for (auto it = late_sprites_.begin(); it != late_sprites_.end();) {
        Sprite& s = sprites_.at(it->name);
        const std::string& path = it->path;
        if (!platform::file_exists(path)) {
            ++it;
            continue;
        }
        if (any && spent()) return true;
        any = true;
        // Checked as one there from the start; its entry is known by name
        // already, so a fault leaves it the stand-in rather than gone.
        std::string bytes;
        bool oversized = false;
        const std::string fault = platform::read_file(path, bytes) ? sprite_file_fault(s, bytes, oversized)
                                                                   : "unreadable image: cannot be read";
        if (!fault.empty()) {
            s.undecodable = true;
            stand_in_measures(s);
            report(Fault{"sprite '" + s.name + "' (" + s.file + ")", "", fault + "; a stand-in is drawn"});
        } else {
            s.encoded = std::move(bytes);
            measure_sprite(s, it->auto_bbox);
        }
        it = late_sprites_.erase(it);
    }
    for (auto it = late_sounds_.begin(); it != late_sounds_.end();) {
        SoundAsset& s = sounds_.at(*it);
        const std::string& path = s.path;
        if (!platform::file_exists(path)) {
            ++it;
            continue;
        }
        if (any && spent()) return true;
        any = true;
        if (audio) {
            // Loaded again under its name: the id the game holds stays, and
            // its silent stand-in voices stop, so music starts anew with sound.
            platform::SoundDesc d;
            d.name = s.name;
            d.file = path;
            d.group = s.group;
            d.gain = s.gain;
            s.id = audio->load(d);
        }
        it = late_sounds_.erase(it);
    }
    return false;
}

// May block: if the sprite's pixels are not measured yet, await does that work or waits for it, so
// callers see the final box, columns and scale.
const Sprite* Assets::sprite(const std::string& name) const {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) return nullptr;
    await(it->second);
    return &it->second;
}

// ---- measuring in the background ----

struct Assets::Measuring {
    // Points into sprites_, which must keep these entries in place and unmodified until
    // finish_measuring has run.
    std::vector<Sprite*> jobs;
    std::vector<bool> auto_bbox;
    // Per job: 0 waiting, 1 being measured, 2 measured.
    std::unique_ptr<std::atomic<int>[]> state;
    // The helper's next index. Slots measured out of turn by await do not move it; the helper
    // finds them claimed and passes on.
    std::atomic<std::size_t> next{0};
    std::mutex m;
    std::condition_variable done;
    std::vector<std::thread> threads;
};

namespace {
// A sheet's measures, taken a row at a time as the picture is read, so that
// no sheet is ever held whole: the union of the pixels with any opacity over
// all frames (a sprite with none keeps its whole frame, so an invisible
// collision mask still collides), each frame's first and last columns with
// any, and whether it is drawn in 2x2 blocks.
void measure_sprite(Sprite& s, bool auto_bbox) {
    const std::size_t frames = static_cast<std::size_t>(std::max(0, s.frames));
    std::vector<int> first(frames, s.width), last(frames, -1);
    IRect box{s.width, s.height, -1, -1};
    // Frames by the row of the sheet they start on.
    std::vector<std::pair<int, std::vector<int>>> bands;
    for (int f = 0; f < s.frames; ++f) {
        const int sy = s.frame_sy(f);
        if (bands.empty() || bands.back().first != sy) bands.push_back({sy, {}});
        bands.back().second.push_back(f);
    }
    int width = 0;
    bool even = false, blocks = true;
    std::vector<std::uint8_t> above;
    bool read = false;
    std::string why;
    try {
    read = read_picture_rows(
        reinterpret_cast<const std::uint8_t*>(s.encoded.data()), s.encoded.size(),
        [&](int w, int h) {
            width = w;
            even = w >= 2 && h >= 2 && w % 2 == 0 && h % 2 == 0;
            blocks = even && s.width % 2 == 0 && s.height % 2 == 0;
            if (blocks) above.resize(static_cast<std::size_t>(w) * 4);
            return true;
        },
        [&](int y, const std::uint8_t* rgba) {
            if (blocks) {
                if (y % 2 == 0) {
                    std::memcpy(above.data(), rgba, above.size());
                } else {
                    const auto* a = reinterpret_cast<const std::uint32_t*>(above.data());
                    const auto* b = reinterpret_cast<const std::uint32_t*>(rgba);
                    for (int x = 0; x < width && blocks; x += 2) {
                        const std::uint32_t c = a[x];
                        blocks = a[x + 1] == c && b[x] == c && b[x + 1] == c;
                    }
                }
            }
            for (auto& band : bands) {
                const int ly = y - band.first;
                if (ly < 0 || ly >= s.height) continue;
                for (int f : band.second) {
                    const int sx = s.frame_sx(f);
                    const int n = std::min(s.width, width - sx);
                    if (n <= 0) continue;
                    const std::uint8_t* alpha = rgba + static_cast<std::size_t>(sx) * 4 + 3;
                    auto lit = [&](int x) { return alpha[static_cast<std::size_t>(x) * 4] != 0; };
                    int& fst = first[static_cast<std::size_t>(f)];
                    int& lst = last[static_cast<std::size_t>(f)];
                    for (int x = 0; x < std::min(fst, n); ++x)
                        if (lit(x)) {
                            fst = x;
                            break;
                        }
                    for (int x = n - 1; x > lst && x >= fst; --x)
                        if (lit(x)) {
                            lst = x;
                            break;
                        }
                    if (!auto_bbox) continue;
                    int l = 0;
                    while (l < n && !lit(l)) ++l;
                    if (l == n) continue;
                    int rr = n - 1;
                    while (!lit(rr)) --rr;
                    box.left = std::min(box.left, l);
                    box.right = std::max(box.right, rr);
                    box.top = std::min(box.top, ly);
                    box.bottom = std::max(box.bottom, ly);
                }
            }
        }, &why);
    } catch (const std::exception&) {
        read = false;
        why = "more than memory allows";
    }
    if (!read) {
        stand_in_measures(s);
        report(Fault{"sprite '" + s.name + "' (" + s.file + ")", "", "unreadable image: " + why});
        return;
    }
    if (auto_bbox) s.bbox = box.right < 0 ? IRect{0, 0, s.width - 1, s.height - 1} : box;
    s.opaque_first.assign(frames, -1);
    s.opaque_last.assign(frames, -1);
    for (std::size_t f = 0; f < frames; ++f) {
        if (last[f] < 0) continue;
        s.opaque_first[f] = static_cast<short>(first[f]);
        s.opaque_last[f] = static_cast<short>(last[f]);
    }
    if (blocks) s.tex_scale = 2;
}

}  // namespace

void Assets::start_measuring(std::vector<Sprite*> jobs, std::vector<bool> auto_bbox) {
    finish_measuring();
    auto ms = std::make_unique<Measuring>();
    ms->jobs = std::move(jobs);
    ms->auto_bbox = std::move(auto_bbox);
    ms->state = std::make_unique<std::atomic<int>[]>(ms->jobs.size());
    for (std::size_t i = 0; i < ms->jobs.size(); ++i) ms->state[i] = 0;
    Measuring* p = ms.get();
    // Must be set before the first measure_slot call, which finds its work through measuring_ and
    // not through p.
    measuring_ = std::move(ms);
    if (!platform::kThreads) {
        // No helper to hand it to: measured now, as a start-up would anyway.
        for (std::size_t i = 0; i < p->jobs.size(); ++i) measure_slot(i);
        return;
    }
    // One helper: each decode briefly holds a few times its picture's size,
    // and the game measures what it needs at once on its own thread anyway.
    p->threads.emplace_back([this, p] {
        // Taking the old value and adding one is a single atomic step. The loop ends when the
        // index taken lies past the last job.
        for (std::size_t i; (i = p->next++) < p->jobs.size();) measure_slot(i);
        // Start-up's decoding is over: give back what it used.
        platform::trim_heap();
    });
}

void Assets::measure_slot(std::size_t i) const {
    Measuring& ms = *measuring_;
    int expected = 0;
    // Moves the slot from 0 to 1 for exactly one caller. Anyone else returns at once, without
    // waiting for the result; waiting is left to await.
    if (!ms.state[i].compare_exchange_strong(expected, 1)) return;
    measure_sprite(*ms.jobs[i], ms.auto_bbox[i]);
    {
        // The state changes under the mutex so that a waiter cannot test it, find it unfinished,
        // and then miss the notification before it falls asleep.
        std::lock_guard<std::mutex> lk(ms.m);
        ms.state[i] = 2;
    }
    // Threads may be waiting on different slots, so all are woken and each tests its own.
    ms.done.notify_all();
}

void Assets::await(const Sprite& s) const {
    if (!measuring_ || s.measure_slot < 0) return;
    Measuring& ms = *measuring_;
    const std::size_t i = static_cast<std::size_t>(s.measure_slot);
    // The address check matters because a copied Sprite carries its slot number along but is not
    // the object being measured. State 2 is the quick way out for a sprite already done.
    if (i >= ms.jobs.size() || ms.jobs[i] != &s || ms.state[i] == 2) return;
    // Not started: measured here and now rather than after the others.
    measure_slot(i);
    std::unique_lock<std::mutex> lk(ms.m);
    // Returns immediately if this thread did the measuring; otherwise it sleeps until the thread
    // that claimed the slot has finished.
    ms.done.wait(lk, [&] { return ms.state[i] == 2; });
}

void Assets::finish_measuring() const {
    if (!measuring_) return;
    // The prefetcher's decodes call await, which reads measuring_. Its queue is emptied and the
    // running work finished first, so nothing there still uses the object when it is reset.
    if (prefetch_) {
        prefetch_->clear_queue();
        prefetch_->drain();
    }
    // The helper ends only after going through the remaining slots, so this can take as long as
    // the measuring still left.
    for (auto& t : measuring_->threads) t.join();
    measuring_.reset();
}

const std::map<std::string, Sprite>& Assets::sprites() const {
    finish_measuring();
    return sprites_;
}

const Sprite& Assets::sprite_or_throw(const std::string& name) const {
    const Sprite* s = sprite(name);
    if (!s) throw AssetError("unknown sprite '" + name + "'");
    return *s;
}

const Tileset* Assets::tileset(const std::string& name) const {
    auto it = tilesets_.find(name);
    return it == tilesets_.end() ? nullptr : &it->second;
}

const SoundAsset* Assets::sound(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : &it->second;
}

Sprite& Assets::put_sprite(Sprite s) {
    // Adding or replacing an entry could overwrite a sprite the helper is writing to, so measuring
    // is completed first.
    finish_measuring();
    // A slot number copied from a loaded sprite would mean nothing here; -1 makes await return at
    // once.
    s.measure_slot = -1;
    // Copied out because the move below takes the sprite's own name with it. The returned
    // reference stays valid when other entries are added, as map nodes do not move.
    std::string name = s.name;
    return sprites_[name] = std::move(s);
}

Tileset& Assets::put_tileset(Tileset t) {
    std::string name = t.name;
    return tilesets_[name] = std::move(t);
}

SoundAsset& Assets::put_sound(SoundAsset s) {
    std::string name = s.name;
    return sounds_[name] = std::move(s);
}

}  // namespace vt

namespace vt {

namespace {
bool same_entry(const Sprite& a, const Sprite& b, bool auto_bbox) {
    const bool box = auto_bbox || (a.bbox.left == b.bbox.left && a.bbox.top == b.bbox.top &&
                                   a.bbox.right == b.bbox.right && a.bbox.bottom == b.bbox.bottom);
    return a.file == b.file && a.path == b.path && a.width == b.width && a.height == b.height &&
           a.frames == b.frames && a.xorigin == b.xorigin && a.yorigin == b.yorigin && a.columns == b.columns && box;
}
// A changed file may be named with other separators or dot segments than the
// manifest's joined path (Windows' backslashes, a watcher's own spelling):
// both are compared in their lexically normal generic form.
std::string file_key(const std::string& path) {
    const std::u8string key = platform::utf8_path(path).lexically_normal().generic_u8string();
    return std::string(key.begin(), key.end());
}
}  // namespace

Assets::Refreshed Assets::refresh(const std::set<std::string>& changed, Diagnostics& faults) {
    Refreshed out;
    finish_measuring();
    std::set<std::string> changed_keys;
    for (const std::string& c : changed) changed_keys.insert(file_key(c));
    const std::size_t before = faults.faults().size();
    Manifest m = read_manifest(data_dir_, mod_dirs_, &faults);
    // A manifest that no longer reads whole leaves every picture as it was.
    if (faults.faults().size() != before) return out;
    for (auto& [name, fresh] : m.sprites) {
        fresh.path = join(m.dir["sprite:" + name], fresh.file);
        auto it = sprites_.find(name);
        const bool auto_bbox = m.sprite_auto_bbox[name];
        if (it != sprites_.end() && !changed_keys.count(file_key(fresh.path)) && same_entry(it->second, fresh, auto_bbox)) continue;
        try {
            read_sprite_file(fresh, m);
        } catch (const AssetError& e) {
            faults.add(e.what());
            continue;
        }
        measure_sprite(fresh, auto_bbox);
        fresh.measure_slot = -1;
        if (it == sprites_.end()) {
            sprites_.emplace(name, std::move(fresh));
        } else {
            // Changed in place: what holds the sprite keeps holding it, and
            // the next frame draws the new picture.
            if (it->second.texture) drop_texture(it->second);
            it->second = std::move(fresh);
        }
        ++out.sprites;
    }
    for (auto& [name, fresh] : m.tilesets) {
        fresh.path = join(m.dir["tileset:" + name], fresh.file);
        auto it = tilesets_.find(name);
        if (it != tilesets_.end() && !changed_keys.count(file_key(fresh.path))) {
            // The same file: the entry's grid, fitted to the picture held,
            // tells whether the tiles are cut otherwise now (the entry holds
            // no pixels yet, so the copy is cheap).
            const Tileset& old = it->second;
            Tileset grid = fresh;
            fit_grid(grid, old.image.w, old.image.h, m);
            if (old.file == fresh.file && old.path == fresh.path && old.tilewidth == grid.tilewidth &&
                old.tileheight == grid.tileheight && old.margin == grid.margin && old.spacing == grid.spacing &&
                old.columns == grid.columns && old.tilecount == grid.tilecount)
                continue;
        }
        try {
            read_tileset_file(fresh, m);
        } catch (const AssetError& e) {
            faults.add(e.what());
            continue;
        }
        upload(fresh, renderer_, tiles_even(fresh), true);
        if (it == tilesets_.end()) {
            tilesets_.emplace(name, std::move(fresh));
        } else {
            if (renderer_ && it->second.texture) renderer_->destroy_texture(it->second.texture);
            it->second = std::move(fresh);
        }
        ++out.tilesets;
    }
    return out;
}

}  // namespace vt
