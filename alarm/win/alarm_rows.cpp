// The main window's list of alarms: one row per record, pointing at it, with
// the alarm's small icon; the columns after the name are read from the
// record whenever the list draws them.
#include "resource.h"
#include "wakely.h"

#include <commctrl.h>

#include <algorithm>
#include <unordered_map>

namespace wakely {

namespace {

HWND List(const Wakely& app) {
    return GetDlgItem(app.main, IDC_LIST);
}

AlarmRecord* RecordOfRow(const Wakely& app, int row) {
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (row < 0 || !SendMessageA(List(app), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    return reinterpret_cast<AlarmRecord*>(item.lParam);
}

// Draws the alarm's 16 x 16 icon into the list's image `index` (-1 adds
// one); returns the index.
int PutRowImage(Wakely& app, int index, const AlarmRecord& record) {
    HICON small = LoadAlarmIcon(app, record, 16);
    const int at = ImageList_ReplaceIcon(app.images, index, small);
    DestroyIcon(small);
    return at;
}

void InsertRow(Wakely& app, AlarmRecord& record, int row, int image) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = row;
    item.pszText = const_cast<char*>(record.name.c_str());
    item.iImage = image;
    item.lParam = reinterpret_cast<LPARAM>(&record);
    const int at = static_cast<int>(
        SendMessageA(List(app), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    for (int column = 1; column <= 3; ++column)
        ListView_SetItemText(List(app), at, column, LPSTR_TEXTCALLBACKA);
}

} // namespace

int RowOf(const Wakely& app, const AlarmRecord* record) {
    LVFINDINFOA find{};
    find.flags = LVFI_PARAM;
    find.lParam = reinterpret_cast<LPARAM>(record);
    return static_cast<int>(SendMessageA(List(app), LVM_FINDITEMA, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(&find)));
}

int SelectedRow(const Wakely& app) {
    return static_cast<int>(
        SendMessageA(List(app), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

AlarmRecord* SelectedRecord(const Wakely& app) {
    return RecordOfRow(app, SelectedRow(app));
}

void FillList(Wakely& app) {
    HWND list = List(app);
    app.images =
        ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, static_cast<int>(app.alarms.Size()), 8);
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(app.images));
    int widths[] = {70, 150, 60, 163};
    // The longest date must be readable in the list's font; the subject gives way.
    const int longest =
        static_cast<int>(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0,
                                      reinterpret_cast<LPARAM>("Wednesday, September 30, 2026"))) +
        14;
    if (longest > widths[1]) {
        widths[3] = std::max(80, widths[3] - (longest - widths[1]));
        widths[1] = longest;
    }
    // A list wider than the columns (a larger dialog font) gives the rest to the subject.
    RECT client;
    GetClientRect(list, &client);
    const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    widths[3] =
        std::max(widths[3], int(client.right) - scrollBar - widths[0] - widths[1] - widths[2]);
    for (int c = 0; c < 4; ++c) {
        char title[32] = "";
        LoadStringA(app.instance, IDS_COL_EVENT + c, title, sizeof title);
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = title;
        column.cx = widths[c];
        column.iSubItem = c;
        SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
    }
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    // Many alarms share a built-in icon: each is drawn into the list once and
    // copied within it for the others (drawing an icon is slow under Wine).
    ImageList_SetImageCount(app.images, static_cast<UINT>(app.alarms.Size()));
    std::unordered_map<int32_t, int> firstImage;
    int row = 0;
    for (AlarmRecord& record : app.alarms) {
        const auto known = firstImage.find(record.iconNumber);
        if (record.iconFile.empty() && known != firstImage.end()) {
            ImageList_Copy(app.images, row, app.images, known->second, ILCF_MOVE);
        } else {
            PutRowImage(app, row, record);
            if (record.iconFile.empty())
                firstImage.emplace(record.iconNumber, row);
        }
        InsertRow(app, record, row, row);
        ++row;
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

void AppendRow(Wakely& app, AlarmRecord& record) {
    const int rows = static_cast<int>(SendMessageA(List(app), LVM_GETITEMCOUNT, 0, 0));
    InsertRow(app, record, rows, PutRowImage(app, -1, record));
}

void UpdateRow(Wakely& app, AlarmRecord& record) {
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = RowOf(app, &record);
    SendMessageA(List(app), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    PutRowImage(app, item.iImage, record);
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.pszText = const_cast<char*>(record.name.c_str());
    item.lParam = reinterpret_cast<LPARAM>(&record);
    SendMessageA(List(app), LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

void EnableRowCommands(Wakely& app) {
    const BOOL any = SendMessageA(List(app), LVM_GETSELECTEDCOUNT, 0, 0) > 0;
    EnableWindow(GetDlgItem(app.main, CM_EDIT), any);
    EnableWindow(GetDlgItem(app.main, CM_DELETE), any);
}

void SupplyText(Wakely& app, NMLVDISPINFOA& info) {
    if (!(info.item.mask & LVIF_TEXT) || info.item.cchTextMax <= 0)
        return;
    const auto* record = reinterpret_cast<const AlarmRecord*>(info.item.lParam);
    if (!record)
        record = RecordOfRow(app, info.item.iItem);
    if (!record)
        return;
    std::string text;
    switch (info.item.iSubItem) {
    case 0:
        text = record->name;
        break;
    case 1:
        text = record->due ? DateText(record->due, app.rules) : "";
        break;
    case 2:
        text = record->due ? TimeText(record->due, app.rules) : "";
        break;
    case 3:
        text = record->subject.empty() ? "" : record->subject.front();
        break;
    }
    lstrcpynA(info.item.pszText, text.c_str(), info.item.cchTextMax);
}

void RemoveAlarmRow(Wakely& app, const AlarmRecord* record) {
    DisarmAlarm(app, *record);
    const int row = app.main ? RowOf(app, record) : -1;
    if (row >= 0)
        SendMessageA(List(app), LVM_DELETEITEM, row, 0);
}

void RefreshList(Wakely& app) {
    if (!app.main)
        return;
    InvalidateRect(List(app), nullptr, TRUE);
    UpdateWindow(List(app));
}

} // namespace wakely
