// Inputs the fuzz targets (fuzz/) found crashing or misbehaving, cut down to
// the smallest text that showed it.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "app/journal.h"
#include "engine/room.h"
#include "platform/ini.h"
#include "platform/sound_decoder.h"
#include "platform/sound_length.h"

namespace vt {
namespace {

TEST(FuzzRegressions, JournalStepCountsThatOverflowAreRefused) {
    Journal j;
    std::string err;
    // The sum of the two counts overflowed a long.
    EXPECT_FALSE(j.parse("1 -\n9223372036854775807 -\n", err));
    EXPECT_EQ(err.rfind("line 2:", 0), 0u) << err;
    // Too large for a long at all: once read as the largest long.
    EXPECT_FALSE(j.parse("99999999999999999999 -\n", err));
    EXPECT_EQ(err, "line 1: bad step count '99999999999999999999'");
    ASSERT_TRUE(j.parse("1000000 -\n1000000 right\n", err)) << err;
    EXPECT_EQ(j.total_steps(), 2000000);
}

// A map's error, or "" when it loaded.
std::string map_error(const std::string& text) {
    try {
        parse_tiled_map(text, "maps/room.tmj");
    } catch (const MapError& e) {
        return e.what();
    }
    return "";
}

TEST(FuzzRegressions, DeeplyNestedMapsAreRefusedNotCopiedUntilTheStackRunsOut) {
    // An object's members are copied to apply a template; this one's copy
    // recursed once per level.
    const size_t depth = 100000;
    const std::string map = R"({"width":1,"height":1,"layers":[{"type":"objectgroup","objects":[{"id":1,"q":)" +
                            std::string(depth, '[') + std::string(depth, ']') + "}]}]}";
    EXPECT_NE(map_error(map).find("maps/room.tmj: nested deeper than"), std::string::npos);
    // Group layers may still nest as deep as anyone draws them.
    std::string groups = R"({"type":"tilelayer","name":"t","data":[0]})";
    for (int i = 0; i < 20; ++i) groups = R"({"type":"group","layers":[)" + groups + "]}";
    EXPECT_EQ(map_error(R"({"width":1,"height":1,"layers":[)" + groups + "]}"), "");
}

TEST(FuzzRegressions, AnObjectIdNoIntegerHoldsIsNamedWithoutConvertingIt) {
    // The message naming the object converted 1e106 to a long long.
    struct Case { const char* id; const char* named; };
    for (const auto& c : {Case{"1e106", "object ?"}, Case{"-1e300", "object ?"}, Case{"2.5", "object ?"},
                          Case{"18446744073709551615", "object 18446744073709551615"}, Case{"-7", "object -7"},
                          Case{"3.0", "object 3"}}) {
        const std::string err = map_error(std::string(R"({"width":1,"height":1,"layers":[{"type":"objectgroup",)") +
                                          R"("name":"I","objects":[{"id":)" + c.id + R"(,"x":"bad"}]}]})");
        EXPECT_NE(err.find(c.named), std::string::npos) << c.id << ": " << err;
    }
}

TEST(FuzzRegressions, ATileSetThatIsNoFileIsNotReadForever) {
#ifdef _WIN32
    GTEST_SKIP() << "no endless device file on this system";
#endif
    // Read until memory ran out.
    const std::string err = map_error(R"({"width":1,"height":1,"layers":[],"tilesets":[{"source":"/dev/zero"}]})");
    EXPECT_EQ(err, "maps/room.tmj: tile set /dev/zero is not a regular file");
}

TEST(FuzzRegressions, AKeyNamedWithAByteOrderMarkKeepsItsNameThroughARewrite) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "vt_fuzz_regressions_ini";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "f.ini").string();
    // The mark on the second line belongs to the key's name; rewritten, the
    // name opened the file and the next open dropped the mark.
    std::ofstream(path, std::ios::binary) << "\n\xEF\xBB\xBF" "a=1\n";
    {
        IniFile ini = IniFile::open(path);
        ASSERT_EQ(ini.read_string("", "\xEF\xBB\xBF" "a", ""), "1");
        ini.write_real("Music", "Volume", 0.25);
        ASSERT_TRUE(ini.close());
    }
    IniFile again = IniFile::open(path);
    EXPECT_EQ(again.read_string("", "\xEF\xBB\xBF" "a", ""), "1");
    EXPECT_FALSE(again.key_exists("", "a"));
    again.close();
    fs::remove_all(dir);
}

// One Ogg page: version 0, the flags, no granule, stream 1, no CRC (the
// reader does not check it while opening) and the payload as one segment.
std::string ogg_page(char flags, char seq, const std::string& payload) {
    std::string p = std::string("OggS") + '\0' + flags + std::string(8, '\0') + std::string("\1\0\0\0", 4) +
                    seq + std::string(3, '\0') + std::string(4, '\0') + '\1' + static_cast<char>(payload.size());
    return p + payload;
}

TEST(FuzzRegressions, AVorbisCommentCountBeyondThePacketIsRefusedBeforeTheReaderSeesIt) {
    namespace fs = std::filesystem;
    // Mono, 8000 Hz, block sizes 256 and 2048.
    const std::string ident = std::string("\x01vorbis\0\0\0\0\x01\x40\x1f\0\0", 16) + std::string(12, '\0') + "\xb8\x01";
    // No vendor, then 0x10000000 comments: the reader's list did not fit in
    // an int, its allocation failed, and it freed the entries of a list it
    // never had.
    const std::string comment = std::string("\x03vorbis\0\0\0\0\0\0\0\x10", 15);
    const fs::path path = fs::temp_directory_path() / "vt_fuzz_regressions_comments.ogg";
    std::ofstream(path, std::ios::binary) << ogg_page('\2', '\0', ident) + ogg_page('\0', '\1', comment);
    EXPECT_FALSE(platform::vorbis_comments_intact(path.string()));
    EXPECT_EQ(platform::open_sound_decoder(path.string()), nullptr);
    EXPECT_EQ(platform::sound_file_length(path.string()), -1);
    fs::remove(path);
}

std::string le(std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// 68 bytes: 65535 channels of 65528-bit samples in 65535-byte frames. Their
// product overflowed an int while the header was checked.
TEST(FuzzRegressions, AWavHeaderOfAbsurdSizesIsRefusedWithoutOverflow) {
    namespace fs = std::filesystem;
    struct Case { const char* what; std::uint32_t channels, rate, block, bits; bool decodable; };
    for (const auto& c : {Case{"plain", 1, 8000, 2, 16, true}, Case{"huge", 65535, 8000, 65535, 65528, false},
                          Case{"rate beyond an int", 1, 0x80000000u, 2, 16, false},
                          Case{"frame shorter than its samples", 2, 8000, 2, 16, false}}) {
        const std::string fmt = le(1, 2) + le(c.channels, 2) + le(c.rate, 4) + le(0, 4) + le(c.block, 2) +
                                le(c.bits, 2);
        const std::string body = "WAVEfmt " + le(16, 4) + fmt + "data" + le(24, 4) + std::string(24, '\x10');
        const fs::path path = fs::temp_directory_path() / "vt_fuzz_regressions_sizes.wav";
        std::ofstream(path, std::ios::binary) << "RIFF" + le(std::uint32_t(body.size()), 4) + body;
        ASSERT_EQ(fs::file_size(path), 68u);
        {
            auto d = platform::open_sound_decoder(path.string());
            EXPECT_EQ(d != nullptr, c.decodable) << c.what;
            if (d) {
                EXPECT_EQ(d->frames(), 12) << c.what;
            }
        }
        fs::remove(path);  // the reader closed first: Windows keeps an open file
    }
}

// The Vorbis reader hands its rate over unsigned; 2^31 and more turned into a
// negative rate the mixer was given.
TEST(FuzzRegressions, AnOggRateBeyondAnIntIsRefused) {
    namespace fs = std::filesystem;
    std::ifstream in(std::string(VT_SOURCE_DATA_DIR) + "/music/mus_menu.ogg", std::ios::binary);
    std::string ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(ogg.size(), 64u);
    ASSERT_EQ(ogg.compare(29, 6, "vorbis"), 0);  // the identification packet opens the first page
    const fs::path path = fs::temp_directory_path() / "vt_fuzz_regressions_rate.ogg";
    for (std::uint32_t rate : {44100u, 0x80000000u, 0xFFFFFFFFu}) {
        ogg.replace(40, 4, le(rate, 4));
        std::ofstream(path, std::ios::binary) << ogg;
        auto d = platform::open_sound_decoder(path.string());
        if (rate == 44100u) {
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->rate(), 44100);
        } else {
            EXPECT_EQ(d, nullptr) << rate;
        }
    }
    fs::remove(path);
}

TEST(FuzzRegressions, TheGamesOwnMusicPassesTheCommentCheck) {
    const std::string music = std::string(VT_SOURCE_DATA_DIR) + "/music/mus_menu.ogg";
    EXPECT_TRUE(platform::vorbis_comments_intact(music));
    EXPECT_GT(platform::sound_file_length(music), 1);
}

}  // namespace
}  // namespace vt
