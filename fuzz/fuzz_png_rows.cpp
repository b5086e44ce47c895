// Pictures as modders leave them: the row reader (libspng) never reads
// outside the file, hands over each row once and in order, and whatever it
// reads whole is what the whole-image decoder reads.
#include <stb/stb_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/png_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int w = 0, h = 0, next = 0;
    std::vector<std::uint8_t> px;
    const vt::PngRows r = vt::read_png_rows(
        data, size,
        [&](int iw, int ih) {
            // The pixels a small picture holds; larger ones are only walked.
            w = iw;
            h = ih;
            if (std::int64_t(w) * h <= 1 << 20) px.resize(std::size_t(w) * std::size_t(h) * 4);
            return true;
        },
        [&](int y, const std::uint8_t* row) {
            if (y != next++) {
                std::fprintf(stderr, "invariant broken: row %d after %d\n", y, next - 1);
                std::abort();
            }
            if (!px.empty()) std::memcpy(&px[std::size_t(y) * std::size_t(w) * 4], row, std::size_t(w) * 4);
        });
    if (r != vt::PngRows::Done || px.empty()) return 0;
    int sw = 0, sh = 0, n = 0;
    stbi_uc* ref = stbi_load_from_memory(data, int(size), &sw, &sh, &n, 4);
    if (!ref) return 0;
    const bool same = sw == w && sh == h && std::memcmp(ref, px.data(), px.size()) == 0;
    stbi_image_free(ref);
    if (!same) {
        std::fprintf(stderr, "invariant broken: pixels differ from the whole-image decoder\n");
        std::abort();
    }
    return 0;
}
