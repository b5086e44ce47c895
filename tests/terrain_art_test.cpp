// The butcher shop's tile art, read from the shipped sheet: terrain, back
// wall and breakable blocks must not be mistaken for one another.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr int kTile = 32, kColumns = 8;
// Indices in the shared tile layout.
constexpr int kFloorTop = 1, kFill = 9, kDeepFill = 23, kBackWall = 36, kCracked = 60;

struct Sheet {
    int w = 0, h = 0;
    stbi_uc* px = nullptr;
    Sheet() {
        int n = 0;
        const std::string path = std::string(VT_SOURCE_DATA_DIR) + "/tiles/tiles_butcher.png";
        px = stbi_load(path.c_str(), &w, &h, &n, 4);
    }
    ~Sheet() { stbi_image_free(px); }
    std::array<double, 3> rgb(int tile, int x, int y) const {
        const int sx = (tile % kColumns) * kTile + x, sy = (tile / kColumns) * kTile + y;
        const stbi_uc* p = px + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + sx) * 4;
        return {double(p[0]), double(p[1]), double(p[2])};
    }
    double luma(int tile, int x, int y) const {
        const auto c = rgb(tile, x, y);
        return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    }
    double mean(int tile, int y0 = 0, int y1 = kTile) const {
        double s = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kTile; ++x) s += luma(tile, x, y);
        return s / (kTile * (y1 - y0));
    }
};

TEST(ButcherTiles, TerrainBackWallAndBrokenStoneEachLookTheirOwn) {
    const Sheet s;
    ASSERT_NE(s.px, nullptr) << "tiles_butcher.png";

    // Solid stone is not the back wall darkened: the light and dark of the
    // two do not follow one pattern (their correlation, free of brightness,
    // is low).
    auto correlation = [&](int a, int b) {
        const double ma = s.mean(a), mb = s.mean(b);
        double sab = 0, saa = 0, sbb = 0;
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x) {
                const double da = s.luma(a, x, y) - ma, db = s.luma(b, x, y) - mb;
                sab += da * db;
                saa += da * da;
                sbb += db * db;
            }
        return sab / std::sqrt(saa * sbb);
    };
    for (int fill : {kFill, kDeepFill}) EXPECT_LT(correlation(fill, kBackWall), 0.6) << "tile " << fill;

    // A floor's top is lit: its first rows are brighter than the stone below.
    EXPECT_GT(s.mean(kFloorTop, 2, 4), s.mean(kFill) + 30);

    // A breakable block carries a mark: pale lips brighter than anything in
    // whole stone, and a spot of red.
    double brightest_fill = 0;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) brightest_fill = std::max(brightest_fill, s.luma(kFill, x, y));
    int pale = 0, red = 0;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            if (s.luma(kCracked, x, y) > brightest_fill + 20) ++pale;
            const auto c = s.rgb(kCracked, x, y);
            if (c[0] > c[1] + 60 && c[0] > c[2] + 60) ++red;
        }
    EXPECT_GT(pale, 40);
    EXPECT_GT(red, 8);
}

}  // namespace
