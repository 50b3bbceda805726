/*
 * Checks how ChooseEditor builds an edit command from an event's command line: .bat anywhere in
 * the lowercased text calls the batch editor, even after a .pif; .pif alone calls pifedit only
 * when the PIF editor is allowed; other lines, or a blank batch editor, give an error text.
 */
#include "editor_rule.h"

#include <gtest/gtest.h>

namespace tempra {
namespace {

TEST(EditorRule, ChoosesTheEditorByTheFileType) {
    struct {
        const char* commandLine;
        const char* batchEditor;
        bool pifEditor;
        const char* command;
        const char* error;
    } cases[] = {
        {"C:\\BIN\\Backup.BAT /Full", "notepad.exe", false, "notepad.exe c:\\bin\\backup.bat /full",
         ""},
        {"c:\\apps\\word.exe", "notepad.exe", true, "", kCantEditText},
        {"c:\\dos\\edit.pif", "notepad.exe", true, "pifedit c:\\dos\\edit.pif", ""},
        {"c:\\dos\\edit.pif", "notepad.exe", false, "", kCantEditText},
        {"c:\\dos\\run.pif x.bat", "edit.com", true, "edit.com c:\\dos\\run.pif x.bat", ""},
        {"c:\\x.bathtub.exe", "ed", false, "ed c:\\x.bathtub.exe", ""}, // anywhere in the text
        {"", "notepad.exe", true, "", kCantEditText},
        {"go.bat", "", false, "", kNoBatchEditorText},
        {"go.bat", "  ", true, "", kNoBatchEditorText},
    };
    for (const auto& c : cases) {
        const EditorCommand e = ChooseEditor(c.commandLine, c.batchEditor, c.pifEditor);
        EXPECT_EQ(e.commandLine, c.command) << c.commandLine;
        EXPECT_EQ(e.error, c.error) << c.commandLine;
    }
}

TEST(EditorRule, ReadsAtMost199Characters) {
    // 209 characters reach past the 199 that are read, so the .bat is not seen; the 194 of the
    // next line fit.
    std::string longLine = "edit " + std::string(200, 'x') + ".bat";
    EXPECT_EQ(ChooseEditor(longLine, "notepad.exe", false).error, kCantEditText);
    std::string fits = std::string(190, 'x') + ".bat";
    EXPECT_EQ(ChooseEditor(fits, "n", false).commandLine, "n " + fits);
}

} // namespace
} // namespace tempra
