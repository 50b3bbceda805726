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
    for (char c : keys) {
        TypedText t = field.Type(text, text.size(), text.size(), c);
        if (last)
            *last = t.result;
        if (t.result != Keystroke::Refused)
            text = t.text;
    }
    return text;
}

class FieldTest : public ::testing::Test {
  protected:
    FakeTime time_{NoDaylight(18000), Local(2026, 12, 12, 19, 0, 0)};
};

TEST_F(FieldTest, TextFormsReadBackAsTheSameValue) {
    for (const Date& d :
         {Date(5, 1, 2001), Date(4, 7, 1996), Date(31, 12, 2037), Date(1, 1, 1938)}) {
        const std::string text = DateFieldText(d);
        Date back;
        ASSERT_TRUE(StringToDate(text, back)) << text;
        EXPECT_EQ(back, d) << text;
        EXPECT_TRUE(DateField().IsValid(text)) << text;
    }
    EXPECT_EQ(DateFieldText(Date(5, 1, 2001)), "1/5/01");
    EXPECT_EQ(TimeFieldText(At(2026, 12, 12, 0, 5, 9)), "0:05:09 am");
    EXPECT_TRUE(TimeField().IsValid("0:05:09 am"));
    EXPECT_TRUE(TimeField().IsValid("12:00:00 pm"));
    EXPECT_EQ(DateFieldText(Date()), "");
}

TEST_F(FieldTest, TypingFillsLiteralsAndRefusesWhatCannotFit) {
    Keystroke last;
    EXPECT_EQ(TypeAll(DateField(), "", "12311996", &last), "12/31/19") << "the fourth year digit";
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
    EXPECT_EQ(TypeAll(DateField(), "", "ab+-1.2", &last), "12/");
    EXPECT_EQ(TypeAll(TimeField(), "", "9:30:15P", &last), "9:30:15 pm");
    EXPECT_EQ(last, Keystroke::Completed);
    EXPECT_EQ(TypeAll(TimeField(), "", "1230 ", &last), "12:30 ");
    EXPECT_EQ(last, Keystroke::Completed);
}

// A date that fits the picture but does not exist is refused at the last keystroke.
TEST_F(FieldTest, AWholeMatchMustConvert) {
    Keystroke last;
    EXPECT_EQ(TypeAll(DateField(), "", "13/45/9", &last), "13/45/9");
    EXPECT_EQ(last, Keystroke::Accepted);
    EXPECT_EQ(TypeAll(DateField(), "13/45/9", "5", &last), "13/45/9");
    EXPECT_EQ(last, Keystroke::Refused);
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
    EXPECT_EQ(TypeAll(TimeField(), "", "930", &last), "93:0") << "two digits are an hour";
    EXPECT_EQ(TypeAll(TimeField(), "93:0", "1", &last), "93:0");
    EXPECT_EQ(last, Keystroke::Refused);
    EXPECT_EQ(TypeAll(TimeField(), "", "10:75"), "10:7");
    EXPECT_EQ(TypeAll(TimeField(), "", "23:59:59"), "23:59:59 ");
    EXPECT_EQ(TypeAll(TimeField(), "", "12:00:60"), "12:00:6");
    EXPECT_EQ(TypeAll(TimeField(), "", "13:00 p"), "13:00 ") << "past 12 with am or pm";
    EXPECT_TRUE(TimeField().IsValid("12:00:00 am"));
    EXPECT_FALSE(TimeField().IsValid("24:00"));
}

// Typed two-digit years keep their century: 38..99 in the 1900s, 00..37 in the 2000s.
TEST_F(FieldTest, TwoDigitYearsFollowTheModel) {
    struct {
        const char* text;
        unsigned year;
    } cases[] = {{"6/15/26", 2026},
                 {"6/15/00", 2000},
                 {"6/15/37", 2037},
                 {"6/15/38", 1938},
                 {"6/15/99", 1999}};
    for (const auto& c : cases) {
        ASSERT_EQ(TypeAll(DateField(), "", c.text), c.text);
        Date d;
        ASSERT_TRUE(StringToDate(c.text, d));
        EXPECT_EQ(d.Year(), c.year) << c.text;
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
    const DateKeyCase cases[] = {
        {Date(31, 3, 1996), FieldKey::PageUp, Date(29, 2, 1996)},
        {Date(31, 1, 1995), FieldKey::PageDown, Date(28, 2, 1995)},
        {Date(31, 1, 1996), FieldKey::PageDown, Date(29, 2, 1996)},
        {Date(15, 1, 1996), FieldKey::PageUp, Date(15, 12, 1995)},
        {Date(31, 12, 1995), FieldKey::PageDown, Date(31, 1, 1996)},
        {Date(31, 12, 1995), FieldKey::KeypadPlus, Date(1, 1, 1996)},
        {Date(1, 3, 2000), FieldKey::KeypadMinus, Date(29, 2, 2000)},
        // The text's two-digit years show 1938 to 2037: no step leaves them.
        {Date(1, 1, 1938), FieldKey::KeypadMinus, Date(1, 1, 1938)},
        {Date(15, 1, 1938), FieldKey::PageUp, Date(15, 1, 1938)},
        {Date(31, 12, 2037), FieldKey::KeypadPlus, Date(31, 12, 2037)},
        {Date(1, 12, 2037), FieldKey::PageDown, Date(1, 12, 2037)},
        {Date(2, 1, 1938), FieldKey::KeypadMinus, Date(1, 1, 1938)},
        {Date(30, 11, 2037), FieldKey::PageDown, Date(30, 12, 2037)},
        {Date(4, 7, 1996), FieldKey::Home, today},
        {Date(), FieldKey::Home, today},
        {Date(), FieldKey::PageDown, Date()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateAfterKey(c.from, c.key, today), c.to)
            << c.from.AsString() << " key " << static_cast<int>(c.key);
}

TEST_F(FieldTest, TimeKeysStepByMinutesAndSeconds) {
    const Time now = At(2026, 12, 12, 19, 0, 0);
    const Time t = At(2026, 12, 12, 23, 59, 0);
    EXPECT_EQ(TimeFieldText(TimeAfterKey(t, FieldKey::PageDown, now)), "0:00:00 am");
    EXPECT_EQ(TimeAfterKey(t, FieldKey::PageUp, now), At(2026, 12, 12, 23, 58, 0));
    EXPECT_EQ(TimeAfterKey(t, FieldKey::KeypadPlus, now), At(2026, 12, 12, 23, 59, 1));
    EXPECT_EQ(TimeAfterKey(t, FieldKey::KeypadMinus, now), At(2026, 12, 12, 23, 58, 59));
    EXPECT_EQ(TimeAfterKey(t, FieldKey::Home, now), now);
    // The ends of the range of Time are not crossed.
    const Time last = Time::FromSeconds(0xFFFFFFFFu);
    EXPECT_EQ(TimeAfterKey(last, FieldKey::KeypadPlus, now), last);
    EXPECT_EQ(TimeAfterKey(Time::FromSeconds(30), FieldKey::PageUp, now).Seconds(), 30u);
}

} // namespace
} // namespace tempra
