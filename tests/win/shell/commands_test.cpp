// The main window's commands, their enabling and check marks.
#include "exec/launch_recorder.h"
#include "gui_support.h"
#include "help_window.h"
#include "resource.h"

#include <gtest/gtest.h>

using namespace guitest;

namespace {

// Members are built in declaration order, so the scratch directory exists before the application
// starts and is torn down only after it.
class ShellCommands : public ::testing::Test {
  protected:
    ScratchDir dir;
    AppUnderTest ui;
};

TEST_F(ShellCommands, EmptyListGreysTheCommandsThatNeedAnEvent) {
    // Commands that act on an event or on the schedule's contents; with no events every one of
    // them must be greyed.
    const UINT needEvent[] = {CM_EVENTEDIT, CM_EVENTCOPY,   CM_EVENTDELETE,     CM_EVENTLAUNCH,
                              CM_EVENTINFO, CM_EVENTENABLE, CM_EVENTAUTOLAUNCH, CM_EVENTRESCHEDULE,
                              CM_FILESAVE,  CM_FILESAVEAS,  CM_FILECLOSE};
    // Commands that must stay available even when there are no events.
    const UINT always[] = {CM_FILENEW,     CM_FILEOPEN,   CM_EVENTADD,     CM_SETDEFAULTEVENT,
                           CM_VIEWLOGFILE, CM_SELECTFONT, CM_SYSTEMOPTIONS};
    for (UINT id : needEvent)
        EXPECT_TRUE(ui.Greyed(id)) << id;
    for (UINT id : always)
        EXPECT_FALSE(ui.Greyed(id)) << id;
    // A greyed command does nothing, whether from its key or sent directly.
    ui.Key('S', true);
    // Ctrl+S and a direct Save As both leave fileTitles empty, which shows that neither one
    // reached a file dialog.
    ui.Command(CM_FILESAVEAS);
    EXPECT_TRUE(ui.Prompts().fileTitles.empty());

    ui.AddEvents({"c:\\tools\\notepad.exe"});
    for (UINT id : needEvent)
        EXPECT_FALSE(ui.Greyed(id)) << id;

    // The control bar follows the same enablers.
    ui.App().Frame().IdleAction();
    // IdleAction ran first so the bar's buttons are brought in line with the enablers before they
    // are read.
    HWND bar = ::GetDlgItem(ui.Frame(), IDW_CONTROLBAR);
    EXPECT_TRUE(::SendMessageA(bar, TB_ISBUTTONENABLED, CM_EVENTDELETE, 0));
    ui.Command(CM_EVENTDELETE);
    // Deleting the only event empties the list; the next idle pass must grey Delete on the bar
    // while Add stays enabled.
    ui.App().Frame().IdleAction();
    EXPECT_FALSE(::SendMessageA(bar, TB_ISBUTTONENABLED, CM_EVENTDELETE, 0));
    EXPECT_TRUE(::SendMessageA(bar, TB_ISBUTTONENABLED, CM_EVENTADD, 0));
}

TEST_F(ShellCommands, SortCommandsCheckTheirItemAndOrderTheList) {
    ui.AddEvents({"c:\\b\\zeta.exe", "c:\\a\\alpha.exe"});
    // A new application sorts by description, so alpha.exe comes first even though zeta.exe was
    // added before it.
    EXPECT_TRUE(ui.Checked(CM_SORTBYDESCRIPTION));
    // Lines are tab-separated, so the first six characters are the five-letter description plus
    // its tab.
    EXPECT_EQ(ui.Lines().at(0).substr(0, 6), "Alpha\t");

    struct Case {
        UINT command;
        uint32_t key;
    };
    // Each sort command must store its key (frequency 1, next scheduled 2, description 0) and
    // leave exactly one of the three items checked; description comes last, which restores the
    // start state.
    for (Case c : {Case{CM_SORTBYFREQUENCY, 1}, Case{CM_SORTBYNEXTSCHEDULED, 2},
                   Case{CM_SORTBYDESCRIPTION, 0}}) {
        ui.Command(c.command);
        EXPECT_EQ(ui.App().Settings().sortKey, c.key);
        EXPECT_TRUE(ui.Checked(c.command));
        for (UINT other : {CM_SORTBYDESCRIPTION, CM_SORTBYFREQUENCY, CM_SORTBYNEXTSCHEDULED})
            if (other != c.command) {
                EXPECT_FALSE(ui.Checked(other));
            }
    }
}

TEST_F(ShellCommands, DroppedFilesBecomeEventsInDropOrder) {
    ui.App().Settings().sortKey = 3; // keeps the list order for this check
    // Files dropped on the frame and on the client window are both taken, and they are appended in
    // drop order across both drops.
    ui.Drop(ui.Frame(), {"c:\\apps\\NOTEPAD.EXE", "c:\\apps\\calc.exe"});
    ui.Drop(ui.App().Client().Handle(), {"d:\\x\\WinFile.exe"});
    auto& events = ui.App().Events();
    ASSERT_EQ(events.size(), 3u);
    // A description is the base name with only its first letter upper-case: NOTEPAD.EXE gives
    // Notepad and WinFile.exe gives Winfile.
    EXPECT_EQ(events[0]->description, "Notepad");
    EXPECT_EQ(events[1]->description, "Calc");
    EXPECT_EQ(events[2]->description, "Winfile");
    // A dropped file must give the same event, by Event's operator==, as SetEventFromFileName on a
    // fresh Event.
    EXPECT_EQ(*events[1], [] {
        tempra::Event e;
        e.SetEventFromFileName("c:\\apps\\calc.exe");
        return e;
    }());
    EXPECT_TRUE(ui.App().File().IsModified());
    EXPECT_EQ(ui.App().Client().List().GetSel(), 0);
}

TEST_F(ShellCommands, EnterKeyAddsWithoutSelectionAndEditsWithOne) {
    // With the list empty, Enter opens the sheet labelled Add.
    ui.Key(VK_RETURN);
    ui.AddEvents({"c:\\apps\\calc.exe"});
    ::SendMessageA(ui.App().Client().List().Handle(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // LB_SETCURSEL with -1 clears the selection, so Enter means Add again even though an event now
    // exists.
    ui.Key(VK_RETURN);
    ui.App().Client().List().SetSel(0);
    ui.Key(VK_RETURN);
    EXPECT_EQ(ui.Prompts().editLabels, (std::vector<std::string>{"Add", "Add", "Edit"}));
    // The sheet ran with scheduling held off, and the flag came back.
    for (bool held : ui.Prompts().schedulingDisabledWhileEditing)
        EXPECT_TRUE(held);
    EXPECT_FALSE(ui.App().SchedulingDisabled());
}

TEST_F(ShellCommands, CancelledEditingChangesNothing) {
    ui.AddEvents({"c:\\apps\\calc.exe"});
    // The flag is cleared here so the final check shows that none of the cancelled commands set
    // it.
    ui.App().File().SetModified(false);
    const tempra::Event before = *ui.App().Events()[0];
    const tempra::Event defaults = ui.App().DefaultEvent();
    // The editor changes its copy and returns false, as a cancelled sheet does; none of the change
    // may reach the events or the default event.
    ui.Prompts().editor = [](tempra::Event& e, const std::string&) {
        e.description = "changed";
        return false;
    };
    ui.App().Client().List().SetSel(0);
    for (UINT id : {CM_EVENTADD, CM_EVENTCOPY, CM_EVENTEDIT, CM_SETDEFAULTEVENT})
        ui.Command(id);
    EXPECT_EQ(ui.Prompts().editLabels,
              (std::vector<std::string>{"Add", "Copy", "Edit", "Default Event"}));
    // Default Event is the one sheet recorded with editValidation false; the next test relies on
    // it accepting an empty description.
    EXPECT_EQ(ui.Prompts().editValidation, (std::vector<bool>{true, true, true, false}));
    ASSERT_EQ(ui.App().Events().size(), 1u);
    EXPECT_EQ(*ui.App().Events()[0], before);
    EXPECT_EQ(ui.App().DefaultEvent(), defaults);
    EXPECT_FALSE(ui.App().File().IsModified());
}

TEST_F(ShellCommands, AcceptedEditingAdoptsTheCopy) {
    // This editor blanks the default description and sets logToFile, so the later Add can check
    // that it starts from these defaults.
    ui.Prompts().editor = [](tempra::Event& e, const std::string& label) {
        e.description = label == "Default Event" ? "" : "from " + label;
        e.logToFile = 1;
        return true;
    };
    ui.Command(CM_SETDEFAULTEVENT); // an empty description is accepted here
    EXPECT_EQ(ui.App().DefaultEvent().description, "");
    // Changing the default event does not mark the schedule modified.
    EXPECT_FALSE(ui.App().File().IsModified());

    ui.Prompts().editor = [](tempra::Event& e, const std::string& label) {
        EXPECT_EQ(e.logToFile, 1u); // Add starts from the new defaults
        e.description = "from " + label;
        return true;
    };
    // Add appends the accepted copy, marks the schedule modified and selects the new line.
    ui.Command(CM_EVENTADD);
    ASSERT_EQ(ui.App().Events().size(), 1u);
    EXPECT_TRUE(ui.App().File().IsModified());
    EXPECT_EQ(ui.App().Client().List().GetSel(), 0);

    ui.Command(CM_EVENTCOPY);
    ui.App().Client().List().SetSel(1);
    ui.Command(CM_EVENTEDIT);
    std::vector<std::string> descriptions;
    for (auto& e : ui.App().Events())
        descriptions.push_back(e->description);
    EXPECT_EQ(descriptions, (std::vector<std::string>{"from Add", "from Edit"}));
    // After an edit the line at the old position is selected again.
    EXPECT_EQ(ui.App().Client().List().GetSel(), 1);
}

// A file dropped while the sheet is open re-sorts the list: the edit still
// replaces the event it was made from.
TEST_F(ShellCommands, EditReplacesItsOwnEventAfterTheListChanged) {
    ui.AddEvents({"c:\\x\\bee.exe", "c:\\x\\cee.exe"});
    ui.App().Client().List().SetSel(1);
    // While the sheet is open the editor drops ay.exe, which sorts to the top and moves Cee to
    // index 2; the accepted edit must still replace Cee, not Bee, which now sits at index 1.
    ui.Prompts().editor = [this](tempra::Event& e, const std::string&) {
        ui.Drop(ui.Frame(), {"c:\\x\\ay.exe"});
        e.description = "Edited";
        return true;
    };
    ui.Command(CM_EVENTEDIT);
    std::vector<std::string> descriptions;
    for (auto& e : ui.App().Events())
        descriptions.push_back(e->description);
    // Edited sorts after Bee, so Cee is gone and Bee is untouched.
    EXPECT_EQ(descriptions, (std::vector<std::string>{"Ay", "Bee", "Edited"}));
}

TEST_F(ShellCommands, DeleteRemovesAtOnceAndSelectsTheFirstLine) {
    ui.AddEvents({"c:\\a\\one.exe", "c:\\a\\two.exe", "c:\\a\\three.exe"});
    ui.App().File().SetModified(false);
    ui.App().Client().List().SetSel(2);
    // An answerer given no answers only records boxes; none may appear, so Delete asks for no
    // confirmation.
    BoxAnswerer none({});
    ui.Key(VK_DELETE);
    EXPECT_TRUE(none.Seen().empty());
    ASSERT_EQ(ui.App().Events().size(), 2u);
    EXPECT_EQ(ui.App().Events()[0]->description, "One");
    EXPECT_EQ(ui.App().Events()[1]->description, "Three");
    EXPECT_EQ(ui.App().Client().List().GetSel(), 0);
    EXPECT_TRUE(ui.App().File().IsModified());
}

// The accelerators reach their commands; the four clipboard keys of the table
// are bound to nothing and must not fall through to Ins or Del.
TEST_F(ShellCommands, KeysReachTheirCommandsAndTheClipboardKeysDoNothing) {
    ui.AddEvents({"c:\\a\\one.exe"});
    ui.App().File().SetModified(false);
    // Every sheet is cancelled, so the keys below can open sheets without changing any event.
    ui.Prompts().editor = [](tempra::Event&, const std::string&) { return false; };
    struct Key {
        UINT vk;
        bool ctrl;
        bool shift;
    };
    {
        BoxAnswerer none({});
        for (const Key& k : {Key{VK_DELETE, false, true}, Key{VK_DELETE, true, false},
                             Key{VK_INSERT, false, true}, Key{VK_INSERT, true, false}}) {
            ui.App().Client().List().SetSel(0);
            ui.Key(k.vk, k.ctrl, k.shift);
        }
        EXPECT_TRUE(none.Seen().empty());
    }
    // If any clipboard key had reached Delete or Add, the count, the labels or the modified flag
    // would show it.
    EXPECT_EQ(ui.App().Events().size(), 1u);
    EXPECT_TRUE(ui.Prompts().editLabels.empty());
    EXPECT_FALSE(ui.App().File().IsModified());

    ui.App().Client().List().SetSel(0);
    // Ins, Ctrl+Y and Ctrl+F open the Add, Copy and Default Event sheets, in that order.
    for (const Key& k :
         {Key{VK_INSERT, false, false}, Key{'Y', true, false}, Key{'F', true, false}})
        ui.Key(k.vk, k.ctrl, k.shift);
    EXPECT_EQ(ui.Prompts().editLabels, (std::vector<std::string>{"Add", "Copy", "Default Event"}));
    {
        BoxAnswerer info({IDOK});
        ui.Key('I', true);
        EXPECT_EQ(info.Seen().size(), 1u);
    }
    ui.Key('R', true); // Re-Schedule marks the schedule modified
    EXPECT_TRUE(ui.App().File().IsModified());

    // Save As, then Save of the untitled schedule, both ask for a name.
    ui.Key('A', true);
    // No file name is scripted for these two dialogs, so the schedule stays untitled and modified,
    // which lets Ctrl+O ask the save question.
    ui.Key('S', true);
    {
        BoxAnswerer question({IDNO});
        // No to the question discards the changes and goes on to the open dialog, whose empty
        // title is the third entry checked below.
        ui.Key('O', true);
        ASSERT_EQ(question.Seen().size(), 1u);
        EXPECT_EQ(question.Seen()[0].text, "File has been modified. Save changes?");
    }
    EXPECT_EQ(ui.Prompts().fileTitles, (std::vector<std::string>{"Save", "Save", ""}));
    ui.Key('L', true);
    EXPECT_TRUE(ui.App().Events().empty());
    // An empty schedule cannot be saved; New stays available.
    ui.Key('S', true);
    ui.Key('A', true);
    // Both keys are ignored on the empty schedule, so no fourth title is recorded.
    EXPECT_EQ(ui.Prompts().fileTitles.size(), 3u);
    // With a schedule open, New opens a second window (another tempra) and
    // the schedule stays here.
    tempra::launch_testing::LaunchRecorder effects;
    // Launches go to the recorder so its journal can be read; Restore is declared after it and so
    // runs first at scope exit, putting the system effects back while the recorder still exists.
    ui.App().SetLaunchEffects(effects);
    struct Restore { // the application outlives the recorder
        tempra::Tempra& app;
        ~Restore() { app.SetLaunchEffects(app.SystemEffects()); }
    } restore{ui.App()};
    ui.App().File().SetFileName("c:\\x\\a.skd");
    ui.App().SetMainWindowCaption();
    // SetMainWindowCaption shows the file name in brackets after the program name.
    ASSERT_EQ(ui.Caption(), "Tempra - [c:\\x\\a.skd]");
    ui.Key('N', true);
    ASSERT_FALSE(effects.journal.empty());
    // The launch line must contain " /new in ", and the caption checked next must be unchanged.
    EXPECT_NE(effects.journal[0].find(" /new in "), std::string::npos) << effects.journal[0];
    EXPECT_EQ(ui.Caption(), "Tempra - [c:\\x\\a.skd]");
}

TEST_F(ShellCommands, EnableTogglesAndMendsOddValues) {
    ui.AddEvents({"c:\\a\\one.exe"});
    auto& e = *ui.App().Events()[0];
    // A value of 1 toggles to 0; 0 and any other value, such as 7, become 1, so an odd value is
    // mended to enabled rather than toggled.
    for (uint32_t start : {1u, 0u, 7u}) {
        e.enabled = start;
        ui.App().Client().List().SetSel(0);
        ui.Key('E', true);
        EXPECT_EQ(e.enabled, start == 1 ? 0u : 1u) << start;
    }
    e.enabled = 0;
    // After the list is refilled, a disabled event shows Disabled as a tab-separated field of its
    // line.
    ui.App().ClearEventList();
    ui.App().FillEventList();
    EXPECT_NE(ui.Lines().at(0).find("\tDisabled\t"), std::string::npos);
}

TEST_F(ShellCommands, BarsToggleWithTheirCheckMarks) {
    HWND control = ::GetDlgItem(ui.Frame(), IDW_CONTROLBAR);
    HWND status = ::GetDlgItem(ui.Frame(), IDW_STATUSBAR);
    struct Case {
        UINT command;
        HWND window;
    };
    // Each bar starts shown and checked; the first command hides and unchecks it, and the second
    // shows it again, leaving the start state for the rest of the test.
    for (Case c : {Case{CM_TOGGLECONTROL, control}, Case{CM_TOGGLESTATUS, status}}) {
        EXPECT_TRUE(ui.Checked(c.command));
        EXPECT_TRUE(guitest::Shown(c.window));
        ui.Command(c.command);
        EXPECT_FALSE(ui.Checked(c.command));
        EXPECT_FALSE(guitest::Shown(c.window));
        ui.Command(c.command);
        EXPECT_TRUE(guitest::Shown(c.window));
    }
    EXPECT_TRUE(ui.Checked(CM_TOGGLELABEL));
    ui.Command(CM_TOGGLELABEL);
    EXPECT_FALSE(ui.Checked(CM_TOGGLELABEL));
    EXPECT_FALSE(ui.App().Client().LabelShown());

    // Save Settings starts checked, and its command only moves the check mark here.
    EXPECT_TRUE(ui.Checked(CM_SAVESETTINGS));
    ui.Command(CM_SAVESETTINGS);
    EXPECT_FALSE(ui.Checked(CM_SAVESETTINGS));
}

TEST_F(ShellCommands, BarPositionCyclesTopLeftRightTop) {
    HWND bar = ::GetDlgItem(ui.Frame(), IDW_CONTROLBAR);
    HWND client = ui.App().Client().Handle();
    // Classifies the control bar against the client window: 0 when above it, 1 when to its left, 2
    // when to its right, and -1 otherwise.
    auto placeOf = [&] {
        RECT b, c;
        ::GetWindowRect(bar, &b);
        ::GetWindowRect(client, &c);
        if (b.bottom <= c.top)
            return 0;
        if (b.right <= c.left)
            return 1;
        if (b.left >= c.right)
            return 2;
        return -1;
    };
    EXPECT_EQ(placeOf(), 0);
    const UINT buttons[] = {CM_FILEOPEN,    CM_FILESAVE,  CM_EVENTADD,
                            CM_EVENTLAUNCH, CM_TOGGLEBAR, CM_HELPCONTENTS};
    // On a side the buttons stand one below the other when the window is tall enough.
    auto buttonsStacked = [&] {
        // previous starts zeroed, so the first button is never compared; each later button must
        // begin at or below the bottom of the one before it.
        RECT previous{}, r;
        for (UINT id : buttons) {
            ::SendMessageA(bar, TB_GETRECT, id, reinterpret_cast<LPARAM>(&r));
            if (previous.bottom && r.top < previous.bottom)
                return false;
            previous = r;
        }
        return true;
    };
    // Every button can be reached, whatever the window's height.
    auto buttonsInside = [&] {
        // A button counts only if its whole rectangle lies inside the bar's client area.
        RECT inside, r;
        ::GetClientRect(bar, &inside);
        for (UINT id : buttons) {
            ::SendMessageA(bar, TB_GETRECT, id, reinterpret_cast<LPARAM>(&r));
            if (r.left < inside.left || r.right > inside.right || r.top < inside.top ||
                r.bottom > inside.bottom)
                return false;
        }
        return true;
    };
    // At the top the buttons sit in a row, so the stacked check fails.
    EXPECT_FALSE(buttonsStacked());
    RECT normal;
    ::GetWindowRect(ui.Frame(), &normal);
    // Each CM_TOGGLEBAR moves the bar one step, to left, then right, then back to top; every
    // position is checked at the normal height and at 700 pixels tall.
    for (int expected : {1, 2, 0}) {
        ui.Command(CM_TOGGLEBAR);
        EXPECT_EQ(placeOf(), expected);
        EXPECT_TRUE(buttonsInside()) << "short window, position " << expected;
        ::MoveWindow(ui.Frame(), normal.left, normal.top, normal.right - normal.left, 700, TRUE);
        // Only the side positions, 1 and 2, stack the buttons.
        EXPECT_EQ(buttonsStacked(), expected != 0);
        EXPECT_TRUE(buttonsInside()) << "tall window, position " << expected;
        ::MoveWindow(ui.Frame(), normal.left, normal.top, normal.right - normal.left,
                     normal.bottom - normal.top, TRUE);
        // Back at the normal size, the stored setting equals the position just reached.
        EXPECT_EQ(ui.App().Settings().controlBarPosition, static_cast<uint32_t>(expected));
    }
}

TEST_F(ShellCommands, SystemMenuSwitches) {
    HMENU sys = ::GetSystemMenu(ui.Frame(), FALSE);
    // Before the close item: the two switches and a separator.
    int close = -1;
    // Keeps the position of the last SC_CLOSE item found; at least three items must come before
    // it.
    for (int i = 0; i < ::GetMenuItemCount(sys); ++i)
        if (::GetMenuItemID(sys, i) == SC_CLOSE)
            close = i;
    ASSERT_GE(close, 3);
    EXPECT_EQ(::GetMenuItemID(sys, close - 3), static_cast<UINT>(SC_ENABLESCHEDULING));
    EXPECT_EQ(::GetMenuItemID(sys, close - 2), static_cast<UINT>(SC_ALWAYSONTOP));
    EXPECT_TRUE(::GetMenuState(sys, close - 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(ui.SystemChecked(SC_ENABLESCHEDULING));
    EXPECT_FALSE(ui.SystemChecked(SC_ALWAYSONTOP));

    ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_ENABLESCHEDULING, 0);
    EXPECT_FALSE(ui.SystemChecked(SC_ENABLESCHEDULING));
    EXPECT_TRUE(ui.App().SchedulingDisabled());
    // Disabling scheduling puts its message in the status bar; enabling it again clears the
    // message to empty.
    EXPECT_EQ(ui.App().Frame().GetStatusBar().Message(), "Scheduling disabled");
    ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_ENABLESCHEDULING, 0);
    EXPECT_FALSE(ui.App().SchedulingDisabled());
    EXPECT_EQ(ui.App().Frame().GetStatusBar().Message(), "");

    ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_ALWAYSONTOP, 0);
    EXPECT_TRUE(ui.SystemChecked(SC_ALWAYSONTOP));

    // Compact: the caption is "Tempra" alone and the menu bar is away.
    ui.App().File().SetFileName("c:\\x\\daily.skd");
    ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_TOGGLECOMPACT, 0);
    // Compact drops the file name from the caption and removes the menu bar; toggling back
    // restores both.
    EXPECT_EQ(ui.Caption(), "Tempra");
    EXPECT_EQ(::GetMenu(ui.Frame()), nullptr);
    ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_TOGGLECOMPACT, 0);
    EXPECT_NE(::GetMenu(ui.Frame()), nullptr);
    EXPECT_EQ(ui.Caption(), "Tempra - [c:\\x\\daily.skd]");
}

TEST_F(ShellCommands, EveryTickPutsTheClockIntoItsField) {
    auto& status = ui.App().Frame().GetStatusBar();
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_TIMER, ID_SCHEDULER_TIMER, 0);
    // The posted WM_TIMER with the scheduler timer id is handled only once Pump runs; field 1 then
    // holds the test clock's time.
    ui.Pump();
    EXPECT_EQ(status.FieldText(1), "6/15/30 10:00:05 am");
    // At 21:05 the field reads 9:05:00 pm, in 12-hour form with no leading zero on the hour, month
    // or day.
    ui.Clock().Set(tempra::LocalDateTime{2030, 6, 15, 21, 5, 0});
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_TIMER, ID_SCHEDULER_TIMER, 0);
    ui.Pump();
    EXPECT_EQ(status.FieldText(1), "6/15/30 9:05:00 pm");
}

TEST_F(ShellCommands, HintsAndToolTips) {
    auto& status = ui.App().Frame().GetStatusBar();
    // Reads part 0 of the status bar, the message area.
    auto message = [&] {
        char text[256] = "";
        ::SendMessageA(status.Handle(), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    // This standing message must come back each time a hint goes away.
    status.SetMessage("Scheduling disabled");
    // A menu item's hint covers the message area while the item is highlighted.
    ::SendMessageA(ui.Frame(), WM_MENUSELECT, MAKEWPARAM(CM_EVENTADD, MF_STRING),
                   reinterpret_cast<LPARAM>(::GetMenu(ui.Frame())));
    // Only the start of the hint is compared, so the text may run on after it.
    EXPECT_EQ(message().rfind("Add new event to schedule", 0), 0u) << message();
    ::SendMessageA(ui.Frame(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // WM_MENUSELECT with flags 0xFFFF and no menu is the menu-closed case, which brings back the
    // standing message.
    EXPECT_EQ(message(), "Scheduling disabled");

    // A button under the mouse: the hint below, the second line as its tip.
    HWND bar = ::GetDlgItem(ui.Frame(), IDW_CONTROLBAR);
    NMTBHOTITEM hot{};
    // A hand-built TBN_HOTITEMCHANGE for the Save button, like the one the toolbar sends when the
    // mouse enters it.
    hot.hdr = NMHDR{bar, IDW_CONTROLBAR, static_cast<UINT>(TBN_HOTITEMCHANGE)};
    hot.idNew = CM_FILESAVE;
    ::SendMessageA(ui.Frame(), WM_NOTIFY, IDW_CONTROLBAR, reinterpret_cast<LPARAM>(&hot));
    EXPECT_EQ(message().rfind("Save the current schedule", 0), 0u) << message();
    // HICF_LEAVING marks the mouse leaving the bar, which must bring back the standing message.
    hot.dwFlags = HICF_LEAVING;
    ::SendMessageA(ui.Frame(), WM_NOTIFY, IDW_CONTROLBAR, reinterpret_cast<LPARAM>(&hot));
    EXPECT_EQ(message(), "Scheduling disabled");

    NMTTDISPINFOA tip{};
    // In a tooltip request the command id arrives in idFrom.
    tip.hdr = NMHDR{bar, CM_EVENTINFO, static_cast<UINT>(TTN_GETDISPINFOA)};
    ::SendMessageA(ui.Frame(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    ASSERT_NE(tip.lpszText, nullptr);
    EXPECT_STREQ(tip.lpszText, "Display Information");
}

} // namespace

namespace {

TEST_F(ShellCommands, InformationAboutAndHelpOpenTheirWindows) {
    {
        BoxAnswerer answers({});
        ui.Command(CM_EVENTINFO); // nothing selected: nothing opens
        EXPECT_TRUE(answers.Seen().empty());
    }
    ui.AddEvents({"c:\\a\\one.exe"});
    ui.App().Client().List().SetSel(0);
    // Each command shows exactly one box, which is answered with OK.
    for (UINT id : {CM_EVENTINFO, CM_HELPABOUT}) {
        BoxAnswerer answers({IDOK});
        ui.Command(id);
        EXPECT_EQ(answers.Seen().size(), 1u) << id;
    }
    // F1 opens the help window on the contents topic, and Using Help then switches it to its own
    // topic.
    ui.Key(VK_F1);
    EXPECT_NE(tempra::HelpWindow(), nullptr);
    EXPECT_EQ(tempra::HelpTopicShown(), static_cast<unsigned>(HELPCTX_CONTENTS));
    ui.Command(CM_USINGHELP);
    EXPECT_EQ(tempra::HelpTopicShown(), static_cast<unsigned>(HELPCTX_USINGHELP));
    // Closed here so that no help window outlives the test.
    tempra::CloseHelp();
}

} // namespace
