#include "mnemonic.h"

#include <cctype>

namespace tempra {

namespace {

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

} // namespace

char MnemonicOf(std::string_view caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            return Upper(caption[i + 1]);
        ++i; // "&&": a literal ampersand
    }
    return 0;
}

bool MatchesMnemonic(std::string_view caption, char typed) {
    const char mnemonic = MnemonicOf(caption);
    return mnemonic != 0 && typed != 0 && mnemonic == Upper(typed);
}

} // namespace tempra
