// calico's user date format over any bytes: the expanded picture keeps to its
// 39 characters, never splits a double-byte character, turns every D outside
// quotes (and only those) into the day with its suffix, whose quoted run a
// quoted text right after it continues, and stops only at the end of the text
// or at its limit. The first byte picks the day and the code page; the rest is
// the format.
#include "user_format.h"
#include "fuzz_support.h"
#include "text_cut.h"

#include <string>

namespace {

using namespace calico;
using tempra::fuzz::Require;

// A stand-in double-byte code page: the lead bytes of Shift-JIS.
bool ShiftJisLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Walks the format and the picture side by side, character by character.
void CheckExpansion(std::string_view format, int day, LeadBytePredicate isLead) {
    const std::string out = ExpandUserFormat(format, day, isLead);
    Require(out.size() <= kExpandedMaxChars, "at most 39 characters");
    const std::string suffix = std::string("d'") + DaySuffix(day) + "'";
    std::size_t in = 0, at = 0;
    bool quoted = false;
    while (at < out.size()) {
        Require(in < format.size() && format[in] != '\0', "nothing beyond the format's end");
        Require(at < kExpandLimit, "no character begun past the limit");
        const char c = format[in];
        if (isLead && isLead(static_cast<unsigned char>(c))) {
            Require(in + 1 < format.size() && out.compare(at, 2, format.substr(in, 2)) == 0,
                    "a double-byte character copied whole");
            in += 2;
            at += 2;
        } else if (c == 'D' && !quoted) {
            // A quote right after the D opens no run of its own: the suffix's
            // run goes on, so no two quotes ever meet after a suffix.
            const bool joined = in + 1 < format.size() && format[in + 1] == '\'';
            const std::size_t size = joined ? suffix.size() - 1 : suffix.size();
            Require(out.compare(at, size, suffix, 0, size) == 0, "D becomes the day and suffix");
            in += joined ? 2 : 1;
            at += size;
            quoted = joined;
            Require(joined || at >= out.size() || out[at] != '\'', "a suffix's run ends once");
        } else {
            Require(out[at] == c, "every other character copied");
            quoted ^= c == '\'';
            ++in;
            ++at;
        }
    }
    Require(at == out.size(), "the picture ends on a character boundary");
    // The walk stopped at the limit, at the end, at a NUL or at a lone lead byte.
    const bool end = in >= format.size() || format[in] == '\0' ||
                     (isLead && isLead(static_cast<unsigned char>(format[in])) &&
                      (in + 1 >= format.size() || format[in + 1] == '\0'));
    Require(end || out.size() >= kExpandLimit, "nothing left out before the limit");
}

void CheckCut(std::string_view text, std::size_t limit, LeadBytePredicate isLead) {
    const std::string cut = CutText(text, limit, isLead);
    Require(cut.size() <= limit, "a cut text within its limit");
    Require(text.substr(0, cut.size()) == cut, "a cut text is a beginning of the text");
    Require(cut.find('\0') == std::string::npos, "no NUL in a cut text");
    std::size_t at = 0;
    while (at < cut.size())
        at += isLead && isLead(static_cast<unsigned char>(cut[at])) ? 2 : 1;
    Require(at == cut.size(), "a cut text ends on a character boundary");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int day = data[0] % 31 + 1;
    const LeadBytePredicate isLead = data[0] & 0x80 ? ShiftJisLead : nullptr;
    const std::string_view format = tempra::fuzz::Text(data + 1, size - 1);
    CheckExpansion(format, day, isLead);
    // The limits the options window cuts to: the user format, the short and long dates.
    for (std::size_t limit : {34, 16, 37})
        CheckCut(format, limit, isLead);
    return 0;
}
