#pragma once
// The pages of the program's own help: one topic per context number that the
// Help buttons and help commands ask for.
#include <string_view>

namespace tempra {

struct HelpTopic {
    unsigned context;
    std::string_view title;
    std::string_view text; // paragraphs separated by "\n\n"
};

// Every topic, the contents first and "Using Help" second.
const HelpTopic* HelpTopicsBegin();
const HelpTopic* HelpTopicsEnd();

// The topic of a context number; the contents when the number is unknown.
const HelpTopic& FindHelpTopic(unsigned context);

} // namespace tempra
