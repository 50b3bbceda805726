// Opens one of the dialogs for a look:
// controls_demo options | log | dir | program | info | controls
#include "browse.h"
#include "control_dialog.h"
#include "event_info_dialog.h"
#include "resource.h"
#include "system_options_dialog.h"
#include "view_log_dialog.h"

#include <cstring>

namespace {

// The control dialog with the calendar open on a date.
class DemoDialog : public controltest::ControlDialog {
  protected:
    // The base binds each control to its window, so it runs before any text or value is set here.
    void SetupWindow() override {
        ControlDialog::SetupWindow();
        directory.SetText("C:\\windows\\");
        commandLine.SetText("c:\\jobs\\nightly.bat");
        editor.SetText("notepad.exe");
        // The interval's maximum, so its up arrow shows disabled.
        interval.SetValue(9999, false, false);
        date.SetDate(tempra::Date(29, 2, 1996));
        calendar.SetDate(tempra::Date(15, 7, 2027));
        // The calendar opens once the dialog is up and active.
        ::SetTimer(hwnd_, 1, 1500, nullptr);
    }
    // Timer 1 is killed on its first tick, then a posted companion-button click opens the calendar
    // popup by the dialog's usual command path.
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_TIMER && wParam == 1) {
            ::KillTimer(hwnd_, 1);
            ::PostMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(IDC_COMPANIONBUTTON, BN_CLICKED),
                           reinterpret_cast<LPARAM>(calendar.Button()->Handle()));
        }
        // Every message, the timer's too, still reaches the base for its own handling.
        return ControlDialog::HandleMessage(msg, wParam, lParam);
    }
};

} // namespace

// The command-line word picks the dialog; any other word, or none, opens the control dialog.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command, int) {
    // The standard common control classes are registered before any dialog is made.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    if (std::strcmp(command, "options") == 0) {
        tempra::SystemOptions options;
        tempra::DlgSystemOptions(nullptr, options).Execute();
    } else if (std::strcmp(command, "dir") == 0) {
        std::string chosen;
        tempra::BrowseDirectory(nullptr, "C:\\windows", chosen);
    } else if (std::strcmp(command, "program") == 0) {
        std::string chosen;
        tempra::BrowseProgram(nullptr, nullptr, "Programs |*.exe;*.com;*.pif;*.bat|", chosen);
    } else if (std::strcmp(command, "info") == 0) {
        tempra::Event event;
        event.description = "Synchronise the documents folder";
        event.workingDirectory = "C:\\Program Files\\Sync Tools";
        event.commandLine =
            "\"C:\\Program Files\\Sync Tools\\syncnow.exe\" /profile=nightly /quiet";
        event.frequency = tempra::WeekDays;
        // The run is a few seconds after its scheduled time, so the two times differ on screen.
        event.lastExecuted = tempra::Time(tempra::Date(11, 12, 2026), 22, 0, 4);
        event.lastScheduled = tempra::Time(tempra::Date(11, 12, 2026), 22, 0, 0);
        event.nextScheduled = tempra::Time(tempra::Date(14, 12, 2026), 22, 0, 0);
        tempra::DlgEventInfo info(nullptr, event);
        // The last miss and result are given to the dialog, not to the event.
        info.SetLastMissed(tempra::Time(tempra::Date(10, 12, 2026), 22, 0, 0));
        info.SetLastResult("Exit code 0 after 0:03:12");
        info.Execute();
    } else if (std::strcmp(command, "log") == 0) {
        const std::vector<std::string> names = {"tempra.log", "nightly.log", "backup.log"};
        tempra::DlgViewLog(nullptr, names).Execute();
    } else {
        DemoDialog dialog;
        dialog.Execute(nullptr);
    }
    return 0;
}
