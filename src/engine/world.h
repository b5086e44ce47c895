// The runtime: rooms, the entity population, the step, queries and drawing.
//
// One World runs the game. Game code reaches it through world() (the current
// world), so free routines like getinput() or reset() need no parameters.
//
// Step order: alarms, step handlers, collision handlers, end-step handlers,
// animation (frames advance, animation-end runs), outside-room/-view checks,
// then the world is drawn from the highest depth to the lowest and the
// overlay above it. A room change requested during a step happens after it.
//
// The code follows the seams: rooms and entry (world.cpp), the population
// (world_population.cpp), the spatial index and overlap queries
// (world_index.cpp, world_grid.h), the step (world_step.cpp), the draw list
// (world_draw.cpp) and the tile-chunk baking (tile_chunks.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets.h"
#include "engine/draw.h"
#include "engine/entity.h"
#include "engine/rng.h"
#include "engine/room.h"
#include "platform/platform.h"

namespace vt {

struct View {
    Real x = 0, y = 0;
    Real w = 960, h = 540;
    Real port_x = 0, port_y = 0;  // viewport offsets
};

// A room's live layers (copied from the room data on entry, editable).
struct LiveTileLayer {
    TileLayer data;
    // The tile set of the layer's first tile: the grid its chunks are baked
    // on. Every cell draws from the set its own tile belongs to (`sources`,
    // by first tile number), so a layer may mix sets of the same tile size.
    const Tileset* tileset = nullptr;
    uint32_t firstgid = 1;
    struct Source {
        uint32_t first = 1, end = 1;  // tile numbers [first, end)
        const Tileset* tileset = nullptr;
    };
    std::vector<Source> sources;
    double x = 0, y = 0;  // extra drawing offset (parallax)
    // Empties the cell under a room position; false when there was no tile.
    bool clear_at(double wx, double wy);

    // The layer is drawn from pictures of kChunk x kChunk cells, baked when
    // first seen and again after a cell changes: a screen of tiles costs a
    // handful of copies instead of hundreds.
    static constexpr int kChunk = 8;
    struct Chunk {
        platform::TextureId tex = 0;
        int tex_scale = 1;
        bool baked = false;
        bool empty = true;
        std::uint64_t seen = 0;  // the last drawing that showed it
    };
    std::vector<Chunk> chunks;
    int chunks_x = 0, chunks_y = 0;

    // Layers drawn one straight after another on the same grid, with
    // nothing between them, are drawn as one: every copy is a whole
    // canvas of blending on the software renderer, and a room's back wall
    // and its shading are several. The first layer of such a stack holds
    // pictures baked from all of them.
    struct StackMember {
        const LiveTileLayer* layer;
        double opacity;
        bool operator==(const StackMember& o) const { return layer == o.layer && opacity == o.opacity; }
    };
    std::vector<StackMember> stack;  // what stack_chunks were baked from
    std::vector<Chunk> stack_chunks;
    LiveTileLayer* stacked_in = nullptr;  // the layer holding the stack this one was last drawn in
};
struct LiveBackground {
    BackgroundLayer data;
    const Sprite* sprite = nullptr;
    double x = 0, y = 0;  // drawing offset
};
struct LiveAssetLayer {
    AssetLayer data;
    std::vector<const Sprite*> sprites;  // per element
};

using RoomCode = std::function<void()>;

// Drawing that belongs to no entity (a replay's figure, a panel over the
// overlay), slotted among the entities by depth; at a depth it draws after
// them. It must not change the world: it only draws.
struct ExtraDrawer {
    bool gui = false;                    // the overlay pass, else the world pass
    std::function<double()> depth;       // asked each frame
    std::function<void()> draw;
};

class World {
public:
    World(platform::Platform& platform, Assets& assets);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    platform::Platform& platform() { return platform_; }
    platform::InputState& input() { return platform_.input(); }
    platform::Audio& audio() { return platform_.audio(); }
    Assets& assets() { return assets_; }
    Rng& rng() { return rng_; }
    Draw& draw() { return draw_; }

    // ---- rooms ----
    void add_room(RoomData room);  // a later room of the same name wins
    bool has_room(const std::string& name) const;
    const RoomData* room_data(const std::string& name) const;
    std::vector<std::string> room_names() const;
    // Entry code run after the placed entities are created, before room start.
    void set_room_code(const std::string& room, RoomCode code);
    // Requests a room change; it happens after the current step (or at once
    // when called outside a step).
    void goto_room(const std::string& name);
    const std::string& room() const { return room_name_; }
    const std::string& pending_room() const { return pending_room_; }
    // A room the gate says may not be entered yet (its data is still on
    // its way) stays asked for when the step ends; the caller steps again
    // once it may, and that step enters it first.
    void set_room_gate(std::function<bool(const std::string&)> gate) { room_gate_ = std::move(gate); }
    bool room_change_pending() const { return !pending_room_.empty(); }
    // The room being left takes no further part in the current step: its own
    // entities (the persistent ones go on) skip their alarms, steps,
    // collisions, end steps, animation and outside tests until the next room
    // is entered. They are still drawn and still found by queries.
    void retire_room() { room_retired_ = true; }
    bool room_retired() const { return room_retired_; }
    Real room_width() const { return room_w_; }
    Real room_height() const { return room_h_; }
    View& view() { return view_; }
    const View& view() const { return view_; }

    LiveTileLayer* tile_layer(const std::string& name);
    LiveBackground* background_layer(const std::string& name);
    LiveAssetLayer* asset_layer(const std::string& name);
    AssetElement* asset_element(const std::string& layer, const std::string& element);
    std::vector<LiveTileLayer>& tile_layers() { return tile_layers_; }
    std::vector<LiveBackground>& background_layers() { return backgrounds_; }

    // ---- population ----
    // Creates an entity, runs its create handler and returns it.
    Entity* spawn(KindRef kind, Real x, Real y, Real depth);
    Entity* spawn(KindRef kind, Real x, Real y);  // the kind's default depth
    template <typename T>
    T* spawn_as(KindRef kind, Real x, Real y, Real depth) {
        return dynamic_cast<T*>(spawn(kind, x, y, depth));
    }
    // Runs destroy then clean-up; the entity vanishes from every query at once.
    void remove(Entity* e, bool run_destroy = true);
    void remove_all(KindRef kind);
    Entity* find_by_id(Id id) const;

    bool exists(KindRef kind) const;
    int count(KindRef kind) const;
    Entity* find(KindRef kind, int n = 0) const;  // n-th in creation order
    template <typename T>
    T* find_as(KindRef kind, int n = 0) const {
        return dynamic_cast<T*>(find(kind, n));
    }
    // Every active entity of the kind (specialised kinds included), in creation
    // order. Entities removed during the walk are skipped.
    void for_each(KindRef kind, const std::function<void(Entity&)>& fn);
    std::vector<Entity*> all_of(KindRef kind) const;

    // Deactivated entities run no handlers, are not drawn or found.
    void deactivate_all_except(const std::vector<Entity*>& keep);
    void activate_all();
    void set_active(Entity* e, bool on);
    // Wakes every entity of the kind (specialised kinds included); costs as
    // much as there are entities of that kind, not as the room holds.
    void activate(KindRef kind);

    // ---- overlap queries (collision masks, inclusive pixel boxes) ----
    // Entities without a mask never overlap. `self` is never found.
    bool place_meeting(const Entity& self, Real px, Real py, KindRef kind) const;
    bool place_meeting(const Entity& self, Real px, Real py, const Entity& other) const;
    Entity* instance_place(const Entity& self, Real px, Real py, KindRef kind) const;
    // Appends every overlapping entity; returns how many were added.
    int instance_place_list(const Entity& self, Real px, Real py, KindRef kind,
                            std::vector<Entity*>& out) const;
    // Entities of the kind overlapping a world rectangle (inclusive).
    int collision_rectangle_list(int x1, int y1, int x2, int y2, KindRef kind,
                                 std::vector<Entity*>& out) const;
    Entity* collision_point(Real px, Real py, KindRef kind) const;
    // Gap between bounding boxes (0 when they touch or overlap).
    Real distance_to_object(const Entity& a, const Entity& b) const;
    // Nearest entity of a kind to a point (by origin distance), or nullptr.
    Entity* nearest(KindRef kind, Real px, Real py) const;

    // ---- running ----
    // Creates the start-up controllers (through `startup`) then enters `room`.
    void start(const std::string& room, const std::function<void()>& startup);
    // One whole step; `draw` false leaves its picture undrawn (a pass that
    // catches up draws only its last step), which changes nothing else.
    void step(bool draw = true);
    void run_logic();    // the step without drawing (benchmarks)
    void render();       // draws the current state
    // Enters the current room again at once, from its room data as it is
    // now, then runs `after`; between steps only (a map edited while the
    // game runs).
    void rebuild_room(const std::function<void()>& after);
    // Drawn over the overlay canvas after every entity's overlay (a
    // message the program itself shows); empty for none.
    void set_overlay(std::function<void()> draw) { overlay_ = std::move(draw); }
    uint64_t steps() const { return steps_; }
    // Counts room entries; with serial() it tells code that caches what it
    // decided for a room when a room (or a world) has changed.
    std::uint64_t room_entries() const { return room_entries_; }
    std::uint64_t serial() const { return serial_; }
    uint64_t room_steps() const { return room_steps_; }
    // Tile-layer chunks holding a picture now (what the chunk cache keeps).
    std::size_t tile_chunk_pictures() const;
    bool in_step() const { return in_step_; }
    bool wants_quit() const { return quit_; }
    // Ends the program, or, where a program cannot close itself (a page in
    // a browser), runs what the platform set up for the end instead.
    void game_end() {
        if (on_game_end_) on_game_end_();
        else quit_ = true;
    }
    void set_game_end(std::function<void()> f) { on_game_end_ = std::move(f); }
    double current_time() const;  // milliseconds since start (platform clock)

    // Window helpers.
    void set_caption(const std::string& text);
    std::string caption() const;
    void set_fullscreen(bool on);

    // Trace support.
    const std::vector<std::unique_ptr<Entity>>& entities() const { return entities_; }
    // Runs `fn` on every entity (active or not), creation order.
    void for_each_entity(const std::function<void(Entity&)>& fn);

    // Extra drawing; kept until cleared.
    void add_drawer(ExtraDrawer d) { drawers_.push_back(std::move(d)); }
    void clear_drawers() { drawers_.clear(); }

    // Debug log (standard error; tests can capture).
    static void log(const std::string& line);
    static std::function<void(const std::string&)>& log_sink();

    // Makes this the world returned by world().
    void make_current();

    // Synchronises the spatial index with moved indexed entities (the step
    // does this itself; tools that move walls may call it).
    void refresh_index();
    // Re-files a scenery entity that code has moved, rescaled, shown or hidden.
    void moved(Entity* e) { index_update(e); }
    // Changes whenever an entity of the kind (or of a kind specialising it)
    // is created or removed or changes activity, or such a scenery entity is
    // re-filed: a drawing that keeps what it found among the scenery stays
    // valid while this holds still.
    std::uint64_t census(KindRef kind) const;

private:
    friend class Entity;
    struct Grid;

    void enter_room(std::string name);
    void leave_room();
    void add_entity(std::unique_ptr<Entity> e, const KindInfo& k, Real x, Real y, Real depth);
    Entity* create_placed(const Placement& p, int room_index);
    void sweep();  // frees removed entities
    const std::vector<Entity*>& kind_list(int k) const;
    void index_insert(Entity* e);
    void index_erase(Entity* e);
    void index_update(Entity* e);
    template <typename Fn>
    bool visit_overlaps(const BBox& box, int kind_index, const Entity* self, Fn&& fn) const;
    void draw_world();
    void draw_tile_layer(LiveTileLayer& t);
    void draw_tile_stack(LiveTileLayer* const* layers, std::size_t n);
    // The chunks of `t` in view, its own or (`stack`) those of the stack it holds.
    void draw_chunks(LiveTileLayer& t, bool stack);
    void bake_chunk(LiveTileLayer& t, int chx, int chy);
    void bake_stack_chunk(LiveTileLayer& owner, int chx, int chy);
    void free_chunks();
    void release_unseen_chunks();
    void draw_gui();
    void check_outside();
    void advance_animation();
    void dispatch_mouse_click();
    // Whether an entity's handlers run in this step.
    bool takes_part(const Entity* e) const {
        return e->active() && (!room_retired_ || e->persistent);
    }

    platform::Platform& platform_;
    Assets& assets_;
    Draw draw_;
    // Every so many frames the pictures unseen for a while are let go.
    static constexpr std::uint64_t kEvictEvery = 300;
    std::uint64_t next_evict_ = kEvictEvery;
    Rng rng_;
    std::map<std::string, RoomData> rooms_;
    std::map<std::string, int> room_index_;
    std::map<std::string, RoomCode> room_code_;
    std::string room_name_;
    std::function<void()> on_game_end_;
    std::string pending_room_;
    std::function<bool(const std::string&)> room_gate_;
    std::function<void()> overlay_;
    bool pending_outside_ = false;
    bool room_retired_ = false;
    Real room_w_ = 960, room_h_ = 540;
    View view_;
    std::vector<LiveTileLayer> tile_layers_;
    std::vector<LiveBackground> backgrounds_;
    std::vector<LiveAssetLayer> asset_layers_;
    std::vector<ExtraDrawer> drawers_;

    std::vector<std::unique_ptr<Entity>> entities_;  // creation order
    std::vector<Entity*> dynamic_;                   // all but scenery, creation order
    std::vector<Entity*> drawn_scenery_;             // visible scenery
    std::vector<std::vector<Entity*>> by_kind_;      // exact kind, creation order
    std::unordered_map<Id, Entity*> by_id_;
    std::vector<std::unique_ptr<Grid>> grids_;       // per indexed kind
    bool dirty_ = false;
    uint64_t next_seq_ = 1;
    std::vector<std::uint64_t> census_;  // per exact kind
    std::uint64_t census_all_ = 0;       // activity of everyone at once
    std::uint64_t room_entries_ = 0;
    std::uint64_t serial_ = 0;
    void note_change(const KindInfo& k);
    // While the room sleeps behind a menu (deactivate_all_except), every
    // entity that may be awake is in woken_.
    bool asleep_ = false;
    std::vector<Entity*> woken_;
    void woke(Entity* e);
    Id next_id_ = 1;
    uint64_t steps_ = 0;
    uint64_t room_steps_ = 0;
    uint64_t drawings_ = 0;  // world drawings since start, for the chunk cache
    bool in_step_ = false;
    bool quit_ = false;
    mutable std::vector<Entity*> scratch_;
};

// The current world. Game code runs inside World::step(), so this is always
// set while handlers run.
World& world();
bool has_world();

// One line for each object of the room whose kind no file registers
// ("FILE: object 12 is of kind 'wal', which nothing registers"); empty when
// every kind is known. Start-up refuses a map that has any.
std::vector<std::string> unknown_kinds(const RoomData& room);

}  // namespace vt
