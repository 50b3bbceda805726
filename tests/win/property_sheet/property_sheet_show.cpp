// Shows the event sheet's frame with its six page templates on the tabbed
// dialog, to look at them: property_sheet_show [narrow] [select N] [disable N]
// "narrow" makes the dialog narrow enough for the tabs to wrap into rows.
#include "app.h"
#include "event_fields.h"
#include "property_sheet.h"
#include "resource.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using tempra::TPropertyDialog;
using tempra::TPropertyPage;

// A page with its lists filled and a choice made, as the real sheet shows it.
class ShowPage : public TPropertyPage {
  public:
    // The template id is kept so SetupWindow knows which page it is filling.
    explicit ShowPage(UINT id) : TPropertyPage(winlayer::ModuleInstance(), id), id_(id) {}

  protected:
    // Only the schedule, action and description templates get sample content; the other three
    // pages show their controls as the template leaves them.
    void SetupWindow() override {
        if (id_ == IDD_EVENT_SCHEDULE) {
            Fill(Item(IDC_SCHED_FREQUENCY), tempra::kFrequencyNames, tempra::kFrequencyCount);
            ::CheckDlgButton(hwnd_, IDC_SCHED_MINUTES, BST_CHECKED);
            ::CheckDlgButton(hwnd_, IDC_SCHED_COMPLETED, BST_CHECKED);
            SetItemText(IDC_SCHED_DATE, "6/15/26");
            SetItemText(IDC_SCHED_TIME, "10:00:00 am");
            SetItemText(IDC_SCHED_INTERVAL, "1");
        }
        if (id_ == IDD_EVENT_ACTION)
            ::CheckDlgButton(hwnd_, IDC_ACTION_RUN, BST_CHECKED);
        if (id_ == IDD_EVENT_DESCRIPTION) {
            Fill(Item(IDC_DESC_RUNSTYLE), tempra::kRunStyleNames, tempra::kRunStyleCount);
            SetItemText(IDC_DESC_DESCRIPTION, "Backup");
            SetItemText(IDC_DESC_COMMANDLINE, "c:\\tools\\backup.bat");
        }
    }

  private:
    // Adds the names in array order, then selects index 0, the first name.
    static void Fill(HWND list, const char* const* names, int count) {
        for (int i = 0; i < count; ++i)
            ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i]));
        ::SendMessageA(list, CB_SETCURSEL, 0, 0);
    }

    UINT id_;
};

class ShowApp : public winlayer::Application {
  public:
    bool narrow = false;
    int select = 0;
    // A value of -1 leaves every tab enabled; any index of 0 or more is passed to EnableTab before
    // the dialog runs.
    int disable = -1;
    int result = 0;

  protected:
    // The sheet lives on this stack frame, and Execute runs its modal loop, so the WM_APP posted
    // below is only handled once the dialog's windows exist.
    void InitInstance() override {
        TPropertyDialog sheet(nullptr, IDD_EVENT_FRAME);
        const struct {
            const char* caption;
            UINT id;
        } pages[] = {{"&Description", IDD_EVENT_DESCRIPTION},
                     {"&Schedule", IDD_EVENT_SCHEDULE},
                     {"&Action", IDD_EVENT_ACTION},
                     {"&Options", IDD_EVENT_OPTIONS},
                     {"&Keys", IDD_EVENT_KEYS},
                     {"D&uration", IDD_EVENT_DURATION}};
        for (const auto& p : pages) {
            sheet.Add(p.caption, std::make_unique<ShowPage>(p.id));
        }
        if (disable >= 0)
            sheet.EnableTab(disable, false);
        // Adjusted once the windows exist, through a message to the dialog.
        ::PostThreadMessageA(::GetCurrentThreadId(), WM_APP, 0, 0);
        // This is set before Execute so that OnMessage, called from inside the modal loop, can
        // reach the dialog.
        pending_ = &sheet;
        result = static_cast<int>(sheet.Execute(*this));
        ::PostQuitMessage(0);
    }
    bool OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& r) override {
        if (msg == WM_APP && pending_) {
            HWND h = pending_->Handle();
            // The width shrinks to three fifths and the height stays the same; for example, 500
            // pixels wide becomes 300.
            if (narrow) {
                RECT rc;
                ::GetWindowRect(h, &rc);
                ::SetWindowPos(h, nullptr, 0, 0, (rc.right - rc.left) * 3 / 5, rc.bottom - rc.top,
                               SWP_NOMOVE | SWP_NOZORDER);
            }
            // The tab chosen with "select" on the command line is selected here, or tab 0 by
            // default.
            pending_->SelectTab(select);
            return true;
        }
        // Every other message goes on to the application's usual handling.
        return winlayer::Application::OnMessage(msg, w, l, r);
    }

  private:
    TPropertyDialog* pending_ = nullptr;
};

} // namespace

// Words it does not know are skipped. A trailing "select" or "disable" with no number after it is
// skipped too. A word that is not a number reads as 0 through atoi.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ShowApp app;
    for (int i = 1; i < __argc; ++i) {
        if (std::strcmp(__argv[i], "narrow") == 0)
            app.narrow = true;
        else if (std::strcmp(__argv[i], "select") == 0 && i + 1 < __argc)
            app.select = std::atoi(__argv[++i]);
        else if (std::strcmp(__argv[i], "disable") == 0 && i + 1 < __argc)
            app.disable = std::atoi(__argv[++i]);
    }
    return app.Run();
}
