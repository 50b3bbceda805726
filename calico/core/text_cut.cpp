#include "text_cut.h"

namespace calico {

std::string CutText(std::string_view text, std::size_t maxBytes, LeadBytePredicate isLead) {
    text = text.substr(0, text.find('\0'));
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t width = isLead && isLead(static_cast<unsigned char>(text[end])) ? 2 : 1;
        // A lead byte at the very end has no trail byte: drop it.
        if (end + width > text.size() || end + width > maxBytes)
            break;
        end += width;
    }
    return std::string(text.substr(0, end));
}

} // namespace calico
