// Drawing: the world from the highest depth to the lowest, then the overlay.
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <variant>
#include <vector>

#include "engine/world_grid.h"

namespace vt {

// Draws the state as it stands without running any step handlers, so it can be called apart from
// step(). It moves the frame counter on itself; step(false) makes the same next_frame() call
// instead, so picture ages grow at the same rate whether or not a step is drawn.
void World::render() {
    make_current();
    auto& r = platform_.renderer();
    const RoomData* rd = room_data(room_name_);
    r.begin_frame(rd ? rd->background : 0);
    draw_world();
    draw_gui();
    r.end_frame();
    // Pictures unseen for ten seconds give their memory back; they come back
    // from their file when drawn again.
    draw_.next_frame();
    if (draw_.frame() >= next_evict_) {
        assets_.evict(draw_.frame(), 600);
        // The next multiple of kEvictEvery after the current frame: at frame 750, 750 / 300 gives
        // 2, so the next pass is due at 900. A late check thus causes one pass, not several in a
        // row.
        next_evict_ = (draw_.frame() / kEvictEvery + 1) * kEvictEvery;
    }
    // Pictures decoded ahead go up between frames, a little at a time.
    assets_.upload_ready(1.5);
}

// Gathers everything visible into one list, sorts it and draws it in that order. The list points
// into the layer and drawer vectors, so nothing called from here may add or remove layers or
// drawers.
void World::draw_world() {
    release_unseen_chunks();
    draw_.begin_world(view_.x.v, view_.y.v, view_.w.v, view_.h.v);
    // At one depth: backgrounds, then tiles, then asset layers, then
    // entities (the order of the alternatives), each in its own order.
    using Drawn = std::variant<LiveBackground*, LiveTileLayer*, LiveAssetLayer*, Entity*, const ExtraDrawer*>;
    struct Item {
        double depth;
        // The creation number for entities, a running counter for everything else. The two scales
        // never meet, because the sort compares the kind of item first.
        uint64_t order;
        Drawn what;
    };
    std::vector<Item> items;
    items.reserve(dynamic_.size() + drawn_scenery_.size() + 8);
    uint64_t o = 0;
    for (auto& b : backgrounds_) if (b.data.visible) items.push_back({b.data.depth, o++, &b});
    for (auto& t : tile_layers_) if (t.data.visible) items.push_back({t.data.depth, o++, &t});
    for (auto& a : asset_layers_) if (a.data.visible) items.push_back({a.data.depth, o++, &a});
    for (Entity* e : dynamic_)
        if (e->active() && e->visible) items.push_back({e->depth.v, e->seq_, e});
    for (Entity* e : drawn_scenery_)
        if (e->active() && e->visible) items.push_back({e->depth.v, e->seq_, e});
    // The depth is asked once per drawing, before the sort, so it cannot shift while items are
    // being compared.
    for (const ExtraDrawer& d : drawers_)
        if (!d.gui) items.push_back({d.depth(), o++, &d});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.what.index() != b.what.index()) return a.what.index() < b.what.index();
        return a.order < b.order;
    });
    auto& r = platform_.renderer();
    double vx = view_.x.v, vy = view_.y.v, vw = view_.w.v, vh = view_.h.v;
    // Whether two tile layers can be baked into one picture.
    auto stackable = [](const LiveTileLayer& a, const LiveTileLayer& b) {
        // Cells must land on the same pixels, so the total offsets are compared: 10 + 6 matches 16
        // + 0. Opacity may differ, since each StackMember carries its own.
        return a.tileset && a.tileset == b.tileset && a.data.width == b.data.width &&
               a.data.height == b.data.height && a.data.tilewidth == b.data.tilewidth &&
               a.data.tileheight == b.data.tileheight && a.data.width > 0 && a.data.height > 0 &&
               a.data.offsetx + a.x == b.data.offsetx + b.x && a.data.offsety + a.y == b.data.offsety + b.y;
    };
    std::vector<LiveTileLayer*> run;
    for (std::size_t k = 0; k < items.size(); ++k) {
        auto& it = items[k];
        // The numbers here and in the switch are positions in Drawn; reordering its alternatives
        // means changing them too, and changes the order at equal depth.
        if (it.what.index() == 1) {
            run.assign(1, std::get<LiveTileLayer*>(it.what));
            // Layers join while they are neighbours in the sorted list, even at different depths;
            // anything between them ends the run, as it must be drawn between them. k stops on the
            // last member taken, so the loop goes on after the stack.
            while (k + 1 < items.size() && items[k + 1].what.index() == 1 &&
                   stackable(*run[0], *std::get<LiveTileLayer*>(items[k + 1].what)))
                run.push_back(std::get<LiveTileLayer*>(items[++k].what));
            if (run.size() > 1) {
                draw_tile_stack(run.data(), run.size());
                continue;
            }
        }
        switch (it.what.index()) {
            case 0: {
                auto* b = std::get<LiveBackground*>(it.what);
                if (b->data.has_color && !b->sprite) {
                    r.fill_rect(0, 0, platform::kCanvasW - 1, platform::kCanvasH - 1, b->data.color,
                                b->data.opacity);
                }
                if (!b->sprite) break;
                const Sprite& s = *b->sprite;
                double bx = b->data.offsetx + b->x, by = b->data.offsety + b->y;
                // At least 1, because both are divided by below.
                int w = std::max(1, s.width), h = std::max(1, s.height);
                double x0 = bx, y0 = by;
                int nx = 1, ny = 1;
                if (b->data.repeatx) {
                    // Starts at the last copy at or before the view's left edge: with bx 10, w 64
                    // and vx 200, floor(190 / 64) is 2 and x0 is 138. Rounding down also holds
                    // when the view lies left of bx.
                    x0 = bx + std::floor((vx - bx) / w) * w;
                    // One extra copy covers the division's remainder, the other the part of the
                    // first copy outside the view: 960 / 64 + 2 is 17 copies, reaching from 138 to
                    // 1226, past the view's edge at 1160.
                    nx = static_cast<int>(vw / w) + 2;
                }
                if (b->data.repeaty) {
                    y0 = by + std::floor((vy - by) / h) * h;
                    ny = static_cast<int>(vh / h) + 2;
                }
                for (int j = 0; j < ny; ++j)
                    for (int i = 0; i < nx; ++i)
                        draw_.sprite_ext(&s, 0, x0 + i * w + s.xorigin, y0 + j * h + s.yorigin, 1, 1,
                                         0, c_white, b->data.opacity);
                break;
            }
            case 1:
                draw_tile_layer(*std::get<LiveTileLayer*>(it.what));
                break;
            case 2: {
                auto* a = std::get<LiveAssetLayer*>(it.what);
                for (size_t i = 0; i < a->data.elements.size(); ++i) {
                    auto& el = a->data.elements[i];
                    if (!el.visible || !a->sprites[i]) continue;
                    draw_.sprite_ext(a->sprites[i], el.frame, el.x, el.y, el.xscale, el.yscale, 0,
                                     c_white, el.alpha);
                }
                break;
            }
            case 3: {
                auto* e = std::get<Entity*>(it.what);
                // Asked again because a handler drawn earlier in this pass may have deactivated
                // the entity.
                if (e->active()) e->on_draw();
                break;
            }
            default:
                std::get<const ExtraDrawer*>(it.what)->draw();
        }
    }
}

void World::draw_gui() {
    draw_.begin_gui();
    std::vector<Entity*> list;
    // Collected afresh, so changes of activity, visibility or depth made during the world pass
    // already count here.
    for (Entity* e : dynamic_)
        if (e->active() && e->visible) list.push_back(e);
    for (Entity* e : drawn_scenery_)
        if (e->active() && e->visible) list.push_back(e);
    std::stable_sort(list.begin(), list.end(), [](Entity* a, Entity* b) {
        if (a->depth != b->depth) return a->depth.v > b->depth.v;
        return a->seq_ < b->seq_;
    });
    if (std::none_of(drawers_.begin(), drawers_.end(), [](const ExtraDrawer& d) { return d.gui; })) {
        for (Entity* e : list)
            if (e->active()) e->on_draw_gui();
        return;
    }
    // The extra drawers join in at their depths, after the entities there.
    std::vector<std::pair<double, const ExtraDrawer*>> extra;
    for (const ExtraDrawer& d : drawers_)
        if (d.gui) extra.emplace_back(d.depth(), &d);
    std::stable_sort(extra.begin(), extra.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::size_t k = 0;
    // The strict comparison holds a drawer back until every entity at its depth is done: with
    // entities at 5, 5 and 4, a drawer at 5 comes third.
    for (Entity* e : list) {
        while (k < extra.size() && extra[k].first > e->depth.v) extra[k++].second->draw();
        if (e->active()) e->on_draw_gui();
    }
    while (k < extra.size()) extra[k++].second->draw();
    if (overlay_) overlay_();
}

}  // namespace vt
