#pragma once
// The key-string language typed into started programs: plain characters,
// modifier prefixes + ^ %, groups ( ), ~ for Enter, {x} escapes, named keys
// with repeat counts, pauses and date/time fields.
//
// The parser is independent of the platform: it delivers every key event to a
// KeySink and asks a KeyboardLayout which key types a character. The Win32
// versions of both live in win/keys_win32.h; tests use a recorder and a fixed
// layout.
#include <cstdint>
#include <string>

namespace tempra {

// What sending a key string gives back.
enum SendKeysResult : int {
    kKeysSent = 0,        // the whole string was sent
    kKeysStopped = 1,     // a ')' outside any group ended the sending there
    kKeysMalformed = -16, // a '{' or '(' that is never closed; sending stopped there
};

// Virtual-key codes of the modifiers the language presses.
constexpr uint8_t kVkShift = 16;
constexpr uint8_t kVkControl = 17;
constexpr uint8_t kVkMenu = 18; // Alt

// A key typed more often than this is typed this many times; a longer {delay}
// waits this long. No real key string comes near them, and a crafted one can
// no longer type for hours into whatever window has the focus or hold the
// scheduler for weeks. Date and time fields keep their full counts.
constexpr unsigned kMaxKeyRepeat = 1000;
constexpr unsigned kMaxKeyDelayMs = 10 * 60 * 1000;

// keybd_event flag of a key release; a press has no flags.
constexpr uint32_t kKeyEventKeyUp = 2;

// The keyboard layout in force, in the terms of the Windows calls.
class KeyboardLayout {
  public:
    virtual ~KeyboardLayout() = default;
    // The key for a character, as VkKeyScan gives it: virtual key in the low
    // byte, shift state in the high byte (1 Shift, 2 Ctrl, 4 Alt); -1 when no
    // key types it.
    virtual int16_t CharToKey(char c) const = 0;
    // The hardware scan code of a virtual key (MapVirtualKey, map type 0).
    virtual unsigned ScanCode(unsigned vk) const = 0;
};

// Where the synthetic key events go. The Win32 sink injects them with
// keybd_event; a recorder in tests keeps them.
class KeySink {
  public:
    virtual ~KeySink() = default;
    // One key event, with the arguments of keybd_event: flags are 0 for a
    // press and kKeyEventKeyUp for a release; extra information is always 0.
    virtual void KeybdEvent(uint8_t vk, uint8_t scan, uint32_t flags) = 0;
    // Waits ms milliseconds while the calling thread's windows stay responsive.
    virtual void Pause(unsigned ms) = 0;
};

// Types key strings into a sink. Dates and times of the fields come from
// Date::Today() and Time::Now(), so they follow the installed clock.
class KeyStuffer {
  public:
    KeyStuffer(KeySink& sink, const KeyboardLayout& layout) : sink_(sink), layout_(layout) {}

    // Sends a whole key string; the result is a SendKeysResult. The string
    // ends at its first NUL character.
    int SendKeys(const std::string& keys);

    // Sends items from p until the end of the string or the first item whose
    // result is not 0, pausing 1 ms after every item; p is left after the
    // last item sent.
    int StuffKeyString(const char*& p);
    // Sends the item at p and moves p past it.
    int StuffOneKey(const char*& p);
    // One press (down) or release of a virtual key with its scan code.
    void StuffVKey(uint8_t vk, bool down);

  private:
    struct Item;
    int StuffModified(uint8_t vk, const char*& p);
    int StuffGroup(const char*& p);
    int ReadBraces(const char*& p, Item& item);
    void TypeItem(const Item& item);
    void TypeField(const Item& item);
    void TypeText(const std::string& text);
    void PressModifiers(unsigned shiftState);
    void ReleaseModifiers(unsigned shiftState);

    KeySink& sink_;
    const KeyboardLayout& layout_;
    int depth_ = 0;
};

// The key string of an event, sent in one call.
inline int SendKeys(const std::string& keys, KeySink& sink, const KeyboardLayout& layout) {
    return KeyStuffer(sink, layout).SendKeys(keys);
}

} // namespace tempra
