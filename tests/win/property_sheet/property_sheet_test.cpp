// The tabbed property dialog driven for real: the event sheet's six page
// templates on its frame, with mouse clicks, buttons and real key input.
// Runs that need the keyboard show the dialog in the application's own modal
// loop; the others use the dialog's windows unshown, as hiding a shown
// window costs seconds under Wine without a window manager.
#include "property_sheet_keys.h"
#include "sheet_driver.h"

#include "gui_helpers.h"
#include "variable_font.h"
#include "win/dpi.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace proptest;

namespace {

Log Starting(const Log& log, const std::string& prefix) {
    Log kept;
    for (const std::string& line : log)
        if (line.compare(0, prefix.size(), prefix) == 0)
            kept.push_back(line);
    return kept;
}

Log operator+(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INT_PTR CALLBACK KeepOpen(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0, end = 0;
    ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

TEST(PropertyDialog, RunsInTheApplicationsLoopWithItsOwnerDisabledUntilEscape) {
    TestApp app;
    viewtest::HostWindow owner(300, 200);
    Sheet sheet(owner.Handle());
    bool ownerDisabled = false, hooked = false, ticked = false;
    std::vector<int> shown;
    HWND focus = nullptr, strip = nullptr;
    const INT_PTR result = sheet.Run(app, [&] {
        ownerDisabled = !::IsWindowEnabled(owner.Handle());
        hooked = tempra::PropdlgHookInstalled();
        shown = ShownPages(sheet);
        focus = ::GetFocus();
        strip = sheet.Tab().Handle();
        // A tick of a window-less timer reaches the application meanwhile.
        const int before = app.ticks;
        ::PostThreadMessageA(::GetCurrentThreadId(), WM_TIMER, 1, 0);
        ticked = PumpUntil(app, [&] { return app.ticks == before + 1; });
        ::SetFocus(sheet.Item(0, IDC_DESC_DESCRIPTION));
        Press(app, VK_ESCAPE);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(hooked);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(shown, std::vector<int>{0}); // every page made, only the first shown
    EXPECT_EQ(focus, strip);
    EXPECT_EQ(sheet.log, Log{"after Description"}); // nothing saved
    // Afterwards the owner is back; the windows and the hook are gone.
    EXPECT_TRUE(::IsWindowEnabled(owner.Handle()));
    EXPECT_FALSE(sheet.Dialog().IsBound());
    EXPECT_FALSE(sheet.Page(3).IsBound());
    EXPECT_FALSE(tempra::PropdlgHookInstalled());
}

TEST(PropertyDialog, APageThatCannotBeMadeEndsTheRunWithAnErrorAndLeavesNothingBehind) {
    TestApp app;
    viewtest::HostWindow owner(300, 200);
    Log log;
    tempra::TPropertyDialog dialog(owner.Handle(), IDD_EVENT_FRAME);
    dialog.Add("&Fine", std::make_unique<TestPage>(IDD_EVENT_KEYS, "Fine", log));
    dialog.Add("&Missing", std::make_unique<TestPage>(9999, "Missing", log));
    try {
        dialog.Execute(app);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("&Missing"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(::IsWindowEnabled(owner.Handle()));
    EXPECT_FALSE(dialog.IsBound());
    EXPECT_FALSE(tempra::PropdlgHookInstalled());
}

TEST(PropertyDialog, KeyboardSwitchesTabsCrossesWithTabAndFollowsMnemonics) {
    TestApp app;
    Sheet sheet;
    sheet.Dialog().EnableTab(2, false); // "&Action"
    auto selected = [&] { return sheet.Dialog().Selected(); };
    const INT_PTR result = sheet.Run(app, [&] {
        HWND strip = sheet.Tab().Handle();
        HWND description = sheet.Item(0, IDC_DESC_DESCRIPTION);
        ::SetWindowTextA(description, "Backup");

        // Ctrl+Page Down/Up from inside a page, skipping the disabled tab
        // and wrapping; the strip takes the focus.
        ::SetFocus(description);
        Press(app, VK_NEXT, {VK_CONTROL});
        EXPECT_EQ(selected(), 1);
        EXPECT_EQ(::GetFocus(), strip);
        EXPECT_EQ(ShownPages(sheet), std::vector<int>{1});
        ::SetFocus(sheet.Item(1, IDC_SCHED_TIME));
        Press(app, VK_NEXT, {VK_CONTROL});
        EXPECT_EQ(selected(), 3);
        Press(app, VK_PRIOR, {VK_CONTROL});
        EXPECT_EQ(selected(), 1);
        Press(app, VK_PRIOR, {VK_CONTROL});
        Press(app, VK_PRIOR, {VK_CONTROL});
        EXPECT_EQ(selected(), 5);
        // Arrow keys on the strip itself.
        Press(app, VK_RIGHT);
        EXPECT_EQ(selected(), 0);
        Press(app, VK_LEFT);
        Press(app, VK_LEFT);
        EXPECT_EQ(selected(), 4);
        sheet.Dialog().SelectTab(0);

        // Tab from the strip enters the page with the edit's text selected;
        // inside the page Tab moves as in any dialog; Shift+Tab on the first
        // tab stop goes back to the strip, and from there to the page's last.
        Press(app, VK_TAB);
        EXPECT_EQ(::GetFocus(), description);
        EXPECT_EQ(Selection(description), std::make_pair(DWORD(0), DWORD(6)));
        Press(app, VK_TAB);
        EXPECT_EQ(::GetFocus(), sheet.Item(0, IDC_DESC_COMMANDLINE));
        Press(app, VK_TAB, {VK_SHIFT});
        EXPECT_EQ(::GetFocus(), description);
        Press(app, VK_TAB, {VK_SHIFT});
        EXPECT_EQ(::GetFocus(), strip);
        Press(app, VK_TAB, {VK_SHIFT});
        EXPECT_EQ(::GetFocus(), sheet.Item(0, IDC_HELPBUTTON));
        Press(app, VK_TAB);
        EXPECT_EQ(::GetFocus(), strip);
        // The combo box counts for the focus in its edit part.
        ::SetFocus(sheet.Item(0, IDC_DESC_RUNSTYLE));
        Press(app, VK_TAB);
        EXPECT_EQ(::GetFocus(), sheet.Item(0, IDC_PAGE_NEXT));

        // Alt with a tab's mnemonic selects it, unless it is disabled.
        Press(app, 'S', {VK_MENU});
        EXPECT_EQ(selected(), 1);
        Press(app, 'A', {VK_MENU});
        EXPECT_EQ(selected(), 1);
        Press(app, 'K', {VK_MENU});
        EXPECT_EQ(selected(), 4);
        // A label stands for the next tab stop: the edit gets its whole text.
        HWND keys = sheet.Item(4, IDC_KEYS_TEXT);
        ::SetWindowTextA(keys, "{enter}");
        Press(app, 'T', {VK_MENU});
        EXPECT_EQ(::GetFocus(), keys);
        EXPECT_EQ(Selection(keys), std::make_pair(DWORD(0), DWORD(7)));
        // A check box and a push button are clicked.
        Press(app, 'E', {VK_MENU});
        EXPECT_EQ(::IsDlgButtonChecked(sheet.PageHandle(4), IDC_KEYS_SENDKEYS), UINT(BST_CHECKED));
        Press(app, 'N', {VK_MENU});
        EXPECT_EQ(selected(), 5);
        // The Alt release did not put the dialog into menu mode: keys still
        // reach it.
        Press(app, VK_PRIOR, {VK_CONTROL});
        EXPECT_EQ(selected(), 4);

        // Enter on a push button that has the focus presses that button.
        ::SendMessageA(sheet.PageHandle(4), WM_NEXTDLGCTL,
                       reinterpret_cast<WPARAM>(sheet.Item(4, IDC_PAGE_NEXT)), TRUE);
        Press(app, VK_RETURN);
        EXPECT_EQ(selected(), 5);

        ::SetFocus(sheet.Item(5, IDC_DUR_TIME));
        Press(app, VK_RETURN); // the default button: OK
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Starting(sheet.log, "save").size(), 6u);
}

TEST(PropertyDialog, MouseSelectsOnlyUsableTabs) {
    Sheet sheet;
    sheet.Dialog().EnableTab(3, false);
    ASSERT_TRUE(sheet.Open());
    HWND strip = sheet.Tab().Handle();
    sheet.log.clear();

    ClickAt(strip, Centre(sheet.Tab().TabRect(2)));
    EXPECT_EQ(sheet.Dialog().Selected(), 2);
    EXPECT_EQ(ShownPages(sheet), std::vector<int>{2});
    EXPECT_EQ(sheet.log, Log{"after Action"});

    ClickAt(strip, Centre(sheet.Tab().TabRect(3))); // disabled
    ClickAt(strip, Centre(sheet.Tab().PageRect())); // not on a tab
    ClickAt(strip, Centre(sheet.Tab().TabRect(2))); // already selected
    EXPECT_EQ(sheet.Dialog().Selected(), 2);
    EXPECT_EQ(sheet.log, Log{"after Action"});
}

TEST(PropertyDialog, NextAndPreviousWrapAndSkipDisabledTabs) {
    Sheet sheet;
    sheet.Dialog().EnableTab(1, false);
    ASSERT_TRUE(sheet.Open());
    const struct {
        int button, selected;
    } steps[] = {
        {IDC_PAGE_PREVIOUS, 5}, {IDC_PAGE_NEXT, 0}, {IDC_PAGE_NEXT, 2},
        {IDC_PAGE_PREVIOUS, 0}, {IDC_PAGE_NEXT, 2}, {IDC_PAGE_NEXT, 3},
    };
    for (const auto& step : steps) {
        viewtest::PressButton(sheet.PageHandle(sheet.Dialog().Selected()), step.button);
        viewtest::Pump();
        EXPECT_EQ(sheet.Dialog().Selected(), step.selected);
        EXPECT_EQ(ShownPages(sheet), std::vector<int>{step.selected});
    }
    // A single usable tab: Next changes nothing.
    for (int i = 0; i < 6; ++i)
        sheet.Dialog().EnableTab(i, i == 3);
    sheet.Dialog().SelectNext();
    sheet.Dialog().SelectPrevious();
    EXPECT_EQ(sheet.Dialog().Selected(), 3);
}

TEST(PropertyDialog, OkAsksEveryPageThenSavesInTabOrderAndStopsAtTheFirstRefusal) {
    Sheet sheet;
    ASSERT_TRUE(sheet.Open());
    HWND dialog = sheet.Dialog().Handle();
    auto ok = [&] {
        sheet.log.clear();
        viewtest::PressButton(sheet.PageHandle(sheet.Dialog().Selected()), IDOK);
        viewtest::Pump();
        return sheet.log;
    };
    const Log mayClose = {"may close Description", "may close Schedule", "may close Action",
                          "may close Options",     "may close Keys",     "may close Duration"};
    const Log saves = {"save Description", "save Schedule", "save Action",
                       "save Options",     "save Keys",     "save Duration"};

    // A page that may not close is selected; nothing is saved.
    sheet.Page(3).refuseMayClose = true;
    Log seen = ok();
    EXPECT_EQ(seen, (Log(mayClose.begin(), mayClose.begin() + 4) + Log{"after Options"}));
    EXPECT_EQ(sheet.Dialog().Selected(), 3);
    sheet.Page(3).refuseMayClose = false;

    // A page that refuses to save stops the saving; the dialog stays on its page.
    sheet.Page(2).refuseSave = true;
    seen = ok();
    EXPECT_EQ(seen, mayClose + Log(saves.begin(), saves.begin() + 3));
    EXPECT_EQ(sheet.Dialog().Selected(), 3);
    sheet.Page(2).refuseSave = false;

    // The controls are checked after every page saved; the page with the
    // refusing control is selected.
    sheet.Page(4).refuseCheck = true;
    seen = ok();
    const Log checks = {"check Description", "check Schedule", "check Action",
                        "check Options",     "check Keys",     "after Keys"};
    EXPECT_EQ(seen, mayClose + saves + checks);
    EXPECT_TRUE(::IsWindow(dialog));
    sheet.Page(4).refuseCheck = false;

    ok();
    EXPECT_FALSE(::IsWindow(dialog));
}

TEST(PropertyDialog, CancelOnAPageClosesWithoutSaving) {
    Sheet sheet;
    HWND dialog = sheet.Open();
    ASSERT_TRUE(dialog);
    sheet.Dialog().SelectTab(4);
    viewtest::PressButton(sheet.PageHandle(4), IDCANCEL);
    viewtest::Pump();
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_TRUE(Starting(sheet.log, "save").empty());
    EXPECT_TRUE(Starting(sheet.log, "may close").empty());
}

TEST(PropertyDialog, NarrowDialogWrapsTheTabsAndBringsTheSelectedRowToTheFront) {
    Sheet sheet;
    HWND dialog = sheet.Open();
    ASSERT_TRUE(dialog);
    tempra::TPropertyTab& tab = sheet.Tab();
    EXPECT_EQ(tab.Layout().RowCount(), 1);

    RECT r;
    ::GetWindowRect(dialog, &r);
    ::SetWindowPos(dialog, nullptr, 0, 0, (r.right - r.left) / 2, r.bottom - r.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    ::GetClientRect(tab.Handle(), &client);
    const int rows = tab.Layout().RowCount();
    ASSERT_GE(rows, 2);
    const int th = tab.TabHeight();
    for (const tempra::TabRow& row : tab.Layout().Rows())
        EXPECT_EQ(tab.TabRect(row.last).right, client.right); // every row spans the strip
    EXPECT_EQ(tab.TabRect(0).top, th * (rows - 1));           // the first row in front

    const int back = 5; // in the last row, at the back
    const int from = tab.Layout().PositionOfTab(back);
    ASSERT_EQ(from, rows - 1);
    ClickAt(tab.Handle(), Centre(tab.TabRect(back)));
    EXPECT_EQ(sheet.Dialog().Selected(), back);
    EXPECT_EQ(tab.TabRect(back).top, th * (rows - 1)); // now directly above the pages
    EXPECT_EQ(tab.Layout().PositionOfTab(0), from);    // the old front row took its place

    // The pages fill the page area below all the rows.
    RECT page;
    ::GetWindowRect(sheet.PageHandle(back), &page);
    ::MapWindowPoints(nullptr, tab.Handle(), reinterpret_cast<POINT*>(&page), 2);
    const RECT expected = tab.PageRect();
    EXPECT_EQ(page.top, th * rows + 1);
    EXPECT_TRUE(::EqualRect(&page, &expected));
}

TEST(PropertyDialog, PagesAreReachedByIndexTestAndMessage) {
    Sheet sheet;
    ASSERT_TRUE(sheet.Open());
    sheet.Dialog().SelectTab(2);
    EXPECT_EQ(&sheet.Dialog().GetPageRef(), &sheet.Page(2));
    EXPECT_EQ(&sheet.Dialog().GetPageRef(5), &sheet.Page(5));
    EXPECT_THROW(sheet.Dialog().GetPageRef(6), std::out_of_range);
    EXPECT_EQ(sheet.Dialog().GetEntryCount(), 6);
    EXPECT_EQ(sheet.Page(4).TabIndex(), 4);
    EXPECT_EQ(sheet.Page(4).GetParentWindow(), sheet.Dialog().Handle());

    int visited = 0;
    sheet.Dialog().ForEachPage([](tempra::TPropertyPage&, void* n) { ++*static_cast<int*>(n); },
                               &visited);
    EXPECT_EQ(visited, 6);
    const std::string wanted = "Keys";
    tempra::TPropertyPage* found = sheet.Dialog().FirstPageThat(
        [](tempra::TPropertyPage& p, void* name) {
            return static_cast<TestPage&>(p).Name() == *static_cast<const std::string*>(name);
        },
        const_cast<std::string*>(&wanted));
    EXPECT_EQ(found, &sheet.Page(4));

    sheet.Page(4).EnableTab(-1, false); // its own tab
    EXPECT_FALSE(sheet.Page(0).IsTabEnabled(4));
    EXPECT_FALSE(sheet.Page(4).IsTabEnabled());
    EXPECT_TRUE(sheet.Page(4).IsTabEnabled(0));

    // A message for every page.
    sheet.Dialog().SendMsgToEachPage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("All"));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(WindowText(sheet.PageHandle(i)), "All");
}

TEST(PropertyDialog, NewSystemColoursAreTakenUp) {
    Sheet sheet;
    ASSERT_TRUE(sheet.Open());
    const int element = COLOR_BTNFACE;
    const COLORREF before = ::GetSysColor(element);
    const COLORREF changed = before ^ RGB(0, 0, 0x40);
    ASSERT_TRUE(::SetSysColors(1, &element, &changed));
    viewtest::Pump();
    // Top-level windows hear of it; the dialog passes it on to its strip.
    sheet.Dialog().Send(WM_SYSCOLORCHANGE);
    const COLORREF seen = sheet.Tab().FaceColor();
    ::SetSysColors(1, &element, &before);
    sheet.Dialog().Send(WM_SYSCOLORCHANGE);
    EXPECT_EQ(seen, changed);
    EXPECT_EQ(sheet.Tab().FaceColor(), before);
}

// The stock variable font at 100 %; at other DPIs one font of its face made
// as much larger. Every child shares it.
TEST(PropertyDialog, SmallFontGoesToEveryChildButLiteralLabels) {
    HWND message = ::CreateDialogParamA(winlayer::ModuleInstance(), MAKEINTRESOURCEA(IDD_MESSAGE),
                                        nullptr, KeepOpen, 0);
    ASSERT_TRUE(message);
    const int dpi = dpi::ForWindow(message);
    const HGDIOBJ stock = ::GetStockObject(ANSI_VAR_FONT);
    tempra::UseSmallFont(message);
    auto font = [&](int id) {
        return reinterpret_cast<HGDIOBJ>(::SendDlgItemMessageA(message, id, WM_GETFONT, 0, 0));
    };
    auto logFont = [](HGDIOBJ f) {
        LOGFONTA lf{};
        ::GetObjectA(f, sizeof lf, &lf);
        return lf;
    };
    const HGDIOBJ small = font(IDOK);
    if (dpi == dpi::kBase) {
        EXPECT_EQ(small, stock);
    }
    EXPECT_EQ(small, tempra::VariableFont(dpi));
    EXPECT_STREQ(logFont(small).lfFaceName, logFont(stock).lfFaceName);
    EXPECT_EQ(logFont(small).lfHeight, dpi::Scale(logFont(stock).lfHeight, dpi));
    EXPECT_EQ(font(IDC_MESSAGE_GROUP), small);
    EXPECT_NE(font(IDC_MESSAGE_TEXT), small); // "&" shown as it stands
    ::DestroyWindow(message);
}

} // namespace
