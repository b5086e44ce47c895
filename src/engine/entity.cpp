/*
 * Keeps the registry of entity kinds and the behaviour that entities share. Kinds are added during
 * static initialisation with their parents and collision partners known by name; finalize then
 * links them and turns the names into indices. KindRef caches such an index in its slot, and the
 * tests on Entity compare indices by walking the parent links. The rest computes collision boxes,
 * draws an entity's own sprite and applies settings from room data.
 */
#include "engine/entity.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/assets.h"
#include "engine/world.h"

namespace vt {

// ---------------------------------------------------------------- kinds

KindRegistry& KindRegistry::get() {
    // Created on first use, so a KindDef in any source file can register whatever the order of
    // static initialisation. It holds the address of the list head, so slots declared later are
    // still seen by finalize.
    static KindRegistry r{&kind_slots::declared};
    return r;
}

void KindRegistry::add(const std::string& name, std::function<std::unique_ptr<Entity>()> factory,
                       const KindOptions& opts) {
    auto k = std::make_unique<KindInfo>();
    k->name = name;
    // Only the name is stored, because the parent may not be registered yet; finalize turns it
    // into a pointer.
    k->parent_name = opts.parent.name();
    k->factory = std::move(factory);
    k->sprite = opts.sprite ? opts.sprite : "";
    k->mask = opts.mask ? opts.mask : "";
    k->depth = opts.depth;
    k->visible = opts.visible;
    k->persistent = opts.persistent;
    k->indexed = opts.indexed;
    k->collides = opts.collides;
    k->scenery = opts.scenery;
    k->spawns = opts.spawns;
    for (const char* d : opts.draws) k->draws.emplace_back(d);
    for (auto& existing : kinds_) {
        if (existing->name == name) throw std::logic_error("kind registered twice: " + name);
    }
    // The index is the position in kinds_, which at() relies on, so entries must not be removed or
    // reordered.
    k->index = static_cast<int>(kinds_.size());
    kinds_.push_back(std::move(k));
    // Makes the next finalize rebuild the links and lists with the new kind in them.
    finalized_ = false;
    // A name looked up before it was registered (a test's own kind) resolves anew.
    for (auto& slot : named_)
        if (name == slot->name) slot->index = -1;
}

std::vector<std::string> KindRegistry::resolve(KindSlot* first) const {
    std::vector<std::string> missing;
    for (KindSlot* slot = first; slot; slot = slot->next_declared) {
        const KindInfo* k = find(slot->name);
        // A missing name gets -2 and not -1, so KindRef::index returns it without looking it up
        // again.
        slot->index = k ? k->index : -2;
        if (!k) missing.emplace_back(slot->name);
    }
    return missing;
}

// Declared slots are searched first, so a name read from data shares the slot of its constant and
// both see one index.
KindSlot* KindRegistry::named_slot(std::string_view name) {
    for (KindSlot* slot = kind_slots::declared; slot; slot = slot->next_declared)
        if (name == slot->name) return slot;
    for (auto& slot : named_)
        if (name == slot->name) return slot.get();
    // The slot keeps a bare char pointer, so the text needs an owner. Text and slot are each
    // allocated on their own, which keeps their addresses valid when the vectors grow.
    named_text_.push_back(std::make_unique<std::string>(name));
    named_.push_back(std::make_unique<KindSlot>(KindSlot{named_text_.back()->c_str(), -1}));
    return named_.back().get();
}

// The order matters: all parents are linked first, because the inherited indexed flag and the
// descendant lists both follow parent pointers. Clearing each list before filling it lets the work
// be repeated after a later add.
void KindRegistry::finalize() {
    if (finalized_) return;
    // Indices follow registration order; nothing in the game depends on them
    // (queries order their results by creation order).
    for (auto& k : kinds_) {
        k->parent = nullptr;
        if (!k->parent_name.empty()) {
            k->parent = find(k->parent_name);
            if (!k->parent) throw std::logic_error("kind " + k->name + " has unknown parent " + k->parent_name);
        }
    }
    for (auto& k : kinds_) {
        k->self_and_descendants.clear();
        // A kind whose ancestor is indexed is indexed too.
        for (const KindInfo* p = k->parent; p; p = p->parent) {
            if (p->indexed) k->indexed = true;
        }
    }
    for (auto& k : kinds_) {
        for (auto& d : kinds_) {
            // is_a starts at the kind itself, so each list holds its own kind. If kind 1 has
            // parent 0, the list of 0 is {0, 1} and that of 1 is {1}.
            if (d->is_a(k->index)) k->self_and_descendants.push_back(d->index);
        }
    }
    for (auto& k : kinds_) {
        k->collides_idx.clear();
        for (auto& c : k->collides) {
            // Looked up by name and not through index(), which for an unresolved slot would call
            // finalize again from inside it. Only the named kind is stored here, not its
            // descendants.
            const KindInfo* ci = find(c.name());
            if (!ci) throw std::logic_error("kind " + k->name + " collides with unknown kind " + c.name());
            k->collides_idx.push_back(ci->index);
        }
    }
    finalized_ = true;
    // A registry made without a declared list has no constants to check and is done here.
    if (declared_ == nullptr) return;
    // Every kind constant must name a kind some file registers.
    auto missing = resolve(*declared_);
    // The list's order follows static initialisation, which differs between
    // builds; the message does not.
    std::sort(missing.begin(), missing.end());
    if (!missing.empty()) {
        std::string names;
        for (auto& m : missing) names += (names.empty() ? "" : ", ") + m;
        throw std::logic_error("kinds declared but registered by no file: " + names);
    }
    // Names that came from data may be unknown: they get -2 and match nothing, where a missing
    // declared kind throws.
    for (auto& slot : named_) {
        const KindInfo* k = find(slot->name);
        slot->index = k ? k->index : -2;
    }
}

const KindInfo* KindRegistry::find(std::string_view name) const {
    for (auto& k : kinds_) {
        if (k->name == name) return k.get();
    }
    return nullptr;
}

// Climbs from the kind to its topmost parent. Until finalize has linked the parents, a kind
// matches only itself.
bool KindInfo::is_a(int kind_index) const {
    for (const KindInfo* k = this; k; k = k->parent) {
        if (k->index == kind_index) return true;
    }
    return false;
}

KindRef KindRef::named(std::string_view name) { return KindRef(KindRegistry::get().named_slot(name)); }

std::int32_t KindRef::resolve() const {
    if (!slot_) return -2;
    auto& reg = KindRegistry::get();
    reg.finalize();
    // finalize may just have filled the slot, so it is read again before searching.
    if (slot_->index == -1) {
        // A name looked up after the registry was finalised; a kind nobody
        // registered matches nothing, remembered as -2.
        const KindInfo* k = reg.find(slot_->name);
        slot_->index = k ? k->index : -2;
    }
    return slot_->index;
}

const KindInfo& KindRef::info() const {
    int i = index();
    // Also covers a KindRef without a slot, whose index is -2 and whose name is empty.
    if (i < 0) throw std::logic_error(std::string("unknown kind ") + name());
    return KindRegistry::get().at(i);
}

// ---------------------------------------------------------------- entity

bool Entity::is(KindRef k) const {
    int i = k.index();
    return i >= 0 && kind && kind->is_a(i);
}

bool Entity::is_exactly(KindRef k) const {
    const int i = k.index();
    return i >= 0 && kind && kind->index == i;
}

const std::string& Entity::kind_name() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none = "";
    return kind ? kind->name : none;
}

int Entity::image_number() const { return sprite_index ? sprite_index->frames : 0; }

bool Entity::has_mask() const {
    const Sprite* m = mask_index ? mask_index : sprite_index;
    // The box is inclusive, so right below left means that it holds no pixels.
    return m && m->bbox.right >= m->bbox.left && m->bbox.bottom >= m->bbox.top;
}

BBox Entity::bbox_at(Real px, Real py) const {
    const Sprite* m = mask_index ? mask_index : sprite_index;
    BBox b;
    if (!m) {
        int ix = to_int(px), iy = to_int(py);
        b.left = b.right = ix;
        b.top = b.bottom = iy;
        // One less than left: the box keeps its place but covers nothing.
        b.right = ix - 1;  // empty
        b.bottom = iy - 1;
        return b;
    }
    double xs = image_xscale.v, ys = image_yscale.v;
    double x0 = px.v + (m->bbox.left - m->xorigin) * xs;
    // The + 1 turns the last pixel into an outer edge before scaling. With left 2, right 13,
    // origin 8 and px 100, the edges are 94 and 106, which gives pixels 94 to 105. image_angle
    // plays no part in the box.
    double x1 = px.v + (m->bbox.right + 1 - m->xorigin) * xs;
    double y0 = py.v + (m->bbox.top - m->yorigin) * ys;
    double y1 = py.v + (m->bbox.bottom + 1 - m->yorigin) * ys;
    // A negative scale mirrors the mask and reverses its edges.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // Edges round to whole pixels; the far edge is the last covered pixel.
    b.left = saturate_int(std::floor(x0 + 0.5));
    b.right = saturate_int(std::floor(x1 + 0.5) - 1);
    b.top = saturate_int(std::floor(y0 + 0.5));
    b.bottom = saturate_int(std::floor(y1 + 0.5) - 1);
    // However small the scale, a mask keeps at least one pixel: edges at 94 and 94.1 give 94 to
    // 93, which is widened to 94.
    if (b.right < b.left) b.right = b.left;
    if (b.bottom < b.top) b.bottom = b.top;
    return b;
}

void Entity::set_sprite(const std::string& name) {
    sprite_index = &world().assets().sprite_or_throw(name);
}

void Entity::set_mask(const std::string& name) {
    mask_index = &world().assets().sprite_or_throw(name);
}

void Entity::on_draw() { draw_self(); }

void Entity::draw_self() {
    if (!sprite_index) return;
    // The entity's own image_alpha is passed, so an alpha left over from set_alpha has no effect
    // here.
    world().draw().sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale,
                              image_angle, image_blend, image_alpha);
}

// The qualifier is needed: a plain world() would call this method again.
World& Entity::world() const { return vt::world(); }

// Returns true once a setting is dealt with, so an override can try its own names and leave the
// others to this one.
bool Entity::set_property(const std::string& name, const PropValue& v) {
    if (name == "visible") { visible = v.as_number() > 0.5; return true; }
    if (name == "image_index") { image_index = v.as_number(); return true; }
    if (name == "image_speed") { image_speed = v.as_number(); return true; }
    if (name == "image_alpha") { image_alpha = v.as_number(); return true; }
    if (name == "image_angle") { image_angle = v.as_number(); return true; }
    if (name == "image_blend") { image_blend = static_cast<int>(v.as_number()); return true; }
    if (name == "depth") { depth = v.as_number(); return true; }
    // An empty name is the kind's own picture, as an editor that writes
    // every default out gives it.
    if ((name == "sprite_index" || name == "sprite" || name == "mask_index" || name == "mask") &&
        v.type == PropValue::Type::String && v.str.empty())
        return true;
    if (name == "sprite_index" || name == "sprite") {
        const Sprite* s = world().assets().sprite(v.as_string());
        // An unknown picture gives the same false as an unknown name, and the entity keeps the
        // sprite it had.
        if (!s) return false;
        sprite_index = s;
        return true;
    }
    if (name == "mask_index" || name == "mask") {
        const Sprite* s = world().assets().sprite(v.as_string());
        if (!s) return false;
        mask_index = s;
        return true;
    }
    return false;
}

}  // namespace vt
