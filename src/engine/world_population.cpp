// The entity population: spawning, removal, kind lists, activity.
#include "engine/world.h"

#include <algorithm>
#include <cstddef>

#include "engine/world_grid.h"

namespace vt {

// ---------------------------------------------------------------- population

void World::add_entity(std::unique_ptr<Entity> up, const KindInfo& k, Real x, Real y, Real depth) {
    Entity* e = up.get();
    // The per-kind tables must have a slot for k before the push below and before index_insert
    // picks its grid.
    if (static_cast<size_t>(k.index) >= by_kind_.size()) {
        // A kind registered after this world was made (a test's local kind).
        by_kind_.resize(static_cast<size_t>(KindRegistry::get().count()));
        grids_.resize(by_kind_.size());
    }
    e->kind = &k;
    // An id set before the call is kept; only kNone draws a fresh one. If the id is already in
    // use, by_id_ points to the newcomer from here on.
    if (e->id == kNone) e->id = next_id_++;
    e->seq_ = next_seq_++;
    e->x = x;
    e->y = y;
    e->xstart = x;
    e->ystart = y;
    e->xprevious = x;
    e->yprevious = y;
    e->depth = depth;
    e->visible = k.visible;
    e->persistent = k.persistent;
    if (!k.sprite.empty()) e->sprite_index = assets_.sprite(k.sprite);
    if (!k.mask.empty()) e->mask_index = assets_.sprite(k.mask);
    entities_.push_back(std::move(up));
    if (!k.scenery) dynamic_.push_back(e);
    by_kind_[static_cast<size_t>(k.index)].push_back(e);
    by_id_[e->id] = e;
    // Needs e->kind set above. While the room is asleep this also lists the newcomer in woken_, so
    // the next deactivate_all_except can put it to sleep.
    woke(e);
    index_insert(e);
}

Entity* World::spawn(KindRef kind, Real x, Real y, Real depth) {
    int ki = kind.index();
    if (ki < 0) {
        log(std::string("spawn of unknown kind '") + kind.name() + "'");
        return nullptr;
    }
    const KindInfo& k = KindRegistry::get().at(ki);
    std::unique_ptr<Entity> up = k.factory();
    Entity* e = up.get();
    add_entity(std::move(up), k, x, y, depth);
    // The entity is already in every list and in the index here, so its on_create can look it up
    // or remove it.
    e->on_create();
    // An entity that removed itself in on_create is still returned, not nullptr; the object lives
    // until sweep().
    if (e->removed_) return e;
    // on_create may have moved the entity or changed its visibility. For scenery this call is also
    // what enters it in the draw list, which index_insert doesn't do.
    index_update(e);
    return e;
}

Entity* World::spawn(KindRef kind, Real x, Real y) {
    int ki = kind.index();
    // An unknown kind gets depth 0 here and is logged and refused by the other overload.
    double d = ki >= 0 ? KindRegistry::get().at(ki).depth : 0;
    return spawn(kind, x, y, d);
}

// Removal only marks the entity and takes it out of the grid. The object and its list entries stay
// until sweep(), so loops that are walking those lists keep valid pointers.
void World::remove(Entity* e, bool run_destroy) {
    if (!e || e->removed_) return;
    // Set before the handlers run, so a remove() of the same entity from on_destroy returns at
    // once instead of recursing.
    e->removed_ = true;
    index_erase(e);
    dirty_ = true;
    note_change(*e->kind);
    // Without run_destroy only on_destroy is skipped; on_cleanup still runs.
    if (run_destroy) e->on_destroy();
    e->on_cleanup();
}

void World::remove_all(KindRef kind) {
    // all_of returns a copy, so handlers may spawn or remove during the loop. Entities they spawn
    // are not in it and survive.
    for (Entity* e : all_of(kind)) remove(e);
}

Entity* World::find_by_id(Id id) const {
    auto it = by_id_.find(id);
    if (it == by_id_.end() || !it->second->active()) return nullptr;
    return it->second;
}

// Frees what remove() marked. The raw pointer lists are cleaned first because their test reads
// removed_ from the object, which must still exist. Call it only when nothing is walking these
// lists; step() does so after rendering.
void World::sweep() {
    if (!dirty_) return;
    auto gone = [](Entity* e) { return e->removed_; };
    for (auto& list : by_kind_) list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
    dynamic_.erase(std::remove_if(dynamic_.begin(), dynamic_.end(), gone), dynamic_.end());
    woken_.erase(std::remove_if(woken_.begin(), woken_.end(), gone), woken_.end());
    drawn_scenery_.erase(std::remove_if(drawn_scenery_.begin(), drawn_scenery_.end(), gone),
                         drawn_scenery_.end());
    for (auto& e : entities_) {
        if (e->removed_) {
            auto it = by_id_.find(e->id);
            // The entry is dropped only if it still points to this entity, since a later one with
            // the same id may have taken it over.
            if (it != by_id_.end() && it->second == e.get()) by_id_.erase(it);
        }
    }
    entities_.erase(std::remove_if(entities_.begin(), entities_.end(),
                                   [](const auto& e) { return e->removed_; }),
                    entities_.end());
    dirty_ = false;
}

const std::vector<Entity*>& World::kind_list(int k) const {
    static const std::vector<Entity*> empty;
    // A negative k becomes a huge size_t and so gets the empty list too. The reference is to the
    // live list, which a spawn may reallocate.
    return static_cast<size_t>(k) < by_kind_.size() ? by_kind_[static_cast<size_t>(k)] : empty;
}

bool World::exists(KindRef kind) const {
    int ki = kind.index();
    if (ki < 0) return false;
    for (int d : KindRegistry::get().at(ki).self_and_descendants)
        for (Entity* e : kind_list(d))
            if (e->active()) return true;
    return false;
}

int World::count(KindRef kind) const {
    int ki = kind.index();
    if (ki < 0) return 0;
    int n = 0;
    for (int d : KindRegistry::get().at(ki).self_and_descendants)
        for (Entity* e : kind_list(d))
            if (e->active()) ++n;
    return n;
}

std::vector<Entity*> World::all_of(KindRef kind) const {
    std::vector<Entity*> out;
    int ki = kind.index();
    if (ki < 0) return out;
    const auto& ds = KindRegistry::get().at(ki).self_and_descendants;
    for (int d : ds)
        for (Entity* e : kind_list(d))
            if (e->active()) out.push_back(e);
    // Each kind's list is already in seq_ order because add_entity appends; only joining several
    // lists calls for a sort.
    if (ds.size() > 1)
        std::sort(out.begin(), out.end(), [](Entity* a, Entity* b) { return a->seq_ < b->seq_; });
    return out;
}

Entity* World::find(KindRef kind, int n) const {
    int ki = kind.index();
    if (ki < 0 || n < 0) return nullptr;
    const auto& ds = KindRegistry::get().at(ki).self_and_descendants;
    // A kind without descendants needs no copy: n counts down over the active entities, so n = 1
    // passes the first and returns the second.
    if (ds.size() == 1) {
        for (Entity* e : kind_list(ds[0]))
            if (e->active() && n-- == 0) return e;
        return nullptr;
    }
    auto v = all_of(kind);
    return n < static_cast<int>(v.size()) ? v[static_cast<size_t>(n)] : nullptr;
}

void World::for_each(KindRef kind, const std::function<void(Entity&)>& fn) {
    // The loop runs over a copy, and active() is asked again because an earlier fn call may have
    // changed it.
    for (Entity* e : all_of(kind))
        if (e->active()) fn(*e);
}

void World::for_each_entity(const std::function<void(Entity&)>& fn) {
    // Walks by index and rereads the size, as fn may spawn and make entities_ reallocate; the
    // newcomers are visited too. Sleeping entities are included.
    for (size_t i = 0; i < entities_.size(); ++i)
        if (!entities_[i]->removed_) fn(*entities_[i]);
}

void World::deactivate_all_except(const std::vector<Entity*>& keep) {
    ++census_all_;
    auto kept = [&](const Entity* e) { return std::find(keep.begin(), keep.end(), e) != keep.end(); };
    // The first call goes through all entities. After that woken_ holds the ones that may be
    // awake, so repeated calls touch only those and keep.
    if (!asleep_) {
        for (auto& e : entities_) {
            if (e->removed_) continue;
            e->active_ = kept(e.get());
        }
    } else {
        // A screen that keeps the room asleep asks again at every step: only
        // what has woken since the last time needs putting back to sleep.
        for (Entity* e : woken_)
            if (!e->removed_) e->active_ = kept(e);
        // An entity new to keep may be asleep and thus not in woken_, so it is woken here.
        for (Entity* e : keep)
            if (e && !e->removed_) e->active_ = true;
    }
    asleep_ = true;
    woken_.clear();
    // Kept entities are awake, so they go back in the list for the next call to check.
    for (Entity* e : keep)
        if (e && !e->removed_) woken_.push_back(e);
}
void World::activate_all() {
    // One shared counter stands for a change to every kind, so woke() is not called per entity.
    ++census_all_;
    asleep_ = false;
    woken_.clear();
    for (auto& e : entities_) e->active_ = true;
}
void World::woke(Entity* e) {
    note_change(*e->kind);
    if (asleep_) woken_.push_back(e);
}
void World::set_active(Entity* e, bool on) {
    // Asking for the state it already has changes nothing, so the census doesn't move.
    if (!e || e->active_ == on) return;
    e->active_ = on;
    if (on) woke(e);
    else note_change(*e->kind);
}
void World::activate(KindRef kind) {
    int ki = kind.index();
    if (ki < 0) return;
    for (int d : KindRegistry::get().at(ki).self_and_descendants)
        for (Entity* e : kind_list(d))
            if (!e->removed_ && !e->active_) {
                e->active_ = true;
                woke(e);
            }
}

void World::note_change(const KindInfo& k) {
    const auto i = static_cast<std::size_t>(k.index);
    if (i >= census_.size()) census_.resize(static_cast<std::size_t>(KindRegistry::get().count()), 0);
    ++census_[i];
}

// A change stamp, not a population: compare it with an earlier value to learn whether the kind or
// a descendant has changed. The counters are only ever incremented, so changes can't cancel out.
// With census_all_ at 2 and kinds at 5 and 3 the result is 10.
std::uint64_t World::census(KindRef kind) const {
    std::uint64_t n = census_all_;
    const int ki = kind.index();
    if (ki < 0) return n;
    for (int d : KindRegistry::get().at(ki).self_and_descendants)
        if (static_cast<std::size_t>(d) < census_.size()) n += census_[static_cast<std::size_t>(d)];
    return n;
}

}  // namespace vt
