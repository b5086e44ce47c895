#include "engine/world.h"

#include <cstddef>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <set>
#include <unordered_set>

namespace vt {

namespace {
World* g_current = nullptr;
constexpr int kCell = 128;  // spatial grid cell, in pixels

inline bool boxes_overlap(const BBox& a, const BBox& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
inline bool box_empty(const BBox& b) { return b.right < b.left || b.bottom < b.top; }
inline int cell_of(int v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); }
inline int64_t cell_key(int cx, int cy) {
    return (static_cast<int64_t>(cx) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(cy));
}
}  // namespace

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
        if (k && k->factory) continue;
        out.push_back((room.file.empty() ? room.name : room.file) + ": object " + std::to_string(p.id) +
                      " is of kind '" + p.kind + "', which nothing registers");
    }
    return out;
}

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

World::World(platform::Platform& platform, Assets& assets)
    : platform_(platform), assets_(assets), draw_(&platform.renderer()) {
    draw_.set_assets(&assets_);
    static std::uint64_t worlds = 0;
    serial_ = ++worlds;
    KindRegistry::get().finalize();
    by_kind_.resize(static_cast<size_t>(KindRegistry::get().count()));
    grids_.resize(by_kind_.size());
    make_current();
}

World::~World() {
    free_chunks();
    if (g_current == this) g_current = nullptr;
}

void World::make_current() { g_current = this; }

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

void World::goto_room(const std::string& name) {
    if (const RoomData* r = room_data(name)) assets_.room_requested(*r);
    pending_room_ = name;
    pending_outside_ = !in_step_;
}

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

bool LiveTileLayer::clear_at(double wx, double wy) {
    int tw = data.tilewidth, th = data.tileheight;
    if (tw <= 0 || th <= 0) return false;
    int cx = static_cast<int>(std::floor((wx - data.offsetx - x) / tw));
    int cy = static_cast<int>(std::floor((wy - data.offsety - y) / th));
    if (cx < 0 || cy < 0 || cx >= data.width || cy >= data.height) return false;
    uint32_t& g = data.gids[static_cast<size_t>(cy) * static_cast<size_t>(data.width) + static_cast<size_t>(cx)];
    if (!g) return false;
    g = 0;
    if (chunks_x > 0) {
        auto& c = chunks[static_cast<size_t>((cy / kChunk) * chunks_x + cx / kChunk)];
        c.baked = false;
    }
    return true;
}

void World::free_chunks() {
    for (auto& l : tile_layers_)
        for (auto& c : l.chunks)
            if (c.tex) platform_.renderer().destroy_texture(c.tex);
}

void World::bake_chunk(LiveTileLayer& t, int chx, int chy) {
    auto& c = t.chunks[static_cast<size_t>(chy * t.chunks_x + chx)];
    if (c.tex) platform_.renderer().destroy_texture(c.tex);
    c = LiveTileLayer::Chunk{};
    c.baked = true;
    const Tileset& ts = *t.tileset;
    const platform::Image& src = ts.image;
    const int tw = ts.tilewidth, th = ts.tileheight;
    const int k = ts.tex_scale > 1 ? ts.tex_scale : 1;
    if (src.rgba.empty() || tw % k || th % k) return;
    // Baked at the tile set's own resolution (half size for chunky art).
    const int ctw = tw / k, cth = th / k;
    const int n = LiveTileLayer::kChunk;
    platform::Image img;
    img.w = n * ctw;
    img.h = n * cth;
    img.rgba.assign(static_cast<size_t>(img.w) * static_cast<size_t>(img.h) * 4, 0);
    const auto* sp = reinterpret_cast<const uint32_t*>(src.rgba.data());
    auto* dp = reinterpret_cast<uint32_t*>(img.rgba.data());
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            uint32_t g = t.data.gid_at(chx * n + i, chy * n + j);
            if (!g) continue;
            const bool fh = g & 0x80000000u, fv = g & 0x40000000u;
            const uint32_t id = (g & 0x1FFFFFFFu) - t.firstgid;
            if (static_cast<int>(id) >= ts.tilecount || ts.columns <= 0) continue;
            c.empty = false;
            const int tx = ts.margin + static_cast<int>(id % static_cast<uint32_t>(ts.columns)) * (tw + ts.spacing);
            const int ty = ts.margin + static_cast<int>(id / static_cast<uint32_t>(ts.columns)) * (th + ts.spacing);
            for (int y = 0; y < cth; ++y)
                for (int x = 0; x < ctw; ++x) {
                    const int sx = (fh ? ctw - 1 - x : x) * k + tx, sy = (fv ? cth - 1 - y : y) * k + ty;
                    if (sx >= src.w || sy >= src.h) continue;
                    dp[static_cast<size_t>(j * cth + y) * static_cast<size_t>(img.w) +
                       static_cast<size_t>(i * ctw + x)] =
                        sp[static_cast<size_t>(sy) * static_cast<size_t>(src.w) + static_cast<size_t>(sx)];
                }
        }
    if (c.empty) return;
    c.tex = platform_.renderer().create_texture(img);
    c.tex_scale = k;
}

void World::draw_tile_layer(LiveTileLayer& t) {
    if (!t.tileset || t.data.width <= 0 || t.data.height <= 0) return;
    const int n = LiveTileLayer::kChunk;
    if (t.chunks_x == 0) {
        t.chunks_x = (t.data.width + n - 1) / n;
        t.chunks_y = (t.data.height + n - 1) / n;
        t.chunks.assign(static_cast<size_t>(t.chunks_x * t.chunks_y), {});
    }
    auto& r = platform_.renderer();
    const double vx = view_.x.v, vy = view_.y.v, vw = view_.w.v, vh = view_.h.v;
    const double sx = platform::kCanvasW / vw, sy = platform::kCanvasH / vh;
    const int tw = t.data.tilewidth, th = t.data.tileheight;
    const double cw = static_cast<double>(n) * tw, chh = static_cast<double>(n) * th;
    const double ox = t.data.offsetx + t.x, oy = t.data.offsety + t.y;
    const int cx0 = std::max(0, static_cast<int>(std::floor((vx - ox) / cw)));
    const int cy0 = std::max(0, static_cast<int>(std::floor((vy - oy) / chh)));
    const int cx1 = std::min(t.chunks_x - 1, static_cast<int>(std::floor((vx + vw - ox) / cw)));
    const int cy1 = std::min(t.chunks_y - 1, static_cast<int>(std::floor((vy + vh - oy) / chh)));
    const Tileset& ts = *t.tileset;
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            auto& c = t.chunks[static_cast<size_t>(cy * t.chunks_x + cx)];
            if (!c.baked) bake_chunk(t, cx, cy);
            if (c.empty || !c.tex) continue;
            platform::DrawQuad q;
            q.tex = c.tex;
            q.sw = n * ts.tilewidth / c.tex_scale;
            q.sh = n * ts.tileheight / c.tex_scale;
            q.x = (ox + cx * cw - vx) * sx;
            q.y = (oy + cy * chh - vy) * sy;
            // A map may draw its cells at another size than the tile set's.
            q.xscale = sx * c.tex_scale * tw / ts.tilewidth;
            q.yscale = sy * c.tex_scale * th / ts.tileheight;
            q.alpha = t.data.opacity;
            r.draw_quad(q);
        }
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

void World::leave_room() {
    // Room entities go without their destroy handlers; clean-up still runs.
    for (auto& e : entities_) {
        if (e->removed_ || e->persistent) continue;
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
    if (!room_name_.empty()) leave_room();
    pending_room_.clear();
    pending_outside_ = false;
    room_retired_ = false;
    auto it = rooms_.find(name);
    if (it == rooms_.end()) {
        log("unknown room '" + name + "'");
        in_step_ = was_in_step;
        return;
    }
    const RoomData& rd = it->second;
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
        l.data = tl;
        tile_layers_.push_back(std::move(l));
    }
    for (auto& l : tile_layers_) {
        // The tile set a layer uses is the one its first tile belongs to.
        uint32_t first = 0;
        for (uint32_t g : l.data.gids) {
            if (g & 0x1FFFFFFFu) { first = g & 0x1FFFFFFFu; break; }
        }
        const TilesetRef* best = nullptr;
        for (auto& ts : rd.tilesets) {
            if (ts.firstgid <= first && (!best || ts.firstgid > best->firstgid)) best = &ts;
        }
        if (best) {
            l.tileset = assets_.tileset(best->name);
            l.firstgid = best->firstgid;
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
        for (auto& e : al.elements) l.sprites.push_back(assets_.sprite(e.sprite));
        asset_layers_.push_back(std::move(l));
    }

    int ri = room_index_[name];
    for (const Placement& p : rd.placements) create_placed(p, ri);

    auto code = room_code_.find(name);
    if (code != room_code_.end() && code->second) code->second();

    size_t n = entities_.size();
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
    e->id = (static_cast<Id>(room_index + 1) << 32) | static_cast<Id>(p.id);
    add_entity(std::move(up), *k, p.x, p.y, k->depth);
    // Rectangles are scaled so the collision box covers exactly the rectangle.
    const Sprite* m = e->mask_index ? e->mask_index : e->sprite_index;
    bool flip = p.xscale && *p.xscale < 0;
    if (p.is_rect && m && p.width > 0 && p.height > 0) {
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
    e->xstart = e->x;
    e->ystart = e->y;
    e->xprevious = e->x;
    e->yprevious = e->y;
    e->on_create();
    if (e->removed_) return nullptr;
    if (!p.visible) e->visible = false;
    for (auto& [name, value] : p.props) {
        if (name == "image_xscale" || name == "image_yscale") continue;
        if (!e->set_property(name, value)) {
            log("room '" + room_name_ + "': " + p.kind + " has no setting '" + name + "'");
        }
    }
    index_update(e);
    return e;
}

// ---------------------------------------------------------------- population

void World::add_entity(std::unique_ptr<Entity> up, const KindInfo& k, Real x, Real y, Real depth) {
    Entity* e = up.get();
    if (static_cast<size_t>(k.index) >= by_kind_.size()) {
        // A kind registered after this world was made (a test's local kind).
        by_kind_.resize(static_cast<size_t>(KindRegistry::get().count()));
        grids_.resize(by_kind_.size());
    }
    e->kind = &k;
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
    e->on_create();
    if (e->removed_) return e;
    index_update(e);
    return e;
}

Entity* World::spawn(KindRef kind, Real x, Real y) {
    int ki = kind.index();
    double d = ki >= 0 ? KindRegistry::get().at(ki).depth : 0;
    return spawn(kind, x, y, d);
}

void World::remove(Entity* e, bool run_destroy) {
    if (!e || e->removed_) return;
    e->removed_ = true;
    index_erase(e);
    dirty_ = true;
    note_change(*e->kind);
    if (run_destroy) e->on_destroy();
    e->on_cleanup();
}

void World::remove_all(KindRef kind) {
    for (Entity* e : all_of(kind)) remove(e);
}

Entity* World::find_by_id(Id id) const {
    auto it = by_id_.find(id);
    if (it == by_id_.end() || !it->second->active()) return nullptr;
    return it->second;
}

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
    if (ds.size() > 1)
        std::sort(out.begin(), out.end(), [](Entity* a, Entity* b) { return a->seq_ < b->seq_; });
    return out;
}

Entity* World::find(KindRef kind, int n) const {
    int ki = kind.index();
    if (ki < 0 || n < 0) return nullptr;
    const auto& ds = KindRegistry::get().at(ki).self_and_descendants;
    if (ds.size() == 1) {
        for (Entity* e : kind_list(ds[0]))
            if (e->active() && n-- == 0) return e;
        return nullptr;
    }
    auto v = all_of(kind);
    return n < static_cast<int>(v.size()) ? v[static_cast<size_t>(n)] : nullptr;
}

void World::for_each(KindRef kind, const std::function<void(Entity&)>& fn) {
    for (Entity* e : all_of(kind))
        if (e->active()) fn(*e);
}

void World::for_each_entity(const std::function<void(Entity&)>& fn) {
    for (size_t i = 0; i < entities_.size(); ++i)
        if (!entities_[i]->removed_) fn(*entities_[i]);
}

void World::deactivate_all_except(const std::vector<Entity*>& keep) {
    ++census_all_;
    auto kept = [&](const Entity* e) { return std::find(keep.begin(), keep.end(), e) != keep.end(); };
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
        for (Entity* e : keep)
            if (e && !e->removed_) e->active_ = true;
    }
    asleep_ = true;
    woken_.clear();
    for (Entity* e : keep)
        if (e && !e->removed_) woken_.push_back(e);
}
void World::activate_all() {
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

std::uint64_t World::census(KindRef kind) const {
    std::uint64_t n = census_all_;
    const int ki = kind.index();
    if (ki < 0) return n;
    for (int d : KindRegistry::get().at(ki).self_and_descendants)
        if (static_cast<std::size_t>(d) < census_.size()) n += census_[static_cast<std::size_t>(d)];
    return n;
}

// ---------------------------------------------------------------- spatial index

void World::index_insert(Entity* e) {
    if (!e->kind || !e->kind->indexed) return;
    auto& g = grids_[static_cast<size_t>(e->kind->index)];
    if (!g) g = std::make_unique<Grid>();
    BBox b = e->bbox();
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
        if (!reg.at(k).indexed || reg.at(k).scenery) continue;
        for (Entity* e : kind_list(k)) index_update(e);
    }
}

template <typename Fn>
bool World::visit_overlaps(const BBox& box, int kind_index, const Entity* self, Fn&& fn) const {
    if (kind_index < 0 || box_empty(box)) return false;
    const auto& reg = KindRegistry::get();
    for (int d : reg.at(kind_index).self_and_descendants) {
        const KindInfo& k = reg.at(d);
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

bool World::place_meeting(const Entity& self, Real px, Real py, KindRef kind) const {
    if (!self.has_mask()) return false;
    return visit_overlaps(self.bbox_at(px, py), kind.index(), &self, [](Entity*) { return true; });
}

bool World::place_meeting(const Entity& self, Real px, Real py, const Entity& other) const {
    if (&self == &other || !self.has_mask() || !other.has_mask() || !other.active()) return false;
    return boxes_overlap(self.bbox_at(px, py), other.bbox());
}

Entity* World::instance_place(const Entity& self, Real px, Real py, KindRef kind) const {
    if (!self.has_mask()) return nullptr;
    Entity* best = nullptr;
    visit_overlaps(self.bbox_at(px, py), kind.index(), &self, [&](Entity* e) {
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
        if (std::find(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), e) == out.end())
            out.push_back(e);
        return false;
    });
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
              [](Entity* a, Entity* b) { return a->seq_ < b->seq_; });
    return static_cast<int>(out.size() - start);
}

int World::collision_rectangle_list(int x1, int y1, int x2, int y2, KindRef kind,
                                    std::vector<Entity*>& out) const {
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
    int dx = std::max(0, std::max(q.left - p.right, p.left - q.right) - 1);
    int dy = std::max(0, std::max(q.top - p.bottom, p.top - q.bottom) - 1);
    return std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
}

Entity* World::nearest(KindRef kind, Real px, Real py) const {
    Entity* best = nullptr;
    double bd = 0;
    for (Entity* e : all_of(kind)) {
        double dx = e->x.v - px.v, dy = e->y.v - py.v, d = dx * dx + dy * dy;
        if (!best || d < bd) { best = e; bd = d; }
    }
    return best;
}

// ---------------------------------------------------------------- running

void World::start(const std::string& room, const std::function<void()>& startup) {
    make_current();
    bool was = in_step_;
    in_step_ = true;
    if (startup) startup();
    in_step_ = was;
    enter_room(room);
}

void World::run_logic() {
    make_current();
    if (!pending_room_.empty() && pending_outside_) enter_room(pending_room_);  // asked for between steps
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
            e->image_index -= frames;
            if (e->image_index >= frames) e->image_index = 0;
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

void World::step() {
    run_logic();
    render();
    sweep();
    if (!pending_room_.empty()) enter_room(pending_room_);
}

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
    if (draw_.frame() % 300 == 0) assets_.evict(draw_.frame(), 600);
    // Pictures decoded ahead go up between frames, a little at a time.
    assets_.upload_ready(1.5);
}

void World::draw_world() {
    draw_.begin_world(view_.x.v, view_.y.v, view_.w.v, view_.h.v);
    struct Item {
        double depth;
        int type;  // 0 background, 1 tiles, 2 assets, 3 entity
        uint64_t order;
        void* ptr;
    };
    std::vector<Item> items;
    items.reserve(entities_.size() + 8);
    uint64_t o = 0;
    for (auto& b : backgrounds_) if (b.data.visible) items.push_back({b.data.depth, 0, o++, &b});
    for (auto& t : tile_layers_) if (t.data.visible) items.push_back({t.data.depth, 1, o++, &t});
    for (auto& a : asset_layers_) if (a.data.visible) items.push_back({a.data.depth, 2, o++, &a});
    for (Entity* e : dynamic_)
        if (e->active() && e->visible) items.push_back({e->depth.v, 3, e->seq_, e});
    for (Entity* e : drawn_scenery_)
        if (e->active() && e->visible) items.push_back({e->depth.v, 3, e->seq_, e});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.type != b.type) return a.type < b.type;
        return a.order < b.order;
    });
    auto& r = platform_.renderer();
    double vx = view_.x.v, vy = view_.y.v, vw = view_.w.v, vh = view_.h.v;
    double sx = platform::kCanvasW / vw, sy = platform::kCanvasH / vh;
    for (auto& it : items) {
        switch (it.type) {
            case 0: {
                auto* b = static_cast<LiveBackground*>(it.ptr);
                if (b->data.has_color && !b->sprite) {
                    r.fill_rect(0, 0, platform::kCanvasW - 1, platform::kCanvasH - 1, b->data.color,
                                b->data.opacity);
                }
                if (!b->sprite) break;
                const Sprite& s = *b->sprite;
                double bx = b->data.offsetx + b->x, by = b->data.offsety + b->y;
                int w = std::max(1, s.width), h = std::max(1, s.height);
                double x0 = bx, y0 = by;
                int nx = 1, ny = 1;
                if (b->data.repeatx) {
                    x0 = bx + std::floor((vx - bx) / w) * w;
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
                draw_tile_layer(*static_cast<LiveTileLayer*>(it.ptr));
                break;
            case 2: {
                auto* a = static_cast<LiveAssetLayer*>(it.ptr);
                for (size_t i = 0; i < a->data.elements.size(); ++i) {
                    auto& el = a->data.elements[i];
                    if (!el.visible || !a->sprites[i]) continue;
                    draw_.sprite_ext(a->sprites[i], el.frame, el.x, el.y, el.xscale, el.yscale, 0,
                                     c_white, el.alpha);
                }
                break;
            }
            default: {
                auto* e = static_cast<Entity*>(it.ptr);
                if (e->active()) e->on_draw();
            }
        }
    }
}

void World::draw_gui() {
    draw_.begin_gui();
    std::vector<Entity*> list;
    for (Entity* e : dynamic_)
        if (e->active() && e->visible) list.push_back(e);
    for (Entity* e : drawn_scenery_)
        if (e->active() && e->visible) list.push_back(e);
    std::stable_sort(list.begin(), list.end(), [](Entity* a, Entity* b) {
        if (a->depth != b->depth) return a->depth.v > b->depth.v;
        return a->seq_ < b->seq_;
    });
    for (Entity* e : list)
        if (e->active()) e->on_draw_gui();
}

void World::set_caption(const std::string& text) { platform_.window().set_caption(text); }
std::string World::caption() const { return platform_.window().caption(); }
void World::set_fullscreen(bool on) { platform_.window().set_fullscreen(on); }

}  // namespace vt
