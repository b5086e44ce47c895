// Room data as read from a Tiled JSON map (see docs/levels.md).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/diagnostics.h"

namespace vt {

// A custom property value from the map.
struct PropValue {
    enum class Type { Number, String, Bool } type = Type::Number;
    double num = 0;
    std::string str;

    static PropValue number(double d) { PropValue p; p.type = Type::Number; p.num = d; return p; }
    static PropValue string(std::string s) { PropValue p; p.type = Type::String; p.str = std::move(s); return p; }
    static PropValue boolean(bool b) { PropValue p; p.type = Type::Bool; p.num = b ? 1 : 0; return p; }
    // Numbers from strings that hold numbers, booleans as 0/1.
    double as_number() const;
    // Whether as_number reads a number here rather than falling back to 0.
    bool holds_number() const;
    std::string as_string() const;
};

using Properties = std::vector<std::pair<std::string, PropValue>>;

const PropValue* find_prop(const Properties& props, const std::string& name);

// One object of an object layer: an entity to create on room entry.
struct Placement {
    int id = 0;              // Tiled object id, unique within the map
    std::string kind;        // object type/class
    std::string name;        // object name (optional)
    std::string layer;       // layer name
    double x = 0, y = 0;     // top-left as placed
    double width = 0, height = 0;
    bool is_rect = false;    // has a width and height: scale to fill it
    uint32_t gid = 0;        // tile objects: the tile, flip bits kept (0 otherwise)
    std::optional<double> xscale, yscale;  // explicit image_xscale / image_yscale
    bool visible = true;
    double rotation = 0;
    Properties props;        // every other custom property, in map order
};

// An object placed by code (tests, benchmarks, generated rooms) as a map
// would place it: a rectangle when it has a size, a point otherwise.
inline Placement placed_object(std::string kind, int id, double x, double y, double width = 0,
                               double height = 0) {
    Placement p;
    p.id = id;
    p.kind = std::move(kind);
    p.x = x;
    p.y = y;
    p.width = width;
    p.height = height;
    p.is_rect = width > 0 && height > 0;
    return p;
}

struct Tileset;

struct TileLayer {
    std::string name;
    int width = 0, height = 0;        // in cells
    int tilewidth = 32, tileheight = 32;
    double offsetx = 0, offsety = 0;
    bool visible = true;
    double opacity = 1;
    double depth = 100;
    std::vector<uint32_t> gids;       // width * height, 0 is empty (flip bits kept)
    uint32_t gid_at(int cx, int cy) const {
        if (cx < 0 || cy < 0 || cx >= width || cy >= height) return 0;
        return gids[static_cast<size_t>(cy) * static_cast<size_t>(width) + static_cast<size_t>(cx)];
    }
};

// A picture layer (Tiled image layer): a background drawn at an offset.
struct BackgroundLayer {
    std::string name;
    std::string sprite;   // asset name (property "sprite") or the image's file stem
    std::string image;    // image path as written in the map
    std::string image_path;  // the same, resolved against the map's folder
    double offsetx = 0, offsety = 0;
    bool repeatx = false, repeaty = false;
    bool visible = true;
    double opacity = 1;
    double depth = 1000;
    uint32_t color = 0;   // fill colour (0xBBGGRR) when no image
    bool has_color = false;
};

// A named sprite element of an asset layer (object layer named "Assets_..."
// or with property assets=true): drawn, not an entity.
struct AssetElement {
    std::string name;
    std::string sprite;
    double x = 0, y = 0;
    double xscale = 1, yscale = 1;
    double frame = 0, speed = 0;
    double alpha = 1;
    bool visible = true;
};

struct AssetLayer {
    std::string name;
    bool visible = true;
    double depth = 0;
    std::vector<AssetElement> elements;
};

struct TilesetRef {
    uint32_t firstgid = 1;
    std::string name;   // asset name of the tile set
    std::string source; // external tile set file as written in the map ("" when embedded)
    std::string image;  // picture as written in the tile set ("" for image collections)
    std::string image_path;  // the picture's path resolved against the map's folder
    int imagewidth = 0, imageheight = 0;
    int tilewidth = 32, tileheight = 32;
    int columns = 0, tilecount = 0, margin = 0, spacing = 0;
};

struct RoomData {
    std::string name;
    std::string file;
    int width = 960, height = 540;
    int view_width = 960, view_height = 540;
    uint32_t background = 0;  // 0xBBGGRR
    std::vector<Placement> placements;   // creation order: layer order, then object order
    std::vector<TileLayer> tile_layers;
    std::vector<BackgroundLayer> backgrounds;
    std::vector<AssetLayer> asset_layers;
    std::vector<TilesetRef> tilesets;
    Properties props;
};

// A map refused, with what is wrong and where.
struct MapError : std::runtime_error {
    explicit MapError(Fault d) : std::runtime_error(d.line()), fault(std::move(d)) {}
    explicit MapError(const std::string& text) : MapError(Fault{"", "", text}) {}
    Fault fault;
};

// Reads a Tiled JSON map (.tmj/.json, Tiled 1.8+). Throws MapError naming the
// file on malformed data.
RoomData load_tiled_map(const std::string& path);
RoomData parse_tiled_map(const std::string& json_text, const std::string& file_for_errors);

}  // namespace vt
