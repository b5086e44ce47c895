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
    KindSlot* next_declared = nullptr;
};

// A kind, as code names it: a constant that the kind's own header declares
// with VT_KIND (kWall, kPlayer, ...).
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

namespace kind_slots {
// Every slot a VT_KIND declared, newest first. Constant-initialised, so it is
// empty, never garbage, whenever a declaration's initialiser runs.
inline KindSlot* declared = nullptr;
// Puts a declared slot on the list before main runs, so start-up can check
// that every declared name has a registered kind behind it.
struct Declare {
    explicit Declare(KindSlot* slot) {
        slot->next_declared = declared;
        declared = slot;
    }
};
}  // namespace kind_slots

// Declares a kind constant; at namespace scope in vt, in the header of the
// module that registers the kind:  VT_KIND(kDoor, "door");
// The slot is constant-initialised, so the constant can be copied and named
// during static initialisation; its index resolves when the registry is
// finalised.
#define VT_KIND(constant, registered_name)                                          \
    namespace kind_slots {                                                          \
    inline KindSlot constant##_slot{registered_name, -1};                           \
    inline const Declare constant##_declared{&constant##_slot};                     \
    }                                                                               \
    inline constexpr KindRef constant { &kind_slots::constant##_slot }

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
    // The game's registry, which checks the constants of every VT_KIND.
    static KindRegistry& get();
    KindRegistry() = default;
    // A registry whose finalize resolves, and checks, the slots on *declared.
    explicit KindRegistry(KindSlot** declared) : declared_(declared) {}
    void add(const std::string& name, std::function<std::unique_ptr<Entity>()> factory,
             const KindOptions& opts);
    // Links parents and descendant lists and resolves every declared kind
    // constant; called once after static init. Throws std::logic_error naming
    // each declared kind that no file registers.
    void finalize();
    // Looks up the name of each slot on a declared list (first, then its
    // next_declared ...) here; returns the names nobody registered.
    std::vector<std::string> resolve(KindSlot* first) const;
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
    KindSlot** declared_ = nullptr;
};

template <typename T>
struct KindDef {
    KindDef(KindRef kind, KindOptions opts = {}) {
        KindRegistry::get().add(kind.name(), [] { return std::unique_ptr<Entity>(new T()); }, opts);
    }
};

}  // namespace vt
