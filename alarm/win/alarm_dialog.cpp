// The alarm dialog (108): image, date and time, name and subject of one alarm.
#include "readers.h"
#include "resource.h"
#include "wakely.h"

namespace wakely {

namespace {

struct AlarmArgs {
    Wakely* app;
    AlarmRecord* record;
    suite::Icon* icon;
};

AlarmArgs& Args(HWND hwnd) {
    return *reinterpret_cast<AlarmArgs*>(GetWindowLongPtrA(hwnd, DWLP_USER));
}

void ShowDueTexts(HWND hwnd, const AlarmArgs& args) {
    SetDlgItemTextA(hwnd, IDC_DATE, DateText(args.record->due, args.app->rules).c_str());
    SetDlgItemTextA(hwnd, IDC_TIME, TimeText(args.record->due, args.app->rules).c_str());
}

std::string ControlText(HWND control) {
    const int n = GetWindowTextLengthA(control);
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    GetWindowTextA(control, &text[0], n + 1);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// The subject box's lines as it shows them: a long line wrapped at the
// box's width gives one line per piece.
std::vector<std::string> DisplayedLines(HWND box) {
    std::vector<std::string> lines;
    const int count = static_cast<int>(SendMessageA(box, EM_GETLINECOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const int start = static_cast<int>(SendMessageA(box, EM_LINEINDEX, i, 0));
        const int length = static_cast<int>(SendMessageA(box, EM_LINELENGTH, start, 0));
        std::string line(static_cast<std::size_t>(length) + 2, '\0');
        *reinterpret_cast<WORD*>(&line[0]) = static_cast<WORD>(line.size());
        const int got =
            static_cast<int>(SendMessageA(box, EM_GETLINE, i, reinterpret_cast<LPARAM>(&line[0])));
        line.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
        lines.push_back(line);
    }
    return lines;
}

// Shows a new icon in place of the dialog's (which is released).
void ShowIcon(HWND hwnd, suite::Icon icon) {
    AlarmArgs& args = Args(hwnd);
    SetControlIcon(hwnd, IDC_ALARMICON, icon.Get());
    *args.icon = std::move(icon);
}

void ChooseIcon(HWND hwnd) {
    AlarmArgs& args = Args(hwnd);
    if (suite::Icon icon = RunIconChooser(*args.app, hwnd, *args.record))
        ShowIcon(hwnd, std::move(icon));
}

void SetTime(HWND hwnd) {
    AlarmArgs& args = Args(hwnd);
    if (RunSetTimeDialog(*args.app, hwnd, *args.record))
        ShowDueTexts(hwnd, args);
}

void Accept(HWND hwnd) {
    AlarmArgs& args = Args(hwnd);
    if (GetFocus() == GetDlgItem(hwnd, IDC_NAME)) {
        SetFocus(GetDlgItem(hwnd, IDC_SUBJECT));
        return;
    }
    // A ONCE alarm set in the past would never ring: say so while the text is still here.
    if (NextDueTime(*args.record, args.app->Now(), args.app->rules) == 0) {
        MessageBoxWakely(hwnd,
                         "The time set for this alarm has passed. Use \"Set time ...\" to set a "
                         "time to come.",
                         MB_OK | MB_ICONINFORMATION);
        return;
    }
    args.record->name = FitName(ControlText(GetDlgItem(hwnd, IDC_NAME)));
    args.record->subject = FitSubject(DisplayedLines(GetDlgItem(hwnd, IDC_SUBJECT)));
    EndDialog(hwnd, 1);
}

INT_PTR CALLBACK AlarmProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        AlarmArgs& args = *reinterpret_cast<AlarmArgs*>(lParam);
        // A stored alarm has its number: the dialog edits it.
        if (args.record->id != 0)
            SetWindowTextA(hwnd, "Edit event");
        SetControlIcon(hwnd, IDC_ALARMICON, args.icon->Get());
        NamePicture(hwnd, IDC_ALARMICON, "Alarm icon", "Choose icon");
        // The picture takes no focus: the keyboard's way to the chooser is
        // the system menu (Alt+Space).
        AppendMenuA(GetSystemMenu(hwnd, FALSE), MF_SEPARATOR, 0, nullptr);
        AppendMenuA(GetSystemMenu(hwnd, FALSE), MF_STRING, CM_CHOOSEICON, "Choose &Icon...");
        SendDlgItemMessageA(hwnd, IDC_SUBJECT, EM_LIMITTEXT, kSubjectBytes, 0);
        SetDlgItemTextA(hwnd, IDC_SUBJECT, SubjectText(args.record->subject).c_str());
        SendDlgItemMessageA(hwnd, IDC_NAME, EM_LIMITTEXT, kNameMax, 0);
        SetDlgItemTextA(hwnd, IDC_NAME, args.record->name.c_str());
        ShowDueTexts(hwnd, args);
        return TRUE;
    }
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) != CM_CHOOSEICON)
            return FALSE;
        ChooseIcon(hwnd);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_ALARMICON:
            if (HIWORD(wParam) == STN_DBLCLK)
                ChooseIcon(hwnd);
            return TRUE;
        case IDC_DATE:
        case IDC_TIME:
            if (HIWORD(wParam) == STN_DBLCLK)
                SetTime(hwnd);
            return TRUE;
        case IDC_SETTIME:
            SetTime(hwnd);
            return TRUE;
        case IDOK:
            Accept(hwnd);
            return TRUE;
        case IDCANCEL:
            EndDialog(hwnd, 0);
            return TRUE;
        }
        return FALSE;
    case dpi::kChangedMessage: {
        // On a monitor of another scale: the alarm's icon drawn for it.
        AlarmArgs& args = Args(hwnd);
        const int size = dpi::IconSize(dpi::OnChanged(hwnd, wParam, lParam));
        ShowIcon(hwnd, LoadAlarmIcon(*args.app, *args.record, size));
        return FALSE; // the dialog manager scales the rest
    }
    }
    return FALSE;
}

} // namespace

bool RunAlarmDialog(Wakely& app, HWND owner, AlarmRecord& record, suite::Icon& icon) {
    AlarmArgs args{&app, &record, &icon};
    return DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_ALARM), owner, AlarmProc,
                           reinterpret_cast<LPARAM>(&args)) == 1;
}

} // namespace wakely
