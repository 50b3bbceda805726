// System Options and View Log File through the real application.
#include "desktop_file.h"
#include "gui_helpers.h"
#include "gui_support.h"
#include "help_window.h"
#include "resource.h"

#include "exec/launch_recorder.h"

#include <gtest/gtest.h>

namespace {

using guitest::AppUnderTest;
using guitest::BoxAnswerer;
using tempra::launch_testing::LaunchRecorder;
using viewtest::DialogAnswerer;
using viewtest::ItemText;
using viewtest::PressButton;

void SetItem(HWND dialog, int id, const std::string& text) {
    ::SetDlgItemTextA(dialog, id, text.c_str());
}

// Only BST_CHECKED counts; an indeterminate check box reads as unchecked.
bool Checked(HWND dialog, int id) {
    return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// Members are built in declaration order and destroyed in reverse. dir exists before the
// application and is destroyed after it, and effects is destroyed after ui.
class Options : public ::testing::Test {
  protected:
    // Launches the application makes go to the recorder, so the tests read its journal instead of
    // starting programs.
    Options() { ui.App().SetLaunchEffects(effects); }

    guitest::ScratchDir dir;
    LaunchRecorder effects; // outlives the application
    AppUnderTest ui;
};

TEST_F(Options, OkAppliesEveryFieldAtOnceAndTheDesktopKeepsThem) {
    ui.AddEvents({"c:\\apps\\notepad.exe"});
    const std::string before = ui.App().Client().List().DisplayText(ui.Lines().at(0));
    bool shownRight = false;
    // The callback runs while the dialog is open. It first records whether the initial values
    // matched, then changes every field before pressing OK, so a value that is not applied shows
    // up below.
    DialogAnswerer answer("System Options", [&](HWND d) {
        shownRight = Checked(d, IDC_SO_FREQUENCY) && Checked(d, IDC_SO_NEXTSCHEDULED) &&
                     Checked(d, IDC_SO_AUTOLOAD) && ItemText(d, IDC_SO_RESOLUTION) == "10" &&
                     ItemText(d, IDC_SO_BATCHEDITOR) == "notepad.exe" &&
                     ItemText(d, IDC_SO_LOGVIEWER) == "notepad.exe";
        ::CheckDlgButton(d, IDC_SO_FREQUENCY, BST_UNCHECKED);
        ::CheckDlgButton(d, IDC_SO_AUTOLOAD, BST_UNCHECKED);
        SetItem(d, IDC_SO_RESOLUTION, "30");
        SetItem(d, IDC_SO_BATCHEDITOR, "c:\\tools\\edit.com");
        SetItem(d, IDC_SO_LOGVIEWER, "write.exe");
        PressButton(d, IDOK);
    });
    ui.Command(CM_SYSTEMOPTIONS);
    ASSERT_TRUE(answer.Answered());
    EXPECT_TRUE(shownRight) << "the dialog shows the live values";

    const tempra::DesktopSettings& s = ui.App().Settings();
    EXPECT_FALSE(s.bDisplayFrequency);
    EXPECT_TRUE(s.bDisplayNextScheduled);
    EXPECT_FALSE(s.bAutoLoadChanges);
    EXPECT_EQ(s.nScheduleInterval, 30u);
    EXPECT_EQ(s.sBatchFileEditor, "c:\\tools\\edit.com");
    EXPECT_EQ(s.sLogFileViewer, "write.exe");
    // The next scheduled time moves into the second column at once.
    EXPECT_FALSE(ui.App().Client().DisplayFrequency());
    const std::string after = ui.App().Client().List().DisplayText(ui.Lines().at(0));
    EXPECT_NE(after, before);
    EXPECT_EQ(after.find("One Time"), std::string::npos) << after;

    // Saves now, then reads the desktop file back, so the new options are checked on disk as well
    // as in memory.
    ui.Command(CM_SAVESETTINGSNOW);
    tempra::DesktopSettings read;
    ASSERT_TRUE(tempra::LoadDesktopFile(tempra::kDesktopFileName, read));
    EXPECT_EQ(tempra::GetSystemOptions(read), tempra::GetSystemOptions(s));
}

TEST_F(Options, CancelChangesNothingEvenAfterTyping) {
    const tempra::SystemOptions before = tempra::GetSystemOptions(ui.App().Settings());
    DialogAnswerer answer("System Options", [](HWND d) {
        ::CheckDlgButton(d, IDC_SO_NEXTSCHEDULED, BST_UNCHECKED);
        SetItem(d, IDC_SO_RESOLUTION, "5");
        SetItem(d, IDC_SO_LOGVIEWER, "other.exe");
        PressButton(d, IDCANCEL);
    });
    ui.Command(CM_SYSTEMOPTIONS);
    ASSERT_TRUE(answer.Answered());
    // The typing in the dialog must not reach the settings, and the next-scheduled column stays
    // on.
    EXPECT_EQ(tempra::GetSystemOptions(ui.App().Settings()), before);
    EXPECT_TRUE(ui.App().Client().DisplayNextScheduled());
}

// Enter in the resolution edit closes the dialog without the edit losing the focus.
TEST_F(Options, AResolutionOutsideItsRangeIsPulledIn) {
    // A value below the range is raised to 1, and one above it is lowered to 59.
    for (const char* typed : {"0", "75"}) {
        DialogAnswerer answer("System Options", [&](HWND d) {
            SetItem(d, IDC_SO_RESOLUTION, typed);
            ::SendMessageA(d, WM_COMMAND, IDOK, 0);
        });
        ui.Command(CM_SYSTEMOPTIONS);
        ASSERT_TRUE(answer.Answered());
        EXPECT_EQ(ui.App().Settings().nScheduleInterval, typed[0] == '0' ? 1u : 59u) << typed;
    }
}

// A desktop file may hold a resolution of 60, which the dialog does not
// offer: OK without touching it keeps it, here and in the desktop file.
TEST_F(Options, AnUntouchedOkKeepsEveryStoredResolution) {
    for (uint32_t stored : {60u, 59u}) {
        SCOPED_TRACE(stored);
        // Set directly so the dialog opens on a value it does not offer itself.
        ui.App().Settings().nScheduleInterval = stored;
        std::string shown;
        DialogAnswerer answer("System Options", [&](HWND d) {
            // The dialog must show the stored value unchanged, even 60.
            shown = ItemText(d, IDC_SO_RESOLUTION);
            ::SendMessageA(::GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
        });
        ui.Command(CM_SYSTEMOPTIONS);
        ASSERT_TRUE(answer.Answered());
        EXPECT_EQ(shown, std::to_string(stored));
        EXPECT_EQ(ui.App().Settings().nScheduleInterval, stored);
        ui.Command(CM_SAVESETTINGSNOW);
        tempra::DesktopSettings read;
        ASSERT_TRUE(tempra::LoadDesktopFile(tempra::kDesktopFileName, read));
        EXPECT_EQ(read.nScheduleInterval, stored);
    }
}

// The list is rebuilt for the new options; the event the user selected stays
// selected.
TEST_F(Options, OkKeepsTheSelectedEventSelected) {
    ui.AddEvents({"c:\\apps\\alpha.exe", "c:\\apps\\beta.exe", "c:\\apps\\gamma.exe"});
    auto& list = ui.App().Client().List();
    // Selecting the last row and then a middle one checks that the kept selection is the one the
    // user chose, not a fixed position.
    for (int index : {2, 1}) {
        SCOPED_TRACE(index);
        // Pumping lets the application handle the selection as it would after a click.
        list.SetSel(index); // as a click selects it
        ui.Pump();
        DialogAnswerer answer("System Options", [](HWND d) {
            ::CheckDlgButton(d, IDC_SO_FREQUENCY, BST_UNCHECKED);
            ::SendMessageA(::GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
        });
        ui.Command(CM_SYSTEMOPTIONS);
        ASSERT_TRUE(answer.Answered());
        // Asserted so that the event lookup below does not use a wrong index.
        ASSERT_EQ(list.GetSel(), index);
        EXPECT_EQ(ui.App().Events().at(static_cast<size_t>(index))->description,
                  index == 2 ? "Gamma" : "Beta");
        // Turns the frequency column back on, so the next pass's uncheck is a real change that
        // rebuilds the list.
        ui.App().Settings().bDisplayFrequency = true;
    }
}

TEST_F(Options, HelpOpensTheOptionsTopic) {
    DialogAnswerer answer("System Options", [](HWND d) {
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_HELPBUTTON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(d, IDC_HELPBUTTON)));
        PressButton(d, IDCANCEL);
    });
    ui.Command(CM_SYSTEMOPTIONS);
    // The help button must open the System Options topic; CloseHelp then closes the help window.
    EXPECT_EQ(tempra::HelpTopicShown(), static_cast<unsigned>(HELPCTX_SYSTEM_OPTIONS));
    tempra::CloseHelp();
}

// ---- View Log File ----

void Logging(AppUnderTest& ui, const std::string& file, bool enabled = true) {
    // Adds one event, then makes the first event still logging to the default file, other than the
    // one described as Tempra, log to file instead. It returns after changing that one event.
    ui.AddEvents({"c:\\apps\\" + file + ".exe"});
    for (auto& e : ui.App().Events())
        if (e->logFileName == "tempra.log" && e->description != "Tempra") {
            e->logToFile = 1;
            e->logFileName = file;
            e->enabled = enabled ? 1 : 0;
            return;
        }
}

TEST_F(Options, NoLogFileSaysSo) {
    BoxAnswerer boxes({IDOK});
    ui.Command(CM_VIEWLOGFILE);
    // With no log file, one message box appears and nothing is started.
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].caption, "Tempra");
    EXPECT_EQ(boxes.Seen()[0].text, "No log file to view");
    EXPECT_TRUE(effects.journal.empty());
}

TEST_F(Options, OneLogFileOpensAtOnceWithoutADialog) {
    guitest::WriteFileBytes("tempra.log", "x\r\n");
    // With only one log file, the command opens it in the viewer at once, without the choice
    // dialog.
    ui.Key('V', true); // Ctrl+V
    EXPECT_EQ(effects.journal,
              (std::vector<std::string>{"start notepad.exe tempra.log in '' show 1", "close 100"}));
}

TEST_F(Options, SeveralLogFilesAreOfferedSorted) {
    guitest::WriteFileBytes("tempra.log", "");
    guitest::WriteFileBytes("zeta.log", "");
    guitest::WriteFileBytes("alpha log.txt", "");
    // zeta.log is given to both a disabled and an enabled event, yet is listed once. missing.log
    // does not exist on disk and is not listed.
    Logging(ui, "zeta.log", false); // a disabled event's file is offered too
    Logging(ui, "alpha log.txt");
    Logging(ui, "missing.log");
    Logging(ui, "zeta.log");

    std::vector<std::string> offered;
    int selected = -1;
    // Fills offered with the list's entries in order and selected with the current selection, and
    // returns the list so the caller can change it.
    auto read = [&](HWND d) {
        HWND list = ::GetDlgItem(d, IDC_VIEWLOG_LIST);
        offered.clear();
        for (int i = 0; i < ::SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
            char text[256] = "";
            ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            offered.push_back(text);
        }
        selected = static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0));
        return list;
    };
    {
        DialogAnswerer cancel("View Log File", [&](HWND d) {
            read(d);
            PressButton(d, IDCANCEL);
        });
        ui.Command(CM_VIEWLOGFILE);
        ASSERT_TRUE(cancel.Answered());
    }
    EXPECT_EQ(offered, (std::vector<std::string>{"alpha log.txt", "tempra.log", "zeta.log"}));
    EXPECT_EQ(selected, 0);
    EXPECT_TRUE(effects.journal.empty()) << "Cancel starts nothing";

    DialogAnswerer choose("View Log File", [&](HWND d) {
        ::SendMessageA(read(d), LB_SETCURSEL, 0, 0);
        PressButton(d, IDOK);
    });
    ui.Command(CM_VIEWLOGFILE);
    ASSERT_TRUE(choose.Answered());
    EXPECT_EQ(effects.Lines("start"),
              (std::vector<std::string>{"start notepad.exe \"alpha log.txt\" in '' show 1"}));
}

TEST_F(Options, AViewerThatCannotStartIsReported) {
    guitest::WriteFileBytes("tempra.log", "");
    // An empty viewer is reported as an error and nothing is started. A viewer that fails to start
    // is reported with the system's message for the error, then a blank line, then the command
    // line.
    ui.App().Settings().sLogFileViewer = "";
    ui.Command(CM_VIEWLOGFILE);
    EXPECT_EQ(effects.journal,
              (std::vector<std::string>{"error No log file viewer is set.\nChoose one in Options, "
                                        "System Options."}));

    effects.journal.clear();
    ui.App().Settings().sLogFileViewer = "nowhere.exe";
    effects.startSucceeds = false;
    effects.onStart = [] { ::SetLastError(ERROR_FILE_NOT_FOUND); };
    ui.Command(CM_VIEWLOGFILE);
    EXPECT_EQ(effects.Lines("error"),
              (std::vector<std::string>{"error File not found\n\nnowhere.exe tempra.log"}));
}

} // namespace
