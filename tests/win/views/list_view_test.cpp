// The client window with its label bar and event list, created for real.
#include "event_list_window.h"
#include "gui_helpers.h"
#include "list_text.h"
#include "local_time.h"
#include "resource.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tempra {
namespace {

using viewtest::HostWindow;
using viewtest::Pump;

// Stands in for the application: records the commands the client window
// passes on, and re-sorts and refills on the sort commands as the program does.
class CommandRecorder : public winlayer::EventHandler {
  public:
    // Every command is recorded and reported as handled. Only the three sort commands change
    // sortKey (description 0, frequency 1, next scheduled 2), the key SortEventList is given, and
    // call onSort.
    bool OnCommand(UINT id) override {
        commands.push_back(id);
        if (id == CM_SORTBYDESCRIPTION || id == CM_SORTBYFREQUENCY ||
            id == CM_SORTBYNEXTSCHEDULED) {
            sortKey = id == CM_SORTBYDESCRIPTION ? 0 : id == CM_SORTBYFREQUENCY ? 1 : 2;
            if (onSort)
                onSort();
        }
        return true;
    }
    std::vector<UINT> commands;
    // sortKey starts at 0, so each Rebuild before any sort click sorts by description.
    uint32_t sortKey = 0;
    // Set by the fixture to a Rebuild that keeps the current selection, so a title click re-sorts
    // the list the way the program does.
    std::function<void()> onSort;
};

std::unique_ptr<Event> MakeEvent(const std::string& description, uint32_t frequency, bool enabled,
                                 Time next) {
    auto e = std::make_unique<Event>();
    e->description = description;
    e->frequency = frequency;
    // The event stores the flag as 1 or 0.
    e->enabled = enabled ? 1 : 0;
    e->nextScheduled = next;
    return e;
}

class ListViewTest : public ::testing::Test {
  protected:
    // The layout is created in the host, then sized to fill the host's client area. The command
    // target is set before onSort, so clicks on the titles reach app from the first test step.
    ListViewTest() {
        layout.Create(host.Handle());
        FitToHost();
        layout.SetCommandTarget(&app);
        app.onSort = [this] { Rebuild(layout.List().GetSel()); };
    }

    void FitToHost() {
        RECT rc;
        ::GetClientRect(host.Handle(), &rc);
        ::MoveWindow(layout.Handle(), 0, 0, rc.right, rc.bottom, TRUE);
    }

    // What the application does after every change.
    void Rebuild(int selection) {
        // Rebuild empties the box, sorts the events by app.sortKey and fills the box again.
        // selection is the line to select after the fill; -1 leaves none selected.
        layout.List().ClearList();
        SortEventList(events, app.sortKey);
        layout.Fill(events, 10, selection);
    }

    void AddSampleEvents() {
        // Under the fixture's FixedClock this is the same moment on every run, so the expected
        // lines can be built from it.
        const Time now = Time::Now();
        events.push_back(MakeEvent("Zebra", Daily, true, now + 3600));
        events.push_back(MakeEvent("apple", Hourly, true, now + 7200));
        events.push_back(MakeEvent("Mail", Weekly, false, now + 1800));
        // A one-time event whose time has passed; its line shows Never.
        events.push_back(MakeEvent("Old", OneTime, true, now - 86400));
        events.push_back(MakeEvent("Old exec", OneTime, true, now - 2 * 86400));
        // The same kind of past one-time event, but marked to run when past due; its line shows
        // its time instead of Never.
        events.back()->executeIfPastDue = 1;
        // With sortKey 0 the lines come out as Mail, Old, Old exec, Zebra, apple: capital letters
        // sort before small ones.
        Rebuild(-1);
    }

    std::vector<std::string> Descriptions() {
        std::vector<std::string> out;
        for (int i = 0; i < layout.List().Count(); ++i) {
            std::string line = layout.List().GetLine(i);
            // The description is the text before the first tab of the stored line.
            out.push_back(line.substr(0, line.find('\t')));
        }
        return out;
    }

    // A button press at the centre of the title is enough to send the sort command; Pump then
    // handles whatever the press posted.
    void ClickLabel(TLabelBar::Label label) {
        RECT r = layout.LabelBar().LabelRect(label);
        ::SendMessageA(layout.LabelBar().Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                       MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        Pump();
    }

    // Screen coordinates are mapped into the layout's client area, so a left of 0 means flush with
    // the layout's left edge.
    RECT ChildRect(HWND child) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(HWND_DESKTOP, layout.Handle(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    FixedClock clock{LocalDateTime{2026, 3, 10, 12, 0, 0}};
    ScopedTimeEnvironment timeEnvironment{TimeEnvironment{&clock, LocalTimeRules{}}};
    HostWindow host{460, 300};
    TSchWindowLayout layout;
    CommandRecorder app;
    EventList events;
};

TEST_F(ListViewTest, LinesShowFrequencyOrDisabledAndNextTimeOrNever) {
    AddSampleEvents();
    const Time now = Time::Now();
    const std::vector<std::string> expected = {
        "Mail\tDisabled\t" + (now + 1800).AsString(true),
        "Old\tOne Time\tNever",
        "Old exec\tOne Time\t" + (now - 2 * 86400).AsString(true),
        "Zebra\tDaily\t" + (now + 3600).AsString(true),
        "apple\tHourly\t" + (now + 7200).AsString(true),
    };
    ASSERT_EQ(layout.List().Count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(layout.List().GetLine(i), expected[i]) << "line " << i;
    // DisplayText is the text drawn for a stored line: here the line with one leading space.
    EXPECT_EQ(layout.List().DisplayText(expected[1]), " Old\tOne Time\tNever");
}

// The longest names, "Month Dates" and "Week Days", end before the next
// column starts, in the list's own font.
TEST_F(ListViewTest, EveryFrequencyNameFitsItsColumn) {
    // One event for each frequency code from 0 to 11, so every name in the table gets a line.
    for (uint32_t code = 0; code < 12; ++code)
        events.push_back(MakeEvent("Event " + std::to_string(code), code, true, Time::Now()));
    Rebuild(-1);
    // The frequency column's width: the distance from the first tab stop to the second.
    const int column = layout.List().TabStops()[1] - layout.List().TabStops()[0];
    HWND list = layout.List().Handle();
    HDC dc = ::GetDC(list);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageA(list, WM_GETFONT, 0, 0));
    // WM_GETFONT gives null for a control drawing in the system font, so that font is selected
    // instead.
    HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(SYSTEM_FONT));
    int lines = 0;
    for (int i = 0; i < layout.List().Count(); ++i) {
        const std::string line = layout.List().GetLine(i);
        const std::size_t tab = line.find('\t');
        // The text between the first and the second tab. For "Event 3\tDaily\t…" the first tab is
        // at 7, so the name is the 5 characters "Daily".
        const std::string name = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
        SIZE size{};
        ::GetTextExtentPoint32A(dc, name.c_str(), static_cast<int>(name.size()), &size);
        EXPECT_LT(size.cx, column) << name;
        lines += name == "Month Days" || name == "Month Dates";
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(list, dc);
    // Both month names were among the lines measured, so the longest names were checked.
    EXPECT_EQ(lines, 2);
}

TEST_F(ListViewTest, ClickingAColumnTitleSortsByThatColumn) {
    AddSampleEvents();
    struct Case {
        TLabelBar::Label label;
        UINT command;
        std::vector<std::string> order;
    };
    // Each click starts from the order the one before left: equal keys keep it.
    const Case cases[] = {
        {TLabelBar::FrequencyLabel,
         CM_SORTBYFREQUENCY,
         {"Zebra", "Mail", "apple", "Old", "Old exec"}},
        {TLabelBar::NextScheduledLabel,
         CM_SORTBYNEXTSCHEDULED,
         {"Old exec", "Old", "Mail", "Zebra", "apple"}},
        {TLabelBar::FrequencyLabel,
         CM_SORTBYFREQUENCY,
         {"Zebra", "Mail", "apple", "Old exec", "Old"}},
        {TLabelBar::DescriptionLabel,
         CM_SORTBYDESCRIPTION,
         {"Mail", "Old", "Old exec", "Zebra", "apple"}},
    };
    // Old and Old exec are both OneTime, so the order between them in the third case, Old exec
    // first, is the one the next-scheduled sort left.
    for (const Case& c : cases) {
        ClickLabel(c.label);
        // ASSERT stops the test before back() would be called on an empty vector.
        ASSERT_FALSE(app.commands.empty());
        EXPECT_EQ(app.commands.back(), c.command);
        EXPECT_EQ(Descriptions(), c.order) << "after command " << c.command;
    }
}

TEST_F(ListViewTest, ClickBesideTheTitlesSendsNothing) {
    AddSampleEvents();
    RECT last = layout.LabelBar().LabelRect(TLabelBar::NextScheduledLabel);
    ::SendMessageA(layout.LabelBar().Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                   MAKELPARAM(last.right + 5, 3));
    Pump();
    EXPECT_TRUE(app.commands.empty());
}

TEST_F(ListViewTest, DoubleClickOnALineRunsEdit) {
    AddSampleEvents();
    layout.List().SetSel(2);
    RECT item;
    // LB_GETITEMRECT gives the line's rectangle in the list's client coordinates, the coordinates
    // the mouse messages take.
    layout.List().Send(LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM(item.left + 20, (item.top + item.bottom) / 2);
    layout.List().Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
    layout.List().Send(WM_LBUTTONUP, 0, at);
    layout.List().Send(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    layout.List().Send(WM_LBUTTONUP, 0, at);
    Pump();
    // Exactly one command: the first press and release reach the application as nothing, only the
    // double click does.
    ASSERT_EQ(app.commands, std::vector<UINT>{CM_EVENTEDIT});
    EXPECT_EQ(layout.List().GetSel(), 2);
}

TEST_F(ListViewTest, SelectionIsKeptAcrossRebuilds) {
    AddSampleEvents();
    // Rebuild(-1) in AddSampleEvents left no line selected.
    EXPECT_EQ(layout.List().GetSel(), -1);
    layout.List().SetSel(3);
    Rebuild(layout.List().GetSel());
    EXPECT_EQ(layout.List().GetSel(), 3);
    Rebuild(0); // as after Add: the first line
    EXPECT_EQ(layout.List().GetSel(), 0);
    Rebuild(7); // not a line of the list: left alone, and the refill left none
    EXPECT_EQ(layout.List().GetSel(), -1);
}

TEST_F(ListViewTest, LongerDescriptionWidensTheFirstColumnAndItsLabel) {
    AddSampleEvents();
    const int narrow = layout.DescriptionWidth();
    // The description column is as wide as the widest description, and never narrower than its
    // minimum.
    EXPECT_EQ(narrow, std::max(layout.List().MinDescriptionWidth(),
                               layout.List().LongestDescriptionWidth()));
    events.push_back(MakeEvent("A description long enough to widen", Daily, true, Time::Now()));
    Rebuild(-1);
    EXPECT_GT(layout.DescriptionWidth(), narrow);
    EXPECT_EQ(layout.List().TabStops()[0], layout.DescriptionWidth());
    EXPECT_EQ(layout.List().TabStops()[1], layout.DescriptionWidth() + layout.FrequencyWidth());
    EXPECT_EQ(layout.LabelBar().LabelWidth(TLabelBar::DescriptionLabel), layout.DescriptionWidth());
    EXPECT_EQ(layout.LabelBar().LabelWidth(TLabelBar::FrequencyLabel), layout.FrequencyWidth());

    // Deleting an event forgets the widest description until the refill.
    events.erase(std::find_if(events.begin(), events.end(),
                              [](const auto& e) { return e->description.size() > 20; }));
    // Without this, the width measured for the erased long line would still be held, and the
    // refill would keep the column wide.
    layout.List().ResetLongest();
    Rebuild(-1);
    EXPECT_EQ(layout.DescriptionWidth(), narrow);
}

TEST_F(ListViewTest, HiddenColumnsEmptyTheirLabelsAndCloseUpTheTabs) {
    AddSampleEvents();
    const int fullWidth = layout.TotalWidth();
    layout.SetDisplayFrequency(false);
    layout.UpdateDisplay();
    EXPECT_EQ(layout.LabelBar().LabelText(TLabelBar::FrequencyLabel), "");
    EXPECT_EQ(layout.LabelBar().LabelWidth(TLabelBar::FrequencyLabel), 0);
    // A hidden frequency column has no width, so the second tab stop falls on the first, and
    // DisplayText below drops the column's text.
    EXPECT_EQ(layout.List().TabStops()[1], layout.List().TabStops()[0]);
    EXPECT_EQ(layout.List().DisplayText("Old\tOne Time\tNever"), " Old\tNever");
    EXPECT_LT(layout.TotalWidth(), fullWidth);

    layout.SetDisplayNextScheduled(false);
    layout.UpdateDisplay();
    EXPECT_EQ(layout.LabelBar().LabelText(TLabelBar::NextScheduledLabel), "");
    EXPECT_EQ(layout.LabelBar().LabelText(TLabelBar::DescriptionLabel), "Description");
    // With both columns hidden only the description remains, still followed by its tab.
    EXPECT_EQ(layout.List().DisplayText("Old\tOne Time\tNever"), " Old\t");

    layout.SetDisplayFrequency(true);
    layout.SetDisplayNextScheduled(true);
    layout.UpdateDisplay();
    EXPECT_EQ(layout.LabelBar().LabelText(TLabelBar::FrequencyLabel), "Frequency");
    EXPECT_EQ(layout.LabelBar().LabelText(TLabelBar::NextScheduledLabel), "Next Scheduled");
    // Showing the columns again gives back the full width measured before.
    EXPECT_EQ(layout.TotalWidth(), fullWidth);
}

TEST_F(ListViewTest, WideListScrollsSidewaysByItsExtraTenth) {
    events.push_back(MakeEvent(std::string(40, 'W'), Daily, true, Time::Now()));
    Rebuild(-1);
    RECT client;
    ::GetClientRect(layout.Handle(), &client);
    const int total = layout.TotalWidth();
    ASSERT_GT(total, client.right) << "the line must be wider than the window";
    // The list is a tenth wider than its widest line, division truncating. For a total of 600 the
    // list is 660 wide, and in a client area 440 wide the scroll range is 220.
    const int listWidth = total + total / 10;
    EXPECT_EQ(layout.ScrollRange(), listWidth - client.right);
    EXPECT_EQ(layout.List().HorizontalOffset(), 0);

    // The lines and the titles move sideways; the list box stays in the
    // window, its vertical scroll bar at the window's right edge.
    layout.ScrollTo(layout.ScrollRange());
    EXPECT_EQ(layout.List().HorizontalOffset(), layout.ScrollRange());
    // The label bar moves left by the whole range, keeping the titles over their columns.
    EXPECT_EQ(ChildRect(layout.LabelBar().Handle()).left, -layout.ScrollRange());
    EXPECT_EQ(ChildRect(layout.List().Handle()).left, 0);
    EXPECT_EQ(ChildRect(layout.List().Handle()).right, client.right);

    // Re-sorting moves the widest line; the scroll width stays its width.
    ClickLabel(TLabelBar::FrequencyLabel);
    // The widest line is only in a new place after the sort, so the total width is unchanged.
    EXPECT_EQ(layout.TotalWidth(), total);
}

// A list wider than the window and longer than it: the vertical scroll bar
// is in sight at the window's right edge whatever the sideways position, and
// the lines are drawn from the scrolled position.
TEST_F(ListViewTest, VerticalScrollBarStaysAtTheWindowsRightEdge) {
    // The 60 short lines make the list taller than the window, so it needs its vertical scroll
    // bar.
    events.push_back(MakeEvent(std::string(40, 'W'), Daily, true, Time::Now()));
    for (int i = 0; i < 60; ++i)
        events.push_back(MakeEvent("Line " + std::to_string(i), Daily, true, Time::Now()));
    Rebuild(-1);
    RECT client;
    ::GetClientRect(layout.Handle(), &client);
    ASSERT_GT(layout.ScrollRange(), 0);
    HWND list = layout.List().Handle();
    for (const int pos : {0, layout.ScrollRange() / 2, layout.ScrollRange()}) {
        layout.ScrollTo(pos);
        Pump();
        // The list keeps its vertical scroll bar at every sideways position.
        EXPECT_TRUE(::GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) << pos;
        // The bar is the strip between the list's client area and its right
        // edge, which is the window's.
        RECT inner{};
        ::GetClientRect(list, &inner);
        ::MapWindowPoints(list, layout.Handle(), reinterpret_cast<POINT*>(&inner), 2);
        const RECT outer = ChildRect(list);
        EXPECT_EQ(outer.right, client.right) << pos;
        EXPECT_GE(outer.left, 0) << pos;
        // The list's right edge lies exactly one scroll bar's width past its client area, so
        // nothing but the bar sits there.
        EXPECT_EQ(outer.right - inner.right, ::GetSystemMetrics(SM_CXVSCROLL)) << pos;
    }

    // The lines are drawn from the scrolled position: the short first
    // description ("Line 0") shows at the left edge, and is gone once the
    // list is scrolled into the wide description column.
    auto inkAtLeft = [&] {
        RECT item{}, inner{};
        ::SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        ::GetClientRect(list, &inner);
        winlayer::WindowDC screen(list);
        HDC dc = ::CreateCompatibleDC(screen.Get());
        HBITMAP picture = ::CreateCompatibleBitmap(screen.Get(), inner.right, inner.bottom);
        HGDIOBJ old = ::SelectObject(dc, picture);
        ::SendMessageA(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        int ink = 0;
        const COLORREF back = ::GetPixel(dc, item.right - 2, item.top + 2);
        for (int x = item.left; x < item.left + 40; ++x)
            for (int y = item.top; y < item.bottom; ++y)
                ink += ::GetPixel(dc, x, y) != back;
        ::SelectObject(dc, old);
        ::DeleteObject(picture);
        ::DeleteDC(dc);
        return ink;
    };
    ::SendMessageA(list, LB_SETTOPINDEX, 0, 0);
    layout.ScrollTo(0);
    EXPECT_GT(inkAtLeft(), 0);
    layout.ScrollTo(layout.ScrollRange());
    EXPECT_EQ(inkAtLeft(), 0);
}

TEST_F(ListViewTest, ListNarrowerThanTheWindowSpansItAndDoesNotScroll) {
    RECT client;
    ::GetClientRect(layout.Handle(), &client);
    // With no events the list has no width and nothing to scroll.
    EXPECT_EQ(layout.TotalWidth(), 0); // no events
    EXPECT_EQ(layout.ScrollRange(), 0);
    AddSampleEvents();
    ASSERT_LT(layout.TotalWidth(), client.right);
    EXPECT_EQ(layout.ScrollRange(), 0);
    RECT list = ChildRect(layout.List().Handle());
    // A list narrower than the window still spans the whole client area.
    EXPECT_EQ(list.right - list.left, client.right);
}

TEST_F(ListViewTest, LabelBarSitsAboveTheListUntilSwitchedOff) {
    AddSampleEvents();
    // The bar sits at the top of the layout, so its bottom is its height.
    const int labelHeight = ChildRect(layout.LabelBar().Handle()).bottom;
    EXPECT_GT(labelHeight, 0);
    EXPECT_EQ(ChildRect(layout.List().Handle()).top, labelHeight);
    layout.ToggleLabel(false);
    // Switching the bar off hides it, and the list moves up to the layout's top edge.
    EXPECT_FALSE(::GetWindowLongA(layout.LabelBar().Handle(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(ChildRect(layout.List().Handle()).top, 0);
    layout.ToggleLabel(true);
    EXPECT_EQ(ChildRect(layout.List().Handle()).top, labelHeight);
}

TEST_F(ListViewTest, NewFontForgetsTheWidestDescriptionAndResizesLines) {
    events.push_back(MakeEvent("A description long enough to widen", Daily, true, Time::Now()));
    Rebuild(-1);
    const int before = layout.List().LongestDescriptionWidth();
    ASSERT_GT(before, 0);
    // A negative height asks CreateFontA for characters 24 pixels high, far taller than the
    // default font's.
    winlayer::Font big(
        ::CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    layout.Send(WM_SETFONT, reinterpret_cast<WPARAM>(big.Get()), TRUE);
    EXPECT_EQ(layout.GetListFont(), big.Get());
    // The new font clears the widest description measured; the next refill measures again in this
    // font.
    EXPECT_EQ(layout.List().LongestDescriptionWidth(), 0);
    TEXTMETRICA tm;
    {
        winlayer::WindowDC dc(layout.List().Handle());
        winlayer::SelectObj use(dc, big.Get());
        ::GetTextMetricsA(dc, &tm);
    }
    // The line height follows the new font's metrics, worked out by ItemHeight from the font's
    // height and its external leading.
    EXPECT_EQ(layout.List().Send(LB_GETITEMHEIGHT, 0),
              ItemHeight(tm.tmHeight, tm.tmExternalLeading));
    Rebuild(-1);
    EXPECT_GT(layout.List().LongestDescriptionWidth(), before);
    layout.List().Send(WM_SETFONT, 0, FALSE); // let go of the font before it is deleted
}

// The scroll width summed from character widths is what the system measures
// for the widest line, in different fonts and with columns switched off; a
// description holding a tab overflows the columns and is measured by the
// system.
TEST_F(ListViewTest, ScrollWidthIsTheSystemsExtentOfTheWidestLine) {
    AddSampleEvents();
    events.push_back(MakeEvent("Tab\tin the description", Weekly, true, Time::Now()));
    events.push_back(MakeEvent(std::string(30, 'W'), Yearly, true, Time::Now()));
    const struct {
        const char* face;
        int height, weight;
    } fonts[] = {
        {"MS Sans Serif", -11, FW_NORMAL}, {"Arial", -15, FW_BOLD}, {"Courier New", -13, 0}};
    for (const auto& f : fonts) {
        winlayer::Font font(
            ::CreateFontA(f.height, 0, 0, 0, f.weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, f.face));
        layout.List().ClearList();
        layout.Send(WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
        // All four combinations of the two optional columns, shown or hidden, in each font.
        for (bool frequency : {true, false})
            for (bool next : {true, false}) {
                layout.SetDisplayFrequency(frequency);
                layout.SetDisplayNextScheduled(next);
                layout.UpdateDisplay();
                Rebuild(-1);
                winlayer::WindowDC dc(layout.List().Handle());
                winlayer::SelectObj use(dc, font.Get());
                int widest = 0;
                for (int i = 0; i < layout.List().Count(); ++i) {
                    // Each line is measured as it is drawn: its DisplayText, with the list's first
                    // two tab stops. The width is the low word of the result.
                    const std::string text = layout.List().DisplayText(layout.List().GetLine(i));
                    widest =
                        std::max<int>(widest, LOWORD(::GetTabbedTextExtentA(
                                                  dc, text.c_str(), static_cast<int>(text.size()),
                                                  2, const_cast<int*>(layout.List().TabStops()))));
                }
                SIZE x{};
                ::GetTextExtentPoint32A(dc, "X", 1, &x);
                // The total width is the widest line plus the width of one X in the same font.
                EXPECT_EQ(layout.TotalWidth(), widest + x.cx)
                    << f.face << " frequency " << frequency << " next " << next;
            }
        layout.List().Send(WM_SETFONT, 0, FALSE); // let go of the font before it is deleted
    }
}

// The box keeps no strings of its own, yet answers for them as one that does,
// and a typed letter selects the next line that begins with it.
TEST_F(ListViewTest, LinesReadAndTypeAheadAsInABoxWithStrings) {
    AddSampleEvents(); // Mail, Old, Old exec, Zebra, apple
    HWND list = layout.List().Handle();
    const std::string third = layout.List().GetLine(2);
    ASSERT_EQ(::SendMessageA(list, LB_GETTEXTLEN, 2, 0), static_cast<LRESULT>(third.size()));
    // The buffer is filled with '?' and is one character longer than the line, so the comparison
    // shows that LB_GETTEXT wrote the terminating null in the last place.
    std::string text(third.size() + 1, '?');
    EXPECT_EQ(::SendMessageA(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(&text[0])),
              static_cast<LRESULT>(third.size()));
    EXPECT_EQ(text, third + '\0');
    // Index 5 is past the last of the five lines.
    EXPECT_EQ(::SendMessageA(list, LB_GETTEXTLEN, 5, 0), LB_ERR);

    const struct {
        char typed;
        int selected;
    } keys[] = {{'o', 1}, {'O', 2}, {'o', 1}, {'A', 4}, {'q', 4}, {'m', 0}};
    // Matching ignores case and wraps round. With no line selected 'o' goes to Old (1), and 'O'
    // then goes on to Old exec (2). The next 'o' finds no later match and wraps back to Old (1).
    // 'A' selects apple (4); 'q' matches nothing and leaves apple selected; 'm' wraps to Mail (0).
    for (const auto& k : keys) {
        ::SendMessageA(list, WM_CHAR, static_cast<WPARAM>(k.typed), 0);
        EXPECT_EQ(layout.List().GetSel(), k.selected) << k.typed;
    }
}

TEST_F(ListViewTest, TenThousandLinesFillAndScrollToTheLast) {
    const Time now = Time::Now();
    // Numbering from 100000 keeps every number six digits long, so description order is number
    // order. Events alternate between enabled and disabled, and each one's time is a second later
    // than the one before.
    for (int i = 0; i < 10000; ++i)
        events.push_back(MakeEvent("Event " + std::to_string(100000 + i), Daily, i % 2, now + i));
    // Selecting the last line is what must bring the list down to the end.
    Rebuild(9999);
    ASSERT_EQ(layout.List().Count(), 10000);
    EXPECT_EQ(::SendMessageA(layout.List().Handle(), LB_GETCOUNT, 0, 0), 10000);
    EXPECT_EQ(layout.List().GetSel(), 9999);
    EXPECT_EQ(layout.List().GetLine(9999), "Event 109999\tDaily\t" + (now + 9999).AsString(true));
    // A top line beyond 9900 means the list has scrolled to the end to show the selected line.
    EXPECT_GT(::SendMessageA(layout.List().Handle(), LB_GETTOPINDEX, 0, 0), 9900);
}

// Builds the drop the shell would hand over: the file names after a header.
HDROP MakeDrop(const std::vector<std::string>& names, POINT at) {
    // Each name takes its characters plus a null, and one more null ends the list. For the names
    // "a" and "bc" that is 1 + 2 + 3 = 6 characters.
    size_t chars = 1;
    for (const auto& n : names)
        chars += n.size() + 1;
    // GHND allocates the block zero-filled, so the nulls between names and at the end need no
    // writing.
    HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + chars);
    auto* header = static_cast<DROPFILES*>(::GlobalLock(memory));
    // pFiles is the offset of the names from the start of the block; here they follow the header
    // directly.
    header->pFiles = sizeof(DROPFILES);
    header->pt = at;
    // fNC is FALSE, so the drop point lies in the client area; the test expects inClientArea to
    // come out true.
    header->fNC = FALSE;
    header->fWide = FALSE;
    // The names start just past the DROPFILES header.
    char* text = reinterpret_cast<char*>(header + 1);
    for (const auto& n : names) {
        std::copy(n.begin(), n.end(), text);
        text += n.size() + 1;
    }
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

TEST_F(ListViewTest, DroppedFilesGoToTheHandlerInDropOrder) {
    std::vector<TFileDrop> received;
    layout.SetDropHandler([&](const std::vector<TFileDrop>& files) { received = files; });
    const std::vector<std::string> names = {"C:\\tools\\first.exe", "C:\\second.bat",
                                            "D:\\x\\third.com"};
    // Sent, not posted, so the drop handler has run by the time Send returns and received can be
    // checked at once.
    layout.Send(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(names, POINT{30, 40})));
    ASSERT_EQ(received.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(received[i].WhoAmI(), names[i]);
        EXPECT_EQ(received[i].point.x, 30);
        EXPECT_EQ(received[i].point.y, 40);
        EXPECT_TRUE(received[i].inClientArea);
    }
}

} // namespace
} // namespace tempra
