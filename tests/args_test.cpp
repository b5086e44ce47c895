// The command line: what each kind of option takes, how a bad one is refused,
// and that the help names every option the parser knows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/args.h"

namespace vt {
namespace {

ParsedArgs parse(std::vector<const char*> words, LaunchOptions& o) {
    words.insert(words.begin(), "vantorra");
    return parse_args(static_cast<int>(words.size()), words.data(), o);
}

TEST(Args, ValuesLandWhereTheGameReadsThem) {
    LaunchOptions o;
    const ParsedArgs r = parse({"--headless", "--room", "PP_2", "--door", "B", "--steps", "1000000000000",
                                "--seed", "18446744073709551615", "--map", "a.tmj", "--map", "b.tmj", "--mod",
                                "m1", "--scale", "16", "--check", "x", "y", "--watch"},
                               o);
    ASSERT_TRUE(r.run()) << r.err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.room, "PP_2");
    EXPECT_EQ(o.door, "B");
    EXPECT_EQ(o.steps, 1'000'000'000'000);
    EXPECT_EQ(o.seed, UINT64_MAX);
    EXPECT_TRUE(o.seed_given);
    EXPECT_EQ(o.maps, (std::vector<std::string>{"a.tmj", "b.tmj"}));
    EXPECT_EQ(o.mods, (std::vector<std::string>{"m1"}));
    EXPECT_EQ(o.scale, 16);
    EXPECT_TRUE(o.check);
    // --check takes the words up to the next option.
    EXPECT_EQ(o.check_targets, (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(o.watch);

    LaunchOptions bare;
    ASSERT_TRUE(parse({"--check"}, bare).run());
    EXPECT_TRUE(bare.check);
    EXPECT_TRUE(bare.check_targets.empty());
    EXPECT_FALSE(bare.seed_given);
    EXPECT_EQ(bare.steps, -1);
}

TEST(Args, BadCommandLinesAreRefusedWithTheirFault) {
    const struct {
        std::vector<const char*> words;
        std::string said;
    } cases[] = {
        {{"--bogus"}, "vantorra: unknown option '--bogus'\nusage: vantorra [options]\n"},
        {{"--room"}, "vantorra: --room needs a room name\n"},
        {{"--headless", "--verify"}, "vantorra: --verify needs a run file\n"},
        {{"--data-dir"}, "vantorra: --data-dir needs a folder\n"},
        {{"--scale", "0"}, "vantorra: --scale takes a whole number from 1 to 16, not '0'\n"},
        {{"--scale", "17"}, "not '17'"},
        {{"--steps", "-1"}, "vantorra: --steps takes a whole number from 0 to 1000000000000, not '-1'\n"},
        {{"--steps", "1e3"}, "not '1e3'"},
        {{"--steps", "12 "}, "not '12 '"},
        {{"--steps", ""}, "not ''"},
        {{"--seed", "18446744073709551616"}, "--seed takes a whole number from 0 to 18446744073709551615"},
        // A value is taken as it stands, even one that looks like an option.
        {{"--seed", "--headless"}, "not '--headless'"},
        // The single-dash spelling of an option is not the option.
        {{"-headless"}, "unknown option '-headless'"},
    };
    for (const auto& c : cases) {
        LaunchOptions o;
        const ParsedArgs r = parse(c.words, o);
        EXPECT_EQ(r.exit_status, 2) << c.words[0];
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.words[0] << " said: " << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(Args, HelpNamesEveryOptionTheParserTakes) {
    for (const char* spelling : {"--help", "-h"}) {
        LaunchOptions o;
        const ParsedArgs r = parse({"--headless", spelling, "--bogus"}, o);
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_TRUE(r.err.empty());
        EXPECT_EQ(r.out, usage_text());
    }
    const std::string help = usage_text();
    for (const OptionInfo& info : option_table()) {
        const std::string line = std::string("  ") + info.name + (*info.value ? " " : "") + info.value;
        const auto at = help.find("\n" + line + " ");
        ASSERT_NE(at, std::string::npos) << info.name;
        // The descriptions start in one column, or two spaces after a long name.
        const auto end = help.find('\n', at + 1);
        const std::string shown = help.substr(at + 1, end - at - 1);
        EXPECT_EQ(shown.substr(shown.find(info.help)), info.help);
        EXPECT_EQ(shown.find(info.help), std::max<std::size_t>(22, line.size() + 2)) << shown;
        // Every option in the help is one the parser takes: a switch alone,
        // an option with a value given one.
        LaunchOptions o;
        std::vector<const char*> words = {info.name};
        if (*info.value && info.value[0] != '[') words.push_back(info.name == std::string("--scale") ? "2" : "7");
        const ParsedArgs r = parse(words, o);
        EXPECT_TRUE(r.run()) << info.name << ": " << r.err;
    }
}

}  // namespace
}  // namespace vt
