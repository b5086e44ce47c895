#include "engine/png_rows.h"

#include <spng.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vt {

namespace {

const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool is_png(const std::uint8_t* data, std::size_t size) {
    return data && size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

// What a picture's other chunks may cost: text, colour profiles and the
// like, which the game never reads, inflated from a few bytes to any size.
constexpr std::size_t kMaxChunkBytes = std::size_t(1) << 20;
constexpr std::size_t kMaxChunkCacheBytes = std::size_t(8) << 20;

struct SpngFree {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};

PngRows broken(std::string* why, const std::string& what) {
    if (why) *why = what;
    return PngRows::Broken;
}

// Whether the chunks run past the end of the file, or it stops before their
// last: libspng calls that an early end of stream, which tells a modder less.
bool cut_short(const std::uint8_t* data, std::size_t size) {
    for (std::size_t at = 8; at + 12 <= size;) {
        const std::uint32_t len = be32(data + at);
        if (len > size - at - 12) return true;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return false;
        at += 12 + std::size_t(len);
    }
    return true;
}

PngRows failed(std::string* why, const std::uint8_t* data, std::size_t size, int rc) {
    return broken(why, cut_short(data, size) ? std::string("the file is cut short") : spng_strerror(rc));
}

}  // namespace

PngRows read_png_rows(const std::uint8_t* data, std::size_t size,
                      const std::function<bool(int w, int h)>& header,
                      const std::function<void(int y, const std::uint8_t* rgba)>& row, std::string* why) {
    if (!is_png(data, size)) return PngRows::Unsupported;
    // The game's own limits first, in its own words; libspng holds the
    // sides to them as well.
    std::int64_t cw = 0, ch = 0;
    if (picture_size(data, size, cw, ch))
        if (std::string too_big = picture_size_fault(cw, ch); !too_big.empty()) return broken(why, too_big);
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(0));
    if (!ctx) return broken(why, "out of memory");
    spng_ctx* c = ctx.get();
    spng_set_image_limits(c, kMaxPictureSide, kMaxPictureSide);
    spng_set_chunk_limits(c, kMaxChunkBytes, kMaxChunkCacheBytes);
    // Checksums go unchecked, as the whole-image decoder leaves them: a file
    // reads the same whichever of the two reads it, and a picture a mod's
    // tools saved slightly wrong still shows.
    spng_set_crc_action(c, SPNG_CRC_USE, SPNG_CRC_USE);
    spng_set_png_buffer(c, data, size);
    spng_ihdr ihdr{};
    if (const int rc = spng_get_ihdr(c, &ihdr)) return failed(why, data, size, rc);
    if (std::int64_t(ihdr.width) * ihdr.height > kMaxPicturePixels)
        return broken(why, picture_size_fault(ihdr.width, ihdr.height));
    const int w = int(ihdr.width), h = int(ihdr.height);
    const std::size_t stride = std::size_t(w) * 4;
    if (!header(w, h)) return broken(why, "refused");
    if (ihdr.interlace_method == SPNG_INTERLACE_NONE) {
        int rc = spng_decode_image(c, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
        if (rc) return failed(why, data, size, rc);
        std::vector<std::uint8_t> line(stride);
        for (int y = 0; y < h; ++y) {
            rc = spng_decode_row(c, line.data(), line.size());
            // The last row comes with the end of the picture; what follows
            // it (the checksum, later chunks) is not needed.
            if (rc != 0 && !(rc == SPNG_EOI && y == h - 1)) return failed(why, data, size, rc);
            row(y, line.data());
        }
        return PngRows::Done;
    }
    // Interlaced: each of its passes fills part of every row, so the picture
    // is decoded whole first.
    std::vector<std::uint8_t> px(stride * std::size_t(h));
    if (const int rc = spng_decode_image(c, px.data(), px.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
        return failed(why, data, size, rc);
    for (int y = 0; y < h; ++y) row(y, px.data() + std::size_t(y) * stride);
    return PngRows::Done;
}

bool picture_size(const std::uint8_t* data, std::size_t size, std::int64_t& w, std::int64_t& h) {
    if (is_png(data, size) && size >= 8 + 8 + 13 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        w = be32(data + 16);
        h = be32(data + 20);
        return true;
    }
    if (!data || size > static_cast<std::size_t>(INT32_MAX)) return false;
    int iw = 0, ih = 0, n = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &iw, &ih, &n)) return false;
    w = iw;
    h = ih;
    return true;
}

std::string picture_size_fault(std::int64_t w, std::int64_t h) {
    if (w < 1 || h < 1) return "the picture claims a size of " + std::to_string(w) + "x" + std::to_string(h);
    if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels)
        return "the picture is " + std::to_string(w) + "x" + std::to_string(h) + "; a picture may be at most " +
               std::to_string(kMaxPictureSide) + " pixels a side and " + std::to_string(kMaxPicturePixels) +
               " pixels in all";
    return "";
}

bool read_picture_rows(const std::uint8_t* data, std::size_t size,
                       const std::function<bool(int w, int h)>& header,
                       const std::function<void(int y, const std::uint8_t* rgba)>& row, std::string* why) {
    std::int64_t cw = 0, ch = 0;
    if (!picture_size(data, size, cw, ch)) {
        if (why) *why = is_png(data, size) ? "no PNG header" : "not a picture this game reads";
        return false;
    }
    if (std::string too_big = picture_size_fault(cw, ch); !too_big.empty()) {
        if (why) *why = std::move(too_big);
        return false;
    }
    switch (read_png_rows(data, size, header, row, why)) {
        case PngRows::Done: return true;
        case PngRows::Broken: return false;
        case PngRows::Unsupported: break;
    }
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        if (why) *why = "too large";
        return false;
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) {
        if (why) {
            const char* reason = stbi_failure_reason();
            *why = reason ? reason : "damaged";
        }
        return false;
    }
    const bool take = header(w, h);
    if (take)
        for (int y = 0; y < h; ++y) row(y, px + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4);
    stbi_image_free(px);
    if (!take && why) *why = "refused";
    return take;
}

}  // namespace vt
