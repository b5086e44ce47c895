// Entities and kinds.
//
// Every thing in a room is an Entity of a named kind. A kind is a C++ class
// registered under a name, optionally specialising a parent kind: queries for
// the parent find the specialised kinds too, and a handler calls its parent's
// handler as Base::step(). Events are virtual methods; the default of each
// does nothing (draw draws the entity's own sprite).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kinds.h"
#include "engine/real.h"
#include "engine/room.h"

namespace nlohmann {
template <typename, typename, typename>
class basic_json;
}

namespace vt {

struct Sprite;
class World;
class Entity;
struct KindInfo;

using Id = int64_t;
inline constexpr Id kNone = -4;  // the no-entity value

struct BBox {
    int left = 0, top = 0, right = -1, bottom = -1;  // whole pixels, inclusive
};

// Where a kind name's registry index is kept once resolved. Every copy of a
// KindRef shares its slot, so a name is looked up once, not at every query.
struct KindSlot {
    const char* name;
    std::int32_t index;  // -1 not resolved yet, -2 registered by nobody
};

namespace kind_slots {
// The slots of the kinds declared in engine/kinds.h, resolved when the
// registry is finalised.
inline KindSlot table[kCount] = {
#define VT_KIND_SLOT_INIT(c, n) {n, -1},
    VT_GAME_KINDS(VT_KIND_SLOT_INIT)
#undef VT_KIND_SLOT_INIT
};
}  // namespace kind_slots

// A kind, as code names it: one of the constants below (kWall, kPlayer, ...).
class KindRef {
public:
    constexpr KindRef() = default;  // no kind: matches nothing
    constexpr explicit KindRef(KindSlot* slot) : slot_(slot) {}
    // A kind known only by a name read from data (a map's placements) or
    // defined outside the game (tests, tools). Looks the name up: not for
    // code that runs at every step.
    static KindRef named(std::string_view name);

    std::int32_t index() const {
        if (slot_ && slot_->index != -1) return slot_->index;
        return resolve();
    }
    const char* name() const { return slot_ ? slot_->name : ""; }
    const KindInfo& info() const;
    bool operator==(const KindRef& o) const { return index() == o.index(); }
    bool operator!=(const KindRef& o) const { return !(*this == o); }

private:
    std::int32_t resolve() const;
    KindSlot* slot_ = nullptr;
};

#define VT_KIND_CONSTANT(c, n) inline constexpr KindRef c{&kind_slots::table[kind_slots::c]};
VT_GAME_KINDS(VT_KIND_CONSTANT)
#undef VT_KIND_CONSTANT

// An asynchronous dialog's answer (login dialog, message box).
struct DialogAnswer {
    int id = 0;
    int status = 0;  // 1 answered, 0 cancelled
    std::string result;
    std::string username;
    std::string password;
};

// Trace output: kinds add their own fields to the entity's trace object.
struct TraceOut;

class Entity {
public:
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity() = default;

    // ---- identity ----
    Id id = kNone;
    const KindInfo* kind = nullptr;
    bool is(KindRef k) const;              // of kind k or a kind specialising it
    bool is_exactly(KindRef k) const;      // of kind k itself
    const std::string& kind_name() const;

    // ---- runtime attributes ----
    Real x = 0, y = 0;
    Real xstart = 0, ystart = 0;
    Real xprevious = 0, yprevious = 0;
    const Sprite* sprite_index = nullptr;
    Real image_index = 0;
    Real image_speed = 1;
    const Sprite* mask_index = nullptr;  // nullptr: the sprite is its own mask
    Real image_xscale = 1, image_yscale = 1;
    Real image_angle = 0;
    Real image_alpha = 1;
    int image_blend = 0xFFFFFF;
    Real depth = 0;
    bool visible = true;
    bool persistent = false;
    std::array<Real, 12> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    int image_number() const;
    // Bounding box of the collision mask at the current position, or at (px, py).
    BBox bbox() const { return bbox_at(x, y); }
    BBox bbox_at(Real px, Real py) const;
    int bbox_left() const { return bbox().left; }
    int bbox_right() const { return bbox().right; }
    int bbox_top() const { return bbox().top; }
    int bbox_bottom() const { return bbox().bottom; }
    bool has_mask() const;

    // Sprite helpers by name (throws if unknown; names are checked at load).
    void set_sprite(const std::string& name);
    void set_mask(const std::string& name);

    bool alive() const { return !removed_; }
    bool active() const { return active_ && !removed_; }

    // ---- events ----
    virtual void on_create() {}
    virtual void on_destroy() {}
    virtual void on_cleanup() {}
    virtual void on_step() {}
    virtual void on_end_step() {}
    virtual void on_alarm(int /*n*/) {}
    virtual void on_room_start() {}
    virtual void on_outside_room() {}
    virtual void on_outside_view() {}
    virtual void on_animation_end() {}
    virtual void on_collision(Entity& /*other*/) {}  // kinds listed in KindInfo::collides
    virtual void on_draw();                          // default: draw_self()
    virtual void on_draw_gui() {}
    // Once a step, for an entity that would be drawn, just before drawing,
    // whether or not the step's picture is drawn: what changes as it is
    // seen (a fade, text typing out) changes here, never in a draw handler.
    virtual void on_shown() {}
    virtual void on_mouse_click() {}
    virtual void on_dialog(const DialogAnswer& /*a*/) {}

    // Per-entity setting from the room data. Kinds override to accept their
    // own fields and fall back to Entity::set_property for the runtime ones
    // (visible, image_index, image_speed, sprite_index, depth, ...).
    // Returns false when the name is unknown (logged, not fatal).
    virtual bool set_property(const std::string& name, const PropValue& v);

    // Trace support: the kind's state number, when it has one.
    virtual std::optional<double> trace_state() const { return std::nullopt; }
    // Extra string fields for the trace (doors: targetRoom, targetDoor).
    virtual void trace_extra(std::vector<std::pair<std::string, std::string>>& /*out*/) const {}

    // Draws the current sprite with the entity's own attributes.
    void draw_self();

    World& world() const;

private:
    friend class World;
    bool removed_ = false;
    bool active_ = true;
    bool outside_room_ = false;
    bool outside_view_ = false;
    bool placed_ = false;
    uint64_t seq_ = 0;  // creation order
    BBox grid_box_{};
    bool in_grid_ = false;
};

struct KindInfo {
    std::string name;
    std::string parent_name;
    int index = -1;
    const KindInfo* parent = nullptr;
    std::function<std::unique_ptr<Entity>()> factory;
    // Defaults applied before the create handler.
    std::string sprite, mask;
    double depth = 0;
    bool visible = true;
    bool persistent = false;
    // Kept in a spatial grid: for kinds whose entities rarely move (solids,
    // hazards, ladders). Inherited by specialised kinds.
    bool indexed = false;
    std::vector<KindRef> collides;  // kinds whose overlap runs on_collision
    bool scenery = false;
    std::vector<KindRef> spawns;      // see KindOptions
    std::vector<std::string> draws;
    // Filled by the registry:
    std::vector<int> self_and_descendants;
    std::vector<int> collides_idx;

    bool is_a(int kind_index) const;
};

// Registers kinds before main runs. Use in one .cpp per kind:
//   static vt::KindDef<Door> door_kind{kDoor, {.sprite = "spr_door"}};
struct KindOptions {
    KindRef parent = {};
    const char* sprite = nullptr;
    const char* mask = nullptr;
    double depth = 0;
    bool visible = true;
    bool persistent = false;
    bool indexed = false;
    std::vector<KindRef> collides = {};
    // Placed scenery that never moves, animates or runs step-time handlers
    // (solids, markers, ladders): the step skips it entirely, which keeps a
    // step's cost independent of how much scenery a room holds. Code that
    // does move such an entity calls World::moved(e). Not inherited.
    bool scenery = false;
    // What an entity of this kind may bring on screen besides its own
    // sheet family: the kinds it spawns and the pictures it draws by name
    // (each with its family). They are decoded ahead with every room the
    // kind is in, so their first frame on screen is not a late one.
    std::vector<KindRef> spawns = {};
    std::vector<const char*> draws = {};
};

class KindRegistry {
public:
    static KindRegistry& get();
    void add(const std::string& name, std::function<std::unique_ptr<Entity>()> factory,
             const KindOptions& opts);
    // Links parents and descendant lists and resolves every kind constant;
    // called once after static init. Throws std::logic_error naming each
    // constant that no file registers.
    void finalize();
    // Looks each slot's name up here; returns the names nobody registered.
    std::vector<std::string> resolve(KindSlot* slots, std::size_t n) const;
    const KindInfo* find(std::string_view name) const;
    // The slot shared by every KindRef::named of one name.
    KindSlot* named_slot(std::string_view name);
    const KindInfo& at(int index) const { return *kinds_[static_cast<size_t>(index)]; }
    int count() const { return static_cast<int>(kinds_.size()); }

private:
    std::vector<std::unique_ptr<KindInfo>> kinds_;
    std::vector<std::unique_ptr<KindSlot>> named_;  // slots of KindRef::named
    std::vector<std::unique_ptr<std::string>> named_text_;
    bool finalized_ = false;
};

template <typename T>
struct KindDef {
    KindDef(KindRef kind, KindOptions opts = {}) {
        KindRegistry::get().add(kind.name(), [] { return std::unique_ptr<Entity>(new T()); }, opts);
    }
};

}  // namespace vt
