#pragma once
// The errors of a schedule text as one string, for a failure message.
#include "skd_text.h"

#include <string>
#include <vector>

namespace tempra::skd {

inline std::string Joined(const std::vector<TextError>& errors) {
    std::string all;
    for (const TextError& e : errors)
        all += std::to_string(e.line) + ": " + e.message + "\n";
    return all;
}

} // namespace tempra::skd
