// Shared by the files of the world: the spatial grid and its overlap walk.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/world.h"

namespace vt::world_detail {

inline constexpr int kCell = 128;  // spatial grid cell, in pixels

// Edges are inclusive: spans 0 to 31 and 31 to 40 overlap, 0 to 31 and 32 to 40 do not.
inline bool boxes_overlap(const BBox& a, const BBox& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
inline bool box_empty(const BBox& b) { return b.right < b.left || b.bottom < b.top; }
// Rounds down for negative values as well: -1 and -128 fall in cell -1, -129 in cell -2. Plain
// division would put -1 into cell 0.
inline int cell_of(int v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); }
inline int64_t cell_key(int cx, int cy) {
    // Going through uint32_t keeps the sign bits of a negative cy out of the half that holds cx.
    return (static_cast<int64_t>(cx) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(cy));
}

}  // namespace vt::world_detail

namespace vt {

using world_detail::box_empty;
using world_detail::boxes_overlap;
using world_detail::cell_key;
using world_detail::cell_of;

// An entity is listed in every cell its box touches. erase() must get the same box as insert()
// did, or entries stay behind in cells it does not visit.
struct World::Grid {
    std::unordered_map<int64_t, std::vector<Entity*>> cells;
    void insert(Entity* e, const BBox& b) {
        for (int cy = cell_of(b.top); cy <= cell_of(b.bottom); ++cy)
            for (int cx = cell_of(b.left); cx <= cell_of(b.right); ++cx)
                cells[cell_key(cx, cy)].push_back(e);
    }
    void erase(Entity* e, const BBox& b) {
        for (int cy = cell_of(b.top); cy <= cell_of(b.bottom); ++cy)
            for (int cx = cell_of(b.left); cx <= cell_of(b.right); ++cx) {
                auto it = cells.find(cell_key(cx, cy));
                if (it == cells.end()) continue;
                auto& v = it->second;
                v.erase(std::remove(v.begin(), v.end(), e), v.end());
                if (v.empty()) cells.erase(it);
            }
    }
};

// Walks the kind and its descendants, through the grid for indexed kinds and the plain list for
// others. Returning true from fn ends the walk. An indexed entity spanning several cells can reach
// fn more than once, so callers that collect must drop repeats. fn must not add or remove
// entities, since the lists are walked directly.
template <typename Fn>
bool World::visit_overlaps(const BBox& box, int kind_index, const Entity* self, Fn&& fn) const {
    if (kind_index < 0 || box_empty(box)) return false;
    const auto& reg = KindRegistry::get();
    for (int d : reg.at(kind_index).self_and_descendants) {
        const KindInfo& k = reg.at(d);
        // The tables were sized when the world was built; a kind numbered beyond them has no list
        // here.
        if (static_cast<size_t>(d) >= by_kind_.size()) continue;
        if (k.indexed) {
            const auto& g = grids_[static_cast<size_t>(d)];
            if (!g) continue;
            for (int cy = cell_of(box.top); cy <= cell_of(box.bottom); ++cy)
                for (int cx = cell_of(box.left); cx <= cell_of(box.right); ++cx) {
                    auto it = g->cells.find(cell_key(cx, cy));
                    if (it == g->cells.end()) continue;
                    for (Entity* e : it->second) {
                        if (e == self || !e->active() || !e->has_mask()) continue;
                        // The cell only narrows the search; the entity's present box decides.
                        if (boxes_overlap(box, e->bbox()) && fn(e)) return true;
                    }
                }
        } else {
            for (Entity* e : by_kind_[static_cast<size_t>(d)]) {
                if (e == self || !e->active() || !e->has_mask()) continue;
                if (boxes_overlap(box, e->bbox()) && fn(e)) return true;
            }
        }
    }
    return false;
}

}  // namespace vt
