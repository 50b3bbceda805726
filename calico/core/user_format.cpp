#include "user_format.h"

namespace calico {

const char* DaySuffix(int day) {
    if (day >= 4 && day <= 20)
        return "th";
    switch (day % 10) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

std::string ExpandUserFormat(std::string_view userFormat, int day, LeadBytePredicate isLead) {
    const char* suffix = DaySuffix(day);
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < userFormat.size() && out.size() < kExpandLimit; ++i) {
        char c = userFormat[i];
        if (c == '\0')
            break;
        if (isLead && isLead(static_cast<unsigned char>(c))) {
            if (i + 1 >= userFormat.size() || userFormat[i + 1] == '\0')
                break; // a lead byte without its trail byte
            out += c;
            out += userFormat[++i];
        } else if (c == '\'') {
            quoted = !quoted;
            out += c;
        } else if (c == 'D' && !quoted) {
            out += 'd';
            out += '\'';
            out += suffix;
            // A quoted run right after the D joins the suffix's run: two
            // quotes in a row would read as one literal quote.
            if (i + 1 < userFormat.size() && userFormat[i + 1] == '\'') {
                ++i;
                quoted = true;
            } else {
                out += '\'';
            }
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace calico
