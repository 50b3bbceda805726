// The list's columns: each as wide as its texts, so that names, dates and
// times show whole beside one another; a snoozed alarm tells until when; a
// divider the user drags is kept in alarm.ini for the next start.
#include "wakely_fixture.h"

namespace wakelytest {
namespace {

const LocalTimeRules kUtc{};

class ListColumnsTest : public WakelyTest {
  protected:
    int Width(int column) {
        return static_cast<int>(SendMessageA(List(), LVM_GETCOLUMNWIDTH, column, 0));
    }
    int TextWidth(const std::string& text) {
        return static_cast<int>(
            SendMessageA(List(), LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
    }
    void Restart() {
        DestroyWindow(main);
        Pump();
        app.alarms.Clear();
        Start();
    }
};

TEST_F(ListColumnsTest, NamesDatesAndTimesShowWholeAndASnoozeTellsUntilWhen) {
    // A Wednesday in December, the longest kind of date.
    const int64_t wednesday = FromLocal(2026, 12, 16, 9, 0, 0, kUtc);
    const int64_t snoozed = wednesday - 86400 + 600;
    clock.offsetMs = (wednesday - 86400 - app.Now()) * 1000; // the day before
    const std::string others = "Event2=Pay the rent\r\nTime2=" + std::to_string(wednesday + 3600) +
                               "\r\nEvent3=Tea\r\nTime3=" + std::to_string(wednesday + 7200) +
                               "\r\n[Event3]\r\nGreen\r\n";
    for (const bool snooze : {false, true}) {
        WriteIni("[Events]\r\nNumber=3\r\nEvent1=Dentist appointment\r\nTime1=" +
                 std::to_string(wednesday) + "\r\n" +
                 (snooze ? "Snooze1=" + std::to_string(snoozed) + "," + std::to_string(wednesday) +
                               "\r\n"
                         : "") +
                 others);
        if (main)
            DestroyWindow(main);
        Pump();
        app.alarms.Clear();
        Start();
        ASSERT_EQ(Rows(), 3);
        const int dpi = dpi::ForWindow(main);
        const int icon = dpi::SmallIconSize(dpi);
        int dentist = -1;
        for (int row = 0; row < Rows(); ++row) {
            if (Cell(row, 0) == "Dentist appointment")
                dentist = row;
            EXPECT_GE(Width(0), TextWidth(Cell(row, 0)) + icon + dpi::Scale(8, dpi))
                << Cell(row, 0);
            for (int c : {1, 2})
                EXPECT_GE(Width(c), TextWidth(Cell(row, c)) + dpi::Scale(8, dpi)) << Cell(row, c);
        }
        ASSERT_GE(dentist, 0);
        for (int row = 0; row < Rows(); ++row) {
            if (row != dentist) {
                EXPECT_EQ(Cell(row, 2).find("snoozed"), std::string::npos) << row;
            }
        }
        if (snooze) {
            // When it rings next: its snooze, today.
            EXPECT_EQ(Cell(dentist, 1), "Tuesday, December 15, 2026");
            EXPECT_EQ(Cell(dentist, 2), "9:10:00 (snoozed)");
        } else {
            EXPECT_EQ(Cell(dentist, 1), "Wednesday, December 16, 2026");
            EXPECT_EQ(Cell(dentist, 2), "9:00:00");
            // Side by side in the list, the subject with what is left.
            RECT client;
            GetClientRect(List(), &client);
            EXPECT_LE(Width(0) + Width(1) + Width(2) + Width(3), client.right);
            EXPECT_GE(Width(3), TextWidth("Green"));
        }
    }
}

TEST_F(ListColumnsTest, ADividerTheUserDragsStaysForTheNextStart) {
    WriteIni("[Events]\r\nNumber=1\r\nEvent1=Tea\r\nTime1=" + std::to_string(app.Now() + 3600) +
             "\r\n");
    Start();
    const int before = Width(0);
    const int date = Width(1);
    // Drag the divider right of the Event column 40 pixels to the right.
    HWND header = reinterpret_cast<HWND>(SendMessageA(List(), LVM_GETHEADER, 0, 0));
    ASSERT_TRUE(header != nullptr);
    RECT item;
    SendMessageA(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const int y = (item.top + item.bottom) / 2, from = item.right - 1, to = from + 40;
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, y));
    SendMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, y));
    SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(to, y));
    Pump();
    const int widened = Width(0);
    ASSERT_GT(widened, before + 30) << "the drag reached the list";
    const int dpi = dpi::ForWindow(main);
    const std::string kept = Ini().Get("Events", "Columns", "", 99);
    EXPECT_EQ(kept, std::to_string(MulDiv(widened, 96, dpi)) + ",0,0,0")
        << "only the column dragged, at 100 %";

    Restart();
    EXPECT_EQ(Width(0), dpi::Scale(MulDiv(widened, 96, dpi), dpi));
    EXPECT_EQ(Width(1), date) << "the others still fit their texts";
}

} // namespace
} // namespace wakelytest
