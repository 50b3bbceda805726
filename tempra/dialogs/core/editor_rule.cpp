/*
 * Picks the command the edit button starts for a command line, or the message to show when nothing
 * can be started. The .bat test runs after the .pif test and replaces its editor, so a .bat file
 * wins.
 */
#include "editor_rule.h"

#include "ascii_case.h"

#include <cctype>

namespace tempra {

namespace {

bool IsBlank(const std::string& text) {
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

EditorCommand ChooseEditor(std::string_view commandLine, const std::string& batchFileEditor,
                           bool pifEditorFound) {
    // Only the first 199 characters are searched and passed on, so a 250-character line starts the
    // editor with its first 199 characters lowered.
    const std::string lowered = suite::AsciiLowered(commandLine.substr(0, kEditorCommandChars));

    std::string editor;
    if (lowered.find(".pif") != std::string::npos && pifEditorFound)
        editor = "pifedit ";
    if (lowered.find(".bat") != std::string::npos) {
        // An empty setting would start the batch file itself.
        if (IsBlank(batchFileEditor))
            return EditorCommand{std::string(), kNoBatchEditorText};
        editor = batchFileEditor + " ";
    }
    if (editor.empty())
        return EditorCommand{std::string(), kCantEditText};
    return EditorCommand{editor + lowered, std::string()};
}

} // namespace tempra
