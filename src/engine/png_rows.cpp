#include "engine/png_rows.h"

#include <stb/stb_image.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vt {

namespace {

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The side the whole-image decoder refuses beyond too.
constexpr std::uint32_t kMaxSide = 1u << 24;

std::uint8_t paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    const int p = int(a) + int(b) - int(c);
    const int pa = std::abs(p - int(a)), pb = std::abs(p - int(b)), pc = std::abs(p - int(c));
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes a row's filter in place; `prev` is the row above, unfiltered (zeros
// for the first).
bool unfilter(std::uint8_t type, std::uint8_t* cur, const std::uint8_t* prev, std::size_t n, std::size_t bpp) {
    switch (type) {
        case 0: return true;
        case 1:
            for (std::size_t i = bpp; i < n; ++i) cur[i] = std::uint8_t(cur[i] + cur[i - bpp]);
            return true;
        case 2:
            for (std::size_t i = 0; i < n; ++i) cur[i] = std::uint8_t(cur[i] + prev[i]);
            return true;
        case 3:
            for (std::size_t i = 0; i < n; ++i) {
                const int left = i >= bpp ? cur[i - bpp] : 0;
                cur[i] = std::uint8_t(cur[i] + ((left + int(prev[i])) >> 1));
            }
            return true;
        case 4:
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint8_t left = i >= bpp ? cur[i - bpp] : 0;
                const std::uint8_t up_left = i >= bpp ? prev[i - bpp] : 0;
                cur[i] = std::uint8_t(cur[i] + paeth(left, prev[i], up_left));
            }
            return true;
        default: return false;
    }
}

struct Inflater {
    z_stream z{};
    bool open = false;
    Inflater() { open = inflateInit(&z) == Z_OK; }
    ~Inflater() {
        if (open) inflateEnd(&z);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

}  // namespace

PngRows read_png_rows(const std::uint8_t* data, std::size_t size,
                      const std::function<bool(int w, int h)>& header,
                      const std::function<void(int y, const std::uint8_t* rgba)>& row) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data || size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) return PngRows::Broken;
    std::size_t at = 8;
    std::uint32_t w = 0, h = 0;
    std::uint8_t colour = 0;
    std::size_t channels = 0;
    std::array<std::uint8_t, 256 * 4> palette{};
    for (std::size_t i = 0; i < 256; ++i) palette[i * 4 + 3] = 255;
    std::size_t palette_size = 0;
    bool have_header = false;
    std::vector<std::uint8_t> cur, prev, rgba;
    std::size_t stride = 0, filled = 0;
    std::uint32_t y = 0;
    Inflater inf;
    if (!inf.open) return PngRows::Broken;
    bool stream_end = false;

    auto convert = [&] {
        const std::uint8_t* s = cur.data() + 1;
        std::uint8_t* d = rgba.data();
        switch (colour) {
            case 6: std::memcpy(d, s, std::size_t(w) * 4); break;
            case 2:
                for (std::uint32_t x = 0; x < w; ++x, s += 3, d += 4) d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
                break;
            case 0:
                for (std::uint32_t x = 0; x < w; ++x, ++s, d += 4) d[0] = d[1] = d[2] = s[0], d[3] = 255;
                break;
            case 4:
                for (std::uint32_t x = 0; x < w; ++x, s += 2, d += 4) d[0] = d[1] = d[2] = s[0], d[3] = s[1];
                break;
            case 3:
                for (std::uint32_t x = 0; x < w; ++x, ++s, d += 4) std::memcpy(d, &palette[std::size_t(s[0]) * 4], 4);
                break;
        }
    };

    while (at + 12 <= size) {
        const std::uint32_t len = be32(data + at);
        const std::uint8_t* type = data + at + 4;
        if (len > size - at - 12) return PngRows::Broken;
        const std::uint8_t* body = data + at + 8;
        at += 12 + std::size_t(len);
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (have_header || len != 13) return PngRows::Broken;
            w = be32(body);
            h = be32(body + 4);
            const std::uint8_t depth = body[8];
            colour = body[9];
            if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return PngRows::Broken;
            if (!picture_size_fault(w, h).empty()) return PngRows::Broken;
            if (body[10] != 0 || body[11] != 0) return PngRows::Broken;
            if (body[12] != 0 || depth != 8) return PngRows::Unsupported;
            switch (colour) {
                case 0: channels = 1; break;
                case 2: channels = 3; break;
                case 3: channels = 1; break;
                case 4: channels = 2; break;
                case 6: channels = 4; break;
                default: return PngRows::Broken;
            }
            if (!header(int(w), int(h))) return PngRows::Broken;
            stride = std::size_t(w) * channels;
            cur.assign(stride + 1, 0);
            prev.assign(stride + 1, 0);
            rgba.assign(std::size_t(w) * 4, 0);
            have_header = true;
        } else if (!have_header) {
            return PngRows::Broken;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            if (len % 3 != 0 || len / 3 > 256) return PngRows::Broken;
            palette_size = len / 3;
            for (std::size_t i = 0; i < palette_size; ++i)
                std::memcpy(&palette[i * 4], body + i * 3, 3);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            // Transparency keyed to a colour is rare enough to leave.
            if (colour != 3) return PngRows::Unsupported;
            for (std::size_t i = 0; i < len && i < 256; ++i) palette[i * 4 + 3] = body[i];
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (colour == 3 && palette_size == 0) return PngRows::Broken;
            inf.z.next_in = const_cast<Bytef*>(body);
            inf.z.avail_in = len;
            while (inf.z.avail_in > 0 && !stream_end) {
                inf.z.next_out = cur.data() + filled;
                inf.z.avail_out = uInt(cur.size() - filled);
                const int rc = inflate(&inf.z, Z_NO_FLUSH);
                if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) return PngRows::Broken;
                filled = cur.size() - inf.z.avail_out;
                stream_end = rc == Z_STREAM_END;
                if (filled == cur.size()) {
                    if (!unfilter(cur[0], cur.data() + 1, prev.data() + 1, stride, channels))
                        return PngRows::Broken;
                    convert();
                    row(int(y), rgba.data());
                    filled = 0;
                    cur.swap(prev);
                    // What follows the last row (the checksum) is not needed.
                    if (++y == h) return PngRows::Done;
                } else if (rc == Z_BUF_ERROR) {
                    break;  // wants the next chunk
                }
            }
            if (stream_end) return y == h ? PngRows::Done : PngRows::Broken;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        } else if (!(type[0] & 0x20)) {
            // A chunk the picture cannot be understood without.
            return PngRows::Unsupported;
        }
    }
    return have_header && y == h ? PngRows::Done : PngRows::Broken;
}

bool picture_size(const std::uint8_t* data, std::size_t size, std::int64_t& w, std::int64_t& h) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data && size >= 8 + 8 + 13 && std::memcmp(data, kSignature, 8) == 0 && std::memcmp(data + 12, "IHDR", 4) == 0) {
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
                       const std::function<void(int y, const std::uint8_t* rgba)>& row) {
    std::int64_t cw = 0, ch = 0;
    if (!picture_size(data, size, cw, ch) || !picture_size_fault(cw, ch).empty()) return false;
    if (read_png_rows(data, size, header, row) == PngRows::Done) return true;
    if (size > static_cast<std::size_t>(INT32_MAX)) return false;
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) return false;
    const bool take = header(w, h);
    if (take)
        for (int y = 0; y < h; ++y) row(y, px + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4);
    stbi_image_free(px);
    return take;
}

}  // namespace vt
