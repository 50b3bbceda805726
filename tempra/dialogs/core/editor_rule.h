#pragma once
// Which editor the edit button beside a command line starts: pifedit for a
// .pif file, the batch file editor for a .bat file.
#include <string>
#include <string_view>

namespace tempra {

constexpr unsigned kEditorCommandChars = 199;
constexpr const char kCantEditText[] = "Can't edit this file type";
constexpr const char kNoBatchEditorText[] =
    "No batch file editor is set.\nChoose one in Options, System Options.";

struct EditorCommand {
    std::string commandLine; // what to start; empty when error is set
    std::string error;       // why nothing is started
};

// commandLine: the edit's text (its first 199 characters count), looked at in
// lower case; ".pif" and ".bat" count anywhere in it. batchFileEditor: the
// setting. pifEditorFound: "pifedit.exe" exists in the Windows directory.
// A .bat wins over a .pif. The editor is started with the whole lower-cased
// command line after a blank.
EditorCommand ChooseEditor(std::string_view commandLine, const std::string& batchFileEditor,
                           bool pifEditorFound);

} // namespace tempra
