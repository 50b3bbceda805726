// The schedule file commands, the save question and the recent files.
#include "gui_support.h"
#include "resource.h"
#include "safe_file.h"

#include <commdlg.h>

#include <gtest/gtest.h>

using namespace guitest;

namespace {

class ShellFiles : public ::testing::Test {
  protected:
    ScratchDir dir;
    AppUnderTest ui;

    std::string RecentItem(UINT id) {
        char text[MAX_PATH + 8] = "";
        HMENU file = ::GetSubMenu(::GetMenu(ui.Frame()), 0);
        if (!::GetMenuStringA(file, id, text, sizeof text, MF_BYCOMMAND))
            return "<none>";
        return text;
    }
    // A schedule file with events of these programs.
    void MakeSchedule(const std::string& name, const std::vector<std::string>& programs) {
        // Events are built from file names, as for dropped files, and then written as a schedule
        // image.
        tempra::EventList events;
        for (const std::string& p : programs) {
            events.push_back(std::make_unique<tempra::Event>());
            events.back()->SetEventFromFileName(p);
        }
        WriteFileBytes(name, tempra::WriteSchedule(events));
    }
};

TEST_F(ShellFiles, SaveQuestionOnNew) {
    ui.AddEvents({"c:\\a\\one.exe"});
    {
        // Cancel leaves both the list and the modified flag as they were.
        BoxAnswerer answers({IDCANCEL});
        ui.Command(CM_FILENEW);
        ASSERT_EQ(answers.Seen().size(), 1u);
        EXPECT_EQ(answers.Seen()[0].caption, "Tempra");
        EXPECT_EQ(answers.Seen()[0].text, "File has been modified. Save changes?");
    }
    EXPECT_EQ(ui.Lines().size(), 1u);
    EXPECT_TRUE(ui.App().File().IsModified());
    {
        // No discards the changes without opening any save dialog.
        BoxAnswerer answers({IDNO});
        ui.Command(CM_FILENEW);
    }
    EXPECT_TRUE(ui.Lines().empty());
    EXPECT_TRUE(ui.App().Events().empty());
    EXPECT_FALSE(ui.App().File().IsModified());
    EXPECT_TRUE(ui.Prompts().fileTitles.empty()); // nothing was saved
}

TEST_F(ShellFiles, SaveOfAnUntitledScheduleAsksForAName) {
    ui.AddEvents({"c:\\a\\one.exe"});
    // The save dialog gets Daily, and the later Save As gets daily.bak.
    ui.Prompts().fileNames = {"Daily", "daily.bak"};
    ui.Command(CM_FILESAVE);
    ASSERT_EQ(ui.Prompts().fileTitles.size(), 1u);
    EXPECT_EQ(ui.Prompts().fileTitles[0], "Save");
    // The save dialog does not require the file to exist.
    EXPECT_FALSE(ui.Prompts().fileFlags[0] & OFN_FILEMUSTEXIST);
    // A name without a dot gets .skd added.
    EXPECT_TRUE(Exists("daily.skd"));
    EXPECT_EQ(ui.Caption(), "Tempra - [" + Kept("daily.skd") + "]");
    EXPECT_FALSE(ui.App().File().IsModified());

    tempra::EventList back;
    EXPECT_TRUE(tempra::ReadScheduleFile("daily.skd", back).Complete());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->description, "One");

    // A name with a dot keeps it; the open dialog still wants an existing file.
    ui.Command(CM_FILESAVEAS);
    EXPECT_TRUE(Exists("daily.bak"));
    // An empty name cancels the open dialog.
    ui.Prompts().fileNames = {""};
    ui.Command(CM_FILEOPEN);
    EXPECT_TRUE(ui.Prompts().fileFlags.back() & OFN_FILEMUSTEXIST);
}

TEST_F(ShellFiles, SaveAsOverAnExistingFileAsksFirst) {
    MakeSchedule("old.skd", {"c:\\a\\old.exe"});
    const std::string before = ReadFileBytes("old.skd");
    ui.AddEvents({"c:\\a\\new.exe"});
    ui.Prompts().fileNames = {"old.skd"};
    {
        // No to the overwrite question leaves the old file's bytes alone and keeps the schedule
        // untitled.
        BoxAnswerer answers({IDNO});
        ui.Command(CM_FILESAVEAS);
        ASSERT_EQ(answers.Seen().size(), 1u);
        EXPECT_EQ(answers.Seen()[0].text, "Overwrite existing file?");
        EXPECT_EQ(answers.Seen()[0].caption, "Tempra");
    }
    EXPECT_EQ(ReadFileBytes("old.skd"), before);
    EXPECT_EQ(ui.App().File().FileName(), "");
    EXPECT_EQ(ui.Caption(), "Tempra");

    ui.Prompts().fileNames = {"old.skd"};
    {
        // Yes overwrites the file and names the schedule after it.
        BoxAnswerer answers({IDYES});
        ui.Command(CM_FILESAVEAS);
    }
    tempra::EventList back;
    ASSERT_TRUE(tempra::ReadScheduleFile("old.skd", back).Complete());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->description, "New");
    EXPECT_EQ(ui.Caption(), "Tempra - [" + Kept("old.skd") + "]");
}

TEST_F(ShellFiles, FailedSaveAsKeepsTheOldFile) {
    MakeSchedule("keep.skd", {"c:\\a\\old.exe"});
    const std::string before = ReadFileBytes("keep.skd");
    // A folder where the new file would be written first makes the write fail.
    ASSERT_TRUE(::CreateDirectoryA(tempra::TemporaryFileFor("keep.skd").c_str(), nullptr));
    ui.AddEvents({"c:\\a\\new.exe"});
    ui.Prompts().fileNames = {"keep.skd"};
    // Yes answers the overwrite question, and OK answers the error box.
    BoxAnswerer answers({IDYES, IDOK});
    ui.Command(CM_FILESAVEAS);
    EXPECT_EQ(ReadFileBytes("keep.skd"), before);
    ASSERT_EQ(answers.Seen().size(), 2u);
    EXPECT_EQ(answers.Seen()[1].caption, "Tempra"); // the failure is reported
    // The failed save leaves the schedule modified.
    EXPECT_TRUE(ui.App().File().IsModified());
    ::RemoveDirectoryA(tempra::TemporaryFileFor("keep.skd").c_str());
}

// Yes to the save question and a save that fails: the program stays open
// with the changes, whether the schedule had a name or got one in the dialog.
TEST_F(ShellFiles, AFailedSaveOnExitKeepsTheProgramOpen) {
    // Blocks the write in the same way as FailedSaveAsKeepsTheOldFile.
    ASSERT_TRUE(::CreateDirectoryA(tempra::TemporaryFileFor("exit.skd").c_str(), nullptr));
    ui.AddEvents({"c:\\a\\one.exe"});
    ui.Prompts().fileNames = {"exit.skd"};
    {
        // Untitled first: Yes, the dialog gives exit.skd, the save fails and its error box takes
        // OK.
        BoxAnswerer answers({IDYES, IDOK});
        ui.Command(CM_EXIT);
        EXPECT_EQ(answers.Seen().size(), 2u);
    }
    ASSERT_TRUE(::IsWindow(ui.Frame()));
    // Then again with a name already set, so no dialog is needed.
    ui.App().File().SetFileName("exit.skd");
    {
        BoxAnswerer answers({IDYES, IDOK});
        ui.Command(CM_EXIT);
        EXPECT_EQ(answers.Seen().size(), 2u);
    }
    ASSERT_TRUE(::IsWindow(ui.Frame()));
    EXPECT_TRUE(ui.App().File().IsModified());
    // Neither attempt leaves an exit.skd behind.
    EXPECT_FALSE(Exists("exit.skd"));
    ::RemoveDirectoryA(tempra::TemporaryFileFor("exit.skd").c_str());

    // A cancelled file dialog still lets the program close, as it always has.
    ui.App().File().SetFileName("");
    ui.Prompts().fileNames = {""};
    // Yes to the save question, then an empty name cancels the dialog; the window is destroyed all
    // the same.
    BoxAnswerer answers({IDYES});
    ui.Command(CM_EXIT);
    EXPECT_FALSE(::IsWindow(ui.Frame()));
    // Any WM_QUIT left by the close is taken off this thread's queue.
    MSG quit;
    ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE); // for the tests after this one
}

TEST_F(ShellFiles, OpenAddsRecentFilesNewestFirst) {
    // Five files for four recent slots, so a.skd, the first one opened, falls off.
    const char* names[] = {"a.skd", "b.skd", "c.skd", "d.skd", "E.SKD"};
    for (const char* n : names) {
        MakeSchedule(n, {"c:\\a\\one.exe"});
        ui.Prompts().fileNames.push_back(n);
        ui.Command(CM_FILEOPEN);
    }
    // E.SKD is listed as Kept("e.skd").
    EXPECT_EQ(RecentItem(CM_OPENFILE1), "&1 " + Kept("e.skd"));
    EXPECT_EQ(RecentItem(CM_OPENFILE2), "&2 " + Kept("d.skd"));
    EXPECT_EQ(RecentItem(CM_OPENFILE3), "&3 " + Kept("c.skd"));
    EXPECT_EQ(RecentItem(CM_OPENFILE4), "&4 " + Kept("b.skd"));
    EXPECT_EQ(ui.Caption(), "Tempra - [" + Kept("e.skd") + "]");
    // Only the last file's single event is listed.
    EXPECT_EQ(ui.Lines().size(), 1u);

    // Opening one already in the list changes neither list nor order.
    ui.Prompts().fileNames.push_back("c.skd");
    ui.Command(CM_FILEOPEN);
    EXPECT_EQ(RecentItem(CM_OPENFILE1), "&1 " + Kept("e.skd"));
    EXPECT_EQ(RecentItem(CM_OPENFILE3), "&3 " + Kept("c.skd"));
    // Reopening a recent file does not move it either.
    ui.Command(CM_OPENFILE4);
    EXPECT_EQ(ui.App().File().FileName(), Kept("b.skd"));
    EXPECT_EQ(RecentItem(CM_OPENFILE1), "&1 " + Kept("e.skd"));
}

TEST_F(ShellFiles, RecentItemsGrowOneAtATime) {
    MakeSchedule("a.skd", {"c:\\a\\one.exe"});
    MakeSchedule("b.skd", {"c:\\a\\one.exe"});
    ui.Prompts().fileNames = {"a.skd"};
    ui.Command(CM_FILEOPEN);
    EXPECT_EQ(RecentItem(CM_OPENFILE1), "&1 " + Kept("a.skd"));
    // Items exist only for files that were opened, so the second slot has no item yet.
    EXPECT_EQ(RecentItem(CM_OPENFILE2), "<none>");
    ui.Prompts().fileNames = {"b.skd"};
    ui.Command(CM_FILEOPEN);
    EXPECT_EQ(RecentItem(CM_OPENFILE1), "&1 " + Kept("b.skd"));
    EXPECT_EQ(RecentItem(CM_OPENFILE2), "&2 " + Kept("a.skd"));
    EXPECT_EQ(RecentItem(CM_OPENFILE3), "<none>");
}

TEST_F(ShellFiles, AFileThatCannotBeLoadedLeavesAnUntitledSchedule) {
    // This is not a schedule, so loading fails and the error box is answered with OK.
    WriteFileBytes("junk.skd", "not a schedule");
    ui.Prompts().fileNames = {"junk.skd"};
    BoxAnswerer answers({IDOK});
    ui.Command(CM_FILEOPEN);
    EXPECT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(ui.App().File().FileName(), "");
    EXPECT_EQ(ui.Caption(), "Tempra");
    // A file that failed to load is not added to the recent files.
    EXPECT_EQ(RecentItem(CM_OPENFILE1), "<none>");
}

TEST_F(ShellFiles, EndingTheSessionAsksTheSaveQuestion) {
    ui.AddEvents({"c:\\a\\one.exe"});
    {
        BoxAnswerer answers({IDCANCEL});
        // Cancel to the save question refuses the end of the session by returning FALSE.
        EXPECT_FALSE(::SendMessageA(ui.Frame(), WM_QUERYENDSESSION, 0, 0));
        EXPECT_EQ(answers.Seen().size(), 1u);
    }
    BoxAnswerer answers({IDNO});
    // No discards the changes and lets the session end.
    EXPECT_TRUE(::SendMessageA(ui.Frame(), WM_QUERYENDSESSION, 0, 0));
}

TEST_F(ShellFiles, CancelledOpenChangesNothing) {
    ui.AddEvents({"c:\\a\\one.exe"});
    ui.App().File().SetModified(false);
    // An empty name cancels the dialog; the list and the untitled caption stay as they were.
    ui.Prompts().fileNames = {""};
    ui.Command(CM_FILEOPEN);
    EXPECT_EQ(ui.Lines().size(), 1u);
    EXPECT_EQ(ui.Caption(), "Tempra");
}

// The schedule shows with the window, before any tick; the ticks then check
// it and open nothing again.
TEST(ShellStart, StartupFileOpensAsTheWindowIsShown) {
    ScratchDir dir;
    tempra::EventList events;
    events.push_back(std::make_unique<tempra::Event>());
    events.back()->SetEventFromFileName("c:\\a\\first.exe");
    WriteFileBytes("Start.skd", tempra::WriteSchedule(events));
    // The schedule path given at start is opened as the window is shown, before any tick.
    AppUnderTest ui(dir.Path() + "\\Start.skd");
    ASSERT_EQ(ui.Lines().size(), 1u);
    EXPECT_EQ(ui.App().File().FileName(), dir.Path() + "\\Start.skd");
    // The caption is searched in lower case, as for names passed through Kept.
    EXPECT_NE(ui.Caption().find("start.skd]"), std::string::npos) << ui.Caption();

    // 10:00:05 is no check second: only a second opening would read this.
    WriteFileBytes("Start.skd", tempra::WriteSchedule(tempra::EventList()));
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_TIMER, ID_SCHEDULER_TIMER, 0);
    // Had the tick read the file again, the list would now be empty.
    ui.Pump();
    EXPECT_EQ(ui.Lines().size(), 1u) << "the first tick opened the file again";
    EXPECT_EQ(ui.App().Frame().GetStatusBar().FieldText(1), "6/15/30 10:00:05 am");

    // A start-up file that does not exist leaves the schedule untitled, and the first tick shows
    // no box.
    AppUnderTest missing(dir.Path() + "\\missing.skd");
    BoxAnswerer none({});
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_TIMER, ID_SCHEDULER_TIMER, 0);
    missing.Pump();
    EXPECT_TRUE(none.Seen().empty());
    EXPECT_EQ(missing.App().File().FileName(), "");
}

} // namespace
