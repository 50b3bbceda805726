// The program's own help window, opened at a topic by its context number.
#include "gui_helpers.h"
#include "help_topics.h"
#include "help_window.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>

namespace tempra {
namespace {

using viewtest::HostWindow;
using viewtest::Pump;
using viewtest::WindowText;

// The text pane of the help window: its one edit control.
std::string TopicText(HWND help) {
    // FindWindowExA returns the first EDIT child of the help window, which stands for the topic
    // text; the other controls, such as the topic list, are of other classes.
    HWND edit = ::FindWindowExA(help, nullptr, "EDIT", nullptr);
    int n = ::GetWindowTextLengthA(edit);
    // The buffer is one longer than the reported length, for the null GetWindowTextA writes. The
    // count it returns then trims the string, so a read shorter than the length leaves no nulls at
    // the end.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    n = ::GetWindowTextA(edit, &text[0], n + 1);
    text.resize(static_cast<size_t>(n));
    return text;
}

class HelpWindowTest : public ::testing::Test {
  protected:
    // gtest destroys the fixture after every test, even one an ASSERT ended early, so CloseHelp
    // runs whatever the test did.
    ~HelpWindowTest() override { CloseHelp(); }
    HostWindow host{300, 200};
};

TEST_F(HelpWindowTest, EachContextOpensItsOwnTopicInOneWindow) {
    struct Case {
        unsigned context;
        const char* title;
    };
    const Case cases[] = {
        {HELPCTX_CONTENTS, "Contents"},
        {HELPCTX_USINGHELP, "Using Help"},
        {HELPCTX_EVENT_ACTION, "Event: Action"},
        {HELPCTX_EVENT_DESCRIPTION, "Event: Description"},
        {HELPCTX_EVENT_INFO, "Event Information"},
        {HELPCTX_EVENT_KEYS, "Event: Keys"},
        {HELPCTX_EVENT_OPTIONS, "Event: Options"},
        {HELPCTX_EVENT_SCHEDULE, "Event: Schedule"},
        {HELPCTX_SYSTEM_OPTIONS, "System Options and Log Files"},
        {HELPCTX_EVENT_DURATION, "Event: Duration"},
    };
    // The handle from the first topic; each later ShowHelp must give back the same window.
    HWND first = nullptr;
    for (const Case& c : cases) {
        HWND help = ShowHelp(host.Handle(), c.context);
        ASSERT_NE(help, nullptr);
        if (!first)
            first = help;
        EXPECT_EQ(help, first) << "one help window serves every topic";
        EXPECT_TRUE(::IsWindowVisible(help));
        EXPECT_EQ(HelpTopicShown(), c.context);
        EXPECT_EQ(WindowText(help), std::string("Tempra Help - ") + c.title);
        const std::string text = TopicText(help);
        // rfind from position 0 only matches at the text's first character, so this checks that
        // the text begins with the title.
        EXPECT_EQ(text.rfind(c.title, 0), 0u) << text;
        EXPECT_GT(text.size(), 150u) << c.title << " needs a real description";
    }
}

TEST_F(HelpWindowTest, UnknownContextShowsTheContents) {
    // 12345 is no context in the table, so the topic shown falls back to the contents.
    HWND help = ShowHelp(host.Handle(), 12345);
    EXPECT_EQ(HelpTopicShown(), static_cast<unsigned>(HELPCTX_CONTENTS));
    EXPECT_EQ(WindowText(help), "Tempra Help - Contents");
}

TEST_F(HelpWindowTest, ChoosingATopicInTheListShowsIt) {
    HWND help = ShowHelp(host.Handle(), HELPCTX_CONTENTS);
    HWND list = ::FindWindowExA(help, nullptr, "LISTBOX", nullptr);
    ASSERT_NE(list, nullptr);
    // One list line for each entry of the topic table, from HelpTopicsBegin up to HelpTopicsEnd.
    EXPECT_EQ(::SendMessageA(list, LB_GETCOUNT, 0, 0), HelpTopicsEnd() - HelpTopicsBegin());
    // The list index of the keys topic is its place in the table, taken as a pointer difference.
    const int keys = static_cast<int>(&FindHelpTopic(HELPCTX_EVENT_KEYS) - HelpTopicsBegin());
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(keys), 0);
    ::SendMessageA(help, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    // LB_SETCURSEL raises no LBN_SELCHANGE, so the notification above is sent by hand, as a click
    // would raise it; Pump handles anything that posted.
    Pump();
    EXPECT_EQ(HelpTopicShown(), static_cast<unsigned>(HELPCTX_EVENT_KEYS));
    EXPECT_EQ(TopicText(help).rfind("Event: Keys", 0), 0u);
}

TEST_F(HelpWindowTest, ClosedWindowOpensAgain) {
    HWND help = ShowHelp(host.Handle(), HELPCTX_EVENT_OPTIONS);
    ::SendMessageA(help, WM_CLOSE, 0, 0);
    Pump();
    // Once WM_CLOSE is handled, HelpWindow reports no window, and the next ShowHelp must make a
    // new one.
    EXPECT_EQ(HelpWindow(), nullptr);
    help = ShowHelp(host.Handle(), HELPCTX_USINGHELP);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(HelpTopicShown(), static_cast<unsigned>(HELPCTX_USINGHELP));
}

} // namespace
} // namespace tempra
