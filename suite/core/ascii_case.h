#pragma once

// Case folding of the letters A..Z only; every other byte stays as it is.
// The names, switches and keywords the programs read and write are ASCII, and
// a fold that followed the user's code page would read the same file one way
// here and another way on a machine set up for another language.

#include <string>
#include <string_view>

namespace suite {

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string AsciiLowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = AsciiLower(c);
    return lowered;
}

inline std::string AsciiUppered(std::string_view text) {
    std::string uppered(text);
    for (char& c : uppered)
        c = AsciiUpper(c);
    return uppered;
}

constexpr bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

constexpr bool StartsWithIgnoreAsciiCase(std::string_view text, std::string_view prefix) {
    return prefix.size() <= text.size() &&
           EqualsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}

} // namespace suite
