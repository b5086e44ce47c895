// Tile layers drawn from baked pictures of kChunk x kChunk cells.
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/world_grid.h"

namespace vt {

// Takes away the tile under a room position and returns whether one was there. The map's offset
// and the layer's own x and y are subtracted first, and the division is floored: with 32-pixel
// cells a point 5 pixels left of the layer gives cell -1 and is refused, where truncation would
// hit cell 0.
bool LiveTileLayer::clear_at(double wx, double wy) {
    int tw = data.tilewidth, th = data.tileheight;
    if (tw <= 0 || th <= 0) return false;
    int cx = static_cast<int>(std::floor((wx - data.offsetx - x) / tw));
    int cy = static_cast<int>(std::floor((wy - data.offsety - y) / th));
    if (cx < 0 || cy < 0 || cx >= data.width || cy >= data.height) return false;
    uint32_t& g = data.gids[static_cast<size_t>(cy) * static_cast<size_t>(data.width) + static_cast<size_t>(cx)];
    if (!g) return false;
    g = 0;
    // Row of chunks times chunks per row, plus column. With 8 cells to a chunk side, a layer 20
    // cells wide has 3 chunks per row, and cell (17, 9) falls in chunk 1 * 3 + 2 = 5.
    const std::size_t i = static_cast<size_t>((cy / kChunk) * ((data.width + kChunk - 1) / kChunk) + cx / kChunk);
    // Clearing the flag keeps the old texture until the next drawing of the chunk, when the bake
    // destroys and replaces it. The size test covers a layer whose chunk list has not been made
    // yet.
    if (i < chunks.size()) chunks[i].baked = false;
    // In a stack the tile shows through the owner's joint picture, so that one has to be baked
    // again as well.
    if (stacked_in && i < stacked_in->stack_chunks.size()) stacked_in->stack_chunks[i].baked = false;
    return true;
}

// Destroys the textures but leaves their handles in the chunk records, so the layers must be
// dropped or their chunks reset before they are drawn or freed again.
void World::free_chunks() {
    for (auto& l : tile_layers_) {
        for (auto& c : l.chunks)
            if (c.tex) platform_.renderer().destroy_texture(c.tex);
        for (auto& c : l.stack_chunks)
            if (c.tex) platform_.renderer().destroy_texture(c.tex);
    }
}

namespace {
// A chunk off screen this long gives its picture back; one seen again is
// baked anew, a copy of 64 cells. Without this a room kept every chunk it
// had ever shown until it was left, the largest share of memory in the long
// butcher rooms. The check itself runs only now and then.
constexpr std::uint64_t kChunkUnseenDrawings = 300;  // five seconds
// With a check at each 60th drawing, a picture goes 301 to 360 drawings after its chunk was last
// seen.
constexpr std::uint64_t kChunkCheckEvery = 60;
}  // namespace

// Chunks baked and found empty hold no texture and do not count.
std::size_t World::tile_chunk_pictures() const {
    std::size_t n = 0;
    for (auto& l : tile_layers_) {
        for (auto& c : l.chunks) n += c.tex != 0;
        for (auto& c : l.stack_chunks) n += c.tex != 0;
    }
    return n;
}

// Advances drawings_, the clock that draw_chunks stamps into each chunk it visits; the limits
// above therefore count calls of this method.
void World::release_unseen_chunks() {
    if (++drawings_ % kChunkCheckEvery != 0) return;
    auto& r = platform_.renderer();
    for (auto& l : tile_layers_)
        for (auto* list : {&l.chunks, &l.stack_chunks})
            for (auto& c : *list)
                if (c.tex && drawings_ - c.seen > kChunkUnseenDrawings) {
                    r.destroy_texture(c.tex);
                    // Resetting the whole record also clears baked, so draw_chunks bakes the chunk
                    // again when it comes back into view.
                    c = LiveTileLayer::Chunk{};
                }
}

namespace {
// s over d, both straight RGBA as they lie in memory, s at alpha sa.
inline std::uint32_t over(std::uint32_t s, std::uint32_t sa, std::uint32_t d) {
    const std::uint32_t da = d >> 24;
    // An opaque source hides what is below and a clear destination adds nothing, so the source
    // pixel is the result.
    if (sa == 255 || da == 0) return (s & 0x00FFFFFFu) | (sa << 24);
    std::uint32_t out = 0;
    if (da == 255) {
        for (int sh = 0; sh < 24; sh += 8) {
            const std::uint32_t sc = (s >> sh) & 0xFF, dc = (d >> sh) & 0xFF;
            // Adding 127 rounds to the nearest value: 200 at alpha 128 over 100 is (25600 + 12700
            // + 127) / 255 = 150.
            out |= ((sc * sa + dc * (255 - sa) + 127) / 255) << sh;
        }
        return out | 0xFF000000u;
    }
    // Both pixels are translucent here. Each colour is weighted by its share of the coverage and
    // divided by the total, as straight alpha requires; 128 over 128 gives an alpha of 192.
    const double a = sa / 255.0, b = da / 255.0 * (1 - a), oa = a + b;
    for (int sh = 0; sh < 24; sh += 8) {
        const double sc = (s >> sh) & 0xFF, dc = (d >> sh) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround((sc * a + dc * b) / oa)) << sh;
    }
    return out | (static_cast<std::uint32_t>(std::lround(oa * 255)) << 24);
}
}  // namespace

namespace {
// A chunk's picture from its cells in the given layers, bottom first, each
// at its opacity, at the tile set's own resolution (half size for
// chunky art). Empty when no layer has a tile there.
platform::Image bake_cells(const LiveTileLayer::StackMember* layers, std::size_t count, const Tileset& ts, int chx,
                           int chy) {
    platform::Image img;
    const platform::Image& src = ts.image;
    const int tw = ts.tilewidth, th = ts.tileheight;
    const int k = ts.tex_scale > 1 ? ts.tex_scale : 1;
    // An empty picture, or a tile size that k does not divide, returns an empty image, which the
    // callers treat as a chunk with nothing to draw.
    if (src.rgba.empty() || tw % k || th % k) return img;
    const int ctw = tw / k, cth = th / k;
    const int n = LiveTileLayer::kChunk;
    img.w = n * ctw;
    img.h = n * cth;
    img.rgba.assign(static_cast<size_t>(img.w) * static_cast<size_t>(img.h) * 4, 0);
    const auto* sp = reinterpret_cast<const uint32_t*>(src.rgba.data());
    auto* dp = reinterpret_cast<uint32_t*>(img.rgba.data());
    bool empty = true;
    for (std::size_t m = 0; m < count; ++m) {
        const std::uint32_t op =
            static_cast<std::uint32_t>(std::lround(std::clamp(layers[m].opacity, 0.0, 1.0) * 255));
        if (op == 0) continue;
        const LiveTileLayer& t = *layers[m].layer;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // gid_at gives 0 outside the layer, so the cells of an edge chunk that stick out
                // stay transparent.
                uint32_t g = t.data.gid_at(chx * n + i, chy * n + j);
                if (!g) continue;
                // The top two bits mirror the tile across and down; the mask leaves the bare tile
                // number used for the set lookup.
                const bool fh = g & 0x80000000u, fv = g & 0x40000000u;
                const uint32_t gid = g & 0x1FFFFFFFu;
                // The cell's own set; one of another tile size than the
                // layer's grid has no place in its chunks.
                const Tileset* cs = nullptr;
                uint32_t first = 0;
                for (const auto& s : t.sources)
                    if (s.first <= gid && gid < s.end) cs = s.tileset, first = s.first;
                // A layer without a list of sources falls back to its single set and that set's
                // first number.
                if (t.sources.empty() && gid >= t.firstgid) cs = t.tileset, first = t.firstgid;
                // The column test also protects the division and remainder by columns below.
                if (!cs || cs->tilewidth != tw || cs->tileheight != th || (cs->tex_scale > 1 ? cs->tex_scale : 1) != k ||
                    cs->image.rgba.empty() || cs->columns <= 0 || cs->tilecount <= 0)
                    continue;
                const uint32_t id = gid - first;
                if (id >= static_cast<uint32_t>(cs->tilecount)) continue;
                const platform::Image& cimg = cs->image;
                const auto* cp = cs == &ts ? sp : reinterpret_cast<const uint32_t*>(cimg.rgba.data());
                empty = false;
                // Top-left of the tile in its set. With margin 1, spacing 2, 32-pixel tiles and 8
                // columns, id 13 is column 5, row 1: tx = 1 + 5 * 34 = 171 and ty = 1 + 34 = 35.
                const int64_t tx =
                    cs->margin + static_cast<int64_t>(id % static_cast<uint32_t>(cs->columns)) * (tw + cs->spacing);
                const int64_t ty =
                    cs->margin + static_cast<int64_t>(id / static_cast<uint32_t>(cs->columns)) * (th + cs->spacing);
                for (int y = 0; y < cth; ++y)
                    for (int x = 0; x < ctw; ++x) {
                        // One pixel is taken out of every k, and a flip counts from the far side:
                        // with ctw 16 and k 2, x = 0 reads source column 30 of the tile.
                        const int64_t sx = (fh ? ctw - 1 - x : x) * k + tx, sy = (fv ? cth - 1 - y : y) * k + ty;
                        // The set may claim more tiles than its picture holds; pixels beyond the
                        // edge are left out.
                        if (sx >= cimg.w || sy >= cimg.h) continue;
                        const uint32_t p = cp[static_cast<size_t>(sy) * static_cast<size_t>(cimg.w) + static_cast<size_t>(sx)];
                        const uint32_t pa = op == 255 ? p >> 24 : (p >> 24) * op / 255;
                        if (pa == 0) continue;
                        uint32_t& d = dp[static_cast<size_t>(j * cth + y) * static_cast<size_t>(img.w) +
                                         static_cast<size_t>(i * ctw + x)];
                        d = over(p, pa, d);
                    }
            }
    }
    if (empty) img = platform::Image{};
    return img;
}
}  // namespace

void World::bake_chunk(LiveTileLayer& t, int chx, int chy) {
    auto& c = t.chunks[static_cast<size_t>(chy * t.chunks_x + chx)];
    if (c.tex) platform_.renderer().destroy_texture(c.tex);
    c = LiveTileLayer::Chunk{};
    // Set before the outcome is known, so that a chunk without tiles is not baked again at each
    // drawing.
    c.baked = true;
    // Baked whole; the layer's opacity is applied when it is drawn.
    const LiveTileLayer::StackMember self{&t, 1.0};
    platform::Image img = bake_cells(&self, 1, *t.tileset, chx, chy);
    if (img.rgba.empty()) return;
    c.empty = false;
    c.tex = platform_.renderer().create_texture(img);
    c.tex_scale = t.tileset->tex_scale > 1 ? t.tileset->tex_scale : 1;
}

// Counterpart of bake_chunk for a joint picture. It reads owner.stack and the owner's tile set and
// chunk grid, so draw_tile_stack has to fill these first.
void World::bake_stack_chunk(LiveTileLayer& owner, int chx, int chy) {
    auto& c = owner.stack_chunks[static_cast<size_t>(chy * owner.chunks_x + chx)];
    if (c.tex) platform_.renderer().destroy_texture(c.tex);
    c = LiveTileLayer::Chunk{};
    c.baked = true;
    // Bottom layer first, each at its own opacity, as the canvas would
    // have received them one by one.
    platform::Image img = bake_cells(owner.stack.data(), owner.stack.size(), *owner.tileset, chx, chy);
    if (img.rgba.empty()) return;
    c.empty = false;
    c.tex = platform_.renderer().create_texture(img);
    c.tex_scale = owner.tileset->tex_scale > 1 ? owner.tileset->tex_scale : 1;
}

// Draws several layers as one picture per chunk, kept by the bottom layer, layers[0]; count must
// be at least 1. The recorded members and opacities are compared at each call, because a change in
// either makes the baked pictures stale.
void World::draw_tile_stack(LiveTileLayer* const* layers, std::size_t count) {
    LiveTileLayer& owner = *layers[0];
    bool same = owner.stack.size() == count;
    for (std::size_t i = 0; same && i < count; ++i)
        same = owner.stack[i] == LiveTileLayer::StackMember{layers[i], layers[i]->data.opacity};
    if (!same) {
        // The textures go first, since assign below overwrites the only handles to them.
        for (auto& c : owner.stack_chunks)
            if (c.tex) platform_.renderer().destroy_texture(c.tex);
        owner.stack.clear();
        for (std::size_t i = 0; i < count; ++i) owner.stack.push_back({layers[i], layers[i]->data.opacity});
        const int n = LiveTileLayer::kChunk;
        owner.chunks_x = (owner.data.width + n - 1) / n;
        owner.chunks_y = (owner.data.height + n - 1) / n;
        owner.stack_chunks.assign(static_cast<size_t>(owner.chunks_x * owner.chunks_y), {});
    }
    // Renewed at each drawing, as draw_tile_layer clears the link whenever a layer is drawn alone;
    // clear_at depends on it.
    for (std::size_t i = 0; i < count; ++i) layers[i]->stacked_in = &owner;
    draw_chunks(owner, true);
}


void World::draw_tile_layer(LiveTileLayer& t) {
    t.stacked_in = nullptr;
    if (!t.stack_chunks.empty()) {
        // No longer drawn as a stack (something came between its layers).
        for (auto& c : t.stack_chunks)
            if (c.tex) platform_.renderer().destroy_texture(c.tex);
        t.stack_chunks.clear();
        t.stack.clear();
    }
    if (!t.tileset || t.data.width <= 0 || t.data.height <= 0) return;
    const int n = LiveTileLayer::kChunk;
    // Made at the first drawing and kept. The sizes round up, so a last, partly filled chunk is
    // included.
    if (t.chunks.empty()) {
        t.chunks_x = (t.data.width + n - 1) / n;
        t.chunks_y = (t.data.height + n - 1) / n;
        t.chunks.assign(static_cast<size_t>(t.chunks_x * t.chunks_y), {});
    }
    draw_chunks(t, false);
}

void World::draw_chunks(LiveTileLayer& t, bool stack) {
    std::vector<LiveTileLayer::Chunk>& chunks = stack ? t.stack_chunks : t.chunks;
    const int n = LiveTileLayer::kChunk;
    auto& r = platform_.renderer();
    const double vx = view_.x.v, vy = view_.y.v, vw = view_.w.v, vh = view_.h.v;
    const double sx = platform::kCanvasW / vw, sy = platform::kCanvasH / vh;
    const int tw = t.data.tilewidth, th = t.data.tileheight;
    const double cw = static_cast<double>(n) * tw, chh = static_cast<double>(n) * th;
    const double ox = t.data.offsetx + t.x, oy = t.data.offsety + t.y;
    // First and last chunks that touch the view. With chunks 256 pixels wide, no offset and a view
    // from 600 to 1560, these are 2 and 6. A layer wholly outside gives an empty range and the
    // loops do not run.
    const int cx0 = std::max(0, static_cast<int>(std::floor((vx - ox) / cw)));
    const int cy0 = std::max(0, static_cast<int>(std::floor((vy - oy) / chh)));
    const int cx1 = std::min(t.chunks_x - 1, static_cast<int>(std::floor((vx + vw - ox) / cw)));
    const int cy1 = std::min(t.chunks_y - 1, static_cast<int>(std::floor((vy + vh - oy) / chh)));
    const Tileset& ts = *t.tileset;
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            auto& c = chunks[static_cast<size_t>(cy * t.chunks_x + cx)];
            // Baking waits until a chunk is in view, so the parts of a room never visited cost no
            // texture.
            if (!c.baked) {
                if (stack)
                    bake_stack_chunk(t, cx, cy);
                else
                    bake_chunk(t, cx, cy);
            }
            c.seen = drawings_;
            if (c.empty || !c.tex) continue;
            platform::DrawQuad q;
            q.tex = c.tex;
            // Size in texture pixels: a 32-pixel tile at tex_scale 2 takes 16, and the scale
            // factors below win the size back.
            q.sw = n * ts.tilewidth / c.tex_scale;
            q.sh = n * ts.tileheight / c.tex_scale;
            q.x = (ox + cx * cw - vx) * sx;
            q.y = (oy + cy * chh - vy) * sy;
            // A map may draw its cells at another size than the tile set's.
            q.xscale = sx * c.tex_scale * tw / ts.tilewidth;
            q.yscale = sy * c.tex_scale * th / ts.tileheight;
            // A stack has its layers' opacities baked in.
            q.alpha = stack ? 1.0 : t.data.opacity;
            r.draw_quad(q);
        }
}

}  // namespace vt
