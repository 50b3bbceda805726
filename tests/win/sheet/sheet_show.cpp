// Shows the "Event" sheet of the real application on a demo event, to look
// at it (not a test): sheet_show [page 0..5] [add] [month-days|month-dates|job]
// ("job": a Run Program event with the options of each run and a last
// result) or sheet_show info (the Information dialog of that event)
// The demo schedule "sheet_demo.skd" is written into the current directory
// and opened as the start-up file; once it is in the list, Edit (or Add on
// the default event) opens the sheet and the page is selected.
#include "month_rules.h"
#include "resource.h"
#include "run_results.h"
#include "schedule_file.h"
#include "tempra.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

const char kDemoFile[] = "sheet_demo.skd";
tempra::Tempra* g_app = nullptr;
int g_page = 0;
bool g_add = false;
bool g_job = false;
bool g_info = false;
uint32_t g_frequency = tempra::Interval;

void WriteDemo() {
    tempra::EventList events;
    auto e = std::make_unique<tempra::Event>();
    e->description = "Nightly backup";
    e->commandLine = "c:\\tools\\backup.bat /full";
    e->workingDirectory = "c:\\work";
    e->frequency = g_frequency;
    e->intervalUnits = tempra::IntervalHours;
    e->intervalCount = 12;
    if (g_frequency == tempra::MonthDays) { // the second Tuesday of June 2030
        e->reserved = tempra::SecondWeek;
        e->nextScheduled = tempra::Time(tempra::Date(11, 6, 2030), 9, 0, 0);
    } else if (g_frequency == tempra::MonthDates) {
        e->reserved = tempra::DateBit(1) | tempra::DateBit(15) | tempra::kLastDayBit;
        e->nextScheduled = tempra::Time(tempra::Date(15, 6, 2030), 9, 0, 0);
    }
    e->action = tempra::DisplayMessage;
    e->messageText = "The backup has started.";
    e->enabled = 1;
    e->logToFile = 1;
    e->sendKeys = 1;
    e->keysDelay = 500;
    e->keysToSend = "{ENTER}y{TAB}";
    e->scheduleIndefinitely = 0;
    if (g_job) {
        e->frequency = tempra::Daily;
        e->nextScheduled = tempra::Time(tempra::Date(15, 6, 2030), 2, 0, 0);
        e->action = tempra::RunProgram;
        e->sendKeys = 0;
        e->scheduleIndefinitely = 1;
        e->ifRunning = tempra::SkipRun;
        e->timeLimitMinutes = 90;
        e->wake = 1;
        e->lastExecuted = e->lastScheduled = tempra::Time(tempra::Date(14, 6, 2030), 2, 0, 0);
        tempra::RunResults results;
        results.Set(tempra::RunResults::KeyOf(*e),
                    {tempra::RunResult::State::Ended,
                     tempra::Time(tempra::Date(14, 6, 2030), 2, 0, 0), 41 * 60 + 7, 3, ""});
        std::ofstream(std::string(kDemoFile) + ".results", std::ios::binary) << results.Write();
    }
    events.push_back(std::move(e));
    std::ofstream(kDemoFile, std::ios::binary) << tempra::WriteSchedule(events);
}

BOOL CALLBACK FindSheet(HWND hwnd, LPARAM out) {
    if (::IsWindowVisible(hwnd) && ::GetDlgItem(hwnd, IDC_PROPERTYTAB)) {
        *reinterpret_cast<HWND*>(out) = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Once the sheet is up: the page, through the arrow keys of the tab strip.
void CALLBACK SelectPage(HWND, UINT, UINT_PTR id, DWORD) {
    HWND sheet = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindSheet, reinterpret_cast<LPARAM>(&sheet));
    if (!sheet)
        return;
    ::KillTimer(nullptr, id);
    HWND strip = ::GetDlgItem(sheet, IDC_PROPERTYTAB);
    for (int i = 0; i < g_page; ++i)
        ::SendMessageA(strip, WM_KEYDOWN, VK_RIGHT, 0);
}

// Once the schedule is loaded: the command that opens the sheet.
void CALLBACK OpenSheet(HWND, UINT, UINT_PTR id, DWORD) {
    if (!g_app || g_app->Events().empty())
        return;
    ::KillTimer(nullptr, id);
    g_app->Client().List().SetSel(0);
    ::SetTimer(nullptr, 0, 50, &SelectPage);
    if (g_info) {
        ::PostMessageA(g_app->MainHandle(), WM_COMMAND, CM_EVENTINFO, 0);
        return;
    }
    ::PostMessageA(g_app->MainHandle(), WM_COMMAND, g_add ? CM_EVENTADD : CM_EVENTEDIT, 0);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    for (int i = 1; i < __argc; ++i) {
        if (std::strcmp(__argv[i], "add") == 0)
            g_add = true;
        else if (std::strcmp(__argv[i], "month-days") == 0)
            g_frequency = tempra::MonthDays;
        else if (std::strcmp(__argv[i], "month-dates") == 0)
            g_frequency = tempra::MonthDates;
        else if (std::strcmp(__argv[i], "job") == 0)
            g_job = true;
        else if (std::strcmp(__argv[i], "info") == 0)
            g_job = g_info = true;
        else
            g_page = std::atoi(__argv[i]);
    }
    WriteDemo();
    tempra::Tempra app(kDemoFile);
    app.SetShowSplash(false);
    g_app = &app;
    ::SetTimer(nullptr, 0, 100, &OpenSheet);
    return app.Run();
}
