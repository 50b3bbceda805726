#include "keystrings.h"

#include "ascii_case.h"
#include "date.h"
#include "time.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tempra {

namespace {

struct KeyName {
    const char* name;
    uint8_t code;
};

// Codes from 147 up are the language's own fields; the rest are virtual keys.
enum FieldCode : uint8_t {
    kFieldDelay = 147,
    kFieldDate,
    kFieldTime,
    kFieldDay,
    kFieldMonth,
    kFieldYear,
    kFieldHour,
    kFieldMinute,
    kFieldSecond,
};

constexpr uint8_t kVkReturn = 13;

// Searched in this order, first match wins. F10 is named "F0": "{F10}" is no
// name and types a capital F.
constexpr KeyName kKeyNames[] = {
    {"bksp", 8},
    {"break", 3},
    {"capslock", 20},
    {"clear", 12},
    {"delete", 46},
    {"down", 40},
    {"end", 35},
    {"enter", 13},
    {"esc", 27},
    {"help", 47},
    {"home", 36},
    {"insert", 45},
    {"left", 37},
    {"numlock", 144},
    {"pgdn", 34},
    {"pgup", 33},
    {"prtsc", 44},
    {"pause", 19},
    {"right", 39},
    {"tab", 9},
    {"up", 38},
    {"scroll", 145},
    {"F1", 112},
    {"F2", 113},
    {"F3", 114},
    {"F4", 115},
    {"F5", 116},
    {"F6", 117},
    {"F7", 118},
    {"F8", 119},
    {"F9", 120},
    {"F0", 121},
    {"F11", 122},
    {"F12", 123},
    {"F13", 124},
    {"F14", 125},
    {"F15", 126},
    {"F16", 127},
    {"F17", 128},
    {"F18", 129},
    {"F19", 130},
    {"F20", 131},
    {"F21", 132},
    {"F22", 133},
    {"F23", 134},
    {"F24", 135},
    {"delay", kFieldDelay},
    {"date", kFieldDate},
    {"time", kFieldTime},
    {"day", kFieldDay},
    {"month", kFieldMonth},
    {"year", kFieldYear},
    {"hour", kFieldHour},
    {"minute", kFieldMinute},
    {"second", kFieldSecond},
};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == 55, "key-name table size");

// Groups and modifiers nest by recursion; a pathological string must not
// exhaust the stack, so nesting deeper than any real use counts as malformed.
constexpr int kMaxNesting = 256;

// Counts saturate here instead of overflowing; repeats and delays are bounded
// further where they are used.
constexpr unsigned kMaxCount = 0x7FFFFFFF;

const KeyName* FindKeyName(std::string_view text) {
    for (const KeyName& key : kKeyNames)
        if (suite::EqualsIgnoreAsciiCase(text, key.name))
            return &key;
    return nullptr;
}

// The leading decimal digits of text; none gives 0.
unsigned ReadCount(std::string_view text) {
    unsigned long long count = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        count = count * 10 + static_cast<unsigned>(c - '0');
        if (count > kMaxCount)
            count = kMaxCount;
    }
    return static_cast<unsigned>(count);
}

// Brings a clock value below its modulus the way repeated subtraction would.
unsigned long long Reduce(unsigned long long value, unsigned modulus) {
    return value % modulus;
}

} // namespace

struct KeyStuffer::Item {
    enum Kind { kNothing, kPlain, kNamed } kind = kNothing;
    char character = 0; // kPlain
    uint8_t code = 0;   // kNamed: virtual key or field code
    unsigned count = 1;
    bool hasCount = false;

    static Item Plain(char c) {
        Item item;
        item.kind = kPlain;
        item.character = c;
        return item;
    }
    static Item Named(uint8_t code) {
        Item item;
        item.kind = kNamed;
        item.code = code;
        return item;
    }
};

int KeyStuffer::SendKeys(const std::string& keys) {
    // The parser walks its own copy, cut at the first NUL like the C string it is.
    const std::string copy(keys.c_str());
    const char* p = copy.c_str();
    depth_ = 0;
    return StuffKeyString(p);
}

int KeyStuffer::StuffKeyString(const char*& p) {
    int result = kKeysSent;
    while (*p != '\0' && result == kKeysSent) {
        result = StuffOneKey(p);
        sink_.Pause(1);
    }
    return result;
}

int KeyStuffer::StuffOneKey(const char*& p) {
    if (*p == '\0')
        return kKeysSent;
    const char c = *p++;
    Item item;
    switch (c) {
    case '+':
        return StuffModified(kVkShift, p);
    case '^':
        return StuffModified(kVkControl, p);
    case '%':
        return StuffModified(kVkMenu, p);
    case '(':
        return StuffGroup(p);
    case ')':
        return kKeysStopped;
    case '~':
        item = Item::Named(kVkReturn);
        break;
    case '{':
        if (int result = ReadBraces(p, item); result != kKeysSent)
            return result;
        break;
    default:
        item = Item::Plain(c);
        break;
    }
    TypeItem(item);
    return kKeysSent;
}

void KeyStuffer::StuffVKey(uint8_t vk, bool down) {
    const auto scan = static_cast<uint8_t>(layout_.ScanCode(vk));
    sink_.KeybdEvent(vk, scan, down ? 0 : kKeyEventKeyUp);
}

int KeyStuffer::StuffModified(uint8_t vk, const char*& p) {
    if (depth_ >= kMaxNesting)
        return kKeysMalformed;
    StuffVKey(vk, true);
    ++depth_;
    StuffOneKey(p); // an error in the modified item neither stops nor is reported
    --depth_;
    StuffVKey(vk, false);
    return kKeysSent;
}

int KeyStuffer::StuffGroup(const char*& p) {
    if (depth_ >= kMaxNesting)
        return kKeysMalformed;
    ++depth_;
    const int result = StuffKeyString(p);
    --depth_;
    if (result == kKeysStopped) // the matching ')'
        return kKeysSent;
    if (result == kKeysSent) // the string ended inside the group
        return kKeysMalformed;
    return result;
}

// p stands after a '{'. Fills item from "{x}" or "{name[ count]}" and moves
// p past the closing brace; without one, p stays and the result is malformed.
int KeyStuffer::ReadBraces(const char*& p, Item& item) {
    if (p[0] != '\0' && p[1] == '}') {
        item = Item::Plain(p[0]);
        p += 2;
        return kKeysSent;
    }
    const char* close = std::strchr(p, '}');
    if (close == nullptr)
        return kKeysMalformed;
    const std::string_view text(p, static_cast<size_t>(close - p));
    p = close + 1;

    const size_t space = text.find(' ');
    const std::string_view name = text.substr(0, space);
    if (const KeyName* key = FindKeyName(name))
        item = Item::Named(key->code);
    else if (!name.empty())
        item = Item::Plain(name[0]); // an unknown name types its first character
    if (space != std::string_view::npos) {
        item.count = ReadCount(text.substr(space + 1));
        item.hasCount = true;
    }
    return kKeysSent;
}

void KeyStuffer::TypeItem(const Item& item) {
    uint8_t vk = 0;
    unsigned shiftState = 0;
    switch (item.kind) {
    case Item::kNothing:
        return;
    case Item::kNamed:
        if (item.code >= kFieldDelay) {
            TypeField(item);
            return;
        }
        vk = item.code;
        break;
    case Item::kPlain: {
        const auto scan = static_cast<uint16_t>(layout_.CharToKey(item.character));
        vk = static_cast<uint8_t>(scan & 0xFF);
        if (vk == 0xFF) // no key of the layout types it
            return;
        shiftState = (scan >> 8) & 7u;
        break;
    }
    }
    const unsigned repeats = std::min(item.count, kMaxKeyRepeat);
    for (unsigned i = 0; i < repeats; ++i) {
        PressModifiers(shiftState);
        StuffVKey(vk, true);
        StuffVKey(vk, false);
        ReleaseModifiers(shiftState);
    }
}

// The keys a character needs besides its own (AltGr is Ctrl+Alt), in the
// order Shift, Ctrl, Alt, released in reverse.
void KeyStuffer::PressModifiers(unsigned shiftState) {
    if (shiftState & 1)
        StuffVKey(kVkShift, true);
    if (shiftState & 2)
        StuffVKey(kVkControl, true);
    if (shiftState & 4)
        StuffVKey(kVkMenu, true);
}

void KeyStuffer::ReleaseModifiers(unsigned shiftState) {
    if (shiftState & 4)
        StuffVKey(kVkMenu, false);
    if (shiftState & 2)
        StuffVKey(kVkControl, false);
    if (shiftState & 1)
        StuffVKey(kVkShift, false);
}

void KeyStuffer::TypeField(const Item& item) {
    const unsigned long long add = item.hasCount ? item.count : 0;
    switch (item.code) {
    case kFieldDelay:
        sink_.Pause(item.hasCount ? std::min(item.count, kMaxKeyDelayMs) : 1);
        break;
    case kFieldDate:
        TypeText((Date::Today() + static_cast<int>(add)).AsString());
        break;
    case kFieldTime:
        TypeText((Time::Now() + static_cast<uint32_t>(add)).AsString(false));
        break;
    case kFieldDay:
        TypeText(std::to_string(Date::Today().DayOfMonth() + add));
        break;
    case kFieldMonth:
        TypeText(std::to_string(Date::Today().Month() + add));
        break;
    case kFieldYear:
        TypeText(std::to_string(Date::Today().Year() + add));
        break;
    case kFieldHour:
        TypeText(std::to_string(Reduce(Time::Now().Hour() + add, 24)));
        break;
    case kFieldMinute:
        TypeText(std::to_string(Reduce(Time::Now().Minute() + add, 60)));
        break;
    case kFieldSecond:
        TypeText(std::to_string(Reduce(Time::Now().Second() + add, 60)));
        break;
    default:
        break;
    }
}

// A field's text goes out as a key string of its own; its result is not used.
void KeyStuffer::TypeText(const std::string& text) {
    const char* p = text.c_str();
    StuffKeyString(p);
}

} // namespace tempra
