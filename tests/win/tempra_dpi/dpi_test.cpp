// tempra at the DPI the test runs at (the test command runs it at 96, 144 and
// 192): the main window, its bars and its list, the Event sheet and the
// dialogs are sized for this DPI with pictures drawn for it, no window cuts
// off a text, a change of DPI makes the window anew, and tempra.dsk keeps
// its figures in 100 % pixels.
#include "sheet_session.h"

#include "art.h"
#include "desktop_file.h"
#include "dpi_checks.h"
#include "gui_helpers.h"
#include "help_window.h"
#include "message_dialog.h"
#include "resource.h"
#include "schedule_file.h"
#include "variable_font.h"
#include "view_log_dialog.h"
#include "win/dpi.h"

#include "exec/launch_recorder.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace {

using dpicheck::NothingClipped;
using tempra::DesktopRect;
using tempra::DesktopSettings;

const char kScheduleFile[] = "dpi.skd";

// A DC of a window with a font selected: text extents and line heights.
class Measure {
  public:
    Measure(HWND window, HFONT font) : window_(window), dc_(::GetDC(window)) {
        old_ = ::SelectObject(dc_, font);
    }
    ~Measure() {
        ::SelectObject(dc_, old_);
        ::ReleaseDC(window_, dc_);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;
    int Width(const std::string& text) const {
        SIZE size{};
        ::GetTextExtentPoint32A(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    int LineHeight() const {
        TEXTMETRICA tm{};
        ::GetTextMetricsA(dc_, &tm);
        return tm.tmHeight;
    }

  private:
    HWND window_;
    HDC dc_;
    HGDIOBJ old_;
};

HFONT FontOf(HWND window) {
    return reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0));
}

LONG FontHeight(HFONT font) {
    LOGFONTA lf{};
    ::GetObjectA(font, sizeof lf, &lf);
    return lf.lfHeight;
}

int GlyphSide(HWND toolbar) {
    int width = 0, height = 0;
    ImageList_GetIconSize(
        reinterpret_cast<HIMAGELIST>(::SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0)), &width,
        &height);
    return width;
}

DesktopRect PlaceOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return DesktopRect{r.left, r.top, static_cast<uint32_t>(r.right - r.left),
                       static_cast<uint32_t>(r.bottom - r.top)};
}

std::unique_ptr<tempra::Event> MakeEvent(const std::string& description, uint32_t frequency) {
    auto e = std::make_unique<tempra::Event>();
    e->description = description;
    e->commandLine = "c:\\apps\\tool.exe /quiet";
    e->workingDirectory = "c:\\apps";
    e->enabled = 1;
    e->frequency = frequency;
    e->nextScheduled = tempra::Time(tempra::Date(28, 12, 2088), 12, 0, 0);
    return e;
}

class TempraDpiTest : public ::testing::Test {
  protected:
    TempraDpiTest() {
        ui.App().SetLaunchEffects(effects);
        tempra::EventList events;
        events.push_back(MakeEvent("Back up the documents folder", tempra::WeekDays));
        events.push_back(MakeEvent("Water the plants", tempra::MonthDays));
        guitest::WriteFileBytes(kScheduleFile, tempra::WriteSchedule(events));
        EXPECT_TRUE(ui.App().OpenFile(kScheduleFile));
        ui.Pump();
    }
    HWND Frame() { return ui.Frame(); }
    int Dpi() { return dpicheck::DpiOf(Frame()); }

    guitest::ScratchDir dir;
    tempra::launch_testing::LaunchRecorder effects; // outlives the application
    guitest::AppUnderTest ui;
};

TEST_F(TempraDpiTest, TheMainWindowItsBarsAndItsListAreSizedForThisDpi) {
    const int dpi = Dpi();
    // The default window and list font are their 100 % sizes scaled.
    const DesktopRect place = PlaceOf(Frame());
    EXPECT_EQ(place, tempra::RectAtDpi(tempra::kDefaultDesktopRect, dpi));
    EXPECT_EQ(FontHeight(ui.App().ListFont()), dpi::Scale(tempra::DesktopFont{}.height, dpi));

    // The list's lines are as tall as its font.
    tempra::TMainListBox& list = ui.App().Client().List();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_GE(list.Send(LB_GETITEMHEIGHT, 0, 0),
              Measure(list.Handle(), ui.App().ListFont()).LineHeight());

    // Each column title fits its column and the bar is as tall as its text.
    tempra::TLabelBar& labels = ui.App().Client().LabelBar();
    for (auto label : {tempra::TLabelBar::DescriptionLabel, tempra::TLabelBar::FrequencyLabel,
                       tempra::TLabelBar::NextScheduledLabel}) {
        EXPECT_FALSE(labels.LabelText(label).empty());
        EXPECT_LE(labels.MeasureLabel(label), labels.LabelWidth(label)) << labels.LabelText(label);
        RECT r = labels.LabelRect(label);
        EXPECT_GE(r.bottom - r.top, dpi::Scale(13, dpi)) << labels.LabelText(label);
    }

    // Control bar pictures drawn for this scale, in buttons that hold them.
    HWND bar = ui.App().Frame().GetControlBar().Handle();
    EXPECT_EQ(GlyphSide(bar), dpi::Scale(16, dpi));
    const LRESULT button = ::SendMessageA(bar, TB_GETBUTTONSIZE, 0, 0);
    EXPECT_GT(LOWORD(button), GlyphSide(bar));
    EXPECT_GT(HIWORD(button), GlyphSide(bar));

    // The clock's field holds the widest texts the clock shows, four-digit
    // years among them, with room for its borders.
    HWND status = ui.App().Frame().GetStatusBar().Handle();
    RECT field{};
    ASSERT_TRUE(::SendMessageA(status, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&field)));
    const Measure clock(status, FontOf(status));
    EXPECT_EQ(FontHeight(FontOf(status)), -::MulDiv(8, dpi, 72));
    for (const char* text : {"12/28/88 12:00:00 pm", "12/28/2088 12:00:00 pm",
                             "10/30/2030 10:00:05 am", "11/11/1911 11:11:11 am"})
        EXPECT_LE(clock.Width(text) + dpi::Scale(4, dpi), field.right - field.left) << text;
    EXPECT_GE(field.bottom - field.top, clock.LineHeight());

    EXPECT_TRUE(NothingClipped(Frame()));
}

TEST_F(TempraDpiTest, AChangeOfDpiMakesTheWindowAnewForTheNewScale) {
    const int other = dpicheck::OtherDpi(Dpi());
    const RECT suggested = dpicheck::SendDpiChanged(Frame(), Dpi(), other);
    ui.Pump();
    const DesktopRect place = PlaceOf(Frame());
    EXPECT_EQ(place, (DesktopRect{suggested.left, suggested.top,
                                  static_cast<uint32_t>(suggested.right - suggested.left),
                                  static_cast<uint32_t>(suggested.bottom - suggested.top)}));
    EXPECT_EQ(FontHeight(ui.App().ListFont()), dpi::Scale(tempra::DesktopFont{}.height, other));
    EXPECT_EQ(GlyphSide(ui.App().Frame().GetControlBar().Handle()), dpi::Scale(16, other));
    EXPECT_EQ(FontHeight(FontOf(ui.App().Frame().GetStatusBar().Handle())),
              -::MulDiv(8, other, 72));
    // The lines still show every event, as tall as the new font.
    tempra::TMainListBox& list = ui.App().Client().List();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_GE(list.Send(LB_GETITEMHEIGHT, 0, 0),
              Measure(list.Handle(), ui.App().ListFont()).LineHeight());
}

// tempra.dsk was written by programs that Windows ran unaware of scaling: its
// figures are 100 % pixels at every DPI, read and written so.
TEST(TempraDpiDesktop, TheDesktopFileHoldsHundredPercentFigures) {
    guitest::ScratchDir dir;
    DesktopSettings written;
    written.window = DesktopRect{100, 60, 400, 300};
    written.font.height = -14;
    std::string error;
    ASSERT_TRUE(tempra::SaveDesktopFile(tempra::kDesktopFileName, written, error)) << error;
    int dpi = 0;
    {
        guitest::AppUnderTest ui;
        dpi = dpicheck::DpiOf(ui.Frame());
        EXPECT_EQ(PlaceOf(ui.Frame()), tempra::RectAtDpi(written.window, dpi));
        EXPECT_EQ(FontHeight(ui.App().ListFont()), dpi::Scale(-14, dpi));
        ui.Command(CM_SAVESETTINGSNOW);
    }
    DesktopSettings read;
    ASSERT_TRUE(tempra::LoadDesktopFile(tempra::kDesktopFileName, read));
    EXPECT_EQ(read.window, written.window);
    EXPECT_EQ(read.font.height, -14);

    // A window placed and sized at this DPI goes to the file at 100 %.
    {
        guitest::AppUnderTest ui;
        ::MoveWindow(ui.Frame(), dpi::Scale(50, dpi), dpi::Scale(40, dpi), dpi::Scale(500, dpi),
                     dpi::Scale(350, dpi), FALSE);
        ui.Command(CM_SAVESETTINGSNOW);
    }
    ASSERT_TRUE(tempra::LoadDesktopFile(tempra::kDesktopFileName, read));
    EXPECT_EQ(read.window, (DesktopRect{50, 40, 500, 350}));
    EXPECT_EQ(read.font.height, -14);
}

TEST_F(TempraDpiTest, TheEventSheetItsPagesAndItsCalendarCutNothingOff) {
    sheettest::SheetPrompts prompts(ui.App());
    prompts.app = &ui.App();
    ui.App().SetPrompts(prompts);
    ui.App().Client().List().SetSel(1); // the Month Days event
    ui.Pump();
    const int dpi = Dpi();
    bool checked = false;
    const sheettest::SheetRun run =
        sheettest::WithSheet(ui, CM_EVENTEDIT, [&](sheettest::SheetView& s) {
            EXPECT_TRUE(NothingClipped(s.Dialog()));
            // The tab strip holds each caption in the bold font of the
            // selected tab.
            tempra::TPropertyTab& tabs = s.Sheet().Tab();
            LOGFONTA lf{};
            ::GetObjectA(tempra::VariableFontFor(tabs.Handle()), sizeof lf, &lf);
            lf.lfWeight = FW_BOLD;
            HFONT bold = ::CreateFontIndirectA(&lf);
            {
                const Measure m(tabs.Handle(), bold);
                EXPECT_GE(tabs.TabHeight(), m.LineHeight());
                for (int i = 0; i < tabs.Count(); ++i) {
                    const RECT r = tabs.TabRect(i);
                    EXPECT_LE(m.Width(tabs.Entry(i).caption), r.right - r.left)
                        << tabs.Entry(i).caption;
                }
            }
            ::DeleteObject(bold);
            for (int page = sheettest::kDescription; page <= sheettest::kDuration; ++page) {
                s.ClickTab(page);
                EXPECT_TRUE(NothingClipped(s.Page(page))) << page;
            }
            // Month Dates shows other controls on the same page.
            s.Choose(sheettest::kSchedule, IDC_SCHED_FREQUENCY, "Month Dates");
            EXPECT_TRUE(NothingClipped(s.Page(sheettest::kSchedule)));
            // The calendar's days are as tall as its text.
            s.Choose(sheettest::kSchedule, IDC_SCHED_FREQUENCY, "Daily");
            if (tempra::TPopupCalWin* popup =
                    s.OpenCalendar(sheettest::kSchedule, IDC_SCHED_DATE)) {
                const tempra::CalendarRect cell = popup->Geometry().Cell(0, 1);
                const Measure m(popup->Handle(), popup->Font());
                EXPECT_GE(cell.bottom - cell.top, m.LineHeight());
                EXPECT_GE(cell.right - cell.left, m.Width("31"));
                EXPECT_GE(m.LineHeight(), dpi::Scale(7, dpi)); // grown with the scale
                RECT client{};
                ::GetClientRect(popup->Handle(), &client);
                EXPECT_GE(client.right, popup->Geometry().Width());
                EXPECT_GE(client.bottom, popup->Geometry().Height());
                s.Key(sheettest::kSchedule, IDC_SCHED_DATE, VK_ESCAPE);
            } else {
                ADD_FAILURE() << "no calendar";
            }
            checked = true;
            viewtest::PressButton(s.Dialog(), IDCANCEL);
        });
    ASSERT_TRUE(run.opened);
    EXPECT_TRUE(checked);
}

// Each value of the Information dialog is there whole: a one-line text that
// fits, or a read-only edit that scrolls to the rest (a label that wraps
// shows its first line only).
TEST_F(TempraDpiTest, InformationShowsLongValuesWhole) {
    tempra::Event& event = *ui.App().Events()[0];
    event.description = "Disabled old task that nobody runs again"; // 40 characters
    event.workingDirectory = "C:\\Program Files\\Sync Tools";
    event.commandLine = "\"C:\\Program Files\\Sync Tools\\syncnow.exe\" /profile=nightly "
                        "/target=\"D:\\Backups\\Documents and Settings\" /quiet /log";
    const struct {
        int id;
        std::string text;
    } values[] = {{IDC_INFO_DESCRIPTION, event.description},
                  {IDC_INFO_WORKINGDIR, event.workingDirectory},
                  {IDC_INFO_COMMANDLINE, event.commandLine}};
    ui.App().Client().List().SetSel(0);
    ui.Pump();
    bool seen = false;
    viewtest::DialogAnswerer answer("Information", [&](HWND dialog) {
        seen = true;
        EXPECT_TRUE(NothingClipped(dialog));
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog, IDOK)) << "not a value, all selected";
        for (const auto& v : values) {
            HWND control = ::GetDlgItem(dialog, v.id);
            EXPECT_EQ(viewtest::ItemText(dialog, v.id), v.text);
            char kind[32] = "";
            ::GetClassNameA(control, kind, sizeof kind);
            const LONG style = ::GetWindowLongA(control, GWL_STYLE);
            if (lstrcmpiA(kind, "Edit") == 0) {
                EXPECT_TRUE(style & ES_READONLY) << v.text;
                EXPECT_TRUE(style & ES_AUTOHSCROLL) << v.text;
                // The text starts at its beginning.
                EXPECT_EQ(::SendMessageA(control, EM_CHARFROMPOS, 0, MAKELPARAM(1, 1)) & 0xFFFF, 0)
                    << v.text;
            } else {
                RECT box{};
                ::GetClientRect(control, &box);
                Measure m(control, FontOf(control));
                EXPECT_LE(m.Width(v.text), box.right) << v.text;
            }
        }
        viewtest::PressButton(dialog, IDOK);
    });
    ui.Command(CM_EVENTINFO);
    EXPECT_TRUE(seen);
}

TEST_F(TempraDpiTest, TheDialogsAndTheHelpWindowCutNothingOff) {
    ui.App().Client().List().SetSel(0);
    ui.Pump();
    const struct {
        UINT command;
        const char* caption;
        int close;
    } dialogs[] = {{CM_EVENTINFO, "Information", IDOK},
                   {CM_SYSTEMOPTIONS, "System Options", IDCANCEL},
                   {CM_HELPABOUT, "About Tempra", IDOK}};
    for (const auto& d : dialogs) {
        bool seen = false;
        viewtest::DialogAnswerer answer(d.caption, [&](HWND dialog) {
            seen = true;
            EXPECT_TRUE(NothingClipped(dialog)) << d.caption;
            viewtest::PressButton(dialog, d.close);
        });
        ui.Command(d.command);
        EXPECT_TRUE(seen) << d.caption;
    }
    // The choice of log files, with a long name among them.
    {
        bool seen = false;
        viewtest::DialogAnswerer answer("View Log File", [&](HWND dialog) {
            seen = true;
            EXPECT_TRUE(NothingClipped(dialog));
            viewtest::PressButton(dialog, IDCANCEL);
        });
        tempra::DlgViewLog(Frame(), {"c:\apps\backups\nightly.log", "c:\tempra.log"}).Execute();
        EXPECT_TRUE(seen);
    }

    // A Display Message event's message, modeless.
    tempra::Event event;
    event.messageText = "Call the dentist about the appointment on Friday afternoon.";
    HWND message = tempra::DlgMessage::Show(Frame(), event);
    ASSERT_NE(message, nullptr);
    ui.Pump();
    EXPECT_TRUE(NothingClipped(message));
    viewtest::PressButton(message, IDOK);
    ui.Pump();
    EXPECT_FALSE(::IsWindow(message));

    HWND help = tempra::ShowHelp(Frame(), HELPCTX_CONTENTS);
    ASSERT_NE(help, nullptr);
    RECT r{}, work{};
    ::GetWindowRect(help, &r);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_GE(r.right - r.left, std::min<int>(dpi::Scale(560, Dpi()), work.right - work.left));
    EXPECT_LE(r.right - r.left, work.right - work.left);
    EXPECT_TRUE(NothingClipped(help));
    tempra::CloseHelp();
}

} // namespace
