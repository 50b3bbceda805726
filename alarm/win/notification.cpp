// The notification window (107): an alarm's name, icon, the time it rang and
// its note, with Snooze and its lengths beside the note. It sounds until it
// is answered. It opens on top of every window but does not take the
// keyboard: keys typed for another program stay there and can neither snooze
// nor dismiss it. Once clicked, its close box and Escape dismiss it; it has no
// default button, so Enter answers nothing.
//
// Each notification is a window of its own, answered at once and in any
// order: several alarms due together open several windows, each a title bar
// below and right of the one before, so the user sees they are several. The
// sound goes on while any of them is unanswered. While any is open the main
// window is disabled, as under a dialog box.
#include "resource.h"
#include "wakely.h"

namespace wakely {

namespace {

constexpr UINT_PTR kSoundTick = 1;
constexpr UINT kSoundTickMs = 250;

struct Notification {
    Wakely* app;
    AlarmRecord record; // as it rang: the list's may change or go meanwhile
    suite::Icon icon;
    int64_t shownAt;
    std::function<void(int64_t)> answered;
    suite::Icon redrawn{}; // the icon drawn again for a new DPI
    bool soundFailed = false;
};

// The application whose notifications are open on this thread, for the hook
// that gives them their keys.
Wakely* keysApp = nullptr;

Notification* Args(HWND hwnd) {
    return reinterpret_cast<Notification*>(GetWindowLongPtrA(hwnd, DWLP_USER));
}

bool IsOpenNotification(const Wakely& app, HWND hwnd) {
    for (const RingingWindow& open : app.notifications)
        if (open.window == hwnd)
            return true;
    return false;
}

// The dialog boxes' own loops (the main window's, an editing dialog's, a
// message box's) know only their own window: this hook, on every message
// taken from the queue, gives a notification its keys (Escape, Tab).
LRESULT CALLBACK NotificationKeys(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE && keysApp) {
        MSG* msg = reinterpret_cast<MSG*>(lParam);
        if (msg->hwnd && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
            const HWND root = GetAncestor(msg->hwnd, GA_ROOT);
            if (IsOpenNotification(*keysApp, root) && IsDialogMessageA(root, msg))
                msg->message = WM_NULL;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void OnInit(HWND hwnd, Notification& n) {
    SetWindowLongPtrA(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(&n));
    const Wakely& app = *n.app;
    SetWindowTextA(hwnd, n.record.name.c_str());
    SetControlIcon(hwnd, IDC_ALARMICON, n.icon.Get());
    SetDlgItemTextA(hwnd, IDC_DATE, DateText(n.shownAt, app.rules).c_str());
    SetDlgItemTextA(hwnd, IDC_TIME, TimeText(n.shownAt, app.rules).c_str());
    SetDlgItemTextA(hwnd, IDC_SUBJECT, SubjectText(n.record.subject).c_str());
    HWND lengths = GetDlgItem(hwnd, IDC_SNOOZE_LENGTH);
    for (const int minutes : kSnoozeMinutes) {
        const std::string text = std::to_string(minutes) + " minutes";
        const LRESULT at =
            SendMessageA(lengths, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // Each row carries its length: the row's place says nothing once a
        // list sorts or gains a row.
        SendMessageA(lengths, CB_SETITEMDATA, static_cast<WPARAM>(at), minutes);
        if (minutes == app.snoozeMinutes)
            SendMessageA(lengths, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    ShowWindow(GetDlgItem(hwnd, IDC_SOUND_NOTE), n.soundFailed ? SW_SHOWNA : SW_HIDE);
    SetTimer(hwnd, kSoundTick, kSoundTickMs, nullptr);
}

// The notification is gone, answered or with its owner: the sound, the
// keys, the main window and the machine's wakefulness follow.
void Closed(HWND hwnd, Notification& n) {
    Wakely& app = *n.app;
    KillTimer(hwnd, kSoundTick);
    auto& open = app.notifications;
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->window == hwnd) {
            open.erase(it);
            break;
        }
    }
    app.ringer.Close(*app.effects);
    if (!open.empty())
        return;
    app.effects->KeepAwake(false);
    if (app.keysHook) {
        UnhookWindowsHookEx(app.keysHook);
        app.keysHook = nullptr;
        keysApp = nullptr;
    }
    // A dialog box of ours still open over it enables it when it ends.
    if (app.main && app.modalDepth == 0)
        EnableWindow(app.main, TRUE);
}

// The user's answer: the window goes, then the answer is applied.
void Answer(HWND hwnd, int64_t snoozeUntil) {
    std::unique_ptr<Notification> n(Args(hwnd));
    if (!n)
        return;
    SetWindowLongPtrA(hwnd, DWLP_USER, 0);
    DestroyWindow(hwnd);
    Closed(hwnd, *n);
    if (n->answered)
        n->answered(snoozeUntil);
}

void Snooze(HWND hwnd, Notification& n) {
    Wakely& app = *n.app;
    const LRESULT at = SendDlgItemMessageA(hwnd, IDC_SNOOZE_LENGTH, CB_GETCURSEL, 0, 0);
    const LRESULT data = at >= 0 ? SendDlgItemMessageA(hwnd, IDC_SNOOZE_LENGTH, CB_GETITEMDATA,
                                                       static_cast<WPARAM>(at), 0)
                                 : CB_ERR;
    const int minutes = data > 0 ? static_cast<int>(data) : app.snoozeMinutes;
    const int64_t until = app.Now() + minutes * 60;
    if (minutes != app.snoozeMinutes) {
        app.snoozeMinutes = minutes;
        CheckWritten(app, app.main, WriteSnoozeMinutes(*app.file, minutes));
    }
    Answer(hwnd, until);
}

INT_PTR CALLBACK NotificationProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInit(hwnd, *reinterpret_cast<Notification*>(lParam));
        // No focus now: it would take the keyboard from the user's program.
        // Once clicked, the window gives it to the note.
        return FALSE;
    }
    Notification* n = Args(hwnd);
    if (!n)
        return FALSE;
    switch (message) {
    case WM_TIMER:
        if (wParam == kSoundTick) {
            Wakely& app = *n->app;
            app.ringer.Tick(*app.effects, app.clock->NowMs());
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDCANCEL: // the close box, Escape
            Answer(hwnd, 0);
            return TRUE;
        case IDC_SNOOZE:
            if (HIWORD(wParam) == BN_CLICKED)
                Snooze(hwnd, *n);
            return TRUE;
        case IDOK: // Enter: nothing
            return TRUE;
        }
        return FALSE;
    case dpi::kChangedMessage: {
        // On a monitor of another scale: the icon drawn for it.
        const int size = dpi::IconSize(dpi::OnChanged(hwnd, wParam, lParam));
        suite::Icon icon = LoadAlarmIcon(*n->app, n->record, size);
        SetControlIcon(hwnd, IDC_ALARMICON, icon.Get());
        n->redrawn = std::move(icon);
        return FALSE; // the dialog manager scales the rest
    }
    case WM_DESTROY: {
        // Unanswered: its owner went (the program ends).
        std::unique_ptr<Notification> gone(n);
        SetWindowLongPtrA(hwnd, DWLP_USER, 0);
        Closed(hwnd, *gone);
        return FALSE;
    }
    }
    return FALSE;
}

// A new notification goes a title bar below and right of the newest one
// open, back to the top or the left of the work area where it would leave it.
void PlaceAmongOthers(const Wakely& app, HWND box) {
    if (app.notifications.empty())
        return; // centred, as the template says
    RECT last, own, area;
    GetWindowRect(app.notifications.back().window, &last);
    GetWindowRect(box, &own);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const int at = dpi::ForWindow(box);
    const int step = dpi::Metric(SM_CYCAPTION, at) + dpi::Metric(SM_CYFRAME, at) +
                     dpi::Metric(92 /* SM_CXPADDEDBORDER */, at);
    const int width = own.right - own.left, height = own.bottom - own.top;
    int x = last.left + step, y = last.top + step;
    if (y + height > area.bottom)
        y = area.top;
    if (x + width > area.right)
        x = area.left;
    SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

bool OpenNotification(Wakely& app, HWND owner, const AlarmRecord& record, suite::Icon icon,
                      int64_t shownAt, std::function<void(int64_t snoozeUntil)> answered) {
    auto n = std::make_unique<Notification>(
        Notification{&app, record, std::move(icon), shownAt, std::move(answered)});
    const bool first = app.notifications.empty();
    n->soundFailed = app.ringer.Open(*app.effects, app.sound, app.clock->NowMs());
    if (first && app.wakeComputer)
        app.effects->KeepAwake(true);
    HWND box = CreateDialogParamA(app.instance, MAKEINTRESOURCEA(IDD_NOTIFY), owner,
                                  NotificationProc, reinterpret_cast<LPARAM>(n.get()));
    if (!box) {
        app.ringer.Close(*app.effects);
        if (first)
            app.effects->KeepAwake(false);
        return false;
    }
    n.release(); // the window's now
    PlaceAmongOthers(app, box);
    app.notifications.push_back({box, record.id});
    if (first) {
        keysApp = &app;
        app.keysHook =
            SetWindowsHookExA(WH_GETMESSAGE, NotificationKeys, nullptr, GetCurrentThreadId());
    }
    // The main window waits for the answers, as under a dialog box.
    if (owner == app.main && app.main)
        EnableWindow(app.main, FALSE);
    SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Shown without the keyboard: a screen reader is told, so that it says
    // the alarm; the tray icon's Enter hands the window the keys.
    NotifyWinEvent(EVENT_SYSTEM_ALERT, box, OBJID_CLIENT, CHILDID_SELF);
    return true;
}

bool NotificationOpenFor(const Wakely& app, uint32_t alarm) {
    for (const RingingWindow& open : app.notifications)
        if (open.alarm == alarm)
            return true;
    return false;
}

} // namespace wakely
