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

// The same for any picture: one the row reader does not take, or finds
// broken, is decoded whole and handed over row by row all the same, after a
// second `header` call (which must start the caller afresh). False when
// neither can read it.
bool read_picture_rows(const std::uint8_t* data, std::size_t size,
                       const std::function<bool(int w, int h)>& header,
                       const std::function<void(int y, const std::uint8_t* rgba)>& row);

}  // namespace vt
