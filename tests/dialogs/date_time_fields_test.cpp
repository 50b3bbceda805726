/*
 * Tests the masked date and time edits: the text a Date or Time is shown as, whether a keystroke
 * or paste is accepted, completes the picture or is refused, and how the edit keys step a value.
 * Typing fills in literal separators and refuses characters that would leave a date or clock time
 * that cannot exist. Two-digit years are read and written through the window in the rules of the
 * current FakeTime, and only days of 1901 to 9999 are read.
 */
#include "date_time_fields.h"

#include "model/fake_time.h"

#include <gtest/gtest.h>

#include <string>

namespace tempra {
namespace {

using testing::At;
using testing::FakeTime;
using testing::Local;
using testing::NoDaylight;

// Types a string character by character at the end of the text, as a user
// does; refused characters leave the text as it was.
std::string TypeAll(const PictureField& field, std::string text, const std::string& keys,
                    Keystroke* last = nullptr) {
    // The caret and the selection both sit at the end, so each key appends; only the last key's
    // result is reported, a refusal included.
    for (char c : keys) {
        TypedText t = field.Type(text, text.size(), text.size(), c);
        if (last)
            *last = t.result;
        if (t.result != Keystroke::Refused)
            text = t.text;
    }
    return text;
}

// New York, with Windows' own two-digit year setting: 1950 to 2049.
LocalTimeRules EasternUpTo(unsigned twoDigitYearMax) {
    // A fixed offset of 18,000 seconds, five hours, with no daylight saving; twoDigitYearMax is
    // the last year a two-digit year can stand for.
    LocalTimeRules rules = NoDaylight(18000);
    rules.twoDigitYearMax = twoDigitYearMax;
    return rules;
}

class FieldTest : public ::testing::Test {
  protected:
    // Every test starts with the 2049 window and the local clock at 19:00 on 12 December 2026.
    FakeTime time_{EasternUpTo(2049), Local(2026, 12, 12, 19, 0, 0)};
};

// Two digits where they read back as the year, four where they would not.
TEST_F(FieldTest, TextFormsReadBackAsTheSameValue) {
    const struct {
        Date date;
        const char* text;
    } cases[] = {
        {Date(5, 1, 2001), "1/5/01"},     {Date(4, 7, 1996), "7/4/96"},
        {Date(31, 12, 2037), "12/31/37"}, {Date(15, 1, 2038), "1/15/38"},
        {Date(25, 12, 2040), "12/25/40"}, {Date(1, 1, 1950), "1/1/50"},
        {Date(1, 1, 1940), "1/1/1940"},   {Date(1, 1, 1938), "1/1/1938"},
        {Date(1, 3, 2050), "3/1/2050"},   {Date(31, 12, 9999), "12/31/9999"},
        {Date(1, 1, 1901), "1/1/1901"},
    };
    // Under the 2049 window only 1950 to 2049 print with two digits; 1940, 1938, 2050, 9999 and
    // 1901 need four to read back the same.
    for (const auto& c : cases) {
        const std::string text = DateFieldText(c.date);
        EXPECT_EQ(text, c.text);
        Date back;
        ASSERT_TRUE(StringToDate(text, back)) << text;
        EXPECT_EQ(back, c.date) << text;
        EXPECT_TRUE(DateField().IsValid(text)) << text;
    }
    // Hour 0 prints as 0 with am; minutes and seconds are padded to two digits.
    EXPECT_EQ(TimeFieldText(At(2026, 12, 12, 0, 5, 9)), "0:05:09 am");
    EXPECT_TRUE(TimeField().IsValid("0:05:09 am"));
    EXPECT_TRUE(TimeField().IsValid("12:00:00 pm"));
    EXPECT_EQ(DateFieldText(Date()), "");
}

// The edit reads only days of 1901 to 9999: a year typed halfway is no date,
// and the edit keeps the one it had.
TEST_F(FieldTest, TheEditReadsOnlyDaysATimeFallsOn) {
    const struct {
        const char* text;
        Date read; // invalid: not read
    } cases[] = {
        {"12/31/99", Date(31, 12, 1999)},
        {"3/1/2045", Date(1, 3, 2045)},
        {"12/31/9999", Date(31, 12, 9999)},
        {"12/31/999", Date()},
        {"1/1/1900", Date()},
        {"1/1/0100", Date()},
    };
    // A text that is not read leaves d at 4 July 1996; a three-digit year or one before 1901 is
    // not read.
    for (const auto& c : cases) {
        Date d(4, 7, 1996);
        EXPECT_EQ(ReadDateField(c.text, d), c.read.IsValid()) << c.text;
        EXPECT_EQ(d, c.read.IsValid() ? c.read : Date(4, 7, 1996)) << c.text;
    }
}

TEST_F(FieldTest, TypingFillsLiteralsAndRefusesWhatCannotFit) {
    Keystroke last;
    // After two month digits the slash is filled in, so 12311996 becomes 12/31/1996.
    EXPECT_EQ(TypeAll(DateField(), "", "12311996", &last), "12/31/1996");
    EXPECT_EQ(last, Keystroke::Completed);
    EXPECT_EQ(TypeAll(DateField(), "", "3/1/2045", &last), "3/1/2045");
    EXPECT_EQ(last, Keystroke::Completed);
    EXPECT_EQ(TypeAll(DateField(), "", "3/1/20451", &last), "3/1/2045") << "a fifth year digit";
    EXPECT_EQ(last, Keystroke::Refused);
    // The last 0 would make 1900, below 1901, so it is refused and 1/1/190 stays.
    EXPECT_EQ(TypeAll(DateField(), "", "1/1/1900", &last), "1/1/190") << "before 1901";
    EXPECT_EQ(last, Keystroke::Refused);
    EXPECT_EQ(TypeAll(DateField(), "", "1/5/01", &last), "1/5/01");
    EXPECT_EQ(last, Keystroke::Completed);
    // Separators that were filled in may still be typed.
    TypedText t = DateField().Type("12/", 3, 3, '/');
    EXPECT_EQ(t.result, Keystroke::Accepted);
    EXPECT_EQ(t.text, "12/");
    EXPECT_EQ(t.caret, 3u);
    EXPECT_EQ(DateField().Type("/12/27", 1, 1, '/').result, Keystroke::Refused)
        << "not in a text whose first number was deleted";
    EXPECT_EQ(TypeAll(DateField(), "", "12/31/96"), "12/31/96");
    EXPECT_EQ(TypeAll(TimeField(), "", "12:30:15 pm"), "12:30:15 pm");
    EXPECT_EQ(DateField().Type("12/3", 4, 4, '/').text, "12/3/");
    EXPECT_EQ(DateField().Type("1", 1, 1, '1').text, "11/") << "digits are never a no-op";
    // Letters, signs and the dot are refused; the 1 and 2 form the month and the slash is filled
    // in.
    EXPECT_EQ(TypeAll(DateField(), "", "ab+-1.2", &last), "12/");
    // A P after the seconds brings in the blank and the pm.
    EXPECT_EQ(TypeAll(TimeField(), "", "9:30:15P", &last), "9:30:15 pm");
    EXPECT_EQ(last, Keystroke::Completed);
    EXPECT_EQ(TypeAll(TimeField(), "", "1230 ", &last), "12:30 ");
    EXPECT_EQ(last, Keystroke::Completed);
}

// A date that fits the picture but does not exist is refused at the last keystroke.
TEST_F(FieldTest, AWholeMatchMustConvert) {
    Keystroke last;
    // Each prefix of 13/45/9 can still fit the picture, so it is accepted; the 5 that makes
    // 13/45/95 whole is refused because no such date exists.
    EXPECT_EQ(TypeAll(DateField(), "", "13/45/9", &last), "13/45/9");
    EXPECT_EQ(last, Keystroke::Accepted);
    EXPECT_EQ(TypeAll(DateField(), "13/45/9", "5", &last), "13/45/9");
    EXPECT_EQ(last, Keystroke::Refused);
    // 1997 is no leap year, so its last 7 is refused; 1996 is one.
    EXPECT_EQ(TypeAll(DateField(), "", "2/29/97", &last), "2/29/9");
    EXPECT_EQ(TypeAll(DateField(), "", "2/29/96", &last), "2/29/96");
    EXPECT_FALSE(DateField().IsValid("2/30/96"));
    EXPECT_FALSE(DateField().IsValid("1/5/1")) << "incomplete";
    EXPECT_FALSE(DateField().IsValid(""));
    EXPECT_FALSE(TimeField().IsValid("9:05:00")) << "the seconds need their blank";
    EXPECT_FALSE(TimeField().IsValid("9:05 PM")) << "would read as am";
}

// A clock time must be one a clock shows, though the model would read 10:75 as 11:15.
TEST_F(FieldTest, TimesOutsideTheClockAreRefused) {
    Keystroke last;
    // Two digits make the hour, so 93 gets a filled colon; the 1 that would complete 93:01 is
    // refused, since no clock shows hour 93.
    EXPECT_EQ(TypeAll(TimeField(), "", "930", &last), "93:0") << "two digits are an hour";
    EXPECT_EQ(TypeAll(TimeField(), "93:0", "1", &last), "93:0");
    EXPECT_EQ(last, Keystroke::Refused);
    EXPECT_EQ(TypeAll(TimeField(), "", "10:75"), "10:7");
    // 23:59:59 is taken as a 24-hour reading and the blank after it is filled in.
    EXPECT_EQ(TypeAll(TimeField(), "", "23:59:59"), "23:59:59 ");
    EXPECT_EQ(TypeAll(TimeField(), "", "12:00:60"), "12:00:6");
    EXPECT_EQ(TypeAll(TimeField(), "", "13:00 p"), "13:00 ") << "past 12 with am or pm";
    EXPECT_TRUE(TimeField().IsValid("12:00:00 am"));
    EXPECT_FALSE(TimeField().IsValid("24:00"));
}

// Typed two-digit years take the century of the platform's window.
TEST_F(FieldTest, TwoDigitYearsFollowTheModel) {
    struct {
        unsigned window;
        const char* text;
        unsigned year;
    } cases[] = {{2049, "6/15/26", 2026}, {2049, "6/15/00", 2000},  {2049, "6/15/37", 2037},
                 {2049, "6/15/38", 2038}, {2049, "6/15/49", 2049},  {2049, "6/15/50", 1950},
                 {2029, "6/15/29", 2029}, {2029, "6/15/38", 1938},  {2099, "6/15/99", 2099},
                 {2099, "6/15/38", 2038}, {2029, "6/15/2038", 2038}};
    // Each case sets its own window for one pass: the 2029 window reads 38 as 1938, the 2099
    // window reads it as 2038, and a four-digit year ignores the window.
    for (const auto& c : cases) {
        FakeTime window(EasternUpTo(c.window), Local(2026, 12, 12, 19, 0, 0));
        ASSERT_EQ(TypeAll(DateField(), "", c.text), c.text);
        Date d;
        ASSERT_TRUE(StringToDate(c.text, d));
        EXPECT_EQ(d.Year(), c.year) << c.text << " under " << c.window;
        // Each two-digit case lies inside its window, so the year goes back out with as many
        // digits as it was typed with.
        EXPECT_EQ(DateFieldText(d), c.text) << "shown as typed under " << c.window;
    }
}

TEST_F(FieldTest, TypingInsideOrOverASelection) {
    // Replacing the selected year.
    TypedText t = DateField().Type("1/5/96", 4, 6, '0');
    EXPECT_EQ(t.result, Keystroke::Accepted);
    EXPECT_EQ(t.text, "1/5/0");
    EXPECT_EQ(t.caret, 5u);
    // Inserting in the middle: no filling, the caret stays after the character.
    t = DateField().Type("1/5/96", 0, 0, '1');
    EXPECT_EQ(t.result, Keystroke::Completed);
    EXPECT_EQ(t.text, "11/5/96");
    EXPECT_EQ(t.caret, 1u);
    // A 1 before 12 would make month 112, so it is refused and the text kept.
    t = DateField().Type("12/5/96", 0, 0, '1');
    EXPECT_EQ(t.result, Keystroke::Refused);
    EXPECT_EQ(t.text, "12/5/96");
    // A paste is held to the same rule.
    EXPECT_EQ(DateField().Insert("", 0, 0, "7/4/96").result, Keystroke::Completed);
    EXPECT_EQ(DateField().Insert("", 0, 0, "July 4").result, Keystroke::Refused);
}

struct DateKeyCase {
    Date from;
    FieldKey key;
    Date to;
};

TEST_F(FieldTest, DateKeysKeepToTheCalendar) {
    const Date today(12, 12, 2026);
    // PageUp and PageDown move a month and cut the day to the month's length, unlike the calendar
    // arrows; keypad plus and minus move a day; Home gives today.
    const DateKeyCase cases[] = {
        {Date(31, 3, 1996), FieldKey::PageUp, Date(29, 2, 1996)},
        {Date(31, 1, 1995), FieldKey::PageDown, Date(28, 2, 1995)},
        {Date(31, 1, 1996), FieldKey::PageDown, Date(29, 2, 1996)},
        {Date(15, 1, 1996), FieldKey::PageUp, Date(15, 12, 1995)},
        {Date(31, 12, 1995), FieldKey::PageDown, Date(31, 1, 1996)},
        {Date(31, 12, 1995), FieldKey::KeypadPlus, Date(1, 1, 1996)},
        {Date(1, 3, 2000), FieldKey::KeypadMinus, Date(29, 2, 2000)},
        // Past the 32-bit edge of 2037 and the window of two-digit years alike.
        {Date(31, 12, 2037), FieldKey::KeypadPlus, Date(1, 1, 2038)},
        {Date(1, 12, 2037), FieldKey::PageDown, Date(1, 1, 2038)},
        {Date(1, 1, 1950), FieldKey::KeypadMinus, Date(31, 12, 1949)},
        {Date(31, 12, 2049), FieldKey::KeypadPlus, Date(1, 1, 2050)},
        {Date(31, 1, 2100), FieldKey::PageDown, Date(28, 2, 2100)},
        // The days a Time falls on, 1901 to 9999: no step leaves them.
        {Date(1, 1, 1901), FieldKey::KeypadMinus, Date(1, 1, 1901)},
        {Date(15, 1, 1901), FieldKey::PageUp, Date(15, 1, 1901)},
        {Date(31, 12, 9999), FieldKey::KeypadPlus, Date(31, 12, 9999)},
        {Date(1, 12, 9999), FieldKey::PageDown, Date(1, 12, 9999)},
        {Date(2, 1, 1901), FieldKey::KeypadMinus, Date(1, 1, 1901)},
        {Date(30, 11, 9999), FieldKey::PageDown, Date(30, 12, 9999)},
        {Date(4, 7, 1996), FieldKey::Home, today},
        {Date(), FieldKey::Home, today},
        {Date(), FieldKey::PageDown, Date()},
    };
    // An invalid date goes to today with Home, while PageDown leaves it invalid.
    for (const auto& c : cases)
        EXPECT_EQ(DateAfterKey(c.from, c.key, today), c.to)
            << c.from.AsString() << " key " << static_cast<int>(c.key);
}

TEST_F(FieldTest, TimeKeysStepByMinutesAndSeconds) {
    const Time now = At(2026, 12, 12, 19, 0, 0);
    const Time t = At(2026, 12, 12, 23, 59, 0);
    // PageDown adds a minute, so 23:59 becomes midnight of the next day; PageUp takes one away,
    // keypad plus and minus step one second, and Home gives now.
    EXPECT_EQ(TimeFieldText(TimeAfterKey(t, FieldKey::PageDown, now)), "0:00:00 am");
    EXPECT_EQ(TimeAfterKey(t, FieldKey::PageUp, now), At(2026, 12, 12, 23, 58, 0));
    EXPECT_EQ(TimeAfterKey(t, FieldKey::KeypadPlus, now), At(2026, 12, 12, 23, 59, 1));
    EXPECT_EQ(TimeAfterKey(t, FieldKey::KeypadMinus, now), At(2026, 12, 12, 23, 58, 59));
    EXPECT_EQ(TimeAfterKey(t, FieldKey::Home, now), now);
    // The 32-bit edge is crossed; the ends of the range of Time are not.
    const Time edge = Time::FromSeconds(0xFFFFFFFFu);
    // 0xFFFFFFFF plus one second is 0x100000000: the value does not wrap at 32 bits.
    EXPECT_EQ(TimeAfterKey(edge, FieldKey::KeypadPlus, now).Seconds(), 0x100000000);
    const Time last = Time::FromSeconds(Time::kLastSecond);
    // A step that would leave the range keeps the time: plus does nothing at kLastSecond, and at
    // second 30 a minute back would go below zero.
    EXPECT_EQ(TimeAfterKey(last, FieldKey::KeypadPlus, now), last);
    EXPECT_EQ(TimeAfterKey(last, FieldKey::PageUp, now), last - 60);
    EXPECT_EQ(TimeAfterKey(Time::FromSeconds(30), FieldKey::PageUp, now).Seconds(), 30);
}

} // namespace
} // namespace tempra
