// The step: alarms, handlers, collisions, end steps, animation, outside tests.
#include "engine/world.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/world_grid.h"

namespace vt {

// ---------------------------------------------------------------- running

void World::start(const std::string& room, const std::function<void()>& startup) {
    make_current();
    bool was = in_step_;
    in_step_ = true;
    if (startup) startup();
    in_step_ = was;
    enter_room(room);
}

void World::rebuild_room(const std::function<void()>& after) {
    if (in_step_ || room_name_.empty()) return;
    make_current();
    enter_room(room_name_);
    if (after) after();
}

void World::run_logic() {
    make_current();
    // Asked for between steps, or held by the gate until now.
    if (!pending_room_.empty() && pending_outside_ && (!room_gate_ || room_gate_(pending_room_)))
        enter_room(pending_room_);
    in_step_ = true;
    refresh_index();

    for (Entity* e : dynamic_) {
        e->xprevious = e->x;
        e->yprevious = e->y;
    }
    // Handlers may spawn: walk by index over what existed when the phase began.
    size_t n = dynamic_.size();
    for (size_t i = 0; i < n; ++i) {
        Entity* e = dynamic_[i];
        // An alarm that an earlier alarm's handler sets in this pass counts
        // from the next step, like one set anywhere else: 8 steps are 8 steps.
        const std::array<Real, 12> before = e->alarm;
        for (int a = 0; a < 12; ++a) {
            if (!takes_part(e)) break;
            Real& al = e->alarm[static_cast<size_t>(a)];
            if (al.v != before[static_cast<size_t>(a)].v) continue;
            if (al > 0) {
                al -= 1;
                // Whole counts fire on reaching 0; a fractional count (2.4)
                // fires once less than one step is left.
                if (al < 1) {
                    al = -1;
                    e->on_alarm(a);
                }
            }
        }
    }
    dispatch_mouse_click();
    n = dynamic_.size();
    for (size_t i = 0; i < n; ++i) {
        Entity* e = dynamic_[i];
        if (takes_part(e)) e->on_step();
    }
    n = dynamic_.size();
    for (size_t i = 0; i < n; ++i) {
        Entity* e = dynamic_[i];
        if (!takes_part(e) || e->kind->collides_idx.empty()) continue;
        for (int c : e->kind->collides_idx) {
            scratch_.clear();
            if (!e->has_mask()) break;
            visit_overlaps(e->bbox(), c, e, [&](Entity* o) {
                scratch_.push_back(o);
                return false;
            });
            std::sort(scratch_.begin(), scratch_.end(),
                      [](Entity* a, Entity* b) { return a->seq_ < b->seq_; });
            std::vector<Entity*> hits = scratch_;
            for (Entity* o : hits) {
                if (!takes_part(e)) break;
                if (takes_part(o)) e->on_collision(*o);
            }
        }
    }
    n = dynamic_.size();
    for (size_t i = 0; i < n; ++i) {
        Entity* e = dynamic_[i];
        if (takes_part(e)) e->on_end_step();
    }
    advance_animation();
    check_outside();

    for (auto& l : asset_layers_) {
        for (size_t i = 0; i < l.data.elements.size(); ++i) {
            auto& el = l.data.elements[i];
            const Sprite* s = l.sprites[i];
            if (s && el.speed != 0 && s->frames > 0) {
                el.frame += el.speed;
                while (el.frame >= s->frames) el.frame -= s->frames;
            }
        }
    }
    ++steps_;
    ++room_steps_;
    in_step_ = false;
}

void World::advance_animation() {
    size_t n = dynamic_.size();
    for (size_t i = 0; i < n; ++i) {
        Entity* e = dynamic_[i];
        if (!takes_part(e) || !e->sprite_index) continue;
        int frames = e->sprite_index->frames;
        if (frames <= 0) continue;
        e->image_index += e->image_speed;
        if (e->image_index >= frames) {
            // Past the last picture the animation starts over at 0 exactly;
            // what overshot is dropped, so every loop lasts as long.
            e->image_index = 0;
            e->on_animation_end();
        } else if (e->image_index < 0) {
            e->image_index += frames;
            if (e->image_index < 0) e->image_index = 0;
            e->on_animation_end();
        }
    }
}

void World::check_outside() {
    size_t n = dynamic_.size();
    int rw = to_int(room_w_), rh = to_int(room_h_);
    int vx = to_int(view_.x), vy = to_int(view_.y);
    int vw = to_int(view_.w), vh = to_int(view_.h);
    for (size_t i = 0; i < n; ++i) {
        Entity* e = dynamic_[i];
        if (!takes_part(e)) continue;
        BBox b = e->bbox();
        if (box_empty(b)) {
            int ix = to_int(e->x), iy = to_int(e->y);
            b = BBox{ix, iy, ix, iy};
        }
        bool out_room = b.right < 0 || b.left >= rw || b.bottom < 0 || b.top >= rh;
        if (out_room && !e->outside_room_) {
            e->outside_room_ = true;
            e->on_outside_room();
        } else if (!out_room) {
            e->outside_room_ = false;
        }
        if (!takes_part(e)) continue;
        bool out_view = b.right < vx || b.left >= vx + vw || b.bottom < vy || b.top >= vy + vh;
        if (out_view && !e->outside_view_) {
            e->outside_view_ = true;
            e->on_outside_view();
        } else if (!out_view) {
            e->outside_view_ = false;
        }
    }
}

void World::step(bool draw) {
    run_logic();
    // Scenery never changes as it is seen.
    const size_t n = dynamic_.size();
    for (size_t i = 0; i < n; ++i)
        if (Entity* e = dynamic_[i]; e->active() && e->visible) e->on_shown();
    if (draw) render();
    else draw_.next_frame();
    sweep();
    if (pending_room_.empty()) return;
    if (room_gate_ && !room_gate_(pending_room_)) pending_outside_ = true;
    else enter_room(pending_room_);
}

void World::dispatch_mouse_click() {
    auto& in = platform_.input();
    if (!in.mouse_pressed()) return;
    // Every entity can be clicked, scenery included, so walk them all.
    // The mouse is on the canvas; entities live in room pixels under the view.
    double wx = view_.x.v + in.mouse_x() * view_.w.v / platform::kCanvasW;
    double wy = view_.y.v + in.mouse_y() * view_.h.v / platform::kCanvasH;
    int ix = static_cast<int>(std::floor(wx)), iy = static_cast<int>(std::floor(wy));
    size_t n = entities_.size();
    for (size_t i = 0; i < n; ++i) {
        Entity* e = entities_[i].get();
        if (!takes_part(e) || !e->has_mask()) continue;
        BBox b = e->bbox();
        if (ix >= b.left && ix <= b.right && iy >= b.top && iy <= b.bottom) e->on_mouse_click();
    }
}

}  // namespace vt
