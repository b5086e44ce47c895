/*
 * Checks keyname() from both sides: listed codes give their fixed names, other codes come back as
 * decimal digits, and a scan over a wide range proves that nothing else has a name.
 */
#include "frontend/keyname.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using vt::keyname;

namespace {

TEST(Keyname, NamesKeysAsTheScreensShowThem) {
    struct Case {
        int code;
        const char* name;
    } cases[] = {
        {90, "Z"},          {65, "A"},           {16, "SHIFT"},        {160, "LEFT SHIFT"},
        {161, "RIGHT SHIFT"}, {-1, "PRESS"},      {48, "0"},            {57, "9"},
        {96, "NUMPAD 0"},   {105, "NUMPAD 9"},   {112, "F1"},          {123, "F12"},
        {189, "UNDERSCR"},  {222, "APOSTRPH"},   {91, "LEXPLR"},       {92, "REXPLR"},
        {33, "PAGE UP"},    {44, "PRINTSCREEN"}, {162, "LEFT CTRL"},   {220, "VERTICAL BAR"},
        {27, "ESCAPE"},     {37, "LEFT"},        {38, "UP"},           {39, "RIGHT"},
        {40, "DOWN"},       {106, "ASTERISK"},   {111, "DIVIDE"},      {145, "SCROLL LOCK"},
    };
    for (const auto& c : cases) EXPECT_EQ(keyname(c.code), c.name) << c.code;
}

TEST(Keyname, UnnamedCodesComeBackAsTheirDigits) {
    struct Case {
        int code;
        const char* name;
    } cases[] = {
        {190, "190"}, {191, "191"}, {0, "0"},    {108, "108"}, {124, "124"},
        {-2, "-2"},   {47, "47"},   {58, "58"},  {64, "64"},   {91 + 2, "93"},
    };
    // The negative code keeps its sign, and 91 + 2 is the first code after the two named 91 and
    // 92.
    for (const auto& c : cases) EXPECT_EQ(keyname(c.code), c.name) << c.code;
    // Code 0 reads like the name of the 0 key.
    EXPECT_EQ(keyname(0), keyname(48));
}

TEST(Keyname, TheTableHoldsExactlyTheNamedCodes) {
    std::set<int> named;
    std::set<std::string> names;
    // The range runs past 65535, so a code cut to 16 bits would show: 65626 would come back as
    // "Z", the name of 90.
    for (int code = -300; code <= 70000; ++code) {
        // A code counts as named when its text differs from its own digits. 48 counts, since it
        // gives "0", while 0 does not.
        if (keyname(code) != std::to_string(code)) {
            named.insert(code);
            names.insert(keyname(code));
        }
    }
    EXPECT_EQ(named.size(), 103u);
    EXPECT_EQ(names.size(), 103u);  // no two codes share a name
    EXPECT_EQ(*named.begin(), -1);
    EXPECT_EQ(*named.rbegin(), 222);
}

}  // namespace
