// PNG pictures read a row at a time.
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
    Unsupported,  // a PNG this reader leaves to the whole-image decoder
    Broken,       // not a PNG, or one cut short or damaged
};

// Calls `header(w, h)` once (returning false stops the read, as Broken),
// then `row(y, rgba)` for every row from the top, four bytes a pixel; the
// row is valid only during the call. Takes 8-bit grey, grey with alpha,
// RGB, RGBA and palette pictures without interlacing.
PngRows read_png_rows(const std::uint8_t* data, std::size_t size,
                      const std::function<bool(int w, int h)>& header,
                      const std::function<void(int y, const std::uint8_t* rgba)>& row);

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

// The same for any picture: one the row reader does not take, or finds
// broken, is decoded whole and handed over row by row all the same, after a
// second `header` call (which must start the caller afresh). False when
// neither can read it, or when it claims more than the limits above.
bool read_picture_rows(const std::uint8_t* data, std::size_t size,
                       const std::function<bool(int w, int h)>& header,
                       const std::function<void(int y, const std::uint8_t* rgba)>& row);

}  // namespace vt
