// The key-string language against a recording sink and fixed keyboard layouts.
#include "keystrings.h"

#include "ascii_case.h"
#include "local_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tempra {
namespace {

// A keyboard layout given as a table of characters; scan codes are derived
// from the virtual key so that a wrong lookup shows.
class TableLayout : public KeyboardLayout {
  public:
    explicit TableLayout(std::map<char, int16_t> keys) : keys_(std::move(keys)) {}
    // Characters missing from the table give -1, which the sender treats as having no key. The
    // skipping test relies on this for characters that neither layout lists.
    int16_t CharToKey(char c) const override {
        auto it = keys_.find(c);
        return it == keys_.end() ? int16_t(-1) : it->second;
    }
    // The scan code is a mix of the virtual key, so it never simply equals it. For 'A' (65), 65 *
    // 7 + 3 = 458, which the mask turns into 202. The delivery test compares every event's scan
    // against this.
    unsigned ScanCode(unsigned vk) const override { return (vk * 7 + 3) & 0xFF; }
    // Exposes the table so TypedText can map a key and modifier state back to its character.
    const std::map<char, int16_t>& Keys() const { return keys_; }

  private:
    std::map<char, int16_t> keys_;
};

// Packs the virtual key into the low byte and the modifier state into the high byte: 1 for Shift,
// 2 for Ctrl, 4 for Alt, as TypedText reads them. Key('Q', 6) is 0x51 | 0x600 = 0x651, which is Q
// with Ctrl and Alt.
int16_t Key(int vk, int shiftState = 0) {
    return static_cast<int16_t>(vk | (shiftState << 8));
}

// Each lower-case letter maps to its upper-case virtual key with no modifier, and each capital
// maps to the same key with Shift. Digits and space use their own character code as the key.
std::map<char, int16_t> LettersAndDigits() {
    std::map<char, int16_t> keys;
    for (char c = 'a'; c <= 'z'; ++c) {
        keys[c] = Key(c - 'a' + 'A');
        keys[static_cast<char>(c - 'a' + 'A')] = Key(c - 'a' + 'A', 1);
    }
    for (char c = '0'; c <= '9'; ++c)
        keys[c] = Key(c);
    keys[' '] = Key(0x20);
    return keys;
}

// United States layout: every character without Ctrl or Alt.
TableLayout UsLayout() {
    auto keys = LettersAndDigits();
    // Index i holds the character that Shift plus digit i gives, so ')' sits on 0 and '!' on 1.
    const char* shiftedDigits = ")!@#$%^&*(";
    for (int i = 0; i < 10; ++i)
        keys[shiftedDigits[i]] = Key('0' + i, 1);
    // Each punctuation key types its first character plainly and its second with Shift.
    const struct {
        int vk;
        char plain, shifted;
    } oem[] = {{0xBA, ';', ':'},  {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'},
               {0xBE, '.', '>'},  {0xBF, '/', '?'}, {0xC0, '`', '~'}, {0xDB, '[', '{'},
               {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'}};
    for (const auto& o : oem) {
        keys[o.plain] = Key(o.vk);
        keys[o.shifted] = Key(o.vk, 1);
    }
    return TableLayout(keys);
}

// A layout in the manner of many European ones: @, \, {, } and the euro sign
// need AltGr (Ctrl+Alt); one character needs Shift+Ctrl+Alt.
constexpr char kEuro = '\x80';
constexpr char kBrokenBar = '\xA6';
TableLayout AltGrLayout() {
    auto keys = LettersAndDigits();
    // State 6 is Ctrl plus Alt, the AltGr combination.
    keys['@'] = Key('Q', 6);
    keys['\\'] = Key(0xDB, 6);
    keys['{'] = Key('7', 6);
    keys['}'] = Key('0', 6);
    keys[kEuro] = Key('E', 6);
    // State 7 adds Shift to AltGr; it is the only character here that needs all three modifiers.
    keys[kBrokenBar] = Key(0xE2, 7);
    // Unlike the US table, '+' needs no Shift here, so an escaped {+} must press the key alone.
    keys['+'] = Key(0xBB);
    return TableLayout(keys);
}

// Names a virtual key for Render. Letters and digits stand for themselves, and 112 to 135 become
// F1 to F24 (121 gives F10). Other keys come from the table or fall back to "vk" and the number.
std::string KeyName(uint8_t vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return std::string(1, static_cast<char>(vk));
    if (vk >= 112 && vk <= 135)
        return "F" + std::to_string(vk - 111);
    static const std::map<int, std::string> names = {
        {8, "Bksp"}, {9, "Tab"},    {13, "Enter"}, {16, "Shift"}, {17, "Ctrl"},
        {18, "Alt"}, {32, "Space"}, {40, "Down"},  {0xBA, ";"},   {0xBB, "="},
        {0xBC, ","}, {0xBD, "-"},   {0xBE, "."},   {0xBF, "/"},   {0xC0, "`"},
        {0xDB, "["}, {0xDC, "\\"},  {0xDD, "]"},   {0xDE, "'"},   {0xE2, "Oem102"}};
    auto it = names.find(vk);
    return it != names.end() ? it->second : "vk" + std::to_string(vk);
}

// Keeps every key event and pause in order.
class RecordingSink : public KeySink {
  public:
    // One entry type for both kinds of call; isPause tells whether vk, scan and flags or ms carry
    // the value.
    struct Record {
        bool isPause;
        uint8_t vk;
        uint8_t scan;
        uint32_t flags;
        unsigned ms;
    };

    void KeybdEvent(uint8_t vk, uint8_t scan, uint32_t flags) override {
        records.push_back({false, vk, scan, flags, 0});
    }
    void Pause(unsigned ms) override { records.push_back({true, 0, 0, 0, ms}); }

    // Key events in short form: a press directly followed by the release of
    // the same key is its name; otherwise "name.dn" and "name.up". Pauses
    // show as "p<ms>"; the 1 ms pauses between items only when asked for.
    std::string Render(bool withItemPauses = false) const {
        // Drops the 1 ms pauses unless asked, so most expectations list only keys and explicit
        // delays.
        std::vector<Record> shown;
        for (const Record& r : records)
            if (!r.isPause || r.ms != 1 || withItemPauses)
                shown.push_back(r);
        std::string out;
        for (size_t i = 0; i < shown.size(); ++i) {
            const Record& r = shown[i];
            std::string token;
            if (r.isPause) {
                token = "p" + std::to_string(r.ms);
            } else if (r.flags == 0 && i + 1 < shown.size() && !shown[i + 1].isPause &&
                       shown[i + 1].vk == r.vk && shown[i + 1].flags == kKeyEventKeyUp) {
                // A press whose next shown record is the release of the same key collapses to the
                // bare name, and the increment skips that release.
                token = KeyName(r.vk);
                ++i;
            } else {
                // Any non-zero flag value is rendered as a release.
                token = KeyName(r.vk) + (r.flags == 0 ? ".dn" : ".up");
            }
            out += (out.empty() ? "" : " ") + token;
        }
        return out;
    }

    // The characters the key events type under a layout, modifiers included.
    std::string TypedText(const TableLayout& layout) const {
        std::string text;
        // Bit mask of the modifiers held down, in the same encoding that Key puts in the high
        // byte.
        unsigned held = 0;
        for (const Record& r : records) {
            if (r.isPause)
                continue;
            // Shift, Ctrl and Alt only change the held mask; every other press types a character.
            const unsigned bit = r.vk == kVkShift     ? 1
                                 : r.vk == kVkControl ? 2
                                 : r.vk == kVkMenu    ? 4
                                                      : 0;
            const bool down = r.flags == 0;
            if (bit != 0) {
                held = down ? (held | bit) : (held & ~bit);
            } else if (down) {
                // A key and state that no character of the layout has types '?', so a wrong
                // modifier shows in the text.
                char typed = '?';
                // Reverse lookup over the whole table; when several characters match, the last in
                // map order wins.
                for (const auto& [c, key] : layout.Keys())
                    if (key == Key(r.vk, static_cast<int>(held)))
                        typed = c;
                // Releases type nothing; only presses add a character.
                text += typed;
            }
        }
        return text;
    }

    // Public so tests can check the raw vk, flags and scan codes directly.
    std::vector<Record> records;
};

// One language case: the key string, the value SendKeys must return, and the Render output it must
// produce.
struct KeysCase {
    const char* keys;
    int result;
    const char* presses;
};

// Lets gtest name a failing parameter by its key string instead of a byte dump.
void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << '"' << c.keys << '"';
}

class KeyStringTest : public ::testing::TestWithParam<KeysCase> {};

// Every case runs under the US layout, where only capitals and shifted symbols need Shift.
TEST_P(KeyStringTest, TypesThePressesAndReturnsTheResult) {
    const TableLayout layout = UsLayout();
    RecordingSink sink;
    EXPECT_EQ(SendKeys(GetParam().keys, sink, layout), GetParam().result);
    EXPECT_EQ(sink.Render(), GetParam().presses);
}

// In these cases '~' is Enter. An unknown braced name types its first character, so {tab4} types
// t, {xyz 3} types x three times, and {F10} types a capital F, while {F0} is the F10 key. A
// missing count, or one with trailing text, counts once, and a count of 0 types nothing. An
// unclosed brace or group returns -16 and a stray ')' returns 1, after typing what came before.
INSTANTIATE_TEST_SUITE_P(
    Language, KeyStringTest,
    ::testing::Values(
        // Plain characters, Shift for capitals and shifted symbols only.
        KeysCase{"", 0, ""}, KeysCase{"ab~", 0, "A B Enter"},
        KeysCase{"aZ9!", 0, "A Shift.dn Z Shift.up 9 Shift.dn 1 Shift.up"},
        KeysCase{"a b", 0, "A Space B"},
        // A modifier covers exactly the next item, a group included.
        KeysCase{"+abc", 0, "Shift.dn A Shift.up B C"},
        KeysCase{"+(abc)", 0, "Shift.dn A B C Shift.up"},
        KeysCase{"^{F1}", 0, "Ctrl.dn F1 Ctrl.up"},
        KeysCase{"%{down 3}", 0, "Alt.dn Down Down Down Alt.up"},
        KeysCase{"^+a", 0, "Ctrl.dn Shift.dn A Shift.up Ctrl.up"},
        KeysCase{"^A", 0, "Ctrl.dn Shift.dn A Shift.up Ctrl.up"}, KeysCase{"((a)b)c", 0, "A B C"},
        // Named keys, case-insensitive; counts and their absence.
        KeysCase{"{ENTER}{Enter}{enter 0}", 0, "Enter Enter"},
        KeysCase{"{tab 4}", 0, "Tab Tab Tab Tab"}, KeysCase{"{tab4}", 0, "T"},
        KeysCase{"{tab x}{tab 2x}", 0, "Tab Tab"}, KeysCase{"{F0}", 0, "F10"},
        KeysCase{"{F10}", 0, "Shift.dn F Shift.up"}, KeysCase{"{abc}{xyz 3}", 0, "A X X X"},
        KeysCase{"{A 2}", 0, "Shift.dn A Shift.up Shift.dn A Shift.up"}, KeysCase{"{}x", 0, "X"},
        KeysCase{"{ 2}x", 0, "X"},
        // Errors: what came before is typed; the result tells how it stopped.
        KeysCase{"abc{tab", -16, "A B C"}, KeysCase{"{", -16, ""}, KeysCase{"a{b", -16, "A"},
        KeysCase{"(ab", -16, "A B"}, KeysCase{"x(a(b)c", -16, "X A B C"}, KeysCase{"a)b", 1, "A"},
        KeysCase{"(a)b)c", 1, "A B"},
        // After a modifier an error is swallowed and sending goes on.
        KeysCase{"+{abc", 0, "Shift A B C"}, KeysCase{"+(ab", 0, "Shift.dn A B Shift.up"},
        KeysCase{"+)b", 0, "Shift B"}, KeysCase{"a+", 0, "A Shift"}));

// Each character the language treats specially is typed literally inside braces, as are a space
// and a plain letter. TypedText checks the resulting characters rather than the keys.
TEST(KeyStringEscapes, BracesTypeTheLanguagesOwnCharacters) {
    const TableLayout layout = UsLayout();
    RecordingSink sink;
    EXPECT_EQ(SendKeys("{+}{^}{%}{~}{(}{)}{{}{}}{ }{a}", sink, layout), 0);
    EXPECT_EQ(sink.TypedText(layout), "+^%~(){} a");
}

TEST(KeyStringNames, EveryNameOfTheTablePressesItsKey) {
    const struct {
        const char* name;
        int vk;
    } names[] = {{"bksp", 8},  {"break", 3},    {"capslock", 20}, {"clear", 12},    {"delete", 46},
                 {"down", 40}, {"end", 35},     {"enter", 13},    {"esc", 27},      {"help", 47},
                 {"home", 36}, {"insert", 45},  {"left", 37},     {"numlock", 144}, {"pgdn", 34},
                 {"pgup", 33}, {"prtsc", 44},   {"pause", 19},    {"right", 39},    {"tab", 9},
                 {"up", 38},   {"scroll", 145}, {"F0", 121}};
    const TableLayout layout = UsLayout();
    auto expectKey = [&](const std::string& keys, int vk) {
        RecordingSink sink;
        EXPECT_EQ(SendKeys(keys, sink, layout), 0) << keys;
        // The press, the release, and the 1 ms pause that follows every item.
        ASSERT_EQ(sink.records.size(), 3u) << keys; // down, up, item pause
        EXPECT_EQ(sink.records[0].vk, vk) << keys;
        EXPECT_EQ(sink.records[0].flags, 0u) << keys;
        EXPECT_EQ(sink.records[1].vk, vk) << keys;
        EXPECT_EQ(sink.records[1].flags, kKeyEventKeyUp) << keys;
    };
    for (const auto& n : names) {
        expectKey("{" + std::string(n.name) + "}", n.vk);
        // The upper-case spelling must press the same key; F0 is unchanged by upper-casing.
        expectKey("{" + suite::AsciiUppered(n.name) + "}", n.vk);
    }
    // Function keys f1 to f24 map to 111 plus the number, so f1 is 112. f10 is skipped because
    // that key is spelled F0, and {F10} types a capital F instead.
    for (int f = 1; f <= 24; ++f)
        if (f != 10)
            expectKey("{f" + std::to_string(f) + "}", 111 + f);
}

// Mixes a modified letter, a named key, a repeat and Alt with Enter so that several kinds of item
// are delivered; the return value is not checked here.
TEST(KeyStringDelivery, EveryEventCarriesTheLayoutsScanCodeAndNoExtendedFlag) {
    const TableLayout layout = UsLayout();
    RecordingSink sink;
    SendKeys("+a{F0}{down 2}%~", sink, layout);
    ASSERT_FALSE(sink.records.empty());
    for (const auto& r : sink.records) {
        if (r.isPause)
            continue;
        EXPECT_EQ(r.scan, layout.ScanCode(r.vk)) << int(r.vk);
        // Only 0 or the key-up flag may appear, which rules out the extended-key flag.
        EXPECT_TRUE(r.flags == 0 || r.flags == kKeyEventKeyUp) << r.flags;
    }
}

TEST(KeyStringDelivery, PausesOneMillisecondAfterEveryItemButNotWithinOne) {
    const TableLayout layout = UsLayout();
    // The 1 ms pause follows each item but not each repeat within it, so {tab 3} presses three
    // times before one pause. {delay} without a count waits 1 ms and {delay 0} emits a 0 ms pause,
    // each followed by its own item pause. Under a modifier, the delay sits between Shift's press
    // and release, and the item pause comes after.
    struct {
        const char* keys;
        const char* presses;
    } cases[] = {
        {"ab", "A p1 B p1"},
        {"{tab 3}A", "Tab Tab Tab p1 Shift.dn A Shift.up p1"},
        {"(ab)", "A p1 B p1 p1 p1"}, // the ')' is an item of the group
        {"{delay 500}{delay}{delay 0}", "p500 p1 p1 p1 p0 p1"},
        {"+{delay 20}", "Shift.dn p20 Shift.up p1"},
    };
    for (const auto& c : cases) {
        RecordingSink sink;
        SendKeys(c.keys, sink, layout);
        EXPECT_EQ(sink.Render(true), c.presses) << c.keys;
    }
}

TEST(KeyStringDelivery, StringEndsAtItsFirstNul) {
    const TableLayout layout = UsLayout();
    RecordingSink sink;
    // The length 5 keeps the embedded NUL and what follows in the std::string, so the stop comes
    // from SendKeys and not from construction.
    EXPECT_EQ(SendKeys(std::string("ab\0cd", 5), sink, layout), 0);
    EXPECT_EQ(sink.Render(), "A B");
}

TEST(KeyStringDelivery, DeepNestingStopsInsteadOfOverflowingTheStack) {
    const TableLayout layout = UsLayout();
    RecordingSink groups;
    // Two hundred thousand open groups return -16 rather than recursing without limit.
    EXPECT_EQ(SendKeys(std::string(200000, '(') + "a", groups, layout), -16);
    RecordingSink modifiers;
    // The same number of stacked Shift modifiers still succeeds and types a single capital.
    EXPECT_EQ(SendKeys(std::string(200000, '+') + "a", modifiers, layout), 0);
    EXPECT_EQ(modifiers.TypedText(layout), "A");
}

TEST(KeyStringDelivery, RepeatsAndDelaysStopAtTheirBounds) {
    const TableLayout layout = UsLayout();
    // Repeat counts past the bound are clamped to kMaxKeyRepeat, including values beyond int, one
    // past the 32-bit unsigned range, and past 64 bits. A capital costs four events per repeat
    // because Shift is pressed and released each time. Delays above 600000 ms are clamped to
    // kMaxKeyDelayMs.
    const struct {
        const char* keys;
        size_t keyEvents;
        unsigned longestPause;
    } cases[] = {
        {"{tab 1000}", 2 * 1000, 1},
        {"{tab 1001}", 2 * kMaxKeyRepeat, 1},
        {"{tab 2147483647}", 2 * kMaxKeyRepeat, 1},
        {"{tab 99999999999999999999}", 2 * kMaxKeyRepeat, 1},
        {"{A 4294967296}", 4 * kMaxKeyRepeat, 1}, // Shift around every repeat
        {"{delay 600000}", 0, 600000},
        {"{delay 600001}", 0, kMaxKeyDelayMs},
        {"{delay 2147483647}", 0, kMaxKeyDelayMs},
    };
    for (const auto& c : cases) {
        RecordingSink sink;
        EXPECT_EQ(SendKeys(c.keys, sink, layout), 0) << c.keys;
        size_t keyEvents = 0;
        unsigned longestPause = 0;
        // Counts key events and tracks the longest pause, which for repeats is only the 1 ms item
        // pause since repeats add no pause between them.
        for (const auto& r : sink.records) {
            if (r.isPause)
                longestPause = std::max(longestPause, r.ms);
            else
                ++keyEvents;
        }
        EXPECT_EQ(keyEvents, c.keyEvents) << c.keys;
        EXPECT_EQ(longestPause, c.longestPause) << c.keys;
    }
}

// Characters the layout puts under AltGr get Ctrl then Alt pressed before their key and released
// in reverse. Plain letters around them get no modifiers.
TEST(KeyStringAltGr, CharactersNeedingCtrlAltGetThoseModifiersAroundTheirKey) {
    const TableLayout layout = AltGrLayout();
    RecordingSink sink;
    EXPECT_EQ(SendKeys("a@b\\", sink, layout), 0);
    EXPECT_EQ(sink.Render(), "A Ctrl.dn Alt.dn Q Alt.up Ctrl.up B "
                             "Ctrl.dn Alt.dn [ Alt.up Ctrl.up");
}

// State 7 is Shift, Ctrl and Alt, pressed in that order and released in reverse. The whole wrap
// repeats for each of the two counts instead of staying held.
TEST(KeyStringAltGr, ModifiersArePressedShiftCtrlAltAndReleasedInReverseForEveryRepeat) {
    const TableLayout layout = AltGrLayout();
    RecordingSink sink;
    EXPECT_EQ(SendKeys(std::string("{") + kBrokenBar + " 2}", sink, layout), 0);
    const std::string once = "Shift.dn Ctrl.dn Alt.dn Oem102 Alt.up Ctrl.up Shift.up";
    EXPECT_EQ(sink.Render(), once + " " + once);
}

// Round trip through TypedText. Escaped braces type { and }, the escaped '+' types unshifted on
// this layout, and the AltGr characters come out with their modifiers.
TEST(KeyStringAltGr, TypesExactlyTheCharactersOfTheString) {
    const TableLayout layout = AltGrLayout();
    RecordingSink sink;
    const std::string keys = std::string("me@host\\x {{}{}}") + kEuro + kBrokenBar + "{+}";
    EXPECT_EQ(SendKeys(keys, sink, layout), 0);
    EXPECT_EQ(sink.TypedText(layout), std::string("me@host\\x {}") + kEuro + kBrokenBar + "+");
}

TEST(KeyStringLayout, CharactersNoKeyProducesAreSkipped) {
    const TableLayout layout = UsLayout();
    RecordingSink sink;
    // Characters the layout has no key for produce no events and no error, whether loose or braced
    // with a count.
    EXPECT_EQ(SendKeys("a\xFC{\xE9 3}b", sink, layout), 0);
    EXPECT_EQ(sink.Render(), "A B");
}

// Fields read the injected clock; the zone is GMT without daylight time.
class KeyFieldsTest : public ::testing::Test {
  protected:
    // Sets the fixed clock before sending so fields read that moment, then returns the characters
    // typed under the US layout.
    std::string Typed(const LocalDateTime& now, const std::string& keys) {
        clock_.Set(now);
        const TableLayout layout = UsLayout();
        RecordingSink sink;
        EXPECT_EQ(SendKeys(keys, sink, layout), 0) << keys;
        return sink.TypedText(layout);
    }

    FixedClock clock_;
    // Declared after clock_, so the environment is built with a live clock pointer and torn down
    // before the clock; default LocalTimeRules give the zone without daylight time.
    ScopedTimeEnvironment env_{TimeEnvironment{&clock_, LocalTimeRules{}}};
};

// A count adds to the field before it is typed. Hour, minute and second wrap: hour 23 + 2 = 25
// gives 1, 23 + 49 = 72 gives 0, second 50 + 75 = 125 gives 5, and minute 58 + 3600 = 3658 gives
// 58. Day, month and year do not wrap: day 31 + 1 types 32 and month 12 + 1 types 13. {date 1} and
// {time 3600} move the whole moment, crossing into 1/1/27 and 0:10:50 am. Numbers have no leading
// zeros, and field names ignore case.
TEST_F(KeyFieldsTest, FieldsTypeTheClockWithTheirCountsAndReductions) {
    const LocalDateTime newYearsEve{2026, 12, 31, 23, 10, 50};
    const LocalDateTime lunch{2027, 3, 30, 12, 58, 5};
    const struct {
        LocalDateTime now;
        const char* keys;
        const char* typed;
    } cases[] = {
        {newYearsEve, "{date}", "12/31/26"},
        {newYearsEve, "{date 1}", "1/1/27"},
        {newYearsEve, "{date 0}", "12/31/26"},
        {newYearsEve, "{time}", "11:10:50 pm"},
        {newYearsEve, "{time 3600}", "0:10:50 am"},
        {newYearsEve, "{hour}", "23"},
        {newYearsEve, "{hour 2}", "1"},
        {newYearsEve, "{hour 49}", "0"},
        {newYearsEve, "{second 75}", "5"},
        {newYearsEve, "{day}{month}{year}", "31122026"},
        {newYearsEve, "{day 1}-{month 1}-{year 1}", "32-13-2027"},
        {lunch, "{minute 5}", "3"},
        {lunch, "{minute}:{second}", "58:5"},
        {lunch, "{day 40}", "70"},
        {lunch, "{MONTH}", "3"},
        {lunch, "{minute 3600}", "58"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Typed(c.now, c.keys), c.typed) << c.keys;
}

TEST_F(KeyFieldsTest, FieldTextIsSentItemByItemUnderAModifier) {
    clock_.Set({2026, 7, 4, 9, 5, 0});
    const TableLayout layout = UsLayout();
    RecordingSink sink;
    EXPECT_EQ(SendKeys("+{day}", sink, layout), 0);
    // The field's digit is typed as an item with its own 1 ms pause, all inside Shift's press and
    // release; the modified item then gets one more pause after it.
    EXPECT_EQ(sink.Render(true), "Shift.dn 4 p1 Shift.up p1");
}

} // namespace
} // namespace tempra
