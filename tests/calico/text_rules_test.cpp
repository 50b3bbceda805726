// The settings string, the user format with its day suffix, text cutting.
#include "settings.h"
#include "text_cut.h"
#include "user_format.h"

#include <gtest/gtest.h>

#include <string>

using namespace calico;
using namespace std::string_literals;

namespace {

// A stand-in double-byte code page: 0x81..0x9F lead a two-byte character.
bool FakeLead(unsigned char c) {
    return c >= 0x81 && c <= 0x9F;
}

TEST(SettingsString, StoredBytesFillMissingPositionsFromDefaults) {
    struct Case {
        std::string bytes, expected;
    } cases[] = {
        {"NLYW\0"s, "NLYW"}, {"YSNG\0"s, "YSNG"},
        {"YSN\0"s, "YSNW"}, // three characters and terminator: fourth is W
        {"YUYT"s, "YUYT"},  // stored without terminator
        {""s, "NLYW"},       {"\0ZZZ"s, "NLYW"},
        {"Y\0TT"s, "YLYW"}, // nothing after the terminator counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsFromStored(c.bytes).Text(), c.expected) << c.bytes;
}

TEST(SettingsString, LettersAndTheirMeaning) {
    EXPECT_EQ(Settings().Text(), "NLYW");
    Settings s("YUYG");
    EXPECT_TRUE(s.ShiftAtStartup());
    EXPECT_TRUE(s.AutoInsert());
    EXPECT_EQ(s.DefaultFormat(), 'U');
    EXPECT_EQ(s.Style(), IconStyle::Gray);
    Settings odd("yXnq");
    EXPECT_FALSE(odd.ShiftAtStartup()); // only an upper-case Y is yes
    EXPECT_FALSE(odd.AutoInsert());
    EXPECT_EQ(odd.DefaultFormat(), 'S'); // unknown format acts as short
    EXPECT_EQ(odd.Style(), IconStyle::Transparent);
    EXPECT_EQ(Settings("NLYW").Style(), IconStyle::White);
    EXPECT_EQ(Settings("NLYT").Style(), IconStyle::Transparent);
}

TEST(SettingsString, StoredUserFormat) {
    std::string format = "kept";
    EXPECT_TRUE(UserFormatFromStored("d MMM\0"s, format));
    EXPECT_EQ(format, "d MMM");
    EXPECT_TRUE(UserFormatFromStored("yyyy"s, format)); // no terminator stored
    EXPECT_EQ(format, "yyyy");
    format = "kept";
    EXPECT_FALSE(UserFormatFromStored(std::string(35, 'd'), format));
    EXPECT_EQ(format, "kept");
    EXPECT_TRUE(UserFormatFromStored(std::string(34, 'd') + '\0', format));
}

TEST(DaySuffix, EveryDayOfTheMonth) {
    const char* expected[] = {"st", "nd", "rd", "th", "th", "th", "th", "th", "th", "th", "th",
                              "th", "th", "th", "th", "th", "th", "th", "th", "th", "st", "nd",
                              "rd", "th", "th", "th", "th", "th", "th", "th", "st"};
    for (int day = 1; day <= 31; ++day)
        EXPECT_STREQ(DaySuffix(day), expected[day - 1]) << day;
}

TEST(ExpandUserFormat, ReplacesUnquotedD) {
    struct Case {
        const char* format;
        int day;
        const char* expected;
    } cases[] = {
        {"dddd D MMMM, yyyy", 22, "dddd d'nd' MMMM, yyyy"},
        {"D", 11, "d'th'"},
        {"DD", 3, "d'rd'd'rd'"},
        {"'D' D", 1, "'D' d'st'"},         // quoted D stays literal
        {"'it''s' D", 2, "'it''s' d'nd'"}, // doubled quote toggles twice
        {"'open D", 5, "'open D"},         // an unclosed quote runs to the end
        {"dd/MM/yy", 31, "dd/MM/yy"},
        {"", 7, ""},
        {"D 'of' MMMM", 13, "d'th' 'of' MMMM"},
        // Quoted text right after a D continues the suffix's run: two quotes
        // in a row would be read as one literal quote.
        {"MMMM D', 'yyyy", 13, "MMMM d'th, 'yyyy"},
        {"D' of 'MMMM", 13, "d'th of 'MMMM"},
        {"'x'D'y'D", 2, "'x'd'ndy'd'nd'"},
        {"D'''s' MMMM", 1, "d'st''s' MMMM"}, // a doubled quote inside stays a quote
        {"D''D", 3, "d'rd'd'rd'"},           // an empty quoted text
        {"D'", 4, "d'th"},                   // an unclosed one
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandUserFormat(c.format, c.day), c.expected) << c.format;
}

TEST(ExpandUserFormat, StopsAfterThirtyFiveCharacters) {
    // 34 D letters: seven expansions reach 35 characters and the walk stops.
    std::string out = ExpandUserFormat(std::string(34, 'D'), 1);
    EXPECT_EQ(out.size(), 35u);
    EXPECT_EQ(out.substr(30), "d'st'");
    // A D at 34 characters still expands whole: 39 characters at most.
    out = ExpandUserFormat(std::string(34, 'x') + "DDD", 2);
    EXPECT_EQ(out, std::string(34, 'x') + "d'nd'");
    EXPECT_EQ(out.size(), kExpandedMaxChars);
    // A joined run at the limit ends unclosed, which reads the same.
    out = ExpandUserFormat(std::string(34, 'x') + "D', 'yyyy", 2);
    EXPECT_EQ(out, std::string(34, 'x') + "d'nd");
    // Anything after a NUL is not part of the format.
    EXPECT_EQ(ExpandUserFormat("D\0D"s, 4), "d'th'");
}

TEST(ExpandUserFormat, DoubleByteCharactersAreCopiedWhole) {
    // 0x81 0x44: the trail byte is an ASCII "D" and must not be expanded;
    // 0x82 0x27: the trail byte is a quote and must not toggle quoting.
    std::string format = "\x81\x44 \x82\x27 D";
    EXPECT_EQ(ExpandUserFormat(format, 1, FakeLead), "\x81\x44 \x82\x27 d'st'");
    // A lead byte at the end of the text has no character to copy.
    EXPECT_EQ(ExpandUserFormat("D\x81", 1, FakeLead), "d'st'");
}

TEST(CutText, KeepsWholeCharacters) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string expected;
    } cases[] = {
        {"Monday", 16, "Monday"},
        {"Wednesday, September 30, 2026", 16, "Wednesday, Septe"},
        {"ab\x81\x44", 3, "ab"}, // the double-byte character would be cut
        {"ab\x81\x44", 4, "ab\x81\x44"},
        {"ab\x81", 9, "ab"}, // dangling lead byte
        {"x\0yz"s, 9, "x"},
        {"abc", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutText(c.text, c.max, FakeLead), c.expected) << c.text << " " << c.max;
}

} // namespace
