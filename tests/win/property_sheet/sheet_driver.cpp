/*
 * Builds the harness that runs the event property sheet inside a `TestApp` message loop, with six
 * logging `TestPage`s on the event frame. `Sheet` adds each page to its dialog and keeps plain
 * pointers to them in `pages_`. `Run` sets a one-shot thread timer and then enters the dialog's
 * modal `Execute`. The timer callback, `RunScript`, takes the script from `g_script` and runs it
 * inside that loop, and the dialog is cancelled if the script leaves it visible. `PumpUntil`,
 * `Settle`, `Press` and `ShownPages` pump and inspect the same application queue and page windows.
 */
#include "sheet_driver.h"

namespace proptest {

// clang-format off
WL_BEGIN_TABLE(TestApp)
    WL_EV(WM_TIMER, EvTimer),
WL_END_TABLE

WL_BEGIN_TABLE(TestPage)
    WL_CM(IDC_PAGE_NEXT, CmNextButton),
    WL_CM(IDC_PAGE_PREVIOUS, CmPreviousButton),
    WL_CM(IDC_PAGE_TEST, CmTestButton),
    WL_CM(IDC_PAGE_NOW, CmNowButton),
WL_END_TABLE
// clang-format on

TestPage::TestPage(UINT templateId, std::string name, Log& log)
    : TPropertyPage(winlayer::ModuleInstance(), templateId), name_(std::move(name)), log_(log) {}

bool TestPage::MayClose() {
    // Each step is logged before it answers, so a test can read the order in which the dialog
    // asked the pages.
    log_.push_back("may close " + name_);
    return !refuseMayClose;
}

bool TestPage::SaveData() {
    log_.push_back("save " + name_);
    return !refuseSave;
}

bool TestPage::CanClose() {
    log_.push_back("check " + name_);
    return !refuseCheck;
}

void TestPage::AfterSelected() {
    log_.push_back("after " + name_);
}

Sheet::Sheet(HWND owner) : dialog_(owner, IDD_EVENT_FRAME) {
    const struct {
        const char* caption;
        UINT id;
        const char* name;
    } pages[] = {{"&Description", IDD_EVENT_DESCRIPTION, "Description"},
                 {"&Schedule", IDD_EVENT_SCHEDULE, "Schedule"},
                 {"&Action", IDD_EVENT_ACTION, "Action"},
                 {"&Options", IDD_EVENT_OPTIONS, "Options"},
                 {"&Keys", IDD_EVENT_KEYS, "Keys"},
                 {"D&uration", IDD_EVENT_DURATION, "Duration"}};
    for (const auto& p : pages) {
        // The page gets `Sheet::log` by reference, so all six pages append to one shared log in
        // call order.
        auto page = std::make_unique<TestPage>(p.id, p.name, log);
        // The raw pointer is taken before the move, because `page` is empty afterwards.
        pages_.push_back(page.get());
        dialog_.Add(p.caption, std::move(page));
    }
}

HWND Sheet::Open() {
    return dialog_.CreateModeless(nullptr);
}

namespace {

// A thread timer created with a null window carries no user data to its callback, so the script
// reaches `RunScript` through this global.
std::function<void()>* g_script = nullptr;

void CALLBACK RunScript(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    if (g_script) {
        // The global is cleared before the script runs, so the script runs at most once per `Run`,
        // even if a further tick arrives.
        auto* script = g_script;
        g_script = nullptr;
        (*script)();
    }
}

} // namespace

INT_PTR Sheet::Run(TestApp& app, const std::function<void()>& script) {
    std::function<void()> wrapped = [&] {
        ::SetForegroundWindow(dialog_.Handle());
        Settle(app);
        script();
        // The script may already have closed or destroyed the dialog, hence the `IsBound` check
        // before the handle is used.
        if (dialog_.IsBound() && ::IsWindowVisible(dialog_.Handle())) {
            leftOpen_ = true;
            dialog_.CmCancel();
        }
    };
    leftOpen_ = false;
    g_script = &wrapped;
    ::SetTimer(nullptr, 0, 1, &RunScript);
    // The timer was set just before, so its first tick is handled inside this modal loop, once the
    // dialog exists.
    const INT_PTR result = dialog_.Execute(app);
    g_script = nullptr;
    // A dialog the script left open was cancelled by `wrapped`, and `kLeftOpen` replaces that
    // cancel result.
    return leftOpen_ ? kLeftOpen : result;
}

bool PumpUntil(TestApp& app, const std::function<bool()>& done, int milliseconds) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        app.PumpWaitingMessages();
        if (done())
            return true;
        // Unsigned subtraction before the cast keeps the elapsed time right across a
        // `GetTickCount` wrap.
        if (static_cast<int>(::GetTickCount() - start) > milliseconds)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void Settle(TestApp& app) {
    viewtest::Settle([&] { app.PumpWaitingMessages(); });
}

void Press(TestApp& app, WORD vk, std::initializer_list<WORD> modifiers) {
    viewtest::SendKeys(vk, modifiers);
    Settle(app);
}

std::vector<int> ShownPages(Sheet& sheet) {
    std::vector<int> shown;
    // The page's own `WS_VISIBLE` bit is tested instead of `IsWindowVisible`, so a shown page
    // counts even when the frame is hidden, as after `Open`.
    for (int i = 0; i < sheet.Dialog().GetEntryCount(); ++i)
        if (::GetWindowLongA(sheet.PageHandle(i), GWL_STYLE) & WS_VISIBLE)
            shown.push_back(i);
    return shown;
}

} // namespace proptest
