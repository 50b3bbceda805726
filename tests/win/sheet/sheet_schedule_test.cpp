// The "Event" sheet's Schedule page: month rules, hand-made records, the
// rules that enable others, dates past 2037, the calendar and Now.
#include "sheet_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheettest;

// ---- the month rules, set up by control id ----

// Month Days on Add: a date typed shows its weekday, a weekday chosen moves
// the date to it, and OK moves it on to the chosen week. Month Dates on
// Edit: the boxes ticked, and the date moved on to the first of them.
TEST_F(SheetTest, MonthRulesAreSetUpOnTheSchedulePage) {
    // The fixture's list is sorted by description, so "pay" and the added "Report" are found by
    // name below rather than by a fixed index.
    tempra::EventList events;
    events.push_back(MakeEvent("pay")); // Daily, 20 June 2030
    Open(std::move(events));
    Boxes boxes;
    // Each snapshot records whether the week and weekday combos, the box for the 15th and the
    // interval control are active. The box for day d is IDC_SCHED_FIRSTDATE + d - 1, so + 14 is
    // the 15th.
    struct Seen {
        bool week, weekday, dates, interval;
    };
    std::vector<Seen> seen;
    std::string weekdayOfTyped, dateAfterFriday, weekShown;
    SheetRun run = WithSheet(ui, CM_EVENTADD, [&](SheetView& s) {
        s.Type(kDescription, IDC_DESC_DESCRIPTION, "Report");
        s.ClickTab(kSchedule);
        // The snapshot is taken three times: as the sheet opens for Add, after Month Days, and
        // after Month Dates. That order fixes seen[0..2] below.
        const auto look = [&] {
            seen.push_back({s.Active(kSchedule, IDC_SCHED_WEEK),
                            s.Active(kSchedule, IDC_SCHED_WEEKDAY),
                            s.Active(kSchedule, IDC_SCHED_FIRSTDATE + 14),
                            s.Active(kSchedule, IDC_SCHED_INTERVAL)});
        };
        look();
        s.Choose(kSchedule, IDC_SCHED_FREQUENCY, "Month Days");
        look();
        // Choosing Friday moves the date forward from Saturday 1 June to the next Friday, 6/7/30.
        // OK with "Last" then moves it to the last Friday of June 2030: of the Fridays 7, 14, 21
        // and 28, that is the 28th.
        s.Type(kSchedule, IDC_SCHED_DATE, "6/1/2030"); // a Saturday
        weekdayOfTyped = s.Selection(kSchedule, IDC_SCHED_WEEKDAY);
        s.Choose(kSchedule, IDC_SCHED_WEEKDAY, "Friday");
        dateAfterFriday = s.Text(kSchedule, IDC_SCHED_DATE);
        s.Choose(kSchedule, IDC_SCHED_WEEK, "Last");
        s.Type(kSchedule, IDC_SCHED_TIME, "4:00 pm");
        s.Choose(kSchedule, IDC_SCHED_FREQUENCY, "Month Dates");
        look();
        // Switching back to Month Days after Month Dates hid the week combo shows that its "Last"
        // survived being hidden.
        s.Choose(kSchedule, IDC_SCHED_FREQUENCY, "Month Days");
        weekShown = s.Selection(kSchedule, IDC_SCHED_WEEK); // kept while hidden
        s.Click(kSchedule, IDOK);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(!seen[0].week && !seen[0].weekday && !seen[0].dates && !seen[0].interval);
    EXPECT_TRUE(seen[1].week && seen[1].weekday && !seen[1].dates && !seen[1].interval);
    EXPECT_TRUE(!seen[2].week && !seen[2].weekday && seen[2].dates && !seen[2].interval);
    EXPECT_EQ(weekdayOfTyped, "Saturday");
    EXPECT_EQ(dateAfterFriday, "6/7/30");
    EXPECT_EQ(weekShown, "Last");
    // There are two events, "pay" from the file and the new "Report".
    ASSERT_EQ(ui.App().Events().size(), 2u);
    const auto added = std::find_if(ui.App().Events().begin(), ui.App().Events().end(),
                                    [](const auto& e) { return e->description == "Report"; });
    ASSERT_NE(added, ui.App().Events().end());
    EXPECT_EQ((*added)->frequency, uint32_t(tempra::MonthDays));
    // For Month Days, `reserved` holds the chosen week.
    EXPECT_EQ((*added)->reserved, uint32_t(tempra::LastWeek));
    EXPECT_EQ((*added)->nextScheduled, Time(Date(28, 6, 2030), 16, 0, 0)); // the last Friday

    // The other event, "pay", to Month Dates: its 20th comes ticked.
    int pay = 0;
    // The loop finds the index of "pay" in Events() and selects that same index as a list line.
    while (EventAt(pay).description != "pay")
        ++pay;
    Select(pay);
    bool twentiethShown = false, openAfterNone = false;
    run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        s.ClickTab(kSchedule);
        s.Choose(kSchedule, IDC_SCHED_FREQUENCY, "Month Dates");
        // The 20th is pre-ticked because pay is due on 20 June. Clicking it unticks it, leaving no
        // date and no last day, so the following OK is refused with the box and the sheet stays
        // open.
        twentiethShown = s.Checked(kSchedule, IDC_SCHED_FIRSTDATE + 19);
        s.Click(kSchedule, IDC_SCHED_FIRSTDATE + 19);
        s.Click(kSchedule, IDOK); // no date at all: refused
        openAfterNone = ::IsWindow(s.Dialog()) && ::IsWindowVisible(s.Dialog());
        // The 1st, the 15th and the last day are ticked, and the date is set to 2 July. OK moves
        // the event to the first ticked date not before 2 July, which is 15 July. The 9:30 time of
        // day is kept.
        for (int day : {1, 15})
            s.Click(kSchedule, IDC_SCHED_FIRSTDATE + day - 1);
        s.Click(kSchedule, IDC_SCHED_LASTDAY);
        s.Type(kSchedule, IDC_SCHED_DATE, "7/2/2030");
        s.Click(kSchedule, IDOK);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    EXPECT_TRUE(twentiethShown);
    EXPECT_TRUE(openAfterNone);
    EXPECT_EQ(boxes.Seen(),
              (std::vector<Boxes::Box>{{"Tempra", "Choose at least one date, or the last day."}}));
    const auto payNow = std::find_if(ui.App().Events().begin(), ui.App().Events().end(),
                                     [](const auto& x) { return x->description == "pay"; });
    ASSERT_NE(payNow, ui.App().Events().end());
    EXPECT_EQ((*payNow)->frequency, uint32_t(tempra::MonthDates));
    // For Month Dates, `reserved` is a bitmask with one DateBit per ticked day plus kLastDayBit
    // for the last day.
    EXPECT_EQ((*payNow)->reserved, tempra::DateBit(1) | tempra::DateBit(15) | tempra::kLastDayBit);
    EXPECT_EQ((*payNow)->nextScheduled, Time(Date(15, 7, 2030), 9, 30, 0));

    // Saved and read back by the model.
    const tempra::EventList saved = Saved();
    ASSERT_EQ(saved.size(), 2u);
    for (const auto& back : saved)
        EXPECT_TRUE(back->frequency == tempra::MonthDates || back->frequency == tempra::MonthDays);
}

// Records of the two month rules made by hand, with the choice stored and
// with `reserved` 0 as files of before hold it: the list names their
// frequencies, the sheet shows their choice, and untouched OKs save the file
// as it was, byte for byte. June 2030 begins on a Saturday.
TEST_F(SheetTest, HandMadeMonthRecordsShowTheirChoiceAndSaveAsTheyWere) {
    // Each record is built as raw bytes from a name, frequency, `reserved` value and due time in
    // seconds, bypassing the sheet.
    const auto record = [](const char* name, uint32_t frequency, uint32_t reserved, Time due) {
        return tempra::testing::DueEvent(name, frequency, reserved, due.Seconds()).Record().s;
    };
    const uint32_t payDays = tempra::DateBit(1) | tempra::DateBit(15) | tempra::kLastDayBit;
    // The records are named a to d, so the sorted list shows record i on line i, and Select(i)
    // below opens that record.
    const std::string bytes =
        tempra::testing::Bytes().Schedule(103, 4).s +
        record("a meeting", tempra::MonthDays, 0, Time(Date(11, 6, 2030), 9, 0, 0)) +
        record("b report", tempra::MonthDays, tempra::LastWeek, Time(Date(28, 6, 2030), 16, 0, 0)) +
        record("c rent", tempra::MonthDates, 0, Time(Date(30, 6, 2030), 8, 0, 0)) +
        record("d pay", tempra::MonthDates, payDays, Time(Date(15, 6, 2030), 8, 0, 0));
    guitest::WriteFileBytes(kScheduleFile, bytes);
    ASSERT_TRUE(ui.App().OpenFile(kScheduleFile));
    ASSERT_EQ(ui.Lines().size(), 4u);
    // Each list line must carry the frequency name as its own tab-separated column.
    const char* const names[] = {"Month Days", "Month Days", "Month Dates", "Month Dates"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(ui.Lines()[i].find(std::string("\t") + names[i] + "\t"), std::string::npos)
            << ui.Lines()[i];

    // Where `reserved` is 0, the choice is derived from the due date. For "a meeting", 11 June
    // 2030 is the second Tuesday (Tuesdays fall on 4 and 11 June). For "c rent", 30 June is a
    // Sunday and the last one, and the 30th is ticked. For "d pay", 15 June is the third Saturday
    // (1, 8, 15), and its bits tick 1, 15 and the last day.
    const struct {
        const char* week;
        const char* weekday;
        std::vector<int> dates; // 32: the last day
    } shown[] = {
        {"Second", "Tuesday", {11}},
        {"Last", "Friday", {28}},
        {"Last", "Sunday", {30}},
        {"Third", "Saturday", {1, 15, 32}},
    };
    Boxes boxes;
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Select(static_cast<int>(i));
        std::string frequency, week, weekday;
        std::vector<int> dates;
        const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
            frequency = s.Selection(kSchedule, IDC_SCHED_FREQUENCY);
            week = s.Selection(kSchedule, IDC_SCHED_WEEK);
            weekday = s.Selection(kSchedule, IDC_SCHED_WEEKDAY);
            // The 31 day boxes are read in order, then the last-day box is appended as 32, so the
            // vector compares directly with `dates`.
            for (int day = 1; day <= 31; ++day)
                if (s.Checked(kSchedule, IDC_SCHED_FIRSTDATE + day - 1))
                    dates.push_back(day);
            if (s.Checked(kSchedule, IDC_SCHED_LASTDAY))
                dates.push_back(32);
            // OK is pressed untouched, from the Description page, so nothing may change in the
            // record.
            s.Click(kDescription, IDOK);
        });
        ASSERT_TRUE(run.opened);
        EXPECT_EQ(frequency, names[i]);
        EXPECT_EQ(week, shown[i].week);
        EXPECT_EQ(weekday, shown[i].weekday);
        EXPECT_EQ(dates, shown[i].dates);
    }
    EXPECT_TRUE(boxes.Seen().empty());
    // The save must reproduce the hand-made bytes exactly, including the zero `reserved` fields,
    // so showing a derived choice must not write it back.
    Saved();
    EXPECT_EQ(guitest::ReadFileBytes(kScheduleFile), bytes);
}

// Hidden controls keep their contents, and what they hold is still written.
TEST_F(SheetTest, EnablingRulesHideAndShowWithoutLosingContents) {
    tempra::EventList events;
    auto e = MakeEvent("rules");
    e->action = tempra::DisplayMessage;
    e->messageText = "hello";
    e->logToFile = 1;
    e->logFileName = "keep.log";
    e->scheduleIndefinitely = 0;
    e->scheduleUntil = Time(Date(1, 1, 2031), 12, 0, 0);
    events.push_back(std::move(e));
    Open(std::move(events));
    Select(0);
    // Each snapshot records whether the interval, its "from" group and its minutes control are
    // active.
    struct Seen {
        bool interval, fromGroup, units;
    };
    std::vector<Seen> schedule;
    std::vector<bool> logEdit, logLabel, message, untilDate, untilTime, untilGroup;
    std::string logText, messageText;
    const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        auto scheduleSeen = [&] {
            schedule.push_back({s.Active(kSchedule, IDC_SCHED_INTERVAL),
                                s.Active(kSchedule, IDC_SCHED_FROMGROUP),
                                s.Active(kSchedule, IDC_SCHED_MINUTES)});
        };
        s.ClickTab(kSchedule);
        // The snapshots are taken under the event's Daily, then Interval, then Weekly frequency.
        // Only Interval should activate the three controls.
        scheduleSeen();
        s.Choose(kSchedule, IDC_SCHED_FREQUENCY, "Interval");
        scheduleSeen();
        s.Choose(kSchedule, IDC_SCHED_FREQUENCY, "Weekly");
        scheduleSeen();

        s.ClickTab(kAction);
        message.push_back(s.Active(kAction, IDC_ACTION_TEXT));
        // Choosing Run Program deactivates the message text and its label. The text itself is read
        // afterwards to show it was kept.
        s.Click(kAction, IDC_ACTION_RUN);
        message.push_back(s.Active(kAction, IDC_ACTION_TEXT) ||
                          s.Active(kAction, IDC_ACTION_TEXTLABEL));
        messageText = s.Text(kAction, IDC_ACTION_TEXT);

        s.ClickTab(kOptions);
        // logToFile starts at 1 and each click toggles it. After three clicks it ends off, which
        // is why 0 is saved below while the file name stays.
        for (int round = 0; round < 3; ++round) { // on, off, on, off
            logEdit.push_back(s.Active(kOptions, IDC_OPT_LOGFILE));
            logLabel.push_back(s.Active(kOptions, IDC_OPT_LOGFILELABEL));
            s.Click(kOptions, IDC_OPT_LOGTOFILE);
        }
        logText = s.Text(kOptions, IDC_OPT_LOGFILE);

        s.ClickTab(kDuration);
        // The event starts with an end date (scheduleIndefinitely 0), so round 0 sees the until
        // controls active. Round 1 clicks Indefinitely first.
        for (int round = 0; round < 2; ++round) { // until, then indefinitely
            if (round > 0)
                s.Click(kDuration, IDC_DUR_INDEFINITELY);
            untilDate.push_back(s.Active(kDuration, IDC_DUR_DATE));
            untilTime.push_back(s.Active(kDuration, IDC_DUR_TIME));
            untilGroup.push_back(s.Active(kDuration, IDC_DUR_GROUP));
        }
        s.Click(kDuration, IDOK);
    });
    ASSERT_TRUE(run.opened);
    ASSERT_EQ(schedule.size(), 3u);
    EXPECT_TRUE(!schedule[0].interval && !schedule[0].fromGroup && !schedule[0].units);
    EXPECT_TRUE(schedule[1].interval && schedule[1].fromGroup && schedule[1].units);
    EXPECT_TRUE(!schedule[2].interval && !schedule[2].fromGroup && !schedule[2].units);
    EXPECT_EQ(message, (std::vector<bool>{true, false}));
    EXPECT_EQ(messageText, "hello");
    EXPECT_EQ(logEdit, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(logLabel, logEdit);
    EXPECT_EQ(logText, "keep.log");
    EXPECT_EQ(untilDate, (std::vector<bool>{true, false}));
    EXPECT_EQ(untilTime, untilDate);
    EXPECT_EQ(untilGroup, untilDate);

    // The changed flags are saved, and the hidden message, log file name and end time are written
    // unchanged.
    const Event& after = EventAt(0);
    EXPECT_EQ(after.frequency, uint32_t(tempra::Weekly));
    EXPECT_EQ(after.action, uint32_t(tempra::RunProgram));
    EXPECT_EQ(after.messageText, "hello");
    EXPECT_EQ(after.logToFile, 0u);
    EXPECT_EQ(after.logFileName, "keep.log");
    EXPECT_EQ(after.scheduleIndefinitely, 1u);
    EXPECT_EQ(after.scheduleUntil, Time(Date(1, 1, 2031), 12, 0, 0));
}

// Dates past February 2037 typed on both pages: each is saved as typed, the
// list and the sheet show it again as it reads back, and the schedule is
// written with the wide records such times need.
TEST_F(SheetTest, DatesPast2037AreSavedAsTyped) {
    tempra::EventList events;
    events.push_back(MakeEvent("far")); // scheduled indefinitely
    Open(std::move(events));
    Select(0);
    Boxes boxes;
    const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        s.ClickTab(kSchedule);
        s.Type(kSchedule, IDC_SCHED_DATE, "3/1/2045");
        s.Type(kSchedule, IDC_SCHED_TIME, "8:00:00 am");
        s.ClickTab(kDuration);
        // The event is indefinite, so this click turns Indefinitely off and enables the end date
        // and time typed next.
        s.Click(kDuration, IDC_DUR_INDEFINITELY);
        s.Type(kDuration, IDC_DUR_DATE, "6/30/37");
        s.Type(kDuration, IDC_DUR_TIME, "11:00:00 pm");
        s.Click(kDuration, IDOK);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    EXPECT_TRUE(boxes.Seen().empty());
    const Time due(Date(1, 3, 2045), 8, 0, 0), until(Date(30, 6, 2037), 23, 0, 0);
    EXPECT_EQ(EventAt(0).nextScheduled, due);
    EXPECT_EQ(EventAt(0).scheduleUntil, until);
    EXPECT_EQ(EventAt(0).scheduleIndefinitely, 0u);
    // A list line is description, frequency and due time, separated by tabs, with a two-digit
    // year.
    EXPECT_EQ(ui.Lines().at(0), "far\tDaily\t3/1/45 8:00:00 am");

    const tempra::EventList saved = Saved();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(*saved[0] == EventAt(0));
    // The four bytes at offset 5 must hold 104, as the message says, once times this far out are
    // saved.
    EXPECT_EQ(guitest::ReadFileBytes(kScheduleFile).substr(5, 4), std::string("h\0\0\0", 4))
        << "file version 104";

    // Reopening the sheet shows both dates as they read back from the model, again with two-digit
    // years.
    std::string shownDue, shownUntil;
    WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        shownDue = s.Text(kSchedule, IDC_SCHED_DATE);
        shownUntil = s.Text(kDuration, IDC_DUR_DATE);
        s.Click(kSchedule, IDCANCEL);
    });
    EXPECT_EQ(shownDue, "3/1/45");
    EXPECT_EQ(shownUntil, "6/30/37");
}

// The calendar pages on from December 2037 into 2038; the day picked there is
// written so that it reads back as 2038, and is saved.
TEST_F(SheetTest, TheCalendarStepsIntoJanuary2038AndAPickedDayReadsBack) {
    tempra::EventList events;
    auto e = MakeEvent("calendar");
    e->nextScheduled = Time(Date(15, 12, 2037), 9, 30, 0);
    events.push_back(std::move(e));
    Open(std::move(events));
    Select(0);
    Date shownFirst, shownNext;
    std::string picked;
    bool closed = false;
    const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        s.ClickTab(kSchedule);
        // If the popup does not open, the lambda returns early, and the expectations on the shown
        // months fail instead of clicks going nowhere.
        tempra::TPopupCalWin* popup = s.OpenCalendar(kSchedule, IDC_SCHED_DATE);
        if (!popup)
            return;
        shownFirst = popup->Shown();
        // Clicking the centre of the next arrow moves the month from December 2037 to January
        // 2038. Shown() keeps the day, 15.
        s.ClickCalendar(*popup, viewtest::Centre(popup->NextArrow()));
        shownNext = popup->Shown();
        int column, row;
        // MonthGrid gives the column and row of day 20 in January 2038. The centre of that cell is
        // clicked, which should fill the date edit and close the popup.
        tempra::MonthGrid(shownNext).CellOfDay(20, column, row);
        const tempra::CalendarRect cell = popup->Geometry().Cell(column, row);
        s.ClickCalendar(*popup, POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
        picked = s.Text(kSchedule, IDC_SCHED_DATE);
        closed = ::FindWindowA(tempra::TPopupCalWin::kClassName, nullptr) == nullptr;
        s.Click(kSchedule, IDOK);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    EXPECT_EQ(shownFirst, Date(15, 12, 2037));
    EXPECT_EQ(shownNext, Date(15, 1, 2038));
    EXPECT_EQ(picked, "1/20/38");
    EXPECT_TRUE(closed);
    // Only the date changes; the 9:30 time of the original is kept and survives the save.
    EXPECT_EQ(EventAt(0).nextScheduled, Time(Date(20, 1, 2038), 9, 30, 0));
    const tempra::EventList saved = Saved();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->nextScheduled, Time(Date(20, 1, 2038), 9, 30, 0));
}

TEST_F(SheetTest, NowPutsTheClockIntoTheSchedulePageAndTheDurationPage) {
    tempra::EventList events;
    auto e = MakeEvent("now");
    e->scheduleIndefinitely = 0;
    events.push_back(std::move(e));
    Open(std::move(events));
    Select(0);
    std::string scheduleDate, scheduleTime, untilDate, untilTime;
    const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        s.ClickTab(kSchedule);
        // The expected texts show the clock under test reading 10:00:05 on 15 June 2030. Now on
        // each page fills that page's date and time edits with it.
        s.Click(kSchedule, IDC_PAGE_NOW);
        scheduleDate = s.Text(kSchedule, IDC_SCHED_DATE);
        scheduleTime = s.Text(kSchedule, IDC_SCHED_TIME);
        s.ClickTab(kDuration);
        s.Click(kDuration, IDC_PAGE_NOW);
        untilDate = s.Text(kDuration, IDC_DUR_DATE);
        untilTime = s.Text(kDuration, IDC_DUR_TIME);
        s.Click(kDuration, IDOK);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_EQ(scheduleDate, "6/15/30");
    EXPECT_EQ(scheduleTime, "10:00:05 am");
    EXPECT_EQ(untilDate, scheduleDate);
    EXPECT_EQ(untilTime, scheduleTime);
    // OK saves the same instant as both the next due time and the end time.
    const Time now(Date(15, 6, 2030), 10, 0, 5);
    EXPECT_EQ(EventAt(0).nextScheduled, now);
    EXPECT_EQ(EventAt(0).scheduleUntil, now);
}

} // namespace
