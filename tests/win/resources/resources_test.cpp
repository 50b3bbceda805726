// Loads tempra's compiled resources back and checks them against the texts,
// ids and sizes the program and its users rely on.
#include <windows.h>

#include "dpi_checks.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// GetModuleHandleA(nullptr) gives the running test executable, so every lookup below reads the
// resources linked into this test binary itself.
HINSTANCE Module() {
    return GetModuleHandleA(nullptr);
}

// Reads an item by its position, so separators and submenu entries are reached as well; a
// separator leaves the buffer empty and yields "", and text longer than 127 characters comes back
// cut short.
std::string MenuText(HMENU menu, UINT position) {
    char text[128] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// popup is the index, 0 to 3, of the top-level entry; a row's position inside that popup is not
// stored but counted from the rows before it.
struct MenuRow {
    int popup;
    const char* text; // nullptr for a separator
    UINT id;
};

// Row order is the check: the position of each row is the number of earlier rows with the same
// popup, so "&Save" (the fifth row of popup 0) is expected at position 4. Tabs and trailing spaces
// belong to the expected texts.
const MenuRow kMenu[] = {
    {0, "&New\tCtrl+N", CM_FILENEW},
    {0, "&Open...\tCtrl+O", CM_FILEOPEN},
    {0, "&Close\tCtrl+L", CM_FILECLOSE},
    {0, nullptr, 0},
    {0, "&Save\tCtrl+S", CM_FILESAVE},
    {0, "Save &As...   \tCtrl+A", CM_FILESAVEAS},
    {0, nullptr, 0},
    {0, "&View the log file...\tCtrl+V", CM_VIEWLOGFILE},
    {0, nullptr, 0},
    {0, "E&xit\tAlt+F4", CM_EXIT},
    {1, "&Add...\tIns", CM_EVENTADD},
    {1, "Edi&t...\tEnter", CM_EVENTEDIT},
    {1, "&Copy... \tCtrl-Y", CM_EVENTCOPY},
    {1, "&Delete\tDel", CM_EVENTDELETE},
    {1, nullptr, 0},
    {1, "Ena&ble Event     \tCtrl-E", CM_EVENTENABLE},
    {1, "&Information...\tCtrl-I", CM_EVENTINFO},
    {1, "Set Event De&faults...\tCtrl-F", CM_SETDEFAULTEVENT},
    {1, nullptr, 0},
    {1, "&Launch\tCtrl-Enter", CM_EVENTLAUNCH},
    {1, "A&uto Launch\tAlt-Enter", CM_EVENTAUTOLAUNCH},
    {1, "&Re-Schedule\tCtrl-R", CM_EVENTRESCHEDULE},
    {2, "Sort by &Description", 714},
    {2, "Sort by &Schedule", 715},
    {2, "Sort by &Frequency", 706},
    {2, nullptr, 0},
    {2, "F&ont...", 109},
    {2, nullptr, 0},
    {2, "S&tatus Bar ", 801},
    {2, "&Control Bar", 800},
    {2, "&Label Bar", 802},
    {2, nullptr, 0},
    {2, "S&ave Settings on Exit", 11},
    {2, "Save Settings &Now", 10},
    {2, nullptr, 0},
    {2, "S&ystem Options...", 702},
    {2, nullptr, 0},
    {2, "Start Tempra &When I Log On", 716},
    {3, "&Contents\tF1", 104},
    {3, "&Using Help", 110},
    {3, nullptr, 0},
    {3, "&About Tempra...", 2009},
};

TEST(TempraResources, MenuHasEveryItemInOrder) {
    HMENU menu = LoadMenuA(Module(), MAKEINTRESOURCEA(IDM_TEMPRA));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 4);
    const char* const popups[] = {"&File", "&Event", "&Options", "&Help"};
    // One running position per popup; after the loop each one equals the number of rows listed for
    // that popup.
    std::vector<UINT> position(4, 0);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(MenuText(menu, p), popups[p]);
    for (const MenuRow& row : kMenu) {
        HMENU popup = GetSubMenu(menu, row.popup);
        const UINT at = position[row.popup]++;
        if (!row.text) {
            // GetMenuState returns other flags besides MF_SEPARATOR, so only that bit is compared.
            EXPECT_EQ(GetMenuState(popup, at, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR))
                << popups[row.popup] << " position " << at;
            continue;
        }
        EXPECT_EQ(MenuText(popup, at), row.text);
        EXPECT_EQ(GetMenuItemID(popup, at), row.id) << row.text;
    }
    // Comparing the count with the rows consumed makes an extra item at the end of a popup fail,
    // which the per-row checks alone would miss.
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, p)), int(position[p])) << popups[p];
    DestroyMenu(menu);
}

TEST(TempraResources, AcceleratorsSendTheirCommands) {
    HACCEL table = LoadAcceleratorsA(Module(), MAKEINTRESOURCEA(IDA_TEMPRA));
    ASSERT_NE(table, nullptr);
    ACCEL keys[32];
    // With a destination buffer the call copies at most 32 entries and returns how many it copied;
    // the 21 expected entries fit.
    const int count = CopyAcceleratorTableA(table, keys, 32);
    struct Key {
        BYTE modifiers;
        WORD key, command;
    };
    // Listed in the table's stored order, since entries are compared by index.
    const Key expected[] = {
        {0, VK_RETURN, 24325},        {0, VK_INSERT, 24327},      {0, VK_DELETE, 24328},
        {FCONTROL, VK_RETURN, 24329}, {FALT, VK_RETURN, 113},     {FCONTROL, 'Y', 103},
        {FCONTROL, 'E', 108},         {FCONTROL, 'I', 107},       {FCONTROL, 'N', 24331},
        {FCONTROL, 'O', 24332},       {FCONTROL, 'L', 24339},     {0, VK_F1, 104},
        {FCONTROL, 'S', 24333},       {FCONTROL, 'A', 24334},     {FCONTROL, 'V', 111},
        {FCONTROL, 'F', 112},         {FCONTROL, 'R', 114},       {FSHIFT, VK_DELETE, 24322},
        {FCONTROL, VK_INSERT, 24323}, {FSHIFT, VK_INSERT, 24324}, {FCONTROL, VK_DELETE, 24326},
    };
    ASSERT_EQ(count, int(sizeof expected / sizeof expected[0]));
    for (int i = 0; i < count; ++i) {
        // Bit 0x80 is cleared before comparing (the resource format sets it on a table's last
        // entry), and every entry must also carry FVIRTKEY.
        EXPECT_EQ(keys[i].fVirt & ~0x80, FVIRTKEY | expected[i].modifiers) << i;
        EXPECT_EQ(keys[i].key, expected[i].key) << i;
        EXPECT_EQ(keys[i].cmd, expected[i].command) << i;
    }
    DestroyAcceleratorTable(table);
}

// Each string is compared whole, so where an expected text holds a '\n', the parts before and
// after it must both match.
TEST(TempraResources, HintsCarryStatusTextAndToolTip) {
    const struct {
        UINT id;
        const char* text;
    } hints[] = {
        {101, "Add new event to schedule\nAdd Event"},
        {107, "Display information about the selected event\nDisplay Information"},
        {114, "Re-Schedule the currently selected event"},
        {203, "Toggle the control bar position\nBar Position"},
        {213, "Reopen this closed file"},
        {715, "Sort schedule by the next execution time"},
        {10, "Save the current system settings"},
        {24339, "Close the current schedule\nClose Schedule"},
        {61952, "Turns the menus on and off"},
        {61954, "Turns all scheduling on and off"},
    };
    for (const auto& hint : hints) {
        char text[256] = {};
        // LoadStringA returns 0 for a missing id, and the empty buffer then also fails the string
        // comparison; texts over 255 characters would be cut short.
        EXPECT_GT(LoadStringA(Module(), hint.id, text, sizeof text), 0) << hint.id;
        EXPECT_STREQ(text, hint.text);
    }
}

TEST(TempraResources, PicturesHaveTheirSizes) {
    const struct {
        UINT id;
        LONG width, height;
    } pictures[] = {{600, 16, 16}, {601, 16, 16}, {602, 16, 16},  {603, 16, 16}, {604, 16, 16},
                    {605, 16, 16}, {606, 16, 16}, {607, 16, 16},  {608, 16, 16}, {609, 16, 16},
                    {615, 16, 16}, {500, 8, 8},   {900, 320, 160}};
    for (const auto& p : pictures) {
        HBITMAP bitmap = LoadBitmapA(Module(), MAKEINTRESOURCEA(p.id));
        ASSERT_NE(bitmap, nullptr) << p.id;
        BITMAP info = {};
        // GetObjectA fills the BITMAP with the loaded bitmap's width and height.
        GetObjectA(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, p.width) << p.id;
        EXPECT_EQ(info.bmHeight, p.height) << p.id;
        DeleteObject(bitmap);
    }
    // Only its existence is checked: LoadImageA is asked for the 32 by 32 size, and the sizes of
    // the icon's art are checked in the next test.
    HICON icon = static_cast<HICON>(
        LoadImageA(Module(), MAKEINTRESOURCEA(IDI_TEMPRA), IMAGE_ICON, 32, 32, 0));
    EXPECT_NE(icon, nullptr);
    DestroyIcon(icon);
}

// Every small picture also comes drawn 1.5 and 2 times as large for 150 % and
// 200 % screens, and the icon has art for the small and large icons of 100,
// 150 and 200 %: nothing is stretched at those scales.
TEST(TempraResources, PicturesComeAtTheLargerScales) {
    const struct {
        UINT id;
        LONG side; // at 100 %
        bool at150;
    } pictures[] = {{IDB_ADD, 16, true},           {IDB_HELP, 16, true},
                    {IDB_BARPOSITION, 16, true},   {IDB_CALENDAR, 16, true},
                    {IDB_BROWSEPRESSED, 16, true}, {IDB_EDITRELEASED, 16, true},
                    {IDB_PREVMONTH, 9, true},      {IDB_NEXTMONTH, 9, true},
                    {IDB_SPLASH, 160, true},       {IDB_LABELPATTERN, 8, false}};
    // Heights are side * half / 2 with integer division: IDB_ART24 uses half 3, so 16 gives 24 and
    // 9 gives 13 (27 / 2); IDB_ART32 uses half 4, so 160 gives 320. Only the height is compared.
    for (const auto& p : pictures)
        for (const auto& [offset, half] : {std::pair{IDB_ART24, 3}, std::pair{IDB_ART32, 4}}) {
            // Pictures with at150 false, here only IDB_LABELPATTERN, are checked at the doubled
            // size alone.
            if (offset == IDB_ART24 && !p.at150)
                continue;
            HBITMAP bitmap = LoadBitmapA(Module(), MAKEINTRESOURCEA(p.id + offset));
            ASSERT_NE(bitmap, nullptr) << p.id << " + " << offset;
            BITMAP info = {};
            GetObjectA(bitmap, sizeof info, &info);
            EXPECT_EQ(info.bmHeight, p.side * half / 2) << p.id << " + " << offset;
            DeleteObject(bitmap);
        }
    // For each of the five sides, dpicheck::IconArtSize must report the same side it was asked
    // for.
    for (int side : {16, 24, 32, 48, 64})
        EXPECT_EQ(dpicheck::IconArtSize(Module(), IDI_TEMPRA, side), side);
}

// The header of a dialog template: caption follows the menu and class fields.
struct TemplateHeader {
    // Width and height as stored in the fixed DLGTEMPLATE header, in dialog units.
    short cx, cy;
    std::string caption;
};

// Returns a zeroed header with an empty caption when the resource is missing, so every comparison
// for that dialog then fails instead of crashing.
TemplateHeader ReadTemplate(UINT id) {
    HRSRC found = FindResourceA(Module(), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));
    const auto* t = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(Module(), found)));
    if (!t)
        return {};
    const auto* words = reinterpret_cast<const WORD*>(t + 1);
    // A menu or class field is either 0xFFFF followed by an ordinal (two words to skip) or a
    // zero-terminated string (its length plus the terminator).
    words += (*words == 0xFFFF) ? 2 : wcslen(reinterpret_cast<const wchar_t*>(words)) + 1; // menu
    words += (*words == 0xFFFF) ? 2 : wcslen(reinterpret_cast<const wchar_t*>(words)) + 1; // class
    std::string caption;
    // Each UTF-16 unit is narrowed to a char, which matches the ASCII captions expected below.
    for (; *words; ++words)
        caption += static_cast<char>(*words);
    return {t->cx, t->cy, caption};
}

// Returning FALSE for every message leaves all handling to the default dialog procedure; the
// modeless dialog stays open until DestroyWindow.
INT_PTR CALLBACK KeepOpen(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// Returns "" both for a control with no text and for a missing control, so the empty-text check on
// 22002 relies on the GetDlgItem check before it.
std::string ItemText(HWND dialog, int id) {
    char text[128] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

TEST(TempraResources, DialogTemplatesHaveTheirCaptionsSizesAndControls) {
    const struct {
        UINT id;
        short cx, cy;
        const char* caption;
        std::vector<int> controls;
    } dialogs[] = {
        {IDD_MESSAGE, 194, 105, "Tempra", {IDC_MESSAGE_GROUP, IDC_MESSAGE_TEXT, IDOK}},
        {IDD_EVENTINFO,
         289,
         142,
         "Information",
         {202, 320, 321, 205, 204, 203, 305, 326, 329, IDOK, 304}},
        {IDD_ABOUT, 204, 67, "About Tempra", {22001, 22002, 22003, IDOK}},
    };
    for (const auto& d : dialogs) {
        const TemplateHeader header = ReadTemplate(d.id);
        EXPECT_EQ(header.cx, d.cx) << d.id;
        EXPECT_EQ(header.cy, d.cy) << d.id;
        EXPECT_EQ(header.caption, d.caption) << d.id;
        // Creating the dialog checks that the template actually builds windows, and the controls
        // are then looked up by id rather than by their position in the template.
        HWND dialog = CreateDialogParamA(Module(), MAKEINTRESOURCEA(d.id), nullptr, KeepOpen, 0);
        ASSERT_NE(dialog, nullptr) << d.id;
        for (int control : d.controls)
            EXPECT_NE(GetDlgItem(dialog, control), nullptr) << d.id << " control " << control;
        if (d.id == IDD_ABOUT) {
            EXPECT_EQ(ItemText(dialog, 22001), "Version");
            EXPECT_EQ(ItemText(dialog, 22002), "");
        }
        if (d.id == IDD_MESSAGE) {
            EXPECT_EQ(ItemText(dialog, IDC_MESSAGE_GROUP), "Message");
        }
        DestroyWindow(dialog);
    }
}

// Reads one string from the block under \StringFileInfo\<key>\<name>; "<missing>" marks an absent
// value so that an empty value stays distinguishable from one that does not exist.
std::string VersionValue(const std::vector<char>& block, const std::string& key, const char* name) {
    char* value = nullptr;
    UINT length = 0;
    const std::string path = "\\StringFileInfo\\" + key + "\\" + name;
    if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ||
        !value)
        return "<missing>";
    // strnlen keeps the result within the length reported for the value, which may count the
    // terminator.
    return std::string(value, strnlen(value, length));
}

TEST(TempraResources, VersionNamesTheProductAndItsVersion) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    // A size of 0 means the executable has no version resource, and the assertion stops the test
    // before any query.
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));
    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    char key[16];
    // The first translation word is the language and the second the code page, joined as eight hex
    // digits: language 0x0409 with code page 0x04e4 gives "040904e4".
    snprintf(key, sizeof key, "%08lx", (unsigned long)(translation[0] * 65536UL + translation[1]));
    EXPECT_STREQ(key, "040904e4");
    EXPECT_EQ(VersionValue(block, key, "ProductName"), "Tempra");
    EXPECT_EQ(VersionValue(block, key, "ProductVersion"), "1.05");
    EXPECT_NE(VersionValue(block, key, "LegalCopyright"), "<missing>");
    // SpecialBuild must be absent, not merely empty.
    EXPECT_EQ(VersionValue(block, key, "SpecialBuild"), "<missing>");
}

} // namespace
