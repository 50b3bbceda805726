#include "ascii_case.h"

#include <gtest/gtest.h>

namespace {

using suite::AsciiLower;
using suite::AsciiUpper;

// The edges of both letter ranges, the bytes beside them and bytes above
// 0x7F (a code page's letters) which no fold touches.
TEST(AsciiCaseTest, FoldsOnlyTheAsciiLetters) {
    struct Case {
        char c, lower, upper;
    } const cases[] = {
        {'A', 'a', 'A'},          {'Z', 'z', 'Z'},          {'a', 'a', 'A'},
        {'z', 'z', 'Z'},          {'@', '@', '@'},          {'[', '[', '['},
        {'`', '`', '`'},          {'{', '{', '{'},          {'0', '0', '0'},
        {'\0', '\0', '\0'},       {'\xC4', '\xC4', '\xC4'}, {'\xE4', '\xE4', '\xE4'},
        {'\xFF', '\xFF', '\xFF'},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(AsciiLower(k.c), k.lower) << int(static_cast<unsigned char>(k.c));
        EXPECT_EQ(AsciiUpper(k.c), k.upper) << int(static_cast<unsigned char>(k.c));
    }
}

TEST(AsciiCaseTest, LoweredKeepsEveryOtherByte) {
    EXPECT_EQ(suite::AsciiLowered("C:\\Program Files\\\xC4RGER.EXE"),
              "c:\\program files\\\xC4rger.exe");
    EXPECT_EQ(suite::AsciiLowered(""), "");
}

TEST(AsciiCaseTest, ComparesWithoutCase) {
    struct Case {
        const char* a;
        const char* b;
        bool equal, starts;
    } const cases[] = {
        {"Hourly", "HOURLY", true, true},
        {"Hourly", "hour", false, true},
        {"hour", "Hourly", false, false},
        {"", "", true, true},
        {"x", "", false, true},
        {"\xC4", "\xE4", false, false}, // a code page's letter pair is no match
        {"[", "{", false, false},       // nor are the bytes beside the letters
    };
    for (const Case& k : cases) {
        EXPECT_EQ(suite::EqualsIgnoreAsciiCase(k.a, k.b), k.equal) << k.a << " / " << k.b;
        EXPECT_EQ(suite::StartsWithIgnoreAsciiCase(k.a, k.b), k.starts) << k.a << " / " << k.b;
    }
    static_assert(suite::EqualsIgnoreAsciiCase("/LOGON", "/logon"));
}

} // namespace
