/*
 * Finds a caption's mnemonic and compares a typed key with it in upper case, so 'p' and 'P' select
 * the same caption.
 */
#include "mnemonic.h"

#include "ascii_case.h"

namespace tempra {

char MnemonicOf(std::string_view caption) {
    // A trailing '&' marks nothing, so the loop stops one character short.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            return suite::AsciiUpper(caption[i + 1]);
        ++i; // "&&": a literal ampersand
    }
    return 0;
}

bool MatchesMnemonic(std::string_view caption, char typed) {
    const char mnemonic = MnemonicOf(caption);
    return mnemonic != 0 && typed != 0 && mnemonic == suite::AsciiUpper(typed);
}

} // namespace tempra
