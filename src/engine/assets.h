// Sprites, tile sets, sounds and music found by name through data/manifest/*.json.
//
// A modder replaces a picture or a sound by dropping in a file and, if its
// size changed, editing its entry in the manifest. A missing or unreadable
// asset is reported at load time naming the asset and the file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vt {

class Diagnostics;
class Prefetcher;
struct RoomData;

// Pixel rectangle, edges inclusive.
struct IRect {
    int left = 0, top = 0, right = -1, bottom = -1;
};

struct Sprite {
    std::string name;
    std::string file;
    int width = 0, height = 0;  // one frame
    int frames = 1;
    int xorigin = 0, yorigin = 0;
    IRect bbox;  // collision box in frame pixels, inclusive
    // Frame f sits at (f * width, 0) in the strip unless columns > 0.
    int columns = 0;
    std::string path;  // the file as opened: `file` resolved against its data folder
    // Made from `encoded` when first drawn and let go again when the picture
    // has not been drawn for a while, so memory holds what rooms really show.
    mutable platform::TextureId texture = 0;
    mutable uint64_t last_drawn = 0;
    mutable std::int64_t texture_bytes = 0;  // of `texture`
    int measure_slot = -1;  // while its pixels are measured in the background
    std::string encoded;  // the file as read (a PNG is far smaller than its pixels)
    // Its file would not decode (damaged, or more than memory allows): it is
    // drawn as the stand-in picture from then on, never decoded again.
    mutable bool undecodable = false;
    // The strip's extent its frames use; a larger picture is read only so far.
    int need_w() const {
        const int cols = columns > 0 ? columns : frames;
        return (frames < cols ? frames : cols) * width;
    }
    int need_h() const {
        const int cols = columns > 0 ? columns : frames;
        return (frames + cols - 1) / cols * height;
    }
    // Game pixels per texture pixel. Art drawn in 2x2 blocks is kept at half
    // size in memory and drawn doubled: it looks the same and costs a quarter.
    int tex_scale = 1;
    // Per frame, the first and last column holding an opaque pixel (-1 when
    // the frame is empty): proportional fonts measure glyphs with them.
    std::vector<short> opaque_first, opaque_last;
    // The strip's pixels; released once uploaded to the renderer.
    platform::Image image;
    int frame_sx(int f) const { return columns > 0 ? (f % columns) * width : f * width; }
    int frame_sy(int f) const { return columns > 0 ? (f / columns) * height : 0; }
};

struct Tileset {
    std::string name;
    std::string file;
    int tilewidth = 32, tileheight = 32;
    int columns = 1, tilecount = 1, margin = 0, spacing = 0;
    std::string path;  // the file as opened
    platform::TextureId texture = 0;
    int tex_scale = 1;
    platform::Image image;  // kept: tile layers are baked from it
};

struct SoundAsset {
    std::string name;
    std::string file;
    int group = 0;  // 0 effects, 1 music
    double gain = 1.0;
    std::string path;  // the file as opened: `file` resolved against its data folder
    int id = 0;  // platform sound id once loaded
};

struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Assets {
public:
    Assets();
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // Reads the manifest and every file it names. Throws AssetError naming the
    // asset and file on the first problem; given `faults`, reports every
    // problem there instead and leaves the entries at fault out. A sprite
    // whose picture claims more than a picture may be is kept either way,
    // said so and drawn as the stand-in. Pixels are uploaded to the renderer
    // when one is given.
    void load(const std::string& data_dir, platform::Renderer* renderer, platform::Audio* audio,
              Diagnostics* faults = nullptr);
    // A mod's folder, laid over the data folder by the next load: its
    // manifest files come after the game's and its entries' files are found
    // in it.
    void add_mod_dir(const std::string& dir) { mod_dirs_.push_back(dir); }
    // Reads the manifest again and every picture whose file is in `changed`
    // or whose entry differs, changing those sprites and tile sets in place
    // (what points at them keeps pointing). A fault leaves the old picture
    // and is added to `faults`; a manifest that no longer reads changes
    // nothing. For live reloading while a modder edits.
    struct Refreshed {
        int sprites = 0, tilesets = 0;
    };
    Refreshed refresh(const std::set<std::string>& changed, Diagnostics& faults);
    const std::vector<std::string>& mod_dirs() const { return mod_dirs_; }
    // Loads only the manifest entries (no files): for tools and quick tests.
    void load_manifest(const std::string& data_dir);

    // ---- data that arrives after start ----
    // Before load(): a picture or sound whose file is not there yet is
    // taken as on its way (the browser fetches the data in parts) instead
    // of an error. It is known by name at once, draws nothing and plays in
    // silence until load_arrived() finds its file.
    void set_late_files(bool on) { late_files_ = on; }
    // Reads the files of such entries that have come since, until
    // `budget_ms` have gone (at least one file); a bad one is reported and
    // stays empty. True while some that have come are still to be read.
    bool load_arrived(double budget_ms, platform::Audio* audio);
    // Entries whose files have not come yet.
    std::size_t files_to_come() const { return late_sprites_.size() + late_sounds_.size(); }

    const Sprite* sprite(const std::string& name) const;     // nullptr if unknown
    const Sprite& sprite_or_throw(const std::string& name) const;
    const Tileset* tileset(const std::string& name) const;
    // Uploads a sprite's picture if it is not on the renderer; false if it
    // cannot be. Drawing calls this.
    bool materialize(const Sprite& s) const;
    // The picture drawn in place of one whose file would not decode: a
    // checker of 8x8 pixels, to be stretched over the frame. 0 without a
    // renderer.
    platform::TextureId standin_texture() const;
    // Lets go of pictures not drawn for `age` frames (those without a file
    // of their own stay).
    void evict(uint64_t frame, uint64_t age) const;

    // ---- decoding ahead ----
    // With a worker (the windowed game), pictures are decoded before they
    // are first drawn; without one (tests, headless runs) when drawn.
    void set_prefetch(bool on);
    bool prefetching() const { return prefetch_ != nullptr; }
    // The pictures a room is known to use: its backgrounds and asset
    // elements, the sprites of the kinds placed in it and of the resident
    // kinds, with their families (spr_x_idle brings spr_x_*) and what those
    // kinds spawn and draw, and what it drew when last visited.
    std::vector<const Sprite*> room_sprites(const RoomData& rd) const;
    // A room was entered at draw frame `frame`: remembers what the room left
    // drew, queues the new room's pictures and then those of the rooms its
    // objects name, and lets textures the new room does not use go once
    // they add up to more than kTextureBudget.
    void room_entered(const RoomData& rd, uint64_t frame,
                      const std::function<const RoomData*(const std::string&)>& rooms);
    // A room was asked for (a door or hallway fade has begun): queue it.
    void room_requested(const RoomData& rd);
    // The kinds of the entities that go from room to room (the player, the
    // camera, the menus): every room's pictures include theirs.
    void set_resident_kinds(std::vector<std::string> kinds) { resident_kinds_ = std::move(kinds); }
    // Uploads decoded pictures until `budget_ms` have gone (at least one);
    // called between frames.
    void upload_ready(double budget_ms);
    // Waits until every queued picture is decoded (tests, benchmarks).
    void finish_prefetch();
    // Bytes of sprite pictures on the renderer.
    std::int64_t texture_bytes() const { return texture_bytes_; }
    static constexpr std::int64_t kTextureBudget = std::int64_t(8) << 20;
    const SoundAsset* sound(const std::string& name) const;  // sfx_ and mus_ alike
    // For tests and generated content: add or replace an entry in memory.
    Sprite& put_sprite(Sprite s);
    Tileset& put_tileset(Tileset t);
    SoundAsset& put_sound(SoundAsset s);

    // Every sprite, measured (waits for the start-up measuring to finish).
    const std::map<std::string, Sprite>& sprites() const;
    const std::map<std::string, SoundAsset>& sounds() const { return sounds_; }
    const std::map<std::string, Tileset>& tilesets() const { return tilesets_; }
    const std::string& data_dir() const { return data_dir_; }

private:
    struct Measuring;
    void start_measuring(std::vector<Sprite*> jobs, std::vector<bool> auto_bbox);
    void measure_slot(std::size_t i) const;
    void await(const Sprite& s) const;  // until its pixels are measured
    void finish_measuring() const;
    mutable std::unique_ptr<Measuring> measuring_;

    void made_texture(const Sprite& s, const platform::Image& img) const;
    void undecodable(const Sprite& s) const;  // marks it, once, and says so
    void drop_texture(const Sprite& s) const;

    std::unique_ptr<Prefetcher> prefetch_;
    mutable std::int64_t texture_bytes_ = 0;
    mutable platform::TextureId standin_ = 0;
    std::map<std::string, std::vector<const Sprite*>> drew_in_;  // room -> pictures drawn there
    std::vector<std::string> resident_kinds_;
    bool late_files_ = false;
    struct LateSprite {
        std::string name;
        bool auto_bbox;    // its box is measured from the pixels
        std::string path;  // where its file lands
    };
    std::vector<LateSprite> late_sprites_;
    std::vector<std::string> late_sounds_;
    std::string room_;           // the room entered last
    uint64_t room_frame_ = 0;    // the draw frame it was entered at
    platform::Renderer* renderer_ = nullptr;
    std::string data_dir_;
    std::vector<std::string> mod_dirs_;
    std::map<std::string, Sprite> sprites_;
    std::map<std::string, Tileset> tilesets_;
    std::map<std::string, SoundAsset> sounds_;
};

// Reads a PNG (or anything stb_image reads) into RGBA. Throws AssetError.
platform::Image load_image(const std::string& path);
// Writes RGBA as PNG; false on failure.
bool save_png(const std::string& path, const platform::Image& img);

}  // namespace vt
