// The key-string language against a recording sink and a fixed layout: no
// crash, no modifier left held, no pause beyond the bound, and no more key
// events than the bounded repeats allow.
#include "keystrings.h"
#include "fuzz_support.h"

#include <algorithm>

namespace {

// Letters, digits and a few symbols as on a US keyboard; the rest has no key.
class FixedLayout : public tempra::KeyboardLayout {
  public:
    int16_t CharToKey(char c) const override {
        if (c >= 'a' && c <= 'z')
            return static_cast<int16_t>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z')
            return static_cast<int16_t>(0x100 | c);
        if (c >= '0' && c <= '9')
            return c;
        switch (c) {
        case ' ':
            return 32;
        case '/':
            return 0xBF;
        case ':':
            return 0x1BA;
        case '@':
            return 0x632; // Ctrl+Alt, as on layouts with AltGr
        default:
            return -1;
        }
    }
    unsigned ScanCode(unsigned vk) const override { return vk & 0x7F; }
};

class CheckingSink : public tempra::KeySink {
  public:
    void KeybdEvent(uint8_t vk, uint8_t, uint32_t flags) override {
        ++keyEvents;
        if (vk == tempra::kVkShift || vk == tempra::kVkControl || vk == tempra::kVkMenu)
            held[vk - tempra::kVkShift] += flags == 0 ? 1 : -1;
    }
    void Pause(unsigned ms) override {
        tempra::fuzz::Require(ms <= tempra::kMaxKeyDelayMs, "a pause within the bound");
    }
    size_t keyEvents = 0;
    long held[3] = {0, 0, 0};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tempra;
    fuzz::UseFixedTime();
    const FixedLayout layout;
    CheckingSink sink;
    const int result = SendKeys(std::string(fuzz::Text(data, size)), sink, layout);
    fuzz::Require(result == kKeysSent || result == kKeysStopped || result == kKeysMalformed,
                  "one of the three results");
    fuzz::Require(
        std::all_of(std::begin(sink.held), std::end(sink.held), [](long n) { return n == 0; }),
        "every modifier pressed is released");
    // An item of at least three characters ("{a 9}") types at most the bound
    // of repeats, each with its key and up to three modifiers pressed and released.
    fuzz::Require(sink.keyEvents <= (size / 3 + 1) * 8 * kMaxKeyRepeat, "bounded repeats");
    return 0;
}
