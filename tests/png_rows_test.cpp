// The row-at-a-time PNG reader against the whole-image decoder.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/png_rows.h"
#include "platform/files.h"

using namespace vt;

namespace {

using Bytes = std::vector<std::uint8_t>;

// What one run of the row reader delivered: the size and buffer come from the header callback, and
// rows counts the row callbacks, which lets a test notice missing rows even when the result is
// Done.
struct Read {
    PngRows result;
    int w = 0, h = 0;
    Bytes rgba;
    int rows = 0;
};

// Runs the reader over a whole file in memory and puts the rows back together into one RGBA buffer
// that can be compared with stb_rgba(). The row callback relies on the header callback having set
// the width and sized the buffer first.
Read read(const Bytes& png) {
    Read r;
    r.result = read_png_rows(
        png.data(), png.size(),
        [&](int w, int h) {
            r.w = w;
            r.h = h;
            r.rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);
            return true;
        },
        [&](int y, const std::uint8_t* px) {
            EXPECT_EQ(y, r.rows) << "rows come in order";
            // Each row lands at y * w * 4 bytes: in a picture 37 wide, row 2 starts at byte 296.
            std::copy(px, px + std::size_t(r.w) * 4, r.rgba.begin() + std::ptrdiff_t(y) * r.w * 4);
            ++r.rows;
        });
    return r;
}

// Decodes with stb_image as the reference. The last argument, 4, makes it expand grey, RGB and
// palette pictures to RGBA, the same layout the row reader hands out. A picture it can't decode
// gives an empty result, which callers can test for.
Bytes stb_rgba(const Bytes& png, int& w, int& h) {
    int n = 0;
    stbi_uc* px = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &n, 4);
    Bytes out;
    if (px) out.assign(px, px + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(px);
    return out;
}

// Pixels with every filter's work to do: gradients, noise and holes.
Bytes pattern(int w, int h, int channels) {
    Bytes px(std::size_t(w) * std::size_t(h) * std::size_t(channels));
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < px.size(); ++i) {
        // Unsigned arithmetic wraps, so the fixed seed gives the same bytes on every run and a
        // failure can be repeated.
        seed = seed * 1103515245u + 12345u;
        const std::size_t p = i / std::size_t(channels);
        // Of every seven pixels the first three are gradient and the other four noise taken from
        // the seed's top byte. With four channels, pixel 2 starts at i = 8 and its first byte is 2
        // * 3 + 8 = 14.
        px[i] = (p % 7 < 3) ? std::uint8_t(p * 3 + i) : std::uint8_t(seed >> 24);
    }
    return px;
}

Bytes encode(int w, int h, int channels, const Bytes& px) {
    Bytes out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<Bytes*>(ctx);
            // Appends rather than assigns, so the result is right however many pieces the writer
            // delivers.
            o->insert(o->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, w, h, channels, px.data(), w * channels);
    return out;
}

// Appends one PNG chunk: a big-endian length, four letters of type, the body and a checksum. The
// length counts the body alone, so a 13-byte body is written as 0 0 0 13.
void chunk(Bytes& out, const char* type, const Bytes& body) {
    const std::uint32_t n = std::uint32_t(body.size());
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(n >> s));
    // Taken after the length is written, because the checksum covers the type and body but not the
    // length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    const std::uint32_t crc = std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start)));
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(crc >> s));
}

// A PNG put together by hand: what the encoder above never writes.
Bytes handmade(int w, int h, std::uint8_t depth, std::uint8_t colour, std::uint8_t interlace,
               const Bytes& palette, const Bytes& trns, const Bytes& raw_rows) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    for (std::uint32_t v : {std::uint32_t(w), std::uint32_t(h)})
        for (int s = 24; s >= 0; s -= 8) ihdr.push_back(std::uint8_t(v >> s));
    // The two zeros are the compression and filter methods, the only values PNG defines. With
    // width and height this makes the 13 bytes an IHDR must have.
    ihdr.insert(ihdr.end(), {depth, colour, 0, 0, interlace});
    chunk(out, "IHDR", ihdr);
    if (!palette.empty()) chunk(out, "PLTE", palette);
    if (!trns.empty()) chunk(out, "tRNS", trns);
    // raw_rows must already hold each row's leading filter byte; it is compressed as given, which
    // is how a test can pass in a filter that doesn't exist. compressBound gives the worst-case
    // size, and compress then sets n to the size really used.
    uLongf n = compressBound(uLong(raw_rows.size()));
    Bytes z(n);
    compress(z.data(), &n, raw_rows.data(), uLong(raw_rows.size()));
    z.resize(n);
    // Split over two chunks, as encoders do for large pictures.
    const std::size_t half = z.size() / 2;
    chunk(out, "IDAT", Bytes(z.begin(), z.begin() + std::ptrdiff_t(half)));
    chunk(out, "IDAT", Bytes(z.begin() + std::ptrdiff_t(half), z.end()));
    chunk(out, "IEND", {});
    return out;
}

}  // namespace

TEST(PngRows, EveryKindOfPixelReadsAsTheWholeImageDecoderReadsIt) {
    struct Case {
        int w, h, channels;
    };
    // The channel count picks the PNG colour type: 1 is grey, 2 grey with alpha, 3 RGB and 4 RGBA.
    // All four appear, along with a single pixel and odd widths.
    for (const Case c : {Case{1, 1, 4}, Case{37, 11, 4}, Case{64, 3, 3}, Case{5, 9, 1}, Case{300, 2, 2}}) {
        const Bytes png = encode(c.w, c.h, c.channels, pattern(c.w, c.h, c.channels));
        ASSERT_FALSE(png.empty());
        int w = 0, h = 0;
        const Bytes want = stb_rgba(png, w, h);
        const Read got = read(png);
        ASSERT_EQ(got.result, PngRows::Done) << c.w << "x" << c.h << "x" << c.channels;
        EXPECT_EQ(got.w, w);
        EXPECT_EQ(got.h, h);
        EXPECT_EQ(got.rows, h);
        EXPECT_TRUE(got.rgba == want) << c.w << "x" << c.h << "x" << c.channels;
    }
}

TEST(PngRows, APaletteWithTransparencyReadsThroughItsColours) {
    // Two rows of three: indices 0 1 2 / 2 1 0, the second filtered "up".
    const Bytes raw = {0, 0, 1, 2, 2, 2, 0, std::uint8_t(-2)};
    // The transparency list has two entries for three colours; PNG treats a colour past its end as
    // opaque.
    const Bytes png = handmade(3, 2, 8, 3, 0, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {128, 255}, raw);
    const Read got = read(png);
    ASSERT_EQ(got.result, PngRows::Done);
    int w = 0, h = 0;
    EXPECT_TRUE(got.rgba == stb_rgba(png, w, h));
    EXPECT_EQ(got.rgba[3], 128);                       // index 0 half transparent
    EXPECT_EQ(got.rgba[(3 + 0) * 4 + 2], 255);         // second row starts blue
    EXPECT_EQ(got.rgba[(3 + 2) * 4 + 0], 255);         // and ends red
}

// Kinds of PNG no encoder of the art writes, put together by hand.
TEST(PngRows, EveryKindOfPngReadsAsTheWholeImageDecoderReadsIt) {
    struct Case {
        const char* what;
        Bytes png;
    };
    const Bytes grey_row = {0, 10, 20};
    // Every checksum wrong, the transparency's among them.
    Bytes bad_sums = handmade(2, 1, 8, 2, 0, {}, {0, 1, 0, 2, 0, 3}, {0, 1, 2, 3, 4, 5, 6});
    // Starts past the 8-byte signature and steps from chunk to chunk, each 12 bytes plus its body.
    // Only the low two length bytes are read, enough for chunks this small. For the header, at is
    // 8 and the length 13, so byte 29, the first of its checksum, is changed and the next chunk
    // starts at 33.
    for (std::size_t at = 8; at + 12 <= bad_sums.size();) {
        const std::size_t len = std::size_t(bad_sums[at + 2]) << 8 | bad_sums[at + 3];
        bad_sums[at + 8 + len] ^= 0x5A;
        at += 12 + len;
    }
    // Packed rows fill whole bytes: nine one-bit pixels take two, and the four-bit bytes 0x12 0x00
    // hold indices 1, 2 and 0. In the keyed pictures the first pixel matches the key and the
    // second doesn't, so both outcomes are seen.
    const Case cases[] = {
        {"checksums that do not match", bad_sums},
        {"interlaced grey", handmade(2, 1, 8, 0, 1, {}, {}, {0, 10, 0, 20})},
        {"interlaced 9x9 RGB",
         handmade(9, 9, 8, 2, 1, {}, {},
                  [] {
                      // Seven passes, every filter among their rows. Adam7 of a 9x9: pass widths x heights 2x2 1x2 3x1 2x3 5x2 4x5 9x4.
                      const int passes[7][2] = {{2, 2}, {1, 2}, {3, 1}, {2, 3}, {5, 2}, {4, 5}, {9, 4}};
                      Bytes raw;
                      std::uint8_t v = 1;
                      for (const auto& p : passes)
                          for (int y = 0; y < p[1]; ++y) {
                              // Filters 0 to 4 in turn, restarting with each pass. Only the sixth
                              // pass has five rows, so it alone reaches filter 4.
                              raw.push_back(std::uint8_t(y % 5));
                              // Three bytes a pixel, with v carried on across rows and passes: 1
                              // gives 38, then 38 * 31 + 7 wraps to 161.
                              for (int x = 0; x < p[0] * 3; ++x) raw.push_back(v = std::uint8_t(v * 31 + 7));
                          }
                      return raw;
                  }())},
        {"16-bit grey", handmade(2, 2, 16, 0, 0, {}, {}, {0, 0x12, 0x34, 0xAB, 0xCD, 0, 0xFF, 0xFF, 0x80, 0x00})},
        {"grey keyed to a colour", handmade(2, 1, 8, 0, 0, {}, {0, 10}, grey_row)},
        {"RGB keyed to a colour", handmade(2, 1, 8, 2, 0, {}, {0, 1, 0, 2, 0, 3}, {0, 1, 2, 3, 4, 5, 6})},
        {"one-bit grey", handmade(9, 1, 1, 0, 0, {}, {}, {0, 0xA5, 0x80})},
        {"four-bit palette", handmade(3, 1, 4, 3, 0, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {}, {0, 0x12, 0x00})},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        const Bytes want = stb_rgba(c.png, w, h);
        // Without this, a picture the reference can't decode would leave nothing to compare
        // against.
        ASSERT_FALSE(want.empty()) << c.what;
        const Read got = read(c.png);
        ASSERT_EQ(got.result, PngRows::Done) << c.what;
        EXPECT_EQ(got.rows, h) << c.what;
        EXPECT_TRUE(got.rgba == want) << c.what;
    }
}

// Separates two answers: Broken for a PNG that is damaged or too large, and Unsupported for data
// that isn't a PNG at all.
TEST(PngRows, WhatItCannotReadIsSaidSo) {
    struct Case {
        const char* what;
        Bytes png;
        PngRows want;
        const char* says;  // part of the reason given
    };
    const Bytes good = encode(16, 16, 4, pattern(16, 16, 4));
    Bytes cut = good;
    // The last 40 bytes are the 12-byte end chunk, the 4-byte checksum before it and 24 bytes of
    // compressed pixels.
    cut.resize(good.size() - 40);  // inside the pixel data
    // 33 bytes are the signature and the whole IHDR chunk, 8 + 25. The oversized pictures carry
    // almost no pixel data, yet the reason must name their size, so they have to be refused on the
    // header. 16384 is allowed as a side, which leaves the pixel count as the ground for refusing
    // 16384x16384.
    const Case cases[] = {
        {"cut short", cut, PngRows::Broken, "cut short"},
        {"unknown filter", handmade(2, 1, 8, 0, 0, {}, {}, {9, 10, 20}), PngRows::Broken, "filter"},
        {"palette without colours", handmade(2, 1, 8, 3, 0, {}, {}, {0, 0, 0}), PngRows::Broken, ""},
        {"no pixels after the header", Bytes(good.begin(), good.begin() + 33), PngRows::Broken, "cut short"},
        {"wider than a picture may be", handmade(16385, 1, 8, 0, 0, {}, {}, {0}), PngRows::Broken, "16385"},
        {"more pixels than a picture may have", handmade(16384, 16384, 8, 0, 0, {}, {}, {0}), PngRows::Broken,
         "16384x16384"},
        {"not a PNG", Bytes(64, 'x'), PngRows::Unsupported, ""},
        {"empty", {}, PngRows::Unsupported, ""},
    };
    for (const Case& c : cases) {
        std::string why;
        // The header callback accepts every size, so any refusal is the reader's own.
        const PngRows got = read_png_rows(
            c.png.data(), c.png.size(), [](int, int) { return true; }, [](int, const std::uint8_t*) {}, &why);
        EXPECT_EQ(got, c.want) << c.what;
        if (c.want == PngRows::Broken) {
            EXPECT_FALSE(why.empty()) << c.what;
            // An empty says is found in any string, so those cases only ask that some reason was
            // given.
            EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
        }
    }
}

// What is not a PNG goes to the whole-image decoder and still arrives a row
// at a time; what neither reads is refused.
TEST(PngRows, PicturesTheRowReaderLeavesStillArriveRowByRow) {
    struct Case {
        const char* what;
        Bytes png;
        bool readable;
    };
    const Bytes good = encode(16, 16, 4, pattern(16, 16, 4));
    // A 2x2 BMP, 24 bits a pixel, bottom row first, rows padded to four bytes.
    const Bytes bmp = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0,
                       24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0};
    const Case cases[] = {
        {"a BMP", bmp, true},
        {"the row reader's own", good, true},
        {"cut short", Bytes(good.begin(), good.end() - 40), false},
        {"not a picture", Bytes(64, 'x'), false},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0, rows = 0, headers = 0;
        Bytes got;
        std::string why;
        const bool read = read_picture_rows(
            c.png.data(), c.png.size(),
            [&](int iw, int ih) {
                // rows restarts with each header while headers keeps counting, so a picture
                // announced twice, once by each decoder, would fail the check for exactly one
                // header.
                w = iw, h = ih, rows = 0, ++headers;
                got.assign(std::size_t(w) * std::size_t(h) * 4, 0);
                return true;
            },
            [&](int y, const std::uint8_t* px) {
                EXPECT_EQ(y, rows++) << c.what;
                std::copy(px, px + std::size_t(w) * 4, got.begin() + std::ptrdiff_t(y) * w * 4);
            },
            &why);
        ASSERT_EQ(read, c.readable) << c.what;
        // For a refused picture only the reason is checked, since rows may have arrived before the
        // fault was met.
        if (!read) {
            EXPECT_FALSE(why.empty()) << c.what;
            continue;
        }
        int sw = 0, sh = 0;
        EXPECT_TRUE(got == stb_rgba(c.png, sw, sh)) << c.what;
        EXPECT_EQ(rows, sh) << c.what;
        EXPECT_EQ(headers, 1) << c.what;
    }
}

TEST(PngRows, EveryShippedPictureReadsAsTheWholeImageDecoderReadsIt) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(VT_SOURCE_DATA_DIR);
    std::error_code ec;
    int pictures = 0;
    // The error_code forms don't throw: a missing data folder sets ec, the loop body never runs,
    // and the test ends in the skip below.
    for (auto it = fs::recursive_directory_iterator(data, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() != ".png") continue;
        std::string file;
        ASSERT_TRUE(platform::read_file(it->path().string(), file)) << it->path();
        const Bytes png(file.begin(), file.end());
        int w = 0, h = 0;
        const Bytes want = stb_rgba(png, w, h);
        const Read got = read(png);
        ASSERT_EQ(got.result, PngRows::Done) << it->path();
        EXPECT_TRUE(got.rgba == want) << it->path();
        ++pictures;
    }
    // Reports a skip, so a run that compared nothing doesn't look like a pass.
    if (pictures == 0) GTEST_SKIP() << "no pictures in " << data;
}
