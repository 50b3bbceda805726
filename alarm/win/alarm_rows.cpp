// The main window's list of alarms, as a list that holds no rows itself: it
// asks for the name, the texts and the icon of each row it draws, so filling
// it costs the same for one alarm as for a thousand. Row i shows
// app.rows[i]; each icon is drawn into the list's images the first time a
// row shows it, and shared by every alarm with the same icon.
#include "resource.h"
#include "wakely.h"

#include <commctrl.h>

#include <algorithm>

namespace wakely {

namespace {

HWND List(const Wakely& app) {
    return GetDlgItem(app.main, IDC_LIST);
}

AlarmRecord* RecordOfRow(const Wakely& app, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= app.rows.size())
        return nullptr;
    return app.rows[static_cast<std::size_t>(row)];
}

// The list's image of the alarm's small icon, drawn in when first asked for.
int RowImage(Wakely& app, const AlarmRecord& record) {
    const RowImageKey key{record.iconFile, record.iconNumber};
    const auto known = app.rowImages.find(key);
    if (known != app.rowImages.end())
        return known->second;
    int width = 0, height = 0;
    ImageList_GetIconSize(app.images, &width, &height);
    HICON small = LoadAlarmIcon(app, record, width);
    const int image = ImageList_ReplaceIcon(app.images, -1, small);
    DestroyIcon(small);
    app.rowImages.emplace(key, image);
    return image;
}

void SetRowCount(Wakely& app) {
    SendMessageA(List(app), LVM_SETITEMCOUNT, app.rows.size(),
                 LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

// An empty image list for the icons of the rows, at the small icon size of
// the main window's DPI; the list view it is given to destroys it.
HIMAGELIST NewRowImages(Wakely& app) {
    const int side = dpi::SmallIconSize(app.mainDpi);
    app.rowImages.clear();
    return ImageList_Create(side, side, ILC_COLOR32 | ILC_MASK, 8, 8);
}

// A column wide enough for a text in the list's font: the text and the
// list's margins on either side.
int FitWidth(const Wakely& app, HWND list, const char* text) {
    return static_cast<int>(
               SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text))) +
           dpi::Scale(14, app.mainDpi);
}

} // namespace

int FindRow(const Wakely& app, const NMHDR& header) {
    // The platform's list sends the wide form to this ANSI window too.
    const bool wide = header.code == LVN_ODFINDITEMW;
    const auto& find = reinterpret_cast<const NMLVFINDITEMA&>(header);
    if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz || app.rows.empty())
        return -1;
    std::string wanted;
    if (wide) {
        const auto* text = reinterpret_cast<const wchar_t*>(find.lvfi.psz);
        char narrow[MAX_PATH] = "";
        WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
        wanted = narrow;
    } else {
        wanted = find.lvfi.psz;
    }
    const bool partial = (find.lvfi.flags & LVFI_PARTIAL) != 0;
    const int count = static_cast<int>(app.rows.size());
    const int start = find.iStart >= 0 && find.iStart < count ? find.iStart : 0;
    const int span = (find.lvfi.flags & LVFI_WRAP) ? count : count - start;
    for (int i = 0; i < span; ++i) {
        const int row = (start + i) % count;
        const std::string_view name = app.rows[static_cast<std::size_t>(row)]->name;
        const std::string_view head = partial ? name.substr(0, wanted.size()) : name;
        if (EqualsNoCase(head, wanted))
            return row;
    }
    return -1;
}

int RowOf(const Wakely& app, const AlarmRecord* record) {
    const auto it = std::find(app.rows.begin(), app.rows.end(), record);
    return it == app.rows.end() ? -1 : static_cast<int>(it - app.rows.begin());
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
    app.images = NewRowImages(app);
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(app.images));
    int widths[] = {70, 150, 60, 163};
    for (int& width : widths)
        width = dpi::Scale(width, app.mainDpi);
    // The longest date and time must be readable in the list's font; the subject gives way.
    const int longest[] = {0, FitWidth(app, list, "Wednesday, September 30, 2026"),
                           FitWidth(app, list, "00:00:00")};
    for (int c : {1, 2}) {
        if (longest[c] > widths[c]) {
            widths[3] = std::max(dpi::Scale(80, app.mainDpi), widths[3] - (longest[c] - widths[c]));
            widths[c] = longest[c];
        }
    }
    // A list wider than the columns (a larger dialog font) gives the rest to the subject.
    RECT client;
    GetClientRect(list, &client);
    const int scrollBar = dpi::Metric(SM_CXVSCROLL, app.mainDpi);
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
    app.rows.clear();
    for (AlarmRecord& record : app.alarms)
        app.rows.push_back(&record);
    SetRowCount(app);
}

void RescaleList(Wakely& app, int oldDpi) {
    HWND list = List(app);
    app.images = NewRowImages(app);
    HIMAGELIST old = reinterpret_cast<HIMAGELIST>(
        SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(app.images)));
    if (old && old != app.images)
        ImageList_Destroy(old);
    for (int c = 0; c < 4; ++c) {
        const int width = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, c, 0));
        SendMessageA(list, LVM_SETCOLUMNWIDTH, c, MulDiv(width, app.mainDpi, oldDpi));
    }
    InvalidateRect(list, nullptr, TRUE);
}

void AppendRow(Wakely& app, AlarmRecord& record) {
    app.rows.push_back(&record);
    SetRowCount(app);
}

void UpdateRow(Wakely& app, AlarmRecord& record) {
    // The icon is drawn again: its file may have changed since it was first shown.
    app.rowImages.erase(RowImageKey{record.iconFile, record.iconNumber});
    const int row = RowOf(app, &record);
    SendMessageA(List(app), LVM_REDRAWITEMS, row, row);
}

void EnableRowCommands(Wakely& app) {
    const BOOL any = SendMessageA(List(app), LVM_GETSELECTEDCOUNT, 0, 0) > 0;
    EnableWindow(GetDlgItem(app.main, CM_EDIT), any);
    EnableWindow(GetDlgItem(app.main, CM_DELETE), any);
}

void SupplyRow(Wakely& app, NMLVDISPINFOA& info) {
    const AlarmRecord* record = RecordOfRow(app, info.item.iItem);
    if (!record)
        return;
    if (info.item.mask & LVIF_IMAGE)
        info.item.iImage = info.item.iSubItem == 0 ? RowImage(app, *record) : -1;
    if (!(info.item.mask & LVIF_TEXT) || info.item.cchTextMax <= 0)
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
    const int row = RowOf(app, record);
    if (row < 0)
        return;
    app.rows.erase(app.rows.begin() + row);
    // The list moves the selection and the focus of the rows below up by one.
    if (app.main)
        SendMessageA(List(app), LVM_DELETEITEM, row, 0);
}

void RefreshList(Wakely& app) {
    if (!app.main)
        return;
    InvalidateRect(List(app), nullptr, TRUE);
    UpdateWindow(List(app));
}

} // namespace wakely
