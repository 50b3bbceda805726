// The main window's list of alarms, as a list that holds no rows itself: it
// asks for the name, the texts and the icon of each row it draws, so filling
// it costs the same for one alarm as for a thousand. Row i shows
// app.rows[i]; each icon is drawn into the list's images the first time a
// row shows it, and shared by every alarm with the same icon.
#include "ascii_case.h"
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
    const suite::Icon small = LoadAlarmIcon(app, record, width); // the list keeps a copy
    const int image = ImageList_ReplaceIcon(app.images, -1, small.Get());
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

// What a column shows of an alarm. A snoozed alarm shows when it rings
// next, its snooze, and says so; its own time shows again once the snooze
// is answered.
std::string CellText(const Wakely& app, const AlarmRecord& record, int column) {
    const int64_t next = record.snooze != 0 ? record.snooze : record.due;
    switch (column) {
    case 0:
        return record.name;
    case 1:
        return next ? DateText(next, app.rules) : "";
    case 2:
        return !next ? "" : TimeText(next, app.rules) + (record.snooze ? " (snoozed)" : "");
    case 3:
        return record.subject.empty() ? "" : record.subject.front();
    }
    return "";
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
        if (suite::EqualsIgnoreAsciiCase(head, wanted))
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
    for (int c = 0; c < kListColumns; ++c) {
        char title[32] = "";
        LoadStringA(app.instance, IDS_COL_EVENT + c, title, sizeof title);
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = title;
        column.cx = dpi::Scale(60, app.mainDpi);
        column.iSubItem = c;
        SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
    }
    app.rows.clear();
    for (AlarmRecord& record : app.alarms)
        app.rows.push_back(&record);
    SetRowCount(app);
    app.userColumns = app.file ? ReadColumnWidths(*app.file) : ColumnWidths{};
    FitListColumns(app);
}

void FitListColumns(Wakely& app) {
    HWND list = List(app);
    if (!list)
        return;
    // Each column as wide as its title and its widest text; the Event column
    // holds the icon too.
    ColumnWidths content{};
    for (int c = 0; c < kListColumns; ++c) {
        char title[32] = "";
        LoadStringA(app.instance, IDS_COL_EVENT + c, title, sizeof title);
        content[static_cast<std::size_t>(c)] = FitWidth(app, list, title);
    }
    for (const AlarmRecord* record : app.rows)
        for (int c = 0; c < kListColumns; ++c) {
            int& widest = content[static_cast<std::size_t>(c)];
            widest = std::max(widest, FitWidth(app, list, CellText(app, *record, c).c_str()));
        }
    content[0] += dpi::SmallIconSize(app.mainDpi) + dpi::Scale(4, app.mainDpi);
    // No narrower than they always were, for a list with short texts or none.
    constexpr int kLeast[] = {70, 150, 60, 0};
    for (int c = 0; c < kListColumns; ++c)
        content[static_cast<std::size_t>(c)] =
            std::max(content[static_cast<std::size_t>(c)], dpi::Scale(kLeast[c], app.mainDpi));
    RECT client;
    GetClientRect(list, &client);
    const int available = int(client.right) - dpi::Metric(SM_CXVSCROLL, app.mainDpi);
    ColumnWidths user{};
    for (int c = 0; c < kListColumns; ++c)
        user[static_cast<std::size_t>(c)] =
            dpi::Scale(app.userColumns[static_cast<std::size_t>(c)], app.mainDpi);
    app.shownColumns = FitColumns(content, user, available, dpi::Scale(80, app.mainDpi));
    for (int c = 0; c < kListColumns; ++c)
        SendMessageA(list, LVM_SETCOLUMNWIDTH, c, app.shownColumns[static_cast<std::size_t>(c)]);
}

void KeepUserColumns(Wakely& app) {
    HWND list = List(app);
    if (!list)
        return;
    bool changed = false;
    for (int c = 0; c < kListColumns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const int width = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, c, 0));
        if (width == app.shownColumns[i])
            continue;
        // Kept at 100 %: the same width of text at any scale.
        app.userColumns[i] = std::max(1, MulDiv(width, dpi::kBase, app.mainDpi));
        app.shownColumns[i] = width;
        changed = true;
    }
    if (changed && app.file)
        CheckWritten(app, app.main, WriteColumnWidths(*app.file, app.userColumns));
}

void RescaleList(Wakely& app, int oldDpi) {
    HWND list = List(app);
    app.images = NewRowImages(app);
    HIMAGELIST old = reinterpret_cast<HIMAGELIST>(
        SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(app.images)));
    if (old && old != app.images)
        ImageList_Destroy(old);
    for (int c = 0; c < kListColumns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        app.shownColumns[i] = MulDiv(app.shownColumns[i], app.mainDpi, oldDpi);
        SendMessageA(list, LVM_SETCOLUMNWIDTH, c, app.shownColumns[i]);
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
    const std::string text = CellText(app, *record, info.item.iSubItem);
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
    FitListColumns(app); // a new name, date or snooze
    InvalidateRect(List(app), nullptr, TRUE);
    UpdateWindow(List(app));
}

} // namespace wakely
