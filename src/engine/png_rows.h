// PNG pictures read a row at a time, by libspng.
//
// A whole-image decoder holds the inflated file and its pixels at once, for
// the largest sheets some sixteen megabytes for a moment, twice over when
// two are read together. Read row by row, a picture costs two rows and what
// the caller keeps of it (a quarter, for art drawn in 2x2 blocks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vt {

enum class PngRows {
    Done,         // every row was handed over
    Unsupported,  // not a PNG: one for the whole-image decoder
    Broken,       // a PNG cut short, damaged or too large, or refused by `header`
};

// Calls `header(w, h)` once (returning false stops the read, as Broken),
// then `row(y, rgba)` for every row from the top, four bytes a pixel; the
// row is valid only during the call. Takes every kind of PNG; an interlaced
// one is decoded whole first, as its rows arrive out of order. `why`, when
// given, says what is wrong with a Broken one.
PngRows read_png_rows(const std::uint8_t* data, std::size_t size,
                      const std::function<bool(int w, int h)>& header,
                      const std::function<void(int y, const std::uint8_t* rgba)>& row,
                      std::string* why = nullptr);

// What a picture may claim. The largest of the game's own is 1.6 million
// pixels; a file of a few hundred bytes can claim billions, which no reader
// should try to hold. Four bytes a pixel: 64 MB at most, decoded.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 24;
inline constexpr int kMaxPictureSide = 16384;

// The size a picture's header claims, read without decoding it: the PNG
// header itself (whatever its depth or interlacing), else whatever the
// whole-image decoder recognises. False when neither knows the file.
bool picture_size(const std::uint8_t* data, std::size_t size, std::int64_t& w, std::int64_t& h);

// "" for a size within the limits above, else what is wrong with it.
std::string picture_size_fault(std::int64_t w, std::int64_t h);

// The same for any picture: one that is not a PNG is decoded whole by the
// whole-image decoder and handed over row by row all the same. False when
// it cannot be read, or when it claims more than the limits above; `why`,
// when given, then says what is wrong.
bool read_picture_rows(const std::uint8_t* data, std::size_t size,
                       const std::function<bool(int w, int h)>& header,
                       const std::function<void(int y, const std::uint8_t* rgba)>& row,
                       std::string* why = nullptr);

}  // namespace vt
