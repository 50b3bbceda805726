// The icon chooser (113): the icons of a file, or the built-in set, in
// cells of 40 by 40 pixels at 100 % scaling, large icons in them.
#include "readers.h"
#include "resource.h"
#include "wakely.h"

#include <shellapi.h>

#include <vector>

namespace wakely {

namespace {

constexpr int kCell = 40; // at 100 %
// Posted after a change of DPI, to fit the list once the dialog manager has
// scaled the controls.
constexpr UINT kRelayout = WM_APP + 1;

struct ChooserState {
    Wakely* app;
    AlarmRecord* record;
    std::string file; // the current file; empty for the built-in set
    std::vector<suite::Icon> icons; // none where a place of the file holds no icon
    int windowDpi = dpi::kBase; // of the dialog
};

int CellSize(int windowDpi) {
    return dpi::Scale(kCell, windowDpi);
}

ChooserState& State(HWND hwnd) {
    return *reinterpret_cast<ChooserState*>(GetWindowLongPtrA(hwnd, DWLP_USER));
}

HWND IconList(HWND hwnd) {
    return GetDlgItem(hwnd, IDC_ICONLIST);
}

void ReleaseIcons(HWND hwnd) {
    ChooserState& s = State(hwnd);
    SendMessageA(IconList(hwnd), LB_RESETCONTENT, 0, 0);
    s.icons.clear();
}

UINT IconCount(const std::string& file) {
    const UINT_PTR n = reinterpret_cast<UINT_PTR>(
        ExtractIconA(GetModuleHandleA(nullptr), file.c_str(), static_cast<UINT>(-1)));
    return static_cast<UINT>(n);
}

// Two rows of cells above the scroll bar, as at 100 %: where the dialog's
// font grew less than the DPI, the list and the dialog grow by what is
// missing.
void FitTwoRows(HWND hwnd) {
    HWND list = IconList(hwnd);
    const int windowDpi = State(hwnd).windowDpi;
    RECT r;
    GetClientRect(list, &r);
    const bool scrollBar = (GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL) != 0;
    const int room = r.bottom - (scrollBar ? 0 : dpi::Metric(SM_CYHSCROLL, windowDpi));
    const int missing = 2 * CellSize(windowDpi) - room;
    if (missing <= 0)
        return;
    for (HWND window : {list, hwnd}) {
        GetWindowRect(window, &r);
        SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + missing,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Fill(HWND hwnd, int select) {
    ReleaseIcons(hwnd);
    ChooserState& s = State(hwnd);
    const int size = dpi::IconSize(s.windowDpi);
    if (s.file.empty()) {
        for (int i = 0; i < kBuiltinIconCount; ++i)
            s.icons.push_back(LoadBuiltinIcon(*s.app, i, size));
    } else {
        const int count = static_cast<int>(IconCount(s.file));
        for (int i = 0; i < count; ++i)
            s.icons.push_back(ExtractFileIcon(s.file, i, size));
    }
    HWND list = IconList(hwnd);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (std::size_t i = 0; i < s.icons.size(); ++i)
        SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(i));
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    SetDlgItemTextA(hwnd, IDC_FILENAME, s.file.c_str());
    SendMessageA(list, LB_SETCURSEL, select, 0); // none when beyond the icons
    InvalidateRect(list, nullptr, TRUE);
}

int Selected(HWND hwnd) {
    return static_cast<int>(SendMessageA(IconList(hwnd), LB_GETCURSEL, 0, 0));
}

// The typed file name, made a full path; kept when it holds icons (or is empty).
void TakeTypedName(HWND hwnd) {
    ChooserState& s = State(hwnd);
    int position = Selected(hwnd);
    char typed[kIconFileMax + 2] = "";
    GetDlgItemTextA(hwnd, IDC_FILENAME, typed, sizeof typed);
    std::string name = typed;
    if (!name.empty()) {
        char full[MAX_PATH * 2] = "";
        const DWORD n = GetFullPathNameA(typed, sizeof full, full, nullptr);
        name = n > 0 && n < sizeof full ? std::string(full, n) : std::string();
    }
    if (name.size() <= kIconFileMax && (name.empty() || IconCount(name) > 0)) {
        s.file = name;
        position = 0;
    }
    Fill(hwnd, position);
}

void Browse(HWND hwnd) {
    ChooserState& s = State(hwnd);
    int position = Selected(hwnd);
    std::string chosen;
    if (s.app->askIconFile(hwnd, chosen) && chosen.size() <= kIconFileMax &&
        IconCount(chosen) > 0) {
        s.file = chosen;
        position = 0;
    }
    Fill(hwnd, position);
}

void Choose(HWND hwnd) {
    ChooserState& s = State(hwnd);
    const int position = Selected(hwnd);
    ReleaseIcons(hwnd);
    if (position < 0) { // nothing chosen: the alarm keeps its icon
        EndDialog(hwnd, 0);
        return;
    }
    s.record->iconFile = s.file;
    s.record->iconNumber = position;
    // For the alarm dialog under this one.
    HWND owner = GetWindow(hwnd, GW_OWNER);
    const int size = dpi::IconSize(owner ? dpi::ForWindow(owner) : s.windowDpi);
    EndDialog(hwnd, reinterpret_cast<INT_PTR>(LoadAlarmIcon(*s.app, *s.record, size).Release()));
}

void Draw(HWND hwnd, const DRAWITEMSTRUCT& item) {
    ChooserState& s = State(hwnd);
    if (item.itemID == static_cast<UINT>(-1))
        return;
    const bool selected = item.itemState & ODS_SELECTED;
    // The system's selection and window colours, so that a high-contrast
    // scheme shows the chosen icon.
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Centred: 4 pixels in at 100 %.
    const int inset = (CellSize(s.windowDpi) - dpi::IconSize(s.windowDpi)) / 2;
    if (item.itemID < s.icons.size() && s.icons[item.itemID])
        DrawIconEx(item.hDC, item.rcItem.left + inset, item.rcItem.top + inset,
                   s.icons[item.itemID].Get(), 0, 0, 0, nullptr, DI_NORMAL);
}

INT_PTR CALLBACK ChooserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        ChooserState& s = *reinterpret_cast<ChooserState*>(lParam);
        s.file = s.record->iconFile;
        s.windowDpi = dpi::ForWindow(hwnd);
        SendDlgItemMessageA(hwnd, IDC_FILENAME, EM_LIMITTEXT, kIconFileMax + 1, 0);
        SendMessageA(IconList(hwnd), LB_SETCOLUMNWIDTH, CellSize(s.windowDpi), 0);
        FitTwoRows(hwnd);
        Fill(hwnd, s.record->iconNumber);
        NamePictureList(hwnd, IDC_ICONLIST, "Icon");
        return TRUE;
    }
    case WM_MEASUREITEM: {
        // Asked while the list is made, before the dialog's own start.
        const int cell = CellSize(dpi::ForWindow(hwnd));
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = cell;
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemWidth = cell;
        return TRUE;
    }
    case dpi::kChangedMessage: {
        // On a monitor of another scale: cells and icons drawn for it.
        ChooserState& s = State(hwnd);
        s.windowDpi = dpi::OnChanged(hwnd, wParam, lParam);
        SendMessageA(IconList(hwnd), LB_SETITEMHEIGHT, 0, CellSize(s.windowDpi));
        SendMessageA(IconList(hwnd), LB_SETCOLUMNWIDTH, CellSize(s.windowDpi), 0);
        Fill(hwnd, Selected(hwnd));
        PostMessageA(hwnd, kRelayout, 0, 0);
        return FALSE; // the dialog manager scales the rest
    }
    case kRelayout:
        FitTwoRows(hwnd);
        return TRUE;
    case WM_DRAWITEM:
        if (wParam == IDC_ICONLIST && GetWindowLongPtrA(hwnd, DWLP_USER)) {
            Draw(hwnd, *reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            if (GetFocus() == GetDlgItem(hwnd, IDC_FILENAME))
                TakeTypedName(hwnd);
            else
                Choose(hwnd);
            return TRUE;
        case IDC_ICONLIST:
            if (HIWORD(wParam) == LBN_DBLCLK)
                Choose(hwnd);
            return TRUE;
        case IDC_BROWSE:
            Browse(hwnd);
            return TRUE;
        case IDCANCEL:
            ReleaseIcons(hwnd);
            EndDialog(hwnd, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

} // namespace

suite::Icon RunIconChooser(Wakely& app, HWND owner, AlarmRecord& record) {
    ChooserState state{&app, &record, {}, {}};
    // The chosen icon comes back as the dialog's result (none for Cancel).
    return suite::Icon(reinterpret_cast<HICON>(
        DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_CHOOSEICON), owner, ChooserProc,
                        reinterpret_cast<LPARAM>(&state))));
}

// The file-open dialog of "Browse ...".
bool AskIconFileName(HWND owner, std::string& file) {
    return AskFileName(owner, "Choose icon file",
                       "Icon\0*.ico\0Executable\0*.exe\0Library\0*.dll\0", file);
}

} // namespace wakely
