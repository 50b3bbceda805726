// What a screen reader hears from the input controls: the role, name and
// value of each edit, arrow and button, read through the system's
// accessibility calls, and the events a spin raises.
#include "access_probe.h"
#include "control_dialog.h"
#include "gui_helpers.h"
#include "gui_support.h"
#include "resource.h"

#include "exec/launch_recorder.h"

#include <gtest/gtest.h>

#include <dlgs.h>
#include <oleacc.h>

#include <map>
#include <vector>

namespace {

using accesstest::Hear;
using accesstest::Heard;

// Fixture that builds the control dialog modeless under its own host window, with the control beep
// replaced for the test's length; the tests then read the dialog through the accessibility probes.
class Reading : public ::testing::Test {
  protected:
    Reading() {
        // An empty beep hook keeps refused keys silent, since these tests do not count beeps.
        tempra::SetControlBeep([] {});
        // host_ and dialog_ are both constructed before this body runs, so the host's handle is
        // ready to be the parent.
        dialog_.CreateModeless(host_.Handle());
        viewtest::Pump();
    }
    ~Reading() override {
        tempra::SetControlBeep(nullptr);
        // A test may already have destroyed the dialog, so it is destroyed here only while still
        // bound.
        if (dialog_.IsBound())
            dialog_.Destroy();
    }
    // Sends the press and release straight to the window, so their effect is done when the calls
    // return; 1 is a repeat count of one, and 0xC0000001 adds the previous-state and transition
    // bits of a release. No modifier keys are faked here.
    void Key(HWND hwnd, UINT vk) {
        ::SendMessageA(hwnd, WM_KEYDOWN, vk, 1);
        ::SendMessageA(hwnd, WM_KEYUP, vk, 0xC0000001);
    }

    viewtest::HostWindow host_{400, 300};
    controltest::ControlDialog dialog_;
};

TEST_F(Reading, EachControlHasTheRoleNameAndValueShown) {
    // Both get non-empty text so the "*" checks below cannot pass on two empty strings.
    dialog_.directory.SetText("C:\\Work");
    dialog_.date.SetDate(tempra::Date(24, 12, 2026));
    struct Case {
        const char* what;
        HWND hwnd;
        long role;
        std::string name;
        std::string value; // "*" for the text the control shows
    };
    // The arrows carry their edit's name and report its number, 1 and 10 as the dialog's setup
    // leaves them; push buttons report an empty value.
    const Case cases[] = {
        {"directory edit", dialog_.directory.Handle(), ROLE_SYSTEM_TEXT, "Working Directory", "*"},
        {"directory button", dialog_.directory.Button()->Handle(), ROLE_SYSTEM_PUSHBUTTON,
         "Browse for Working Directory", ""},
        {"command line", dialog_.commandLine.Handle(), ROLE_SYSTEM_TEXT, "Command Line", "*"},
        {"program button", dialog_.commandLine.Button()->Handle(), ROLE_SYSTEM_PUSHBUTTON,
         "Browse for Command Line", ""},
        {"batch file button", dialog_.commandLine.EditorButton()->Handle(), ROLE_SYSTEM_PUSHBUTTON,
         "Edit Batch File", ""},
        {"editor button", dialog_.editor.Button()->Handle(), ROLE_SYSTEM_PUSHBUTTON,
         "Browse for Batch File Editor", ""},
        {"interval", dialog_.interval.Handle(), ROLE_SYSTEM_TEXT, "Interval", "1"},
        {"interval arrows", dialog_.interval.Spinner()->Handle(), ROLE_SYSTEM_SPINBUTTON,
         "Interval", "1"},
        {"resolution arrows", dialog_.resolution.Spinner()->Handle(), ROLE_SYSTEM_SPINBUTTON,
         "Resolution", "10"},
        {"date", dialog_.date.Handle(), ROLE_SYSTEM_TEXT, "Date", "*"},
        {"calendar button", dialog_.calendar.Button()->Handle(), ROLE_SYSTEM_PUSHBUTTON,
         "Calendar for Calendar", ""},
        {"time", dialog_.time.Handle(), ROLE_SYSTEM_TEXT, "Time", "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Heard heard = Hear(c.hwnd);
        // ASSERT leaves the whole test, so a control with no accessible object ends the run
        // instead of comparing empty fields.
        ASSERT_TRUE(heard.found);
        // Compared as text so a failure prints readable role names.
        EXPECT_EQ(accesstest::RoleText(c.role), accesstest::RoleText(heard.role));
        EXPECT_EQ(c.name, heard.name);
        // For "*" the expected value is read from the window now, after the text and date set
        // above.
        EXPECT_EQ(c.value == "*" ? viewtest::WindowText(c.hwnd) : c.value, heard.value);
        EXPECT_FALSE(heard.state & STATE_SYSTEM_UNAVAILABLE);
    }
    EXPECT_EQ("C:\\Work", Hear(dialog_.directory.Handle()).value);
    EXPECT_EQ(viewtest::WindowText(dialog_.date.Handle()), Hear(dialog_.date.Handle()).value);
}

TEST_F(Reading, TheArrowsArePartsThatTellWhetherTheyCanMove) {
    HWND spinner = dialog_.resolution.Spinner()->Handle();
    // The arrows are the spinner object's two children, addressed below as child id 1 for up and 2
    // for down.
    EXPECT_EQ(2, Hear(spinner).children);
    struct Case {
        double value;
        bool upAvailable, downAvailable;
    };
    // The resolution runs from 1 to 59: at 10 both arrows can move, at the top only down, at the
    // bottom only up.
    for (const Case& c : {Case{10, true, true}, Case{59, false, true}, Case{1, true, false}}) {
        SCOPED_TRACE(c.value);
        // Setting the value directly must update the arrows' states with no key or click.
        dialog_.resolution.SetValue(c.value, false, false);
        const Heard up = Hear(spinner, 1);
        const Heard down = Hear(spinner, 2);
        EXPECT_EQ("Up", up.name);
        EXPECT_EQ("Down", down.name);
        EXPECT_EQ(ROLE_SYSTEM_PUSHBUTTON, up.role);
        // An arrow that cannot move must carry the unavailable bit, and one that can must not.
        EXPECT_EQ(!c.upAvailable, (up.state & STATE_SYSTEM_UNAVAILABLE) != 0);
        EXPECT_EQ(!c.downAvailable, (down.state & STATE_SYSTEM_UNAVAILABLE) != 0);
    }
}

TEST_F(Reading, ADisabledEditIsHeardUnavailable) {
    // Disabling only the edit must also make its arrows heard as unavailable.
    dialog_.interval.EnableWindow(false);
    EXPECT_TRUE(Hear(dialog_.interval.Handle()).state & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_TRUE(Hear(dialog_.interval.Spinner()->Handle()).state & STATE_SYSTEM_UNAVAILABLE);
}

// A reader speaks a new value when it is told of the change: a key, the
// arrows' own action and a date key each raise it for the control.
TEST_F(Reading, ASpinOrADateKeyRaisesTheValueChange) {
    // Records value-change events from here on; Clear below empties it so each step is judged only
    // by what it raised.
    accesstest::EventRecorder events;
    HWND interval = dialog_.interval.Handle();
    HWND arrows = dialog_.interval.Spinner()->Handle();
    // Up in the interval edit steps it from 1 to 2, and both the edit and its arrows must report
    // the change.
    Key(interval, VK_UP);
    viewtest::Pump();
    EXPECT_EQ("2", Hear(arrows).value);
    EXPECT_TRUE(events.Heard(EVENT_OBJECT_VALUECHANGE, interval));
    EXPECT_TRUE(events.Heard(EVENT_OBJECT_VALUECHANGE, arrows));

    events.Clear();
    IAccessible* object = nullptr;
    // OBJID_CLIENT is a negative LONG, hence the cast to the DWORD the call takes; the result is
    // the spinner's client object.
    ASSERT_HRESULT_SUCCEEDED(::AccessibleObjectFromWindow(arrows, static_cast<DWORD>(OBJID_CLIENT),
                                                          IID_IAccessible,
                                                          reinterpret_cast<void**>(&object)));
    VARIANT up;
    ::VariantInit(&up);
    // Child id 1 is the up arrow, so its default action steps the interval from 2 to 3.
    up.vt = VT_I4;
    up.lVal = 1;
    EXPECT_EQ(S_OK, object->accDoDefaultAction(up));
    object->Release();
    viewtest::Pump();
    EXPECT_EQ("3", viewtest::WindowText(interval));
    EXPECT_TRUE(events.Heard(EVENT_OBJECT_VALUECHANGE, arrows));

    events.Clear();
    HWND date = dialog_.date.Handle();
    const std::string before = viewtest::WindowText(date);
    // Page Up moves the date by a month, so its spoken value must differ from the text before the
    // key.
    Key(date, VK_PRIOR);
    viewtest::Pump();
    EXPECT_NE(before, Hear(date).value);
    EXPECT_TRUE(events.Heard(EVENT_OBJECT_VALUECHANGE, date));
}

} // namespace

namespace {

using accesstest::ColoursOf;
using accesstest::SchemeColours;

// A high-contrast scheme reaches what the controls draw themselves: the
// calendar's face, edges, day numbers and month arrows, and the pictures of
// the edit buttons.
TEST_F(Reading, TheCalendarIsDrawnInTheSchemesColours) {
    // The face is black, and none of the four equals the light grey whose absence is checked
    // below.
    const COLORREF face = RGB(0, 0, 0), text = RGB(255, 255, 0), shadow = RGB(0, 128, 255),
                   light = RGB(255, 255, 255);
    SchemeColours scheme{{COLOR_BTNFACE, face},
                         {COLOR_BTNTEXT, text},
                         {COLOR_BTNSHADOW, shadow},
                         {COLOR_BTNHIGHLIGHT, light}};
    // The popup is opened by sending the dialog the BN_CLICKED its companion button would send.
    tempra::TCalendarBtn& button = *dialog_.calendar.Button();
    ::SendMessageA(dialog_.Handle(), WM_COMMAND, MAKEWPARAM(IDC_COMPANIONBUTTON, BN_CLICKED),
                   reinterpret_cast<LPARAM>(button.Handle()));
    ASSERT_NE(button.Popup(), nullptr);
    // Counts per colour of what the popup shows; a colour absent from the map counts as zero in
    // the checks.
    const std::map<COLORREF, int> shown = ColoursOf(button.Popup()->Handle());
    EXPECT_GT(shown.count(face) ? shown.at(face) : 0, 100) << "the face";
    EXPECT_GT(shown.count(text) ? shown.at(text) : 0, 20) << "the day numbers";
    EXPECT_GT(shown.count(shadow) ? shown.at(shadow) : 0, 0) << "the edges";
    EXPECT_EQ(shown.count(RGB(192, 192, 192)), 0u) << "no fixed grey";
    EXPECT_EQ(shown.count(RGB(0, 0, 0)) ? shown.at(RGB(0, 0, 0)) : 0,
              shown.count(face) ? shown.at(face) : 0)
        << "the black is the face's: the month arrows take the text colour";
    ::SendMessageA(button.Popup()->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    viewtest::Pump();

    // Buttons made in the scheme draw their pictures in it.
    controltest::ControlDialog second;
    // Made while the scheme is in place, so its buttons' pictures are built in the scheme's
    // colours.
    second.CreateModeless(host_.Handle());
    ::ShowWindow(second.Handle(), SW_SHOW);
    const std::map<COLORREF, int> picture = ColoursOf(second.directory.Button()->Handle());
    EXPECT_GT(picture.count(text) ? picture.at(text) : 0, 0) << "the dots in the text colour";
    EXPECT_EQ(picture.count(RGB(192, 192, 192)), 0u);
    second.Destroy();
}

} // namespace

namespace {

// Each control of a window named, none sharing a mnemonic with another; what
// was found goes to `problems`.
void ReadWindow(HWND window, std::vector<std::string>& problems) {
    const std::string caption = viewtest::WindowText(window);
    const auto controls = accesstest::HearControls(window);
    // An empty window is itself a problem, so a dialog the reader cannot see into does not pass.
    if (controls.empty())
        problems.push_back(caption + ": nothing to read");
    for (const auto& c : controls) {
        // Wine's oleacc names a list box by its text alone (none); Windows by
        // its label, which is what is checked for it.
        const bool wineShortfall = c.className == "ListBox" && c.heard.role == ROLE_SYSTEM_CLIENT;
        const std::string name = wineShortfall ? c.label : c.heard.name;
        // The file list goes with the File Name box right before it, as in the
        // system's own open dialog of this form.
        const bool pairedWithBox = c.id == lst1 && caption == "Command Line";
        // A control with no accessible object is always reported; a nameless one unless it is that
        // list.
        if (!c.heard.found || (name.empty() && !pairedWithBox))
            problems.push_back(caption + ": nameless " + accesstest::Described(c));
    }
    for (const std::string& shared : accesstest::SharedMnemonics(window))
        problems.push_back(caption + ": shared mnemonic " + shared);
}

// tempra's dialogs beside the Event sheet, opened as the user opens them:
// the menu's System Options, Information, View Log File and About, and the
// browse dialogs of the path buttons.
TEST(TempraDialogs, EveryControlOfEachDialogIsNamed) {
    guitest::ScratchDir dir;
    tempra::launch_testing::LaunchRecorder effects;
    guitest::AppUnderTest ui;
    ui.App().SetLaunchEffects(effects);
    ui.AddEvents({"c:\\apps\\first.exe", "c:\\apps\\second.exe"});
    int logged = 0;
    // Each event but one described as Tempra gets its own log, log1.txt then log2.txt for the two
    // added.
    for (auto& e : ui.App().Events())
        if (e->description != "Tempra") {
            e->logToFile = 1;
            e->logFileName = "log" + std::to_string(++logged) + ".txt";
            guitest::WriteFileBytes(e->logFileName, "x\r\n"); // offered when it exists
        }
    ui.App().Client().List().SetSel(0);

    std::vector<std::string> problems, read;
    struct Case {
        UINT command;
        const char* caption;
        int close;
    };
    for (const Case& c :
         {Case{CM_SYSTEMOPTIONS, "System Options", IDCANCEL},
          Case{CM_EVENTINFO, "Information", IDOK}, Case{CM_VIEWLOGFILE, "View Log File", IDCANCEL},
          Case{CM_HELPABOUT, "About Tempra", IDOK}}) {
        // Records, reads and closes the dialog once one with this caption shows, so the command
        // below can return.
        viewtest::DialogAnswerer answer(c.caption, [&](HWND d) {
            read.push_back(c.caption);
            ReadWindow(d, problems);
            viewtest::PressButton(d, c.close);
        });
        ui.Command(c.command);
        // Fails for a command that opened no dialog of this caption.
        EXPECT_TRUE(answer.Answered()) << c.caption;
    }

    viewtest::HostWindow host{400, 300};
    controltest::ControlDialog dialog;
    dialog.CreateModeless(host.Handle());
    struct Browse {
        tempra::TEditBtn* button;
        const char* caption;
    };
    for (const Browse& b : {Browse{dialog.directory.Button(), "Working Directory"},
                            Browse{dialog.commandLine.Button(), "Command Line"}}) {
        viewtest::DialogAnswerer answer(b.caption, [&](HWND d) {
            read.push_back(b.caption);
            ReadWindow(d, problems);
            viewtest::PressButton(d, IDCANCEL);
        });
        ::SendMessageA(dialog.Handle(), WM_COMMAND, MAKEWPARAM(IDC_COMPANIONBUTTON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(b.button->Handle()));
        EXPECT_TRUE(answer.Answered()) << b.caption;
    }
    dialog.Destroy();
    // Four menu dialogs and two browse dialogs.
    EXPECT_EQ(read.size(), 6u);
    // Compared with an empty vector so a failure lists every problem found.
    EXPECT_EQ(problems, std::vector<std::string>{});
}

} // namespace
