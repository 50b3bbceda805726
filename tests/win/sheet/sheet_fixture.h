#pragma once
// The fixture of the "Event" sheet tests: the real application with a
// scratch folder, recorded launches and answered prompts, and the schedule it
// opens and saves.
#include "sheet_session.h"

#include "gui_helpers.h"

#include "desktop_file.h"
#include "event_sheet.h"
#include "help_window.h"
#include "month_rules.h"
#include "resource.h"
#include "schedule_file.h"

#include "exec/launch_recorder.h"
#include "model/stream_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sheettest {

using tempra::Date;
using tempra::Event;
using tempra::Time;
using tempra::launch_testing::LaunchRecorder;

const char kScheduleFile[] = "sheet.skd";

inline std::unique_ptr<Event> MakeEvent(const std::string& description) {
    auto e = std::make_unique<Event>();
    e->description = description;
    e->commandLine = "c:\\apps\\" + description + ".exe";
    e->enabled = 1;
    e->frequency = tempra::Daily;
    e->nextScheduled = Time(Date(20, 6, 2030), 9, 30, 0);
    return e;
}

class SheetTest : public ::testing::Test {
  protected:
    SheetTest() : prompts(ui.App()) {
        prompts.app = &ui.App();
        ui.App().SetPrompts(prompts);
        ui.App().SetLaunchEffects(effects);
    }

    // The events as a schedule file that the application opens; the list
    // shows them sorted by description.
    void Open(tempra::EventList events) {
        guitest::WriteFileBytes(kScheduleFile, tempra::WriteSchedule(events));
        ASSERT_TRUE(ui.App().OpenFile(kScheduleFile));
    }
    void Select(int index) {
        ui.App().Client().List().SetSel(index);
        ui.Pump();
    }
    Event& EventAt(size_t index) { return *ui.App().Events().at(index); }
    // The schedule saved by the application and read back by the model.
    tempra::EventList Saved() {
        ui.Command(CM_FILESAVE);
        tempra::EventList back;
        EXPECT_TRUE(tempra::ReadScheduleFile(kScheduleFile, back).Complete());
        return back;
    }

    guitest::ScratchDir dir;
    LaunchRecorder effects; // outlives the application
    guitest::AppUnderTest ui;
    SheetPrompts prompts;
};

} // namespace sheettest
