// Tile layers drawn from baked pictures of kChunk x kChunk cells.
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/world_grid.h"

namespace vt {

// Empties the cell under a world point and tells whether it held a tile. The chunk covering it is
// only marked here; draw_tile_layer bakes it again when it next comes into view.
bool LiveTileLayer::clear_at(double wx, double wy) {
    int tw = data.tilewidth, th = data.tileheight;
    if (tw <= 0 || th <= 0) return false;
    // Floored before the cast: a point 5 pixels left of the layer gives column -1 and is refused,
    // where plain truncation would give column 0.
    int cx = static_cast<int>(std::floor((wx - data.offsetx - x) / tw));
    int cy = static_cast<int>(std::floor((wy - data.offsety - y) / th));
    if (cx < 0 || cy < 0 || cx >= data.width || cy >= data.height) return false;
    uint32_t& g = data.gids[static_cast<size_t>(cy) * static_cast<size_t>(data.width) + static_cast<size_t>(cx)];
    if (!g) return false;
    g = 0;
    // The chunk grid does not exist until the layer is first drawn, and then there is no picture
    // to outdate.
    if (chunks_x > 0) {
        auto& c = chunks[static_cast<size_t>((cy / kChunk) * chunks_x + cx / kChunk)];
        c.baked = false;
    }
    return true;
}

// Leaves the texture handles in the chunks, so these must not be drawn or freed again afterwards.
void World::free_chunks() {
    for (auto& l : tile_layers_)
        for (auto& c : l.chunks)
            if (c.tex) platform_.renderer().destroy_texture(c.tex);
}

namespace {
// A chunk off screen this long gives its picture back; one seen again is
// baked anew, a copy of 64 cells. Without this a room kept every chunk it
// had ever shown until it was left, the largest share of memory in the long
// butcher rooms. The check itself runs only now and then.
constexpr std::uint64_t kChunkUnseenDrawings = 300;  // five seconds
constexpr std::uint64_t kChunkCheckEvery = 60;
}  // namespace

std::size_t World::tile_chunk_pictures() const {
    std::size_t n = 0;
    for (auto& l : tile_layers_)
        for (auto& c : l.chunks) n += c.tex != 0;
    return n;
}

void World::release_unseen_chunks() {
    // Counts drawings, the clock that the seen stamps are taken from. A chunk last seen at drawing
    // 10 survives the check at 300, being 290 old, and is freed at 360.
    if (++drawings_ % kChunkCheckEvery != 0) return;
    auto& r = platform_.renderer();
    for (auto& l : tile_layers_)
        for (auto& c : l.chunks)
            if (c.tex && drawings_ - c.seen > kChunkUnseenDrawings) {
                r.destroy_texture(c.tex);
                // Resetting the whole chunk also clears baked, so it is made again if it returns
                // to view. Empty chunks hold no texture and are passed over, which saves scanning
                // their cells again.
                c = LiveTileLayer::Chunk{};
            }
}

void World::bake_chunk(LiveTileLayer& t, int chx, int chy) {
    auto& c = t.chunks[static_cast<size_t>(chy * t.chunks_x + chx)];
    if (c.tex) platform_.renderer().destroy_texture(c.tex);
    c = LiveTileLayer::Chunk{};
    // Set before the early returns, so a chunk that yields no picture is not tried again on each
    // drawing.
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
    // Starts fully transparent, which is what empty cells keep, as do cells past the map's edge,
    // where gid_at gives 0.
    img.rgba.assign(static_cast<size_t>(img.w) * static_cast<size_t>(img.h) * 4, 0);
    const auto* sp = reinterpret_cast<const uint32_t*>(src.rgba.data());
    auto* dp = reinterpret_cast<uint32_t*>(img.rgba.data());
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            uint32_t g = t.data.gid_at(chx * n + i, chy * n + j);
            if (!g) continue;
            // The two highest bits mirror the tile left to right and top to bottom; they are
            // masked off before the tile's number is worked out.
            const bool fh = g & 0x80000000u, fv = g & 0x40000000u;
            const uint32_t id = (g & 0x1FFFFFFFu) - t.firstgid;
            if (static_cast<int>(id) >= ts.tilecount || ts.columns <= 0) continue;
            c.empty = false;
            // With 10 columns of 32-pixel tiles and no margin or spacing, tile 23 is in column 3,
            // row 2, so its corner is at 96, 64.
            const int tx = ts.margin + static_cast<int>(id % static_cast<uint32_t>(ts.columns)) * (tw + ts.spacing);
            const int ty = ts.margin + static_cast<int>(id / static_cast<uint32_t>(ts.columns)) * (th + ts.spacing);
            for (int y = 0; y < cth; ++y)
                for (int x = 0; x < ctw; ++x) {
                    // Mirroring is done in baked pixels and then scaled up, so the top-left pixel
                    // of a block is read either way. For a 32-pixel tile at k = 2, x = 0 reads
                    // source column 0, or 30 when flipped.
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
        // Rounded up so that a partial chunk covers the remainder: 20 cells in chunks of 8 need 3.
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
    // First and last chunks touching the view, clamped to the grid. A layer wholly out of view
    // gives a first index above the last, and the loops do nothing.
    const int cx0 = std::max(0, static_cast<int>(std::floor((vx - ox) / cw)));
    const int cy0 = std::max(0, static_cast<int>(std::floor((vy - oy) / chh)));
    const int cx1 = std::min(t.chunks_x - 1, static_cast<int>(std::floor((vx + vw - ox) / cw)));
    const int cy1 = std::min(t.chunks_y - 1, static_cast<int>(std::floor((vy + vh - oy) / chh)));
    const Tileset& ts = *t.tileset;
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            auto& c = t.chunks[static_cast<size_t>(cy * t.chunks_x + cx)];
            if (!c.baked) bake_chunk(t, cx, cy);
            // Stamped on each drawing while in view, which keeps release_unseen_chunks from
            // freeing the picture.
            c.seen = drawings_;
            if (c.empty || !c.tex) continue;
            platform::DrawQuad q;
            q.tex = c.tex;
            // Size in texture pixels, which the quad's scale makes up for: 8 tiles of 32 pixels at
            // tex_scale 2 are 128 wide here and drawn at twice the scale, covering 256 world
            // pixels.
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

}  // namespace vt
