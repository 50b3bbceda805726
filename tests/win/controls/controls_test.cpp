// The input controls on a test dialog: where they and their companion
// buttons sit and how they draw, the calendar pop-up, and the dialogs the
// companion buttons open.
#include "controls_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace controltest;

// ---- companions ----

TEST_F(Controls, CompanionsSitOverTheRightEndOfTheirEdits) {
    // One edit to check: its width in the dialog template, the companions that share its row, and
    // the pixel width each companion must have.
    struct Case {
        HWND edit;
        int templateWidth;            // dialog units
        // Listed from the right end inward. For the command line the browse button is outermost
        // and the editor button sits between it and the edit.
        std::vector<HWND> companions; // right to left
        int companionWidth;
    };
    // Turns a TEditBtn pointer into its window handle. The calendar's button is a different type,
    // so its row calls Handle() directly.
    auto buttonOf = [](tempra::TEditBtn* b) { return b->Handle(); };
    // Buttons as wide as their pictures (16 pixels at 100 %, the 24 or 32
    // ones at larger DPIs); the spinner's 15-pixel arrows, scaled.
    const int dpi = dpi::ForWindow(Dlg());
    // The companion buttons are as wide as the picture side ArtSide picks for this DPI, so the
    // expected width follows the dialog's DPI and not a fixed 16.
    const int button = tempra::ArtSide(dpi);
    const int spinner = dpi::Scale(tempra::TSpinner::kArrowWidth, dpi);
    // The template widths are in dialog units; MapDialogRect in the loop turns them into pixels
    // for comparison.
    const Case cases[] = {
        {dialog_.directory.Handle(), 180, {buttonOf(dialog_.directory.Button())}, button},
        {dialog_.commandLine.Handle(),
         180,
         {buttonOf(dialog_.commandLine.Button()), buttonOf(dialog_.commandLine.EditorButton())},
         button},
        {dialog_.editor.Handle(), 120, {buttonOf(dialog_.editor.Button())}, button},
        {dialog_.calendar.Handle(), 55, {dialog_.calendar.Button()->Handle()}, button},
        {dialog_.interval.Handle(), 31, {dialog_.interval.Spinner()->Handle()}, spinner},
    };
    for (const Case& c : cases) {
        // Only the width of this rectangle matters; the height of 12 is never compared. After
        // mapping, full.right - full.left is the pixel width the template gave the whole row.
        RECT full{0, 0, c.templateWidth, 12};
        ::MapDialogRect(Dlg(), &full);
        const RECT edit = RectIn(c.edit, Dlg());
        int right = edit.right;
        HWND previous = c.edit;
        // Walking in reverse goes left to right. The first companion must start at the edit's
        // right edge, and each later one where the one before it ended, so right and previous
        // carry over between steps.
        for (auto it = c.companions.rbegin(); it != c.companions.rend(); ++it) {
            const RECT b = RectIn(*it, Dlg());
            EXPECT_EQ(b.left, right) << "next to the edit or the button before";
            EXPECT_EQ(b.top, edit.top);
            EXPECT_EQ(b.bottom, edit.bottom) << "as tall as the edit";
            EXPECT_EQ(b.right - b.left, c.companionWidth);
            // GW_HWNDNEXT returns the next window in z-order, which is also the dialog's tab
            // order. Each companion must therefore come straight after the edit or the companion
            // to its left.
            EXPECT_EQ(::GetWindow(previous, GW_HWNDNEXT), *it) << "in tab order after the edit";
            // The buttons show only a picture; any caption text would be a sign of the wrong
            // control.
            EXPECT_TRUE(viewtest::WindowText(*it).empty());
            right = b.right;
            previous = *it;
        }
        // After the walk, right is the outer edge of the last companion. The edit lost exactly its
        // companions' width: a 180-unit row still spans 180 units once mapped.
        EXPECT_EQ(right - edit.left, full.right - full.left) << "together as wide as the edit was";
    }
    HWND browse = dialog_.directory.Button()->Handle();
    EXPECT_EQ(ClassOf(browse), "Button");
    // BS_TYPEMASK keeps only the button-type bits. Owner draw means the face is painted in answer
    // to WM_DRAWITEM, which CompanionButtonsDrawTheirFaces tests.
    EXPECT_EQ(::GetWindowLongA(browse, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(::GetDlgCtrlID(browse), IDC_COMPANIONBUTTON);
    HWND spin = dialog_.interval.Spinner()->Handle();
    // The spinner is its own registered window class, not a Button.
    EXPECT_EQ(ClassOf(spin), "ss.TSpinner");
    EXPECT_EQ(::GetDlgCtrlID(spin), IDC_SPINNER);
}

// The arrows line up with their edit: right beside it, the upper one from
// its top, the lower one to its bottom; each triangle in proportion to its
// button (at least half its width, at any DPI), pointing its way, greyed
// when the arrow is disabled.
TEST_F(Controls, SpinArrowsLineUpWithTheirEditAndScaleTheirTriangles) {
    tempra::TSpinner& spinner = *dialog_.interval.Spinner();
    HWND arrows = spinner.Handle();
    const RECT edit = RectIn(dialog_.interval.Handle(), Dlg());
    const RECT place = RectIn(arrows, Dlg());
    // Arrow 0 is the upper arrow and arrow 1 the lower one. ArrowRect is relative to the spinner,
    // so shifting it by the spinner's place in the dialog makes it comparable with the edit's
    // rectangle.
    for (int arrow = 0; arrow < 2; ++arrow) {
        RECT r = spinner.ArrowRect(arrow);
        ::OffsetRect(&r, place.left, place.top);
        EXPECT_EQ(r.left, edit.right) << arrow;
        EXPECT_EQ(r.right, place.right) << arrow;
        if (arrow == 0)
            EXPECT_EQ(r.top, edit.top);
        else
            EXPECT_EQ(r.bottom, edit.bottom);
    }
    // The two arrows meet with no gap or overlap, so together they cover the edit's full height.
    EXPECT_EQ(spinner.ArrowRect(0).bottom, spinner.ArrowRect(1).top);

    // The ink of the button text's colour in each arrow: its extent, and
    // whether its widest row is at the bottom (up) or the top (down).
    struct Ink {
        int width = 0, height = 0;
        bool pointsUp = false;
    };
    // Paints the spinner into a memory bitmap via WM_PRINTCLIENT, then scans one arrow for pixels
    // exactly equal to COLOR_BTNTEXT. It returns their bounding box, and whether the lowest inked
    // row is wider than the highest one, which is how an upward triangle looks.
    auto inkOf = [&](int arrow) {
        RECT client{};
        ::GetClientRect(arrows, &client);
        winlayer::WindowDC screen(arrows);
        HDC dc = ::CreateCompatibleDC(screen.Get());
        HBITMAP picture = ::CreateCompatibleBitmap(screen.Get(), client.right, client.bottom);
        HGDIOBJ old = ::SelectObject(dc, picture);
        ::SendMessageA(arrows, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        const RECT r = spinner.ArrowRect(arrow);
        const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
        // The box starts inverted, with left at r.right and right at r.left, so the first inked
        // pixel sets both edges. If no pixel matches, right never exceeds left.
        int left = r.right, right = r.left, top = r.bottom, bottom = r.top;
        int firstRow = 0, lastRow = 0;
        // A 2-pixel margin on every side keeps the button's edges out of the scan, so only the
        // triangle is counted.
        for (int y = r.top + 2; y < r.bottom - 2; ++y) {
            int row = 0;
            for (int x = r.left + 2; x < r.right - 2; ++x)
                if (::GetPixel(dc, x, y) == text) {
                    ++row;
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
            // firstRow keeps the width of the topmost inked row; lastRow is overwritten on every
            // inked row and ends as the bottommost row's width.
            if (row && !firstRow)
                firstRow = row;
            if (row)
                lastRow = row;
        }
        ::SelectObject(dc, old);
        ::DeleteObject(picture);
        ::DeleteDC(dc);
        Ink ink;
        // Only true if at least one pixel matched. An arrow with no ink reports width 0, height 0
        // and pointsUp false.
        if (right > left) {
            ink.width = right - left;
            ink.height = bottom - top;
            ink.pointsUp = lastRow > firstRow;
        }
        return ink;
    };
    spinner.SetArrows(true, true);
    for (int arrow = 0; arrow < 2; ++arrow) {
        const RECT r = spinner.ArrowRect(arrow);
        const Ink ink = inkOf(arrow);
        // The triangle spans at least about half the arrow. For an arrow 15 pixels wide, 2 * width
        // must reach 14, so 7 pixels of ink pass; the -1 lets odd widths round down.
        EXPECT_GE(2 * ink.width, r.right - r.left - 1) << arrow;
        // A height of at least half the width keeps the triangle from being drawn flat.
        EXPECT_GE(ink.height, ink.width / 2) << arrow;
        EXPECT_EQ(ink.pointsUp, arrow == 0) << arrow;
    }
    // Up disabled, down enabled. A greyed arrow is drawn in another colour, so the up arrow's scan
    // finds no COLOR_BTNTEXT pixels, while the down arrow still has ink.
    spinner.SetArrows(false, true);
    EXPECT_EQ(inkOf(0).width, 0) << "a disabled arrow is greyed";
    EXPECT_GT(inkOf(1).width, 0);
}

// The face is drawn at (1, 1) inside a one-pixel well; pressed, it moves.
TEST_F(Controls, CompanionButtonsDrawTheirFaces) {
    HWND button = dialog_.editor.Button()->Handle();
    RECT r;
    ::GetClientRect(button, &r);
    // Builds the DRAWITEMSTRUCT the system would send for this button and sends it to the dialog,
    // with a memory DC as the target. The painted face is then read back row by row, so pixel (x,
    // y) is at index y * width + x.
    auto draw = [&](UINT state) {
        winlayer::WindowDC screen(nullptr);
        winlayer::MemoryDC mem(screen);
        winlayer::Bitmap bitmap(::CreateCompatibleBitmap(screen, r.right, r.bottom));
        winlayer::SelectObj use(mem, bitmap.Get());
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = IDC_COMPANIONBUTTON;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        dis.hwndItem = button;
        dis.hDC = mem;
        dis.rcItem = r;
        ::SendMessageA(Dlg(), WM_DRAWITEM, IDC_COMPANIONBUTTON, reinterpret_cast<LPARAM>(&dis));
        std::vector<COLORREF> pixels;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                pixels.push_back(::GetPixel(mem, x, y));
        return pixels;
    };
    const auto up = draw(0);
    const auto down = draw(ODS_SELECTED);
    auto at = [&](const std::vector<COLORREF>& p, int x, int y) { return p[y * r.right + x]; };
    // The well: the top-left corner and the left edge use the shadow colour, and the right and
    // bottom edges are white.
    EXPECT_EQ(at(up, 0, 0), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(at(up, 0, r.bottom / 2), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(at(up, r.right - 1, r.bottom / 2), RGB(255, 255, 255));
    EXPECT_EQ(at(up, r.right / 2, r.bottom - 1), RGB(255, 255, 255));
    // The ellipsis: black dots, further down and right when pressed. At
    // 100 % the first dot's middle is the corner (3, 10) of the 16-pixel
    // picture, pressed (4, 11); the probe is the pixel above and left of that
    // corner in the picture drawn for the DPI.
    const int side = tempra::ArtSide(dpi::ForWindow(Dlg()));
    // The picture is centred vertically when the button has more than a 1-pixel border above and
    // below it; otherwise it starts at row 1. For example, a 22-pixel button with a 16-pixel
    // picture gives top 3, and an 18-pixel one gives 1.
    const int top = r.bottom > side + 2 ? (r.bottom - side) / 2 : 1;
    auto probe = [&](const std::vector<COLORREF>& p, int x16, int y16) {
        // Maps a coordinate on the 16-pixel grid to the pixel just before it in the scaled
        // picture, by rounding up and subtracting one. At side 16, 3 maps to 2; at side 24, 3 × 24
        // / 16 = 4.5 rounds up to 5 and maps to pixel 4.
        auto scaled = [side](int v) { return (v * side + 15) / 16 - 1; };
        return at(p, 1 + scaled(x16), top + scaled(y16));
    };
    EXPECT_EQ(probe(up, 3, 10), RGB(0, 0, 0));
    // Pressed, the dots move one step down and right, so the unpressed probe is no longer black
    // but the one at (4, 11) is.
    EXPECT_NE(probe(down, 3, 10), RGB(0, 0, 0));
    EXPECT_EQ(probe(down, 4, 11), RGB(0, 0, 0));
}

TEST_F(Controls, PathEditsShowAndEnableWithTheirButtons) {
    HWND edit = dialog_.commandLine.Handle();
    HWND browse = dialog_.commandLine.Button()->Handle();
    HWND pencil = dialog_.commandLine.EditorButton()->Handle();
    // Enabling and showing go through the edit object, which is expected to carry its companion
    // buttons along.
    dialog_.commandLine.EnableWindow(false);
    EXPECT_FALSE(::IsWindowEnabled(edit));
    EXPECT_FALSE(::IsWindowEnabled(browse));
    EXPECT_FALSE(::IsWindowEnabled(pencil));
    EXPECT_TRUE(dialog_.commandLine.ShowWindow(SW_HIDE));
    EXPECT_FALSE(guitest::Shown(edit) || guitest::Shown(browse) || guitest::Shown(pencil));
    dialog_.commandLine.EnableWindow(true);
    dialog_.commandLine.ShowWindow(SW_SHOW);
    EXPECT_TRUE(::IsWindowEnabled(pencil) && guitest::Shown(pencil) && guitest::Shown(browse));
    // Disabling the interval edit must disable the spinner window as well, and report its up arrow
    // as disabled.
    dialog_.interval.EnableWindow(false);
    EXPECT_FALSE(dialog_.interval.Spinner()->UpEnabled());
    EXPECT_FALSE(::IsWindowEnabled(dialog_.interval.Spinner()->Handle()));
}

// ---- the calendar ----

TEST_F(Controls, CalendarPopsUpBelowTheEditAndPicksADay) {
    HWND edit = dialog_.calendar.Handle();
    tempra::TCalendarBtn& button = *dialog_.calendar.Button();
    // Sends the same BN_CLICKED notification the calendar button sends when clicked, without any
    // mouse input.
    auto click = [&] {
        ::SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_COMPANIONBUTTON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(button.Handle()));
    };
    dialog_.calendar.SetDate(Date(31, 1, 2027));
    click();
    tempra::TPopupCalWin* popup = button.Popup();
    ASSERT_NE(popup, nullptr);
    // The popup opens on the date already in the edit.
    EXPECT_EQ(popup->Shown(), Date(31, 1, 2027));
    RECT editRect, popupRect, client;
    ::GetWindowRect(edit, &editRect);
    ::GetWindowRect(popup->Handle(), &popupRect);
    ::GetClientRect(popup->Handle(), &client);
    EXPECT_EQ(popupRect.left, editRect.left);
    // The popup's left edge is aligned with the edit, and it starts 1 pixel below the edit's
    // bottom edge, in screen coordinates.
    EXPECT_EQ(popupRect.top, editRect.bottom + 1);
    const tempra::CalendarGeometry& g = popup->Geometry();
    // The client area is seven cells wide plus 8 pixels, and eight cells tall plus 8 pixels, at
    // whatever cell size Geometry reports.
    EXPECT_EQ(client.right, 7 * g.CellWidth() + 8);
    EXPECT_EQ(client.bottom, 8 * g.CellHeight() + 8);
    click();
    // A second click while the popup is open must not create another popup.
    EXPECT_EQ(button.Popup(), popup) << "one popup at a time";

    // The next-month arrow from January 31 goes to March.
    const RECT next = popup->NextArrow();
    // Clicks in the middle of the next-month arrow, in the popup's client coordinates.
    const LPARAM onNext = MAKELPARAM((next.left + next.right) / 2, (next.top + next.bottom) / 2);
    ::SendMessageA(popup->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, onNext);
    ::SendMessageA(popup->Handle(), WM_LBUTTONUP, 0, onNext);
    // Only the month is checked: paging forward from the 31st lands in March, skipping February.
    EXPECT_EQ(popup->Shown().Month(), 3u);
    EXPECT_EQ(Text(edit), "1/31/27") << "paging writes nothing";

    // Pressing on a day writes it at once; releasing there closes the popup.
    int column, row;
    // CellOfDay gives the column and row of the 15th in the grid for March; Cell turns that cell
    // into a rectangle, whose centre is clicked.
    tempra::MonthGrid(Date(1, 3, 2027)).CellOfDay(15, column, row);
    const tempra::CalendarRect cell = g.Cell(column, row);
    const LPARAM onDay = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    ::SendMessageA(popup->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, onDay);
    // The edit is written on the button press, before the release.
    EXPECT_EQ(Text(edit), "3/15/27");
    ::SendMessageA(popup->Handle(), WM_LBUTTONUP, 0, onDay);
    // The popup closes through queued messages after the release, so they are pumped before
    // checking that the popup is gone and focus is back in the edit.
    Pump();
    EXPECT_EQ(button.Popup(), nullptr);
    EXPECT_EQ(::GetFocus(), edit);
    EXPECT_EQ(dialog_.calendar.GetDate(), Date(15, 3, 2027));

    // On text that is no date: today's month, today framed; Escape closes.
    SetText(edit, "soon");
    click();
    ASSERT_NE(button.Popup(), nullptr);
    EXPECT_EQ(button.Popup()->Shown(), Date(12, 12, 2026));
    ::SendMessageA(button.Popup()->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
    EXPECT_EQ(button.Popup(), nullptr);
    // Escape closes the popup without writing anything to the edit.
    EXPECT_EQ(Text(edit), "soon");
}

// ---- companion buttons' actions ----

TEST_F(Controls, EditButtonStartsTheBatchFileEditor) {
    HWND edit = dialog_.commandLine.Handle();
    HWND pencil = dialog_.commandLine.EditorButton()->Handle();
    auto click = [&] {
        ::SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_COMPANIONBUTTON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(pencil));
    };
    // The file's extension is uppercase. The expected start line shows the command line
    // lower-cased and passed to the batch editor, with the argument after the file kept.
    SetText(edit, "C:\\Jobs\\Nightly.BAT /all");
    click();
    EXPECT_EQ(effects_.journal,
              (std::vector<std::string>{"start notepad.exe c:\\jobs\\nightly.bat /all in '' show 1",
                                        "close 100"}));
    effects_.journal.clear();
    // An .exe is not a file type the editor button edits, so it reports an error and starts
    // nothing.
    SetText(edit, "c:\\apps\\word.exe");
    click();
    EXPECT_EQ(effects_.journal, (std::vector<std::string>{"error Can't edit this file type"}));

    effects_.journal.clear();
    batchEditor_ = "edit.com";
    effects_.startSucceeds = false;
    // The start fails with ERROR_FILE_NOT_FOUND set. The error text is the system's message for
    // that error, then a blank line, then the editor and the file it tried to open.
    effects_.onStart = [] { ::SetLastError(ERROR_FILE_NOT_FOUND); };
    SetText(edit, "go.bat");
    click();
    // Lines keeps only the journal's error lines, so other entries do not affect the comparison.
    EXPECT_EQ(effects_.Lines("error"),
              (std::vector<std::string>{"error File not found\n\nedit.com go.bat"}));
}

TEST_F(Controls, DirectoryBrowserCancelledOrChosen) {
    guitest::ScratchDir scratch;
    std::string start = scratch.Path() + "\\sub";
    ::CreateDirectoryA(start.c_str(), nullptr);
    HWND edit = dialog_.directory.Handle();
    HWND browse = dialog_.directory.Button()->Handle();
    auto click = [&] {
        ::SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_COMPANIONBUTTON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(browse));
    };
    // The edit starts out naming a subfolder of the scratch folder, which is also the current
    // directory during this test.
    SetText(edit, start);
    std::string shownPath;
    {
        // The answerer handles the first dialog titled Working Directory while it is modal, and
        // records that it did. The folder-only dialog hides the file name edit and the file list,
        // and keeps the folder list and the drives box.
        viewtest::DialogAnswerer cancel("Working Directory", [&](HWND d) {
            shownPath = viewtest::ItemText(d, stc1);
            EXPECT_FALSE(guitest::Shown(::GetDlgItem(d, edt1))) << "no file name";
            EXPECT_FALSE(guitest::Shown(::GetDlgItem(d, lst1))) << "no file list";
            EXPECT_TRUE(guitest::Shown(::GetDlgItem(d, lst2)));
            EXPECT_TRUE(guitest::Shown(::GetDlgItem(d, cmb2)));
            viewtest::PressButton(d, IDCANCEL);
        });
        click();
        EXPECT_TRUE(cancel.Answered());
        // CommDlgExtendedError returns 0 after a plain cancel; a non-zero value would mean the
        // dialog failed.
        EXPECT_EQ(::CommDlgExtendedError(), 0u) << "a plain cancel: no warning";
    }
    EXPECT_EQ(Text(edit), start);
    char cwd[MAX_PATH];
    ::GetCurrentDirectoryA(sizeof cwd, cwd);
    // The common dialog moves between folders, yet the current directory must be the same after it
    // closes.
    EXPECT_EQ(std::string(cwd), scratch.Path()) << "the current directory is kept";
    EXPECT_NE(shownPath.find("sub"), std::string::npos) << "it starts in the edit's directory";

    {
        viewtest::DialogAnswerer ok("Working Directory",
                                    [](HWND d) { viewtest::PressButton(d, IDOK); });
        click();
        EXPECT_TRUE(ok.Answered());
    }
    // OK writes the chosen folder with a trailing backslash. The comparison ignores case, since
    // the folder comes back from the dialog rather than from the edit.
    EXPECT_EQ(lstrcmpiA(Text(edit).c_str(), (start + "\\").c_str()), 0) << Text(edit);
    ::GetCurrentDirectoryA(sizeof cwd, cwd);
    EXPECT_EQ(std::string(cwd), scratch.Path());
    ::RemoveDirectoryA(start.c_str());
}

// The rows of the browse dialogs' lists (owner-drawn: the common dialog
// gives them their height) are as tall as their text at any DPI; Wine's
// dialog makes them 16 pixels, for its 16-pixel folder pictures.
TEST_F(Controls, BrowseDialogRowsFitTheirText) {
    // Returns the line height of the font the control uses, by selecting that font into the
    // control's DC and reading tmHeight. The old font is put back before the DC is released.
    auto lineOf = [](HWND control) {
        HDC dc = ::GetDC(control);
        HGDIOBJ old =
            ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)));
        TEXTMETRICA tm{};
        ::GetTextMetricsA(dc, &tm);
        ::SelectObject(dc, old);
        ::ReleaseDC(control, dc);
        return static_cast<int>(tm.tmHeight);
    };
    auto checkRows = [&](HWND d, const char* title) {
        // Hidden lists are skipped; the folder-only dialog hides lst1.
        for (int id : {lst1, lst2}) {
            HWND list = ::GetDlgItem(d, id);
            if (!guitest::Shown(list))
                continue;
            const int row = static_cast<int>(::SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
            EXPECT_GE(row, lineOf(list)) << title << " list " << id;
        }
        HWND drives = ::GetDlgItem(d, cmb2);
        EXPECT_GE(static_cast<int>(::SendMessageA(drives, CB_GETITEMHEIGHT, 0, 0)), lineOf(drives))
            << title << " drives";
        // With an index of -1, CB_GETITEMHEIGHT returns the height of the combo box's selection
        // field instead of its list items.
        EXPECT_GE(
            static_cast<int>(::SendMessageA(drives, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)),
            lineOf(drives))
            << title << " drive shown";
    };
    // Both buttons open the common browse dialog under different titles, one picking a folder and
    // the other a program.
    struct {
        HWND button;
        const char* title;
    } cases[] = {{dialog_.directory.Button()->Handle(), "Working Directory"},
                 {dialog_.commandLine.Button()->Handle(), "Command Line"}};
    for (const auto& c : cases) {
        viewtest::DialogAnswerer cancel(c.title, [&](HWND d) {
            checkRows(d, c.title);
            viewtest::PressButton(d, IDCANCEL);
        });
        ::SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_COMPANIONBUTTON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(c.button));
        // Answered is false if no dialog with this title appeared, so this also checks that each
        // button opens its own dialog.
        EXPECT_TRUE(cancel.Answered()) << c.title;
    }
}

TEST_F(Controls, ProgramBrowsersUseTheirTitles) {
    struct {
        tempra::TEditBtn* button;
        const char* title;
    } cases[] = {{dialog_.commandLine.Button(), "Command Line"},
                 {dialog_.editor.Button(), "Select Editor"}};
    for (const auto& c : cases) {
        // Only the title matters here: the dialog is cancelled as soon as it appears.
        viewtest::DialogAnswerer cancel(c.title,
                                        [](HWND d) { viewtest::PressButton(d, IDCANCEL); });
        ::SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_COMPANIONBUTTON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(c.button->Handle()));
        EXPECT_TRUE(cancel.Answered()) << c.title;
    }
}

} // namespace
