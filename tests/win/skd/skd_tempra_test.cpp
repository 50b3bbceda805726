// skd.exe run while tempra has the schedule open: every change it saves
// reaches tempra's list at the next check, the quick ones of a script too,
// a text applied to the schedule keeps what tempra recorded of its runs, and
// the reload keeps what the user changed and has not saved yet.
#include "dry_launch_effects.h"
#include "gui_support.h"
#include "resource.h"
#include "schedule_file.h"
#include "sheet_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace guitest;

namespace {

// skd.exe as this process reaches it: the build tree is on drive Z: under Wine.
std::string SkdPath() {
    std::string path = SKD_EXE;
    if (!path.empty() && path[0] == '/') {
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        path = "Z:" + path;
    }
    return path;
}

// Runs skd.exe with the arguments and gives its exit code.
DWORD RunSkd(const std::vector<std::string>& args) {
    std::string command = "\"" + SkdPath() + "\"";
    for (const std::string& a : args)
        command += " \"" + a + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, &process))
        return 0xFFFFFFFF;
    ::WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0xFFFFFFFF;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return code;
}

class SkdWithTempra : public ::testing::Test {
  protected:
    ScratchDir dir;

    // One timer message through the application's own loop, at a moment of 6/15/30.
    void TickAt(AppUnderTest& ui, unsigned hour, unsigned minute, unsigned second) {
        ui.Clock().Set(tempra::LocalDateTime{2030, 6, 15, hour, minute, second});
        ::PostThreadMessageA(::GetCurrentThreadId(), WM_TIMER, ID_SCHEDULER_TIMER, 0);
        ui.Pump();
    }
    static std::string Line(const char* description, const char* frequency,
                            const tempra::Time& next) {
        return std::string(description) + "\t" + frequency + "\t" + next.AsString(true);
    }
};

TEST_F(SkdWithTempra, ChangesReachTheListOfTheRunningScheduler) {
    const std::string file = dir.Path() + "\\shared.skd";
    const tempra::Time backupAt(tempra::Date(16, 6, 2030), 2, 0, 0);
    const tempra::Time plantsAt(tempra::Date(22, 6, 2030), 10, 0, 0);
    ASSERT_EQ(RunSkd({"add", file, "--description", "Backup", "--frequency", "daily", "--date",
                      "6/16/30", "--time", "2:00", "--command", "xcopy /d C:\\docs D:\\backup"}),
              0u);

    AppUnderTest ui(file); // opens the file skd wrote as its window is shown
    ASSERT_EQ(ui.Lines(), std::vector<std::string>{Line("Backup", "Daily", backupAt)});

    ASSERT_EQ(RunSkd({"add", file, "--description", "Water the plants", "--frequency", "weekly",
                      "--date", "6/22/30", "--time", "10:00", "--action", "message", "--message",
                      "The plants are thirsty."}),
              0u);
    TickAt(ui, 10, 0, 10);
    EXPECT_EQ(ui.Lines(), (std::vector<std::string>{Line("Backup", "Daily", backupAt),
                                                    Line("Water the plants", "Weekly", plantsAt)}));

    // A change of the same size, moments after tempra looked at the file.
    ASSERT_EQ(RunSkd({"disable", file, "Water the plants"}), 0u);
    TickAt(ui, 10, 0, 20);
    EXPECT_EQ(ui.Lines().at(1), Line("Water the plants", "Disabled", plantsAt));

    ASSERT_EQ(RunSkd({"set", file, "Backup", "--time", "3:30", "--description", "Back up"}), 0u);
    ASSERT_EQ(RunSkd({"remove", file, "2"}), 0u);
    TickAt(ui, 10, 0, 30);
    const tempra::Time movedAt(tempra::Date(16, 6, 2030), 3, 30, 0);
    EXPECT_EQ(ui.Lines(), std::vector<std::string>{Line("Back up", "Daily", movedAt)});

    // What tempra holds is what skd wrote, field by field.
    tempra::EventList saved;
    ASSERT_TRUE(tempra::ReadScheduleFile(file, saved).Complete());
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_EQ(ui.App().Events().size(), 1u);
    EXPECT_TRUE(*ui.App().Events()[0] == *saved[0]);
    EXPECT_EQ(ui.App().Events()[0]->nextScheduled, movedAt);
    EXPECT_EQ(saved[0]->commandLine, "xcopy /d C:\\docs D:\\backup");
    EXPECT_FALSE(ui.App().File().IsModified());
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(SkdWithTempra, AnAppliedTextKeepsWhatTheRunningSchedulerRecorded) {
    const std::string file = dir.Path() + "\\applied.skd";
    const std::string text = dir.Path() + "\\schedule.txt";
    const std::string remind = "[event]\r\ndescription = Remind\r\nfrequency = daily\r\n";
    const std::string remindRest = "time = 10:00:10\r\naction = message\r\nmessage = hello\r\n";
    const std::string backup = "[event]\r\ndescription = Backup\r\nfrequency = daily\r\n"
                               "command = xcopy /d C:\\docs D:\\backup\r\n";
    WriteFileBytes(text, remind + "date = 6/15/2030\r\n" + remindRest + backup +
                             "date = 6/16/2030\r\ntime = 2:00\r\n");
    ASSERT_EQ(RunSkd({"apply", file, text}), 0u);

    tempra::DryLaunchEffects effects; // outlives the application
    AppUnderTest ui(file);            // opens the file skd wrote as its window is shown
    ui.App().SetLaunchEffects(effects);
    const tempra::Time remindAt(tempra::Date(15, 6, 2030), 10, 0, 10);
    const tempra::Time backupAt(tempra::Date(16, 6, 2030), 2, 0, 0);
    EXPECT_EQ(Sorted(ui.Lines()), (std::vector<std::string>{Line("Backup", "Daily", backupAt),
                                                            Line("Remind", "Daily", remindAt)}));
    TickAt(ui, 10, 0, 10); // Remind runs; tempra records it and saves
    const tempra::Time remindNext = remindAt + 86400;
    ASSERT_EQ(Sorted(ui.Lines()), (std::vector<std::string>{Line("Backup", "Daily", backupAt),
                                                            Line("Remind", "Daily", remindNext)}));

    // The text as kept under version control: clock times without dates, so
    // the due times tempra moved on stay; Backup moves to 3:30, Plants is new.
    WriteFileBytes(text, remind + remindRest + backup + "time = 3:30\r\n" +
                             "[event]\r\ndescription = Water the plants\r\nfrequency = weekly\r\n"
                             "date = 6/22/2030\r\ntime = 10:00\r\naction = message\r\n"
                             "message = The plants are thirsty.\r\n");
    const std::string ranOnce = ReadFileBytes(file);
    ASSERT_EQ(RunSkd({"apply", "--dry-run", file, text}), 0u);
    EXPECT_EQ(ReadFileBytes(file), ranOnce);
    ASSERT_EQ(RunSkd({"apply", file, text}), 0u);
    TickAt(ui, 10, 0, 20);
    const tempra::Time plantsAt(tempra::Date(22, 6, 2030), 10, 0, 0);
    const tempra::Time movedAt(tempra::Date(16, 6, 2030), 3, 30, 0);
    EXPECT_EQ(Sorted(ui.Lines()),
              (std::vector<std::string>{Line("Backup", "Daily", movedAt),
                                        Line("Remind", "Daily", remindNext),
                                        Line("Water the plants", "Weekly", plantsAt)}));

    // What tempra holds is what skd wrote, with tempra's record of the run.
    tempra::EventList saved;
    ASSERT_TRUE(tempra::ReadScheduleFile(file, saved).Complete());
    ASSERT_EQ(saved.size(), 3u);
    ASSERT_EQ(ui.App().Events().size(), 3u);
    for (const auto& held : ui.App().Events()) {
        const auto same = std::find_if(saved.begin(), saved.end(), [&](const auto& e) {
            return e->description == held->description;
        });
        ASSERT_NE(same, saved.end()) << held->description;
        EXPECT_TRUE(**same == *held) << held->description;
        if (held->description == "Remind") {
            EXPECT_EQ(held->lastExecuted, remindAt);
            EXPECT_EQ(held->lastScheduled, remindAt);
        }
    }

    // The same text again writes nothing; a shorter one removes the rest.
    const std::string applied = ReadFileBytes(file);
    ASSERT_EQ(RunSkd({"apply", file, text}), 0u);
    EXPECT_EQ(ReadFileBytes(file), applied);
    WriteFileBytes(text, backup + "time = 3:30\r\n");
    ASSERT_EQ(RunSkd({"apply", file, text}), 0u);
    TickAt(ui, 10, 0, 30);
    EXPECT_EQ(ui.Lines(), std::vector<std::string>{Line("Backup", "Daily", movedAt)});
    EXPECT_FALSE(ui.App().File().IsModified());
}

// skd writes while tempra launches an event: after tempra read the schedule
// (the reload of its check) and before it saved what the launch changed.
// tempra's save keeps skd's changes, and skd's the record of the run.
TEST_F(SkdWithTempra, ChangesSkdMakesDuringALaunchAreKept) {
    const std::string file = dir.Path() + "\\during.skd";
    ASSERT_EQ(RunSkd({"add", file, "--description", "Backup", "--frequency", "daily", "--date",
                      "6/15/30", "--time", "10:00:10", "--command", "backup.exe"}),
              0u);
    ASSERT_EQ(RunSkd({"add", file, "--description", "Remind", "--date", "6/20/30", "--time", "9:00",
                      "--action", "message", "--message", "hello"}),
              0u);

    // The launch of Backup runs skd twice before it ends.
    struct SkdDuringLaunch : tempra::DryLaunchEffects {
        std::function<void()> during;
        int launches = 0;
        bool StartProcess(const std::string&, const std::string&, uint32_t,
                          tempra::ProcessInfo&) override {
            ++launches;
            during();
            return false;
        }
    } effects;
    effects.during = [&] {
        EXPECT_EQ(RunSkd({"add", file, "--description", "Added meanwhile", "--date", "7/1/30",
                          "--time", "8:00"}),
                  0u);
        EXPECT_EQ(RunSkd({"disable", file, "Remind"}), 0u);
    };
    AppUnderTest ui(file);
    ui.App().SetLaunchEffects(effects);
    TickAt(ui, 10, 0, 10);
    ASSERT_EQ(effects.launches, 1);

    const tempra::Time ranAt(tempra::Date(15, 6, 2030), 10, 0, 10);
    tempra::EventList saved;
    ASSERT_TRUE(tempra::ReadScheduleFile(file, saved).Complete());
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0]->description, "Backup");
    EXPECT_EQ(saved[0]->lastExecuted, ranAt) << "tempra's record of the run";
    EXPECT_EQ(saved[0]->nextScheduled, ranAt + 86400);
    EXPECT_EQ(saved[1]->enabled, 0u) << "skd switched Remind off";
    EXPECT_EQ(saved[2]->description, "Added meanwhile");
    EXPECT_EQ(
        Sorted(ui.Lines()),
        (std::vector<std::string>{
            Line("Added meanwhile", "One Time", tempra::Time(tempra::Date(1, 7, 2030), 8, 0, 0)),
            Line("Backup", "Daily", ranAt + 86400),
            Line("Remind", "Disabled", tempra::Time(tempra::Date(20, 6, 2030), 9, 0, 0))}));
    EXPECT_FALSE(ui.App().File().IsModified());

    // The next check finds the file as tempra saved it: nothing runs or changes.
    const std::string bytes = ReadFileBytes(file);
    TickAt(ui, 10, 0, 20);
    EXPECT_EQ(effects.launches, 1);
    EXPECT_EQ(ReadFileBytes(file), bytes);
}

// The user changes the schedule and does not save; skd adds an event. The
// reload of the next check keeps the user's change (the list stays unsaved),
// and File > Save writes both.
TEST_F(SkdWithTempra, AReloadKeepsTheUnsavedChanges) {
    using namespace sheettest;
    const tempra::Time backupAt(tempra::Date(16, 6, 2030), 2, 0, 0);
    const tempra::Time remindAt(tempra::Date(20, 6, 2030), 9, 0, 0);
    const tempra::Time addedAt(tempra::Date(1, 7, 2030), 8, 0, 0);
    struct Case {
        const char* name;
        std::function<void(AppUnderTest&)> edit; // on Remind, selected
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"rename",
         [](AppUnderTest& ui) {
             const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [](SheetView& s) {
                 s.Type(kDescription, IDC_DESC_DESCRIPTION, "Call mother");
                 s.Click(kDescription, IDOK);
             });
             ASSERT_TRUE(run.opened);
             ASSERT_FALSE(run.leftOpen);
         },
         {Line("Added by skd", "One Time", addedAt), Line("Backup", "Daily", backupAt),
          Line("Call mother", "One Time", remindAt)}},
        {"delete",
         [](AppUnderTest& ui) { ui.Command(CM_EVENTDELETE); },
         {Line("Added by skd", "One Time", addedAt), Line("Backup", "Daily", backupAt)}},
        {"switch-off",
         [](AppUnderTest& ui) { ui.Command(CM_EVENTENABLE); },
         {Line("Added by skd", "One Time", addedAt), Line("Backup", "Daily", backupAt),
          Line("Remind", "Disabled", remindAt)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.Path() + "\\unsaved-" + c.name + ".skd";
        ASSERT_EQ(RunSkd({"add", file, "--description", "Backup", "--frequency", "daily", "--date",
                          "6/16/30", "--time", "2:00", "--command", "backup.exe"}),
                  0u);
        ASSERT_EQ(RunSkd({"add", file, "--description", "Remind", "--date", "6/20/30", "--time",
                          "9:00", "--action", "message", "--message", "hello"}),
                  0u);
        AppUnderTest ui(file);
        SheetPrompts prompts(ui.App());
        ui.App().SetPrompts(prompts);
        const std::vector<std::string> lines = ui.Lines();
        const auto remind =
            std::find(lines.begin(), lines.end(), Line("Remind", "One Time", remindAt));
        ASSERT_NE(remind, lines.end());
        ui.App().Client().List().SetSel(static_cast<int>(remind - lines.begin()));
        ui.Pump();
        c.edit(ui);
        ASSERT_TRUE(ui.App().File().IsModified());

        ASSERT_EQ(RunSkd({"add", file, "--description", "Added by skd", "--date", "7/1/30",
                          "--time", "8:00"}),
                  0u);
        TickAt(ui, 10, 0, 10);
        EXPECT_EQ(Sorted(ui.Lines()), c.lines);
        EXPECT_TRUE(ui.App().File().IsModified()) << "the list is still unsaved";

        ui.Command(CM_FILESAVE);
        EXPECT_FALSE(ui.App().File().IsModified());
        tempra::EventList saved;
        ASSERT_TRUE(tempra::ReadScheduleFile(file, saved).Complete());
        ASSERT_EQ(saved.size(), ui.App().Events().size());
        for (std::size_t i = 0; i < saved.size(); ++i)
            EXPECT_TRUE(*saved[i] == *ui.App().Events()[i]) << i;
    }
}

} // namespace
