#pragma once
// The mnemonic of a caption: the character after "&" ("&&" is a literal
// ampersand), in upper case, as Alt with that letter selects it.
#include <string_view>

namespace tempra {

// 0 when the caption has no mnemonic.
char MnemonicOf(std::string_view caption);
// Whether a typed character selects the caption (compared in upper case).
bool MatchesMnemonic(std::string_view caption, char typed);

} // namespace tempra
