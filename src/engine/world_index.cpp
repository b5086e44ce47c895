// The spatial index of indexed kinds and the overlap queries.
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/world_grid.h"

namespace vt {

// ---------------------------------------------------------------- spatial index

void World::index_insert(Entity* e) {
    if (!e->kind || !e->kind->indexed) return;
    auto& g = grids_[static_cast<size_t>(e->kind->index)];
    // The grid of a kind is made on its first insertion, so the slot of an indexed kind that never
    // had an entity stays null.
    if (!g) g = std::make_unique<Grid>();
    BBox b = e->bbox();
    // The box is remembered as filed because index_erase needs it to find the entity again after
    // it has moved. An entity with an empty box stays out of the grid until a later index_update
    // finds a real one.
    e->grid_box_ = b;
    e->in_grid_ = !box_empty(b);
    if (e->in_grid_) g->insert(e, b);
}

void World::index_erase(Entity* e) {
    if (!e->in_grid_) return;
    grids_[static_cast<size_t>(e->kind->index)]->erase(e, e->grid_box_);
    e->in_grid_ = false;
}

void World::index_update(Entity* e) {
    if (!e->kind || e->removed_) return;
    // This block comes before the indexed test, so scenery of a kind without a grid still enters
    // or leaves the draw list.
    if (e->kind->scenery) {
        note_change(*e->kind);
        // Visible scenery is drawn from its own list, so invisible solids cost
        // the draw pass nothing.
        auto it = std::find(drawn_scenery_.begin(), drawn_scenery_.end(), e);
        if (e->visible && it == drawn_scenery_.end()) drawn_scenery_.push_back(e);
        if (!e->visible && it != drawn_scenery_.end()) drawn_scenery_.erase(it);
    }
    if (!e->kind->indexed) return;
    BBox b = e->bbox();
    // An unchanged box skips the refiling. An entity outside the grid falls through: the erase
    // does nothing and the insert files it if it has gained a box.
    if (e->in_grid_ && b.left == e->grid_box_.left && b.right == e->grid_box_.right &&
        b.top == e->grid_box_.top && b.bottom == e->grid_box_.bottom) {
        return;
    }
    index_erase(e);
    index_insert(e);
}

void World::refresh_index() {
    auto& reg = KindRegistry::get();
    for (int k = 0; k < reg.count(); ++k) {
        // Scenery is left out of this pass, so a piece that moves or changes visibility needs its
        // own index_update call.
        if (!reg.at(k).indexed || reg.at(k).scenery) continue;
        for (Entity* e : kind_list(k)) index_update(e);
    }
}

bool World::place_meeting(const Entity& self, Real px, Real py, KindRef kind) const {
    if (!self.has_mask()) return false;
    // One hit settles the answer, so the visitor returns true at once; the collecting queries
    // below return false to see the rest.
    return visit_overlaps(self.bbox_at(px, py), kind.index(), &self, [](Entity*) { return true; });
}

bool World::place_meeting(const Entity& self, Real px, Real py, const Entity& other) const {
    if (&self == &other || !self.has_mask() || !other.has_mask() || !other.active()) return false;
    // Both boxes are computed now, without the grid, so a move made since the last indexing
    // counts.
    return boxes_overlap(self.bbox_at(px, py), other.bbox());
}

Entity* World::instance_place(const Entity& self, Real px, Real py, KindRef kind) const {
    if (!self.has_mask()) return nullptr;
    Entity* best = nullptr;
    visit_overlaps(self.bbox_at(px, py), kind.index(), &self, [&](Entity* e) {
        // The lowest seq_, the earliest added entity, wins, so the result doesn't depend on the
        // order in which the grid is walked.
        if (!best || e->seq_ < best->seq_) best = e;
        return false;
    });
    return best;
}

int World::instance_place_list(const Entity& self, Real px, Real py, KindRef kind,
                               std::vector<Entity*>& out) const {
    if (!self.has_mask()) return 0;
    size_t start = out.size();
    visit_overlaps(self.bbox_at(px, py), kind.index(), &self, [&](Entity* e) {
        // Duplicates are looked for only from start onwards: an entity met twice in this call is
        // listed once, but one the caller already had in out is added again.
        if (std::find(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), e) == out.end())
            out.push_back(e);
        return false;
    });
    // Only the new tail is sorted; what the caller passed in keeps its place.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
              [](Entity* a, Entity* b) { return a->seq_ < b->seq_; });
    return static_cast<int>(out.size() - start);
}

int World::collision_rectangle_list(int x1, int y1, int x2, int y2, KindRef kind,
                                    std::vector<Entity*>& out) const {
    // The corners may come in either order. With nullptr as self below, no entity is left out of
    // the search.
    BBox b{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    size_t start = out.size();
    visit_overlaps(b, kind.index(), nullptr, [&](Entity* e) {
        if (std::find(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), e) == out.end())
            out.push_back(e);
        return false;
    });
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
              [](Entity* a, Entity* b2) { return a->seq_ < b2->seq_; });
    return static_cast<int>(out.size() - start);
}

Entity* World::collision_point(Real px, Real py, KindRef kind) const {
    int ix = to_int(px), iy = to_int(py);
    Entity* best = nullptr;
    visit_overlaps(BBox{ix, iy, ix, iy}, kind.index(), nullptr, [&](Entity* e) {
        if (!best || e->seq_ < best->seq_) best = e;
        return false;
    });
    return best;
}

Real World::distance_to_object(const Entity& a, const Entity& b) const {
    BBox p = a.bbox(), q = b.bbox();
    // Edges are inclusive, hence the 1 taken off: a right edge at 10 and a left edge at 14 leave 3
    // free pixels. Boxes that touch or overlap on an axis give 0 there, and gaps of 3 and 4 give a
    // distance of 5.
    int dx = std::max(0, std::max(q.left - p.right, p.left - q.right) - 1);
    int dy = std::max(0, std::max(q.top - p.bottom, p.top - q.bottom) - 1);
    return std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
}

Entity* World::nearest(KindRef kind, Real px, Real py) const {
    Entity* best = nullptr;
    double bd = 0;
    for (Entity* e : all_of(kind)) {
        // Distance is measured to the entity's x and y, not its box, and stays squared because
        // only the comparison matters. On a tie the earlier added entity is kept.
        double dx = e->x.v - px.v, dy = e->y.v - py.v, d = dx * dx + dy * dy;
        if (!best || d < bd) { best = e; bd = d; }
    }
    return best;
}

}  // namespace vt
