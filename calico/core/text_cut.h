#pragma once
// Cutting ANSI text to a byte limit without splitting a double-byte character.
#include <cstddef>
#include <string>
#include <string_view>

namespace calico {

// Tells whether a byte starts a two-byte character in the active code page.
// Null means a single-byte code page.
using LeadBytePredicate = bool (*)(unsigned char);

// The longest prefix of text (up to its first NUL) of at most maxBytes bytes
// that ends on a character boundary.
std::string CutText(std::string_view text, std::size_t maxBytes,
                    LeadBytePredicate isLead = nullptr);

} // namespace calico
