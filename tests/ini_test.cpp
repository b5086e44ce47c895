/*
 * Checks how INI settings are read, changed and written back, using real files in a temporary
 * folder. A typical test puts raw bytes in place, opens an IniFile, changes values through it, and
 * then judges both the result of close() and the bytes on disk. The later tests turn to files that
 * are damaged or cannot be read, where the player's data must survive, and to two processes
 * sharing one folder. Those last ones need fork and are skipped on Windows.
 */
#include "platform/ini.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "temp_folder.h"
#include "write_faults.h"

namespace fs = std::filesystem;
using vt::platform::IniFile;
using vt::platform::ini_was_mended;

namespace {

class IniTest : public vt::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Needs dir_ from the base fixture, so the base SetUp() has to run first.
        path_ = (dir_ / "test.ini").string();
    }

    void put(const std::string& text) {
        // Binary mode keeps "\r\n" and NUL bytes exactly as the test spells them. The unnamed
        // stream closes at the end of the statement, so the bytes are in the file before it is
        // opened for reading.
        std::ofstream(path_, std::ios::binary) << text;
    }
    // Files in the folder besides the INI file itself (a left temporary);
    // the lock that stands in for the folder's on Windows does not count.
    int files_beside() const {
        int n = 0;
        // Adds 1 for an entry that has neither name, so a ".damaged" copy would count as well as a
        // temporary.
        for (const auto& e : fs::directory_iterator(dir_))
            n += e.path().filename() != "test.ini" && e.path().filename() != ".vantorra-lock";
        return n;
    }
    std::string text() const {
        std::ifstream f(path_, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    std::string path_;
};

TEST_F(IniTest, MissingFileReadsDefaultsAndIsNotCreatedByReads) {
    auto ini = IniFile::open(path_);
    EXPECT_FALSE(ini.section_exists("KeyPress"));
    EXPECT_EQ(ini.read_string("KeyPress", "Jump", "90"), "90");
    EXPECT_EQ(ini.read_real("Music", "Volume", 0.6), 0.6);
    // With nothing written, closing counts as a success although there is no file.
    EXPECT_TRUE(ini.close());
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(IniTest, KeepsSectionAndKeyOrderAndAppendsNewOnesInWriteOrder) {
    put("[Zeta]\nb=1\na=2\n\n[Alpha]\nz=3\n");
    {
        auto ini = IniFile::open(path_);
        ini.write_string("Zeta", "a", "20");   // existing key stays in place
        ini.write_string("Zeta", "c", "4");    // new key goes last
        ini.write_string("Beta", "y", "5");    // new sections follow the old ones
        ini.write_string("Beta", "x", "6");
        ini.write_string("Alpha", "m", "7");
        EXPECT_TRUE(ini.close());
    }
    // The rewrite sets its own spacing: two blank lines between sections, where the input had one,
    // and none after the last.
    EXPECT_EQ(text(), "[Zeta]\nb=1\na=20\nc=4\n\n\n[Alpha]\nz=3\nm=7\n\n\n[Beta]\ny=5\nx=6\n");
}

TEST_F(IniTest, SectionExistsEvenWhenEmpty) {
    put("[Empty]\n[Full]\nk=1\n");
    auto ini = IniFile::open(path_);
    EXPECT_TRUE(ini.section_exists("Empty"));
    EXPECT_TRUE(ini.section_exists("Full"));
    EXPECT_FALSE(ini.section_exists("Other"));
    EXPECT_TRUE(ini.key_exists("Full", "k"));
    EXPECT_FALSE(ini.key_exists("Empty", "k"));
}

// The fallback -7 is the expected result of no valid row, so it marks the values that must be
// refused. Text after a number refuses the whole value ("1abc", "1 2"), while surrounding blanks
// and one pair of quotes are ignored, even with blanks inside them.
TEST_F(IniTest, ReadsHandTypedNumbers) {
    struct Case {
        const char* value;
        double expect;
    } cases[] = {
        {" 1 ", 1},      {"0.30", 0.3},    {"abc", -7},  {"\"0.6\"", 0.6}, {"'2'", 2},
        {"-2", -2},      {"+5", 5},        {".5", 0.5},  {"1e3", 1000},    {"", -7},
        {"1abc", -7},    {"1 2", -7},      {"nan", -7},  {"inf", -7},      {"+-1", -7},
        {"32769", 32769}, {"\" 0.8 \"", 0.8},
    };
    std::string file = "[N]\n";
    int i = 0;
    for (const auto& c : cases) file += "k" + std::to_string(i++) + "=" + c.value + "\n";
    put(file);
    auto ini = IniFile::open(path_);
    // Starts over so that the keys k0, k1 and so on line up with the same rows as when the file
    // was built.
    i = 0;
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ini.read_real("N", "k" + std::to_string(i++), -7), c.expect)
            << "value [" << c.value << "]";
    }
}

// The texts are rounded and carry no trailing zeros: 0.1 * 3 is slightly more than 0.3 as a double
// but is written "0.3", and negative zero loses its sign.
TEST_F(IniTest, WritesNumbersCompactlyAndReadsThemBack) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {1, "1"},           {0, "0"},         {-0.0, "0"},           {0.6, "0.6"},
        {0.1 * 3, "0.3"},   {-0.5, "-0.5"},   {32769, "32769"},      {1.0 / 3, "0.333333"},
        {812.5, "812.5"},   {0.7 + 0.1, "0.8"}, {1e20, "100000000000000000000"},
    };
    {
        auto ini = IniFile::open(path_);
        int i = 0;
        for (const auto& c : cases) ini.write_real("R", "k" + std::to_string(i++), c.value);
        EXPECT_TRUE(ini.close());
    }
    auto ini = IniFile::open(path_);
    int i = 0;
    for (const auto& c : cases) {
        std::string key = "k" + std::to_string(i++);
        EXPECT_EQ(ini.read_string("R", key, "?"), c.text);
        // The tolerance grows with the value but never falls below 1e-6. For 1.0 / 3, stored as
        // 0.333333, the difference is about 3.3e-7 and passes.
        EXPECT_NEAR(ini.read_real("R", key, -7), c.value, 1e-6 * std::max(1.0, std::fabs(c.value)));
    }
}

TEST_F(IniTest, UnchangedValuesLeaveTheFileUntouched) {
    const std::string hand = "; my settings\n[Music]\nVolume = 0.5\n";
    put(hand);
    auto ini = IniFile::open(path_);
    // Equal to what the file already holds, so the object stays clean and close() has nothing to
    // write. A rewrite could change the hand-typed spacing around '='.
    ini.write_real("Music", "Volume", 0.5);
    EXPECT_FALSE(ini.dirty());
    EXPECT_TRUE(ini.close());
    EXPECT_EQ(text(), hand);
}

TEST_F(IniTest, FailedWriteKeepsTheOldFileAndReportsFailure) {
    put("[Music]\nVolume=0.5\n");
    auto ini = IniFile::open(path_);
    ini.write_real("Music", "Volume", 0.9);
    {
        // Lives only for this block, so close() meets the fault and the checks after it read the
        // file normally.
        vt::test::FailingWrites full_disk(path_);
        EXPECT_FALSE(ini.close());
    }
    EXPECT_EQ(text(), "[Music]\nVolume=0.5\n");
    EXPECT_EQ(files_beside(), 0) << "the temporary is removed";
}

// Line breaks in a value and '=' in a key are turned into spaces on writing. The would-be section
// thus ends up as plain text within the value of k, and "bad=key" is found again as "bad key".
TEST_F(IniTest, ValuesCannotInjectLinesOrSections) {
    {
        auto ini = IniFile::open(path_);
        ini.write_string("A", "k", "1\n[Evil]\nx=2");
        ini.write_string("A", "bad=key", "3");
        EXPECT_TRUE(ini.close());
    }
    auto ini = IniFile::open(path_);
    EXPECT_FALSE(ini.section_exists("Evil"));
    EXPECT_EQ(ini.read_string("A", "k", ""), "1 [Evil] x=2");
    EXPECT_EQ(ini.read_string("A", "bad key", ""), "3");
}

TEST_F(IniTest, QuotedStringsAreUnquoted) {
    put("[S]\na=\"38\"\nb=plain\nc=\"\n");
    auto ini = IniFile::open(path_);
    EXPECT_EQ(ini.read_string("S", "a", ""), "38");
    EXPECT_EQ(ini.read_string("S", "b", ""), "plain");
    // A lone quote has no partner, so it is kept as the value.
    EXPECT_EQ(ini.read_string("S", "c", ""), "\"");
}

}  // namespace

// A file the reader cannot take in at all is the player's settings all the
// same: it is read as defaults and never written over.
TEST_F(IniTest, AFileThatCannotBeReadWholeIsNeverOverwritten) {
    const std::string good = "[KeyPress]\nJump=75\n[Music]\nVolume=0.3\n[Trophies]\nhalloween=1\n";
    struct Case { const char* what; std::string bytes; };
    std::string utf16 = "\xFF\xFE";
    // Each character is followed by a zero byte, which after the FF FE mark makes little-endian
    // UTF-16: 'J' becomes 4A 00.
    for (char c : good) utf16 += std::string{c, '\0'};
    // The last case holds 2 << 20, or 2097152, semicolons. They form one valid comment line, so
    // the size is the reason for refusing it.
    const Case cases[] = {
        {"a NUL byte before a section", "[KeyPress]\nJump=75\n" + std::string(1, '\0') + "[Music]\nVolume=0.3\n"},
        {"UTF-16", utf16},
        {"larger than any settings file", "[KeyPress]\n" + std::string(2 << 20, ';') + "\n"},
    };
    for (const auto& c : cases) {
        put(c.bytes);
        {
            auto ini = IniFile::open(path_);
            EXPECT_EQ(ini.read_real("Music", "Volume", 0.6), 0.6) << c.what;
            // In the NUL case this section stands before the bad byte and would be readable alone.
            // A refused file gives nothing at all, not the part up to the problem.
            EXPECT_FALSE(ini.section_exists("KeyPress")) << c.what;
            ini.write_real("Trophies", "tutorial1", 1);
            EXPECT_FALSE(ini.close()) << c.what << ": a refused write is no success";
        }
        EXPECT_EQ(text(), c.bytes) << c.what;
        EXPECT_EQ(files_beside(), 0) << c.what;
    }

    // A folder in the file's place cannot be read either.
    fs::remove(path_);
    // A directory at this path makes the reading fail for a reason other than the contents.
    fs::create_directory(path_);
    auto ini = IniFile::open(path_);
    ini.write_real("Music", "Volume", 0.5);
    EXPECT_FALSE(ini.close());
    EXPECT_TRUE(fs::is_directory(path_));

    // What the reader does understand is still rewritten as before.
    fs::remove(path_);
    // Comments of both kinds, indentation, blanks around '=', a note after a section header and a
    // "\r\n" ending are all ordinary input, so the write must go through.
    put("; mine\n\n[KeyPress]\n  Jump = 75  \n# about music\n[Music] ; loud\nVolume=0.3\r\n");
    auto fine = IniFile::open(path_);
    EXPECT_EQ(fine.read_string("KeyPress", "Jump", ""), "75");
    fine.write_real("Music", "Volume", 0.4);
    EXPECT_TRUE(fine.close());
}

// One stray line loses nothing: every line that can be read is, the file
// saves on, and before its first rewrite the file as it stood is copied
// beside it, never over an earlier copy.
TEST_F(IniTest, ADamagedFileKeepsWhatCanBeReadAndItsOriginalBesideIt) {
    // Every case contains Jump=75 and Volume=0.3, so the same checks fit them all. With "[Music"
    // the volume is still found under Music, which shows that the header counts without its
    // bracket.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a last line cut short", "[KeyPress]\nJump=75\n[Music]\nVolume=0.3\nJu"},
        {"a section without its bracket", "[KeyPress]\nJump=75\n[Music\nVolume=0.3\n"},
        {"a note without '='", "[KeyPress]\nmy keys, do not touch\nJump=75\n[Music]\nVolume=0.3\n"},
        {"a value without a key", "[KeyPress]\n=75\nJump=75\n[Music]\nVolume=0.3\n"},
    };
    const std::string backup = path_ + ".damaged", second = path_ + ".damaged.2";
    for (const Case& c : cases) {
        // Copies left by the previous case would take the names this one expects, so each case
        // starts without them.
        for (const std::string& b : {backup, second}) fs::remove(b);
        put(c.bytes);
        {
            auto ini = IniFile::open(path_);
            EXPECT_EQ(ini.read_string("KeyPress", "Jump", ""), "75") << c.what;
            EXPECT_EQ(ini.read_real("Music", "Volume", 0.6), 0.3) << c.what;
            ini.write_real("Trophies", "tutorial1", 1);
            EXPECT_TRUE(ini.close()) << c.what;
        }
        // Asked by path after the object is gone, so the answer does not depend on an open
        // IniFile.
        EXPECT_TRUE(ini_was_mended(path_));
        {
            std::ifstream f(backup, std::ios::binary);
            std::stringstream ss;
            ss << f.rdbuf();
            EXPECT_EQ(ss.str(), c.bytes) << c.what << ": the original, beside it";
        }
        auto again = IniFile::open(path_);
        EXPECT_EQ(again.read_real("Trophies", "tutorial1", 0), 1) << c.what;
        EXPECT_EQ(again.read_string("KeyPress", "Jump", ""), "75") << c.what;
        EXPECT_EQ(again.read_real("Music", "Volume", 0.6), 0.3) << c.what;
        again.close();

        // A later damage keeps the first copy and adds its own.
        put(c.bytes + "\nagain");
        auto later = IniFile::open(path_);
        later.write_real("Trophies", "secret", 1);
        EXPECT_TRUE(later.close());
        EXPECT_TRUE(fs::exists(second)) << c.what;
        std::ifstream f(backup, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        EXPECT_EQ(ss.str(), c.bytes) << c.what << ": never over an earlier copy";
    }
}

TEST_F(IniTest, AFileTheUserMayNotReadIsNeverOverwritten) {
#ifdef _WIN32
    GTEST_SKIP() << "no POSIX permissions";
#else
    // Root can read the file in spite of its permission bits, so the refusal under test would not
    // happen.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    put("[Trophies]\nhalloween=1\n");
    fs::permissions(path_, fs::perms::none);
    auto ini = IniFile::open(path_);
    EXPECT_FALSE(ini.understood());
    ini.write_real("Music", "Volume", 0.5);
    EXPECT_FALSE(ini.close());
    // Access has to come back before text() can read the file for the comparison.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(text(), "[Trophies]\nhalloween=1\n");
#endif
}

TEST_F(IniTest, CommentsAtTheEndSurviveRewrites) {
    put("[Music]\nVolume=0.5\n; keep the music low\n;   at night\n\n");
    // Two rounds, each on a freshly opened file, so the second rewrites the output of the first. A
    // note that was copied rather than carried over would then appear twice.
    for (double v : {0.9, 0.2}) {
        auto ini = IniFile::open(path_);
        ini.write_real("Music", "Volume", v);
        ini.write_real("SFX", "Volume", v);
        ASSERT_TRUE(ini.close());
    }
    const std::string t = text();
    EXPECT_NE(t.find("Volume=0.2"), std::string::npos) << t;
    const std::size_t note = t.find("; keep the music low\n;   at night\n");
    ASSERT_NE(note, std::string::npos) << t;
    // The first round adds [SFX] as a new section, and it has to go in ahead of the closing notes.
    EXPECT_GT(note, t.find("[SFX]")) << "still at the end: " << t;
    EXPECT_EQ(t.find("; keep", note + 1), std::string::npos) << "once: " << t;
}

TEST_F(IniTest, HugeNumbersAreWrittenAsNumbersTheReaderTakes) {
    // These values must come back exactly, unlike 1.0 / 3 above. The last literal is already
    // rounded to 123456789012345680 when it becomes a double, so its fraction is not part of the
    // test.
    for (double v : {1e57, 1e60, -1e200, 1e308, 1.5e300, 123456789012345678.5}) {
        const std::string s = vt::platform::format_real(v);
        double back = 0;
        EXPECT_TRUE(vt::platform::parse_real(s, back)) << v << " -> " << s;
        EXPECT_EQ(back, v) << s;
        // Rules out spellings such as "inf", as well as a decimal comma or grouping marks.
        for (char c : s) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || std::strchr("-+.e", c)) << s;
    }
}

// Two copies of the game on one data folder, each recording its own keys:
// every rewrite starts from the other's last one, so none is lost.
// Another copy holding the folder costs an access nothing: the change is
// read back at once, waits in memory and is written by the first access
// after the other copy lets go.
TEST_F(IniTest, AnotherCopyHoldingTheFolderNeverStallsAnAccessNorLosesTheChange) {
#ifdef _WIN32
    GTEST_SKIP() << "needs fork";
#else
    put("[Music]\nVolume=0.5\n");
    // The child reports through ready once it has tried for the lock, then blocks on done until
    // the parent has finished its checks. Without this handshake the timed loop could run before
    // the lock is held.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        vt::platform::FolderLock hold(path_);
        char c = hold.held() ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);  // until told
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    const auto t0 = std::chrono::steady_clock::now();
    // All five rounds together must stay under 200 ms, about 40 ms each, so even a short wait per
    // access would show.
    for (int i = 0; i < 5; ++i) {
        auto ini = IniFile::open(path_);
        ini.write_real("Trophies", "t" + std::to_string(i), 1);
        EXPECT_TRUE(ini.close());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(200)) << "waited for the other copy";
    // Each close() returned true although the file is unchanged: success here means the change was
    // accepted, not that it is on disk.
    EXPECT_EQ(text(), "[Music]\nVolume=0.5\n") << "written without the lock";
    {
        // A new object sees the changes, so they are kept per process and not in the IniFile that
        // made them.
        auto ini = IniFile::open(path_);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(ini.read_real("Trophies", "t" + std::to_string(i), 0), 1);
    }
    (void)!::write(done[1], "x", 1);
    int status = 0;
    ::waitpid(other, &status, 0);
    {
        auto ini = IniFile::open(path_);  // the lock is free: what waited goes out
        EXPECT_TRUE(ini.close());
    }
    auto after = IniFile::open(path_);
    EXPECT_EQ(after.read_real("Music", "Volume", 0), 0.5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(after.read_real("Trophies", "t" + std::to_string(i), 0), 1);
    // Looks at the raw file, because read_real() could also answer from changes still waiting in
    // memory.
    EXPECT_NE(text().find("t4=1"), std::string::npos);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
#endif
}

TEST_F(IniTest, TwoProcessesRewritingOneFileLoseNothing) {
#ifdef _WIN32
    GTEST_SKIP() << "needs fork";
#else
    put("[Music]\nVolume=0.5\n");
    constexpr int kEach = 150;
    // Opens the file anew for each key, so the two processes keep rewriting it in turns and each
    // has to pick up what the other wrote.
    auto record = [&](const char* who) {
        for (int i = 0; i < kEach; ++i) {
            auto ini = IniFile::open(path_);
            ini.write_real("Trophies", std::string(who) + std::to_string(i), 1);
            if (!ini.close()) return false;
        }
        // What waited for the other process's lock goes out at exit.
        return vt::platform::flush_pending_ini(std::chrono::seconds(5));
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Expectations that fail in the child would not reach the parent's results, so its outcome
    // travels as the exit code.
    if (child == 0) ::_exit(record("b") ? 0 : 1);
    const bool mine = record("a");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(mine);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto ini = IniFile::open(path_);
    EXPECT_EQ(ini.read_real("Music", "Volume", 0), 0.5);
    // Counts over all 300 keys, a0 to a149 and b0 to b149, so that a loss gives one number instead
    // of a failure per key.
    int missing = 0;
    for (const char* who : {"a", "b"})
        for (int i = 0; i < kEach; ++i) missing += ini.read_real("Trophies", who + std::to_string(i), 0) != 1;
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(files_beside(), 0) << "no temporary left behind";
#endif
}
