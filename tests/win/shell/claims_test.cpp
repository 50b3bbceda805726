// One tempra per schedule inside the program: a schedule another tempra has
// open is neither opened nor saved over, and the main window answers for its
// own schedule; "Start Tempra When I Log On"; a Save that meets a change
// another program made.
#include "exec/launch_recorder.h"
#include "file_lock.h"
#include "gui_support.h"
#include "instance_claim.h"
#include "resource.h"
#include "safe_file.h"
#include "suite/recording_run_key.h"

#include <gtest/gtest.h>

#include <map>

using namespace guitest;

namespace {

using suite::RecordingRunKey;

std::string FullPath(const std::string& name) {
    char full[MAX_PATH];
    ::GetFullPathNameA(name.c_str(), MAX_PATH, full, nullptr);
    return full;
}

class ShellClaims : public ::testing::Test {
  protected:
    ScratchDir dir;
    AppUnderTest ui;

    void MakeSchedule(const std::string& name, const char* description) {
        tempra::EventList events;
        events.push_back(std::make_unique<tempra::Event>());
        events.back()->description = description;
        WriteFileBytes(name, tempra::WriteSchedule(events));
    }
    void Open(const std::string& name) {
        ui.Prompts().fileNames = {name};
        ui.Command(CM_FILEOPEN);
    }
};

TEST_F(ShellClaims, AScheduleOpenInAnotherTempraIsLeftToIt) {
    MakeSchedule("a.skd", "A");
    MakeSchedule("b.skd", "B");
    Open("a.skd");
    Open("b.skd"); // a.skd goes to the second place of the recent files
    ASSERT_EQ(ui.Caption(), "Tempra - [" + Kept("b.skd") + "]");
    suite::InstanceClaim other; // the other tempra, running a.skd
    ASSERT_TRUE(other.Claim(tempra::Tempra::ScheduleClaim("a.skd")));
    EXPECT_FALSE(suite::InstanceClaim().Claim(tempra::Tempra::ScheduleClaim("B.SKD")))
        << "this one holds its own, whatever the spelling";
    ui.AddEvents({"c:\\tools\\new.exe"});

    const std::string a = ReadFileBytes("a.skd");
    const struct {
        const char* name;
        bool unsaved; // no save question comes for a refused file
        std::function<void()> attempt;
    } tries[] = {
        {"Open", false, [&] { Open(".\\A.SKD"); }},
        {"a recent file", true, [&] { ui.Command(CM_OPENFILE2); }},
        {"Save As", true,
         [&] {
             ui.Prompts().fileNames = {"a.skd"};
             ui.Command(CM_FILESAVEAS);
         }},
    };
    for (const auto& t : tries) {
        ui.App().File().SetModified(t.unsaved);
        BoxAnswerer answers({IDOK, IDOK});
        t.attempt();
        ASSERT_EQ(answers.Seen().size(), 1u) << t.name;
        EXPECT_EQ(answers.Seen()[0].caption, "Tempra");
        EXPECT_NE(answers.Seen()[0].text.find("is open in another Tempra window"),
                  std::string::npos)
            << answers.Seen()[0].text;
        EXPECT_EQ(ui.Caption(), "Tempra - [" + Kept("b.skd") + "]") << t.name;
        EXPECT_EQ(ui.Lines().size(), 2u) << t.name << ": the schedule shown stays";
        EXPECT_EQ(ui.App().File().IsModified(), t.unsaved) << t.name;
        EXPECT_EQ(ReadFileBytes("a.skd"), a) << t.name;
    }

    // Once the other tempra is gone, the schedule opens here.
    other.Release();
    ui.App().File().SetModified(false);
    ui.Command(CM_OPENFILE2);
    EXPECT_EQ(ui.Caption(), "Tempra - [" + Kept("a.skd") + "]");
    EXPECT_FALSE(other.Claim(tempra::Tempra::ScheduleClaim("a.skd")));
    EXPECT_TRUE(other.Claim(tempra::Tempra::ScheduleClaim("b.skd"))) << "b.skd is free again";
}

TEST_F(ShellClaims, TheMainWindowAnswersForItsOwnSchedule) {
    MakeSchedule("a.skd", "A");
    MakeSchedule("b.skd", "B");
    Open("a.skd");
    EXPECT_TRUE(suite::AskWindow(ui.Frame(), tempra::Tempra::ScheduleClaim(FullPath("A.skd"))));
    EXPECT_FALSE(suite::AskWindow(ui.Frame(), tempra::Tempra::ScheduleClaim("b.skd")));
    ui.Command(CM_FILECLOSE);
    EXPECT_FALSE(suite::AskWindow(ui.Frame(), tempra::Tempra::ScheduleClaim("a.skd")));
}

// A tempra started without a schedule asks for any tempra: the main window
// answers (and comes forward) with a schedule open and without one.
TEST_F(ShellClaims, TheMainWindowAnswersATempraStartedWithoutASchedule) {
    const std::string any = suite::AnyCopyKey("tempra");
    EXPECT_TRUE(suite::AskWindow(ui.Frame(), any));
    MakeSchedule("a.skd", "A");
    Open("a.skd");
    EXPECT_TRUE(suite::AskWindow(ui.Frame(), any));
    EXPECT_FALSE(suite::AskWindow(ui.Frame(), suite::AnyCopyKey("wakely")));
}

// With a schedule open (and run) here, File > New starts a tempra of its own
// window; Close, and New without a schedule, empty this window as before.
TEST_F(ShellClaims, NewWithAScheduleOpenStartsASecondWindow) {
    tempra::launch_testing::LaunchRecorder effects;
    ui.App().SetLaunchEffects(effects);
    // The application outlives the recorder: its own effects come back first.
    struct Restore {
        tempra::Tempra& app;
        ~Restore() { app.SetLaunchEffects(app.SystemEffects()); }
    } restore{ui.App()};
    MakeSchedule("a.skd", "A");
    Open("a.skd");
    ASSERT_EQ(ui.Caption(), "Tempra - [" + Kept("a.skd") + "]");
    ui.Command(CM_FILENEW);
    ASSERT_EQ(effects.journal.size(), 2u);
    EXPECT_EQ(effects.journal[0], "start \"" + suite::ThisProgram() + "\" /new in '' show " +
                                      std::to_string(SW_SHOWNORMAL));
    EXPECT_EQ(effects.journal[1].rfind("close ", 0), 0u) << effects.journal[1];
    EXPECT_EQ(ui.Caption(), "Tempra - [" + Kept("a.skd") + "]") << "the schedule goes on running here";
    EXPECT_EQ(ui.Lines().size(), 1u);

    ui.Command(CM_FILECLOSE);
    EXPECT_EQ(ui.Caption(), "Tempra");
    EXPECT_TRUE(ui.Lines().empty());
    ui.AddEvents({"c:\\a\\one.exe"});
    ui.App().File().SetModified(false);
    ui.Command(CM_FILENEW);
    EXPECT_TRUE(ui.Lines().empty()) << "an untitled schedule is emptied here";
    EXPECT_EQ(effects.journal.size(), 2u);
}

TEST_F(ShellClaims, StartAtLogonNamesTheScheduleOpenWhenSwitchedOn) {
    RecordingRunKey key;
    ui.App().SetRunKey(key);
    const std::string program = suite::ThisProgram();
    EXPECT_FALSE(ui.Checked(CM_STARTATLOGON));
    ui.Command(CM_STARTATLOGON);
    EXPECT_EQ(key.values["Tempra"], "\"" + program + "\" /logon") << "untitled: the most recent";
    EXPECT_TRUE(ui.Checked(CM_STARTATLOGON));
    ui.Command(CM_STARTATLOGON);
    EXPECT_TRUE(key.values.empty());
    EXPECT_FALSE(ui.Checked(CM_STARTATLOGON));

    ::CreateDirectoryA("my jobs", nullptr);
    MakeSchedule("my jobs\\daily.skd", "A");
    MakeSchedule("a.skd", "A");
    Open("my jobs\\daily.skd");
    ui.Command(CM_STARTATLOGON);
    EXPECT_EQ(key.values["Tempra"],
              "\"" + program + "\" /logon \"" + Kept("my jobs\\daily.skd") + "\"");
    Open("a.skd"); // another schedule later: the option keeps the one it named
    EXPECT_TRUE(ui.Checked(CM_STARTATLOGON));
    EXPECT_NE(key.values["Tempra"].find("daily.skd"), std::string::npos);
}

// The user's Save after skd changed the file: both changes are in the file
// and in the list.
TEST_F(ShellClaims, SaveKeepsWhatAnotherProgramWroteMeanwhile) {
    MakeSchedule("a.skd", "A");
    Open("a.skd");
    tempra::EventList theirs;
    tempra::ReadScheduleFile("a.skd", theirs);
    theirs.push_back(std::make_unique<tempra::Event>());
    theirs.back()->description = "From skd";
    std::string error;
    ASSERT_TRUE(tempra::WriteFileSafely("a.skd", tempra::WriteSchedule(theirs), error));

    ui.App().Events()[0]->enabled = 1; // switched on here
    ui.App().File().SetModified();
    ui.Command(CM_FILESAVE);
    tempra::EventList saved;
    ASSERT_TRUE(tempra::ReadScheduleFile("a.skd", saved).Complete());
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]->enabled, 1u);
    EXPECT_EQ(saved[1]->description, "From skd");
    EXPECT_EQ(ui.Lines().size(), 2u);
    EXPECT_FALSE(ui.App().File().IsModified());
    EXPECT_EQ(ui.App().Frame().GetStatusBar().Message(),
              "Saved with the changes another program made meanwhile");
}

} // namespace
