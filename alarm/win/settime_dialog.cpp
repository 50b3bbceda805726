// The set-time dialog (114): time of day, repeat kind, weekdays or days of
// the month, and the date; half height unless days are to be chosen.
#include "readers.h"
#include "resource.h"
#include "scoped_flag.h"
#include "settime_rules.h"
#include "wakely.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>

namespace wakely {

namespace {

// Posted after a change of DPI, to lay the dialog out again once the
// dialog manager has scaled its controls.
constexpr UINT kRelayout = WM_APP + 1;

// Holds everything the dialog needs between messages. It lives on the stack of RunSetTimeDialog
// for the whole modal run, and its address reaches OnInit through the dialog's creation parameter.
struct SetTimeState {
    Wakely* app = nullptr;
    AlarmRecord* record = nullptr;
    LocalFields due;            // the record's due, as set, when the dialog opened
    int windowDpi = dpi::kBase; // of the dialog
    // Window heights in pixels, taken once in OnInit and rescaled by OnDpiChanged; ShowKind
    // switches between them.
    int fullHeight = 0, halfHeight = 0;
    RECT dateFrame{}, dateSpin{}; // as laid out, in client coordinates
    // Set only while SetBoxText writes a box, so that OnBoxChange ignores the EN_CHANGE that its
    // own write sends back.
    bool undoing = false;
    // The last accepted text of each checked box, to undo a bad change.
    std::string last[IDC_YEAR - IDC_HOUR + 1];
    // A system brush taken from GetSysColorBrush, not created here, so nothing frees it.
    HBRUSH white = nullptr;
};

// Valid only after OnInit has stored the state pointer in DWLP_USER.
SetTimeState& State(HWND hwnd) {
    return *reinterpret_cast<SetTimeState*>(GetWindowLongPtrA(hwnd, DWLP_USER));
}

// The combo index is read as the RepeatKind itself. OnInit adds the kind names in enum order from
// 0 up to Once, so index k names kind k.
RepeatKind SelectedKind(HWND hwnd) {
    return static_cast<RepeatKind>(SendDlgItemMessageA(hwnd, IDC_REPEAT, CB_GETCURSEL, 0, 0));
}

// Texts longer than the buffer are cut short; the boxes hold only short numbers.
std::string Text(HWND hwnd, int id) {
    char text[32] = "";
    GetDlgItemTextA(hwnd, id, text, sizeof text);
    return text;
}

// GetWindowRect gives screen coordinates; mapping its two corner points turns them into dialog
// client coordinates.
RECT ClientRectOf(HWND hwnd, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(hwnd, id), &r);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void Show(HWND hwnd, int id, bool on) {
    ShowWindow(GetDlgItem(hwnd, id), on ? SW_SHOW : SW_HIDE);
}

// Each call starts from the saved dateFrame and dateSpin, so switching kinds back and forth never
// narrows the frame twice.
void ShowKind(HWND hwnd, RepeatKind kind) {
    SetTimeState& s = State(hwnd);
    const bool weekly = kind == RepeatKind::Weekly, monthly = kind == RepeatKind::Monthly;
    const bool yearly = kind == RepeatKind::Yearly, once = kind == RepeatKind::Once;
    for (int i = 0; i < 7; ++i)
        Show(hwnd, IDC_WEEKDAY0 + i, weekly);
    for (int d = 1; d <= 31; ++d)
        Show(hwnd, IDC_MONTHDAY1 + d - 1, monthly);
    Show(hwnd, IDC_DAYSGROUP, weekly || monthly);
    for (int id : {IDC_DATELABEL, IDC_DATEFRAME, IDC_DAY, IDC_COLON2, IDC_MONTH, IDC_DATESPIN})
        Show(hwnd, id, yearly || once);
    Show(hwnd, IDC_COLON3, once);
    Show(hwnd, IDC_YEAR, once);
    // YEARLY: day and month only, in a frame of half the width, the arrows beside it.
    RECT frame = s.dateFrame, spin = s.dateSpin;
    // The cut runs from the frame's right edge back past the year's colon, plus a small gap. For
    // example, with a frame right of 200, a colon left of 150 and a 2-pixel gap, the cut is 52:
    // the frame ends at 148 and the arrows move 52 left.
    if (yearly) {
        const RECT year = ClientRectOf(hwnd, IDC_COLON3);
        const int cut = frame.right - year.left + dpi::Scale(2, s.windowDpi);
        frame.right -= cut;
        OffsetRect(&spin, -cut, 0);
    }
    MoveWindow(GetDlgItem(hwnd, IDC_DATEFRAME), frame.left, frame.top, frame.right - frame.left,
               frame.bottom - frame.top, TRUE);
    MoveWindow(GetDlgItem(hwnd, IDC_DATESPIN), spin.left, spin.top, spin.right - spin.left,
               spin.bottom - spin.top, TRUE);
    // Full height only while days are to be chosen.
    RECT window;
    GetWindowRect(hwnd, &window);
    const int height = weekly || monthly ? s.fullHeight : s.halfHeight;
    // Resizes only when the height actually differs, so calls that change nothing leave the window
    // alone.
    if (window.bottom - window.top != height)
        SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Hours 0 to 11 check AM and 12 and up check PM; for example 12 gives PM and 0 gives AM.
void MarkHalfOfDay(HWND hwnd, int hour) {
    const bool pm = hour >= 12;
    CheckDlgButton(hwnd, IDC_AM, pm ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(hwnd, IDC_PM, pm ? BST_CHECKED : BST_UNCHECKED);
}

// Any id that is not one of the first four maps to Year, so callers pass only ids that IsBox
// accepts.
TimeBox BoxOf(int id) {
    switch (id) {
    case IDC_HOUR:
        return TimeBox::Hour;
    case IDC_MINUTE:
        return TimeBox::Minute;
    case IDC_DAY:
        return TimeBox::Day;
    case IDC_MONTH:
        return TimeBox::Month;
    default:
        return TimeBox::Year;
    }
}

bool IsBox(int id) {
    return id == IDC_HOUR || id == IDC_MINUTE || id == IDC_DAY || id == IDC_MONTH || id == IDC_YEAR;
}

// Hour and minute share the time arrows; day, month and year share the date arrows. OnBoxFocus
// re-aims one arrows control at whichever box has the focus.
int SpinOf(int box) {
    return box == IDC_HOUR || box == IDC_MINUTE ? IDC_TIMESPIN : IDC_DATESPIN;
}

// Enables the arrows, makes the focused box their buddy, and sets their range from BoxRange and
// their position from the box's number. Text that is not a number starts them at 0 through atoi.
void OnBoxFocus(HWND hwnd, int box) {
    int lo = 0, hi = 0;
    BoxRange(BoxOf(box), lo, hi);
    HWND spin = GetDlgItem(hwnd, SpinOf(box));
    EnableWindow(spin, TRUE);
    SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(hwnd, box)), 0);
    SendMessageA(spin, UDM_SETRANGE32, lo, hi);
    SendMessageA(spin, UDM_SETPOS32, 0, std::atoi(Text(hwnd, box).c_str()));
}

// The flag covers only the write itself. Afterwards the text is recorded as the last accepted one,
// so a later bad edit falls back to it. The index runs from IDC_HOUR, within the array sized from
// IDC_HOUR to IDC_YEAR.
void SetBoxText(HWND hwnd, int box, const std::string& text) {
    SetTimeState& s = State(hwnd);
    {
        const suite::ScopedFlag undoing(s.undoing); // the box's EN_CHANGE comes back at once
        SetDlgItemTextA(hwnd, box, text.c_str());
    }
    s.last[box - IDC_HOUR] = text;
}

// Passes the year the record had when the dialog opened, not the year box, to FixOnLeaving. The
// text is rewritten only when the fix changes it.
void OnBoxLeave(HWND hwnd, int box) {
    EnableWindow(GetDlgItem(hwnd, SpinOf(box)), FALSE);
    SetTimeState& s = State(hwnd);
    const std::string text = Text(hwnd, box);
    const std::string fixed = FixOnLeaving(BoxOf(box), text, s.due.year);
    if (fixed != text)
        SetBoxText(hwnd, box, fixed);
}

// A rejected edit puts the last accepted text back and moves the caret to its end. An accepted
// hour also updates the AM and PM marks.
void OnBoxChange(HWND hwnd, int box) {
    SetTimeState& s = State(hwnd);
    if (s.undoing)
        return;
    const std::string text = Text(hwnd, box);
    if (!AcceptWhileTyping(BoxOf(box), text)) {
        HWND control = GetDlgItem(hwnd, box);
        SetBoxText(hwnd, box, s.last[box - IDC_HOUR]);
        const int end = GetWindowTextLengthA(control);
        SendMessageA(control, EM_SETSEL, end, end);
        return;
    }
    s.last[box - IDC_HOUR] = text;
    if (box == IDC_HOUR)
        MarkHalfOfDay(hwnd, std::atoi(text.c_str()));
}

// Because the leaving checks run first, the numbers read below are already fixed. GetDlgItemInt
// reads them unsigned and yields 0 for text it cannot parse.
void Accept(HWND hwnd) {
    SetTimeState& s = State(hwnd);
    // Enter does not move the focus: the checks on leaving apply here too.
    for (int box : {IDC_HOUR, IDC_MINUTE, IDC_DAY, IDC_MONTH, IDC_YEAR})
        OnBoxLeave(hwnd, box);
    SetTimeChoice choice;
    choice.kind = SelectedKind(hwnd);
    choice.hour = static_cast<int>(GetDlgItemInt(hwnd, IDC_HOUR, nullptr, FALSE));
    choice.minute = static_cast<int>(GetDlgItemInt(hwnd, IDC_MINUTE, nullptr, FALSE));
    choice.day = static_cast<int>(GetDlgItemInt(hwnd, IDC_DAY, nullptr, FALSE));
    choice.month = static_cast<int>(GetDlgItemInt(hwnd, IDC_MONTH, nullptr, FALSE));
    choice.year = static_cast<int>(GetDlgItemInt(hwnd, IDC_YEAR, nullptr, FALSE));
    // Weekday i sets bit i and month day d sets bit d-1; for example, day 31 sets bit 30.
    for (int i = 0; i < 7; ++i)
        if (IsDlgButtonChecked(hwnd, IDC_WEEKDAY0 + i) == BST_CHECKED)
            choice.weekdays |= 1u << i;
    for (int d = 1; d <= 31; ++d)
        if (IsDlgButtonChecked(hwnd, IDC_MONTHDAY1 + d - 1) == BST_CHECKED)
            choice.days |= 1u << (d - 1);
    ApplySetTime(*s.record, choice, s.app->Now(), s.app->rules);
    // A result of 1 is the only one that makes RunSetTimeDialog return true.
    EndDialog(hwnd, 1);
}

void OnInit(HWND hwnd, SetTimeState& s) {
    // Must come first, because every helper below reaches the state through State.
    SetWindowLongPtrA(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(&s));
    s.windowDpi = dpi::ForWindow(hwnd);
    // The boxes' own colour (white but in a high-contrast scheme).
    s.white = GetSysColorBrush(COLOR_WINDOW);
    NameBox(hwnd, IDC_HOUR, "Event time, hours");
    NameBox(hwnd, IDC_MINUTE, "Event time, minutes");
    NameBox(hwnd, IDC_DAY, "Event date, day");
    NameBox(hwnd, IDC_MONTH, "Event date, month");
    NameBox(hwnd, IDC_YEAR, "Event date, year");
    NameArrows(hwnd, IDC_TIMESPIN, "Event time");
    NameArrows(hwnd, IDC_DATESPIN, "Event date");
    const AlarmRecord& r = *s.record;
    // The time the alarm is set for, also on a day that skips it.
    s.due = MeantLocalTime(r.due, r.clock, s.app->rules);
    // Written through SetBoxText so that `last` starts out holding each box's opening text.
    SetBoxText(hwnd, IDC_HOUR, std::to_string(s.due.hour));
    // Minutes are padded to two digits, so 5 shows as "05".
    SetBoxText(hwnd, IDC_MINUTE, (s.due.minute < 10 ? "0" : "") + std::to_string(s.due.minute));
    SetBoxText(hwnd, IDC_DAY, std::to_string(s.due.day));
    SetBoxText(hwnd, IDC_MONTH, std::to_string(s.due.month));
    SetBoxText(hwnd, IDC_YEAR, std::to_string(s.due.year));
    MarkHalfOfDay(hwnd, static_cast<int>(s.due.hour));
    EnableWindow(GetDlgItem(hwnd, IDC_TIMESPIN), FALSE);
    EnableWindow(GetDlgItem(hwnd, IDC_DATESPIN), FALSE);
    for (int d = 1; d <= 31; ++d) {
        // With no day mask, only the due date's day is checked; otherwise bit d-1 decides day d.
        const bool on = r.dayMask == 0 ? unsigned(d) == s.due.day : (r.dayMask >> (d - 1)) & 1;
        CheckDlgButton(hwnd, IDC_MONTHDAY1 + d - 1, on ? BST_CHECKED : BST_UNCHECKED);
    }
    for (int i = 0; i < 7; ++i)
        CheckDlgButton(hwnd, IDC_WEEKDAY0 + i, (r.flags >> i) & 1 ? BST_CHECKED : BST_UNCHECKED);
    for (int k = 0; k <= static_cast<int>(RepeatKind::Once); ++k)
        SendDlgItemMessageA(hwnd, IDC_REPEAT, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(KindName(static_cast<RepeatKind>(k))));
    // A record with no repeat kind opens showing Daily.
    RepeatKind kind = KindOf(r.flags);
    if (kind == RepeatKind::None)
        kind = RepeatKind::Daily;
    SendDlgItemMessageA(hwnd, IDC_REPEAT, CB_SETCURSEL, static_cast<WPARAM>(kind), 0);

    // The layout is the full height; the dialog opens at half of it.
    RECT window;
    GetWindowRect(hwnd, &window);
    s.fullHeight = window.bottom - window.top;
    // 71 dialog units converted to pixels mark where the half-height client area ends.
    RECT half{0, 0, 0, 71};
    MapDialogRect(hwnd, &half);
    RECT client;
    GetClientRect(hwnd, &client);
    // The half window height is the full height minus the client area below that mark. For
    // example, a full height of 400, a client bottom of 360 and a mark at 140 give 400 - 220 =
    // 180.
    s.halfHeight = s.fullHeight - (client.bottom - half.bottom);
    // Captured before ShowKind moves either control, so these stay the unnarrowed layout.
    s.dateFrame = ClientRectOf(hwnd, IDC_DATEFRAME);
    s.dateSpin = ClientRectOf(hwnd, IDC_DATESPIN);
    ShowKind(hwnd, kind);
}

// On a monitor of another scale: the heights and places kept in pixels
// follow; the layout of the kind is made again after the dialog manager.
void OnDpiChanged(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    SetTimeState& s = State(hwnd);
    const int oldDpi = s.windowDpi;
    s.windowDpi = dpi::OnChanged(hwnd, wParam, lParam);
    // MulDiv scales each value by the new DPI over the old one; for example, a height of 300 going
    // from 96 to 144 becomes 450.
    auto scale = [&](auto& value) { value = MulDiv(value, s.windowDpi, oldDpi); };
    scale(s.fullHeight);
    scale(s.halfHeight);
    for (RECT* r : {&s.dateFrame, &s.dateSpin}) {
        scale(r->left);
        scale(r->top);
        scale(r->right);
        scale(r->bottom);
    }
    // Posted rather than called, so the relayout runs after the dialog manager has scaled the
    // controls following the FALSE return.
    PostMessageA(hwnd, kRelayout, 0, 0);
}

INT_PTR CALLBACK SetTimeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInit(hwnd, *reinterpret_cast<SetTimeState*>(lParam));
        return TRUE;
    case dpi::kChangedMessage:
        OnDpiChanged(hwnd, wParam, lParam);
        return FALSE; // the dialog manager scales the controls
    case kRelayout:
        ShowKind(hwnd, SelectedKind(hwnd));
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        // The ":" between the boxes stands on the white frame.
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        // Only the three colons get the window colour; other statics keep the default because
        // FALSE is returned.
        if (id == IDC_COLON1 || id == IDC_COLON2 || id == IDC_COLON3) {
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
            SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<INT_PTR>(State(hwnd).white);
        }
        return FALSE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        // Box notifications are reported as handled whatever their code.
        if (IsBox(id)) {
            if (code == EN_SETFOCUS)
                OnBoxFocus(hwnd, id);
            else if (code == EN_KILLFOCUS)
                OnBoxLeave(hwnd, id);
            else if (code == EN_CHANGE)
                OnBoxChange(hwnd, id);
            return TRUE;
        }
        if (id == IDC_REPEAT && code == CBN_SELCHANGE) {
            ShowKind(hwnd, SelectedKind(hwnd));
            return TRUE;
        }
        if (id == IDOK) {
            Accept(hwnd);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(hwnd, 0);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

} // namespace

// Modal, so the stack state outlives every message. The result is true only when Accept ended the
// dialog with 1; Cancel (0) and a failed dialog both give false.
bool RunSetTimeDialog(Wakely& app, HWND owner, AlarmRecord& record) {
    SetTimeState state;
    state.app = &app;
    state.record = &record;
    return DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_SETTIME), owner, SetTimeProc,
                           reinterpret_cast<LPARAM>(&state)) == 1;
}

} // namespace wakely
