/*
 * Keeps the stored rooms and the pointer to the current world, and turns a room's data into live
 * layers and entities. A room change has two halves: goto_room only notes the pending name and
 * lets the assets prepare, while enter_room clears out the old room and builds the new one. The
 * build runs in a fixed order: layers, placed objects, room code, then room-start handlers.
 * Persistent entities pass through the change untouched by leave_room.
 */
#include "engine/world.h"

#include <cstdio>

#include "engine/world_grid.h"

namespace vt {

namespace {
World* g_current = nullptr;
}  // namespace

// Throws when no world is current, so code that may run without one must ask has_world() first.
World& world() {
    if (!g_current) throw std::logic_error("no current world");
    return *g_current;
}
bool has_world() { return g_current != nullptr; }

std::vector<std::string> unknown_kinds(const RoomData& room) {
    std::vector<std::string> out;
    const auto& reg = KindRegistry::get();
    for (const Placement& p : room.placements) {
        const KindInfo* k = reg.find(p.kind);
        // A kind that is registered but has no factory is reported too, matching what
        // create_placed refuses to build.
        if (k && k->factory) continue;
        out.push_back((room.file.empty() ? room.name : room.file) + ": object " + std::to_string(p.id) +
                      " is of kind '" + p.kind + "', which nothing registers");
    }
    return out;
}


World::World(platform::Platform& platform, Assets& assets)
    : platform_(platform), assets_(assets), draw_(&platform.renderer()) {
    draw_.set_assets(&assets_);
    // Shared by all worlds, so serials start at 1 and a later world gets a different one.
    static std::uint64_t worlds = 0;
    serial_ = ++worlds;
    KindRegistry::get().finalize();
    // Both per-kind tables take their size from the registry's count, so finalize() comes first.
    by_kind_.resize(static_cast<size_t>(KindRegistry::get().count()));
    grids_.resize(by_kind_.size());
    make_current();
}

World::~World() {
    free_chunks();
    // A world made current after this one must stay current when this one dies.
    if (g_current == this) g_current = nullptr;
}

void World::make_current() { g_current = this; }

// Returns a reference, so assigning to the result replaces the sink for every world.
std::function<void(const std::string&)>& World::log_sink() {
    static std::function<void(const std::string&)> sink = [](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
    };
    return sink;
}
void World::log(const std::string& line) { log_sink()(line); }

double World::current_time() const { return platform_.clock().now_ms(); }

// ---------------------------------------------------------------- rooms

void World::add_room(RoomData room) {
    std::string name = room.name;
    // A room keeps its number when added again, which keeps the ids of its placed objects stable.
    // The right side is evaluated before the left inserts the key, so the first room gets 0.
    if (!room_index_.count(name)) room_index_[name] = static_cast<int>(room_index_.size());
    rooms_[name] = std::move(room);
}
bool World::has_room(const std::string& name) const { return rooms_.count(name) > 0; }
const RoomData* World::room_data(const std::string& name) const {
    auto it = rooms_.find(name);
    return it == rooms_.end() ? nullptr : &it->second;
}
std::vector<std::string> World::room_names() const {
    std::vector<std::string> v;
    for (auto& [n, r] : rooms_) v.push_back(n);
    return v;
}
void World::set_room_code(const std::string& room, RoomCode code) { room_code_[room] = std::move(code); }

// The kinds of the entities that outlive a room, for the pictures every
// room needs; looked at only when a room is asked for or entered.
static std::vector<std::string> resident_kinds(const std::vector<std::unique_ptr<Entity>>& entities) {
    std::vector<std::string> out;
    for (const auto& e : entities)
        if (e->persistent && e->kind && std::find(out.begin(), out.end(), e->kind->name) == out.end())
            out.push_back(e->kind->name);
    return out;
}

// A later call overwrites an earlier request. An unknown name is still recorded here; enter_room
// rejects it.
void World::goto_room(const std::string& name) {
    assets_.set_resident_kinds(resident_kinds(entities_));
    if (const RoomData* r = room_data(name)) assets_.room_requested(*r);
    pending_room_ = name;
    pending_outside_ = !in_step_;
}

// The pointer leads into a vector that enter_room clears, so it must not be kept across a room
// change. With duplicate names the first layer wins.
LiveTileLayer* World::tile_layer(const std::string& name) {
    for (auto& l : tile_layers_) if (l.data.name == name) return &l;
    return nullptr;
}
LiveBackground* World::background_layer(const std::string& name) {
    for (auto& l : backgrounds_) if (l.data.name == name) return &l;
    return nullptr;
}
LiveAssetLayer* World::asset_layer(const std::string& name) {
    for (auto& l : asset_layers_) if (l.data.name == name) return &l;
    return nullptr;
}
AssetElement* World::asset_element(const std::string& layer, const std::string& element) {
    LiveAssetLayer* l = asset_layer(layer);
    if (!l) return nullptr;
    for (auto& e : l->data.elements) if (e.name == element) return &e;
    return nullptr;
}

void World::leave_room() {
    // Room entities go without their destroy handlers; clean-up still runs.
    for (auto& e : entities_) {
        if (e->removed_ || e->persistent) continue;
        // Set before on_cleanup runs, so the handler already sees its entity as removed.
        e->removed_ = true;
        dirty_ = true;
        note_change(*e->kind);
        index_erase(e.get());
        e->on_cleanup();
    }
    sweep();
}

void World::enter_room(std::string name_arg) {
    const std::string name = name_arg;  // callers pass pending_room_, which is cleared below
    bool was_in_step = in_step_;
    in_step_ = true;  // requests made by entry code take effect after the next step
    auto it = rooms_.find(name);
    if (it == rooms_.end()) {
        // The room stays as it is rather than leaving the player in nothing.
        log("unknown room '" + name + "'; staying in '" + room_name_ + "'");
        pending_room_.clear();
        pending_outside_ = false;
        room_retired_ = false;
        in_step_ = was_in_step;
        return;
    }
    // On the first entry there is no room to leave, so entities created beforehand stay.
    if (!room_name_.empty()) leave_room();
    pending_room_.clear();
    pending_outside_ = false;
    room_retired_ = false;
    const RoomData& rd = it->second;
    assets_.set_resident_kinds(resident_kinds(entities_));
    assets_.room_entered(rd, draw_.frame(), [this](const std::string& n) { return room_data(n); });
    room_name_ = name;
    ++room_entries_;
    room_w_ = rd.width;
    room_h_ = rd.height;
    view_.x = 0;
    view_.y = 0;
    view_.w = rd.view_width;
    view_.h = rd.view_height;
    room_steps_ = 0;

    free_chunks();
    tile_layers_.clear();
    for (auto& tl : rd.tile_layers) {
        LiveTileLayer l;
        // The live layer gets its own copy, so changes to it are gone when the room is entered
        // again.
        l.data = tl;
        tile_layers_.push_back(std::move(l));
    }
    // A tile belongs to the set with the highest first number not above it.
    std::vector<LiveTileLayer::Source> sources;
    for (auto& ts : rd.tilesets) sources.push_back({ts.firstgid, 0x20000000u, assets_.tileset(ts.name)});
    std::sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each set ends where the next begins; the last keeps 0x20000000, one above the largest masked
    // tile number. Sets starting at 1 and 101 cover 1 to 100 and 101 upwards.
    for (std::size_t i = 0; i + 1 < sources.size(); ++i) sources[i].end = sources[i + 1].first;
    for (auto& l : tile_layers_) {
        // The layer's grid is that of the set its first tile belongs to.
        uint32_t first = 0;
        for (uint32_t g : l.data.gids) {
            // Zero is an empty cell, and the top three bits are not part of the number. With those
            // two sets, the cells 0, 0, 0x80000069 give 105, so the layer takes the second set and
            // firstgid 101.
            if (g & 0x1FFFFFFFu) { first = g & 0x1FFFFFFFu; break; }
        }
        l.sources = sources;
        for (const auto& src : sources) {
            if (src.first <= first && first < src.end) {
                l.tileset = src.tileset;
                l.firstgid = src.first;
            }
        }
    }
    backgrounds_.clear();
    for (auto& bg : rd.backgrounds) {
        LiveBackground l;
        l.data = bg;
        l.sprite = bg.sprite.empty() ? nullptr : assets_.sprite(bg.sprite);
        backgrounds_.push_back(std::move(l));
    }
    asset_layers_.clear();
    for (auto& al : rd.asset_layers) {
        LiveAssetLayer l;
        l.data = al;
        // Sprites are matched to the layer's elements by position, so both lists must keep the
        // same order.
        for (auto& e : al.elements) l.sprites.push_back(assets_.sprite(e.sprite));
        asset_layers_.push_back(std::move(l));
    }

    int ri = room_index_[name];
    for (const Placement& p : rd.placements) create_placed(p, ri);

    auto code = room_code_.find(name);
    if (code != room_code_.end() && code->second) code->second();

    size_t n = entities_.size();
    // Counting up front leaves out entities that these handlers create. Indexing survives the
    // vector growing, and the second test covers it shrinking.
    for (size_t i = 0; i < n && i < entities_.size(); ++i) {
        Entity* e = entities_[i].get();
        if (e->active()) e->on_room_start();
    }
    refresh_index();
    in_step_ = was_in_step;
}

Entity* World::create_placed(const Placement& p, int room_index) {
    const KindInfo* k = KindRegistry::get().find(p.kind);
    if (!k || !k->factory) {
        log("room '" + room_name_ + "': unknown kind '" + p.kind + "' (object " +
            std::to_string(p.id) + ")");
        return nullptr;
    }
    std::unique_ptr<Entity> up = k->factory();
    Entity* e = up.get();
    e->placed_ = true;
    // The room number plus one fills the upper half: object 7 in room 0 becomes 4294967303. Object
    // ids must be non-negative and fit in 32 bits, or they would spill into the room part.
    e->id = (static_cast<Id>(room_index + 1) << 32) | static_cast<Id>(p.id);
    add_entity(std::move(up), *k, p.x, p.y, k->depth);
    // Rectangles are scaled so the collision box covers exactly the rectangle.
    const Sprite* m = e->mask_index ? e->mask_index : e->sprite_index;
    bool flip = p.xscale && *p.xscale < 0;
    if (p.is_rect && m && p.width > 0 && p.height > 0) {
        // Box edges are inclusive, hence the 1. A box from 2 to 17 is 16 wide, so a 64 wide
        // rectangle gives scale 4. With origin 8 and p.x 100, x0 is -24 and x becomes 124, which
        // puts the box at 100 to 164. Flipped, x0 is -40 and x is 140, covering the same span.
        double bw = m->bbox.right - m->bbox.left + 1, bh = m->bbox.bottom - m->bbox.top + 1;
        double xs = p.width / bw, ys = p.height / bh;
        if (flip) xs = -xs;
        e->image_xscale = xs;
        e->image_yscale = ys;
        double x0 = flip ? (m->bbox.right + 1 - m->xorigin) * xs : (m->bbox.left - m->xorigin) * xs;
        double y0 = (m->bbox.top - m->yorigin) * ys;
        e->x = p.x - x0;
        e->y = p.y - y0;
    } else {
        if (p.xscale) e->image_xscale = *p.xscale;
        if (p.yscale) e->image_yscale = *p.yscale;
    }
    if (p.is_rect && m && p.yscale && !(p.width > 0)) e->image_yscale = *p.yscale;
    // Taken after the rectangle shift and before on_create, so the handler sees the final placed
    // position.
    e->xstart = e->x;
    e->ystart = e->y;
    e->xprevious = e->x;
    e->yprevious = e->y;
    e->on_create();
    if (e->removed_) return nullptr;
    if (!p.visible) e->visible = false;
    // Applied after on_create, so a placement's settings override what the handler assigned. The
    // two scales were dealt with above and would undo the rectangle fit.
    for (auto& [name, value] : p.props) {
        if (name == "image_xscale" || name == "image_yscale") continue;
        if (!e->set_property(name, value)) {
            log("room '" + room_name_ + "': " + p.kind + " has no setting '" + name + "'");
        }
    }
    // The handler and the settings may have moved or resized the entity since it was added.
    index_update(e);
    return e;
}

void World::set_caption(const std::string& text) { platform_.window().set_caption(text); }
std::string World::caption() const { return platform_.window().caption(); }
void World::set_fullscreen(bool on) { platform_.window().set_fullscreen(on); }

}  // namespace vt
