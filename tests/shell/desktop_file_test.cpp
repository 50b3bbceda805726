/*
 * Checks the desktop settings file both ways: WriteDesktop turns DesktopSettings into bytes,
 * ReadDesktop parses them back, and both are compared with BusyBytes, which builds the expected
 * file field by field with testing::Bytes. BusySettings, BusyDefaultEvent and BusyBytes describe
 * one file, so a field changed in one must change in the others. The tag after the header depends
 * on the default event: 104 with class version 3, 105 with version 4 for a far time, and 106 with
 * version 5 for a job option. A failed read must leave the settings as they were, and
 * ReadDesktopSize must then give the empty rectangle. The DPI helpers convert between stored
 * 96-dpi figures and screen figures, and the on-disk tests save and load through a folder of their
 * own.
 */
#include "desktop_file.h"

#include "model/stream_bytes.h"
#include "safe_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tempra {
namespace {

using testing::Bytes;
using testing::GmtNoon;
using testing::StoredEvent;

// Neighbouring fields hold different values, so a field written or read in
// the wrong place shows.
DesktopSettings BusySettings() {
    DesktopSettings s;
    // The left edge is negative: BusyBytes writes -4 as the word 0xFFFFFFFC, so a signed and
    // unsigned mix-up in the window shows.
    s.window = DesktopRect{-4, 17, 640, 480};
    s.saveSettingsOnExit = false;
    s.sortKey = 2;
    // A negative height, written as 0xFFFFFFF3, checks the font's signed words the same way.
    s.font.height = -13;
    s.font.width = 7;
    s.font.escapement = 900;
    s.font.orientation = 450;
    s.font.weight = 700;
    s.font.italic = 1;
    s.font.underline = 1;
    s.font.strikeOut = 1;
    s.font.charSet = 0;
    s.font.outPrecision = 3;
    s.font.clipPrecision = 2;
    s.font.quality = 1;
    s.font.pitchAndFamily = 0x22;
    s.font.faceName = "Arial";
    s.controlBarShown = false;
    s.statusBarShown = false;
    s.controlBarPosition = 2;
    s.compact = true;
    s.alwaysOnTop = false;
    s.bAutoLoadChanges = false;
    // 30 lies inside 1 to 60, so it reads back unchanged; values outside that range read as 10.
    s.nScheduleInterval = 30;
    s.labelBarShown = true;
    s.bDisplayFrequency = false;
    s.bDisplayNextScheduled = true;
    // The file holds all four strings, the empty last one included.
    s.recentFiles = {"c:\\a.skd", "c:\\b.skd", "d:\\work\\c.skd", ""};
    s.schedulingDisabled = true;
    s.sBatchFileEditor = "edit.com";
    s.sLogFileViewer = "write.exe";
    s.defaultEvent.description = "Backup";
    s.defaultEvent.enabled = 1;
    // Daily must be written as the stored frequency 3 that BusyDefaultEvent holds, or
    // WritesEveryFieldInFileOrder fails.
    s.defaultEvent.frequency = Daily;
    return s;
}

// The default event in stored form, matching BusySettings().defaultEvent; the tests copy and
// change both together.
StoredEvent BusyDefaultEvent() {
    StoredEvent event;
    event.description = "Backup";
    event.enabled = 1;
    event.frequency = 3;
    return event;
}

// The same file assembled field by field.
std::string BusyBytes(const StoredEvent& event = BusyDefaultEvent(), uint32_t tag = 104,
                      uint32_t classVersion = 3) {
    Bytes b;
    // The file opens with one byte ':' and the word 257, so the tag starts at byte 5, the byte
    // that OtherTagOrNoHeaderIsIgnored overwrites.
    b.Byte(':').Word(257).Word(tag);
    b.Word(0xFFFFFFFCu).Word(17).Word(640).Word(480); // window
    b.Word(0).Word(2);                                // save on exit, sort key
    b.Word(0xFFFFFFF3u).Word(7).Word(900).Word(450).Word(700);
    b.Byte(1).Byte(1).Byte(1).Byte(0).Byte(3).Byte(2).Byte(1).Byte(0x22);
    b.Str("Arial");
    b.Word(0).Word(0).Word(2).Word(1).Word(0);  // bars, position, compact, on top
    b.Word(0).Word(30).Word(1).Word(0).Word(1); // auto load, interval, label bar, columns
    b.Str("c:\\a.skd").Str("c:\\b.skd").Str("d:\\work\\c.skd").Str("");
    b.Word(1).Str("edit.com").Str("write.exe");
    // The default event closes the file, in the class version that matches the tag.
    b.Raw(event.Record(classVersion).s);
    return b.s;
}

class DesktopFileTest : public ::testing::Test {
  protected:
    GmtNoon noon_;
};

TEST_F(DesktopFileTest, WritesEveryFieldInFileOrder) {
    EXPECT_EQ(WriteDesktop(BusySettings()), BusyBytes());
}

TEST_F(DesktopFileTest, ReadsBackWhatItWrote) {
    const std::string bytes = BusyBytes();
    DesktopSettings read;
    ASSERT_TRUE(ReadDesktop(bytes, read));
    EXPECT_EQ(read.window, (DesktopRect{-4, 17, 640, 480}));
    EXPECT_EQ(read.font, BusySettings().font);
    EXPECT_EQ(read.recentFiles, BusySettings().recentFiles);
    EXPECT_EQ(read.defaultEvent, BusySettings().defaultEvent);
    // Writing what was read gives the same bytes, so the round trip loses or alters no field.
    EXPECT_EQ(WriteDesktop(read), bytes);
}

// A default event with a time past 6 February 2037 is a wide record, and the
// file's tag is then 105, which the readers of old ignore as a whole;
// without one the file is that of old.
TEST_F(DesktopFileTest, AFarDefaultEventIsAWideRecordUnderItsOwnTag) {
    DesktopSettings far = BusySettings();
    far.defaultEvent.scheduleIndefinitely = 0;
    far.defaultEvent.scheduleUntil = Time::FromSeconds(testing::kChristmas2040);
    StoredEvent event = BusyDefaultEvent();
    event.scheduleIndefinitely = 0;
    event.scheduleUntil = testing::kChristmas2040;
    // The wide record always pairs tag 105 with class version 4.
    const std::string bytes = BusyBytes(event, 105, 4);
    EXPECT_EQ(WriteDesktop(far), bytes);

    DesktopSettings read;
    ASSERT_TRUE(ReadDesktop(bytes, read));
    EXPECT_EQ(read.defaultEvent, far.defaultEvent);
    EXPECT_EQ(WriteDesktop(read), bytes);

    // Moving the end back into 1999 makes the writer return to tag 104 and version 3, so the form
    // is chosen at each write from the event and not kept from the read.
    read.defaultEvent.scheduleUntil = Time::FromSeconds(testing::kUntil1999);
    event.scheduleUntil = testing::kUntil1999;
    EXPECT_EQ(WriteDesktop(read), BusyBytes(event, 104, 3));
}

// A default event with a job option is a record of class version 5 under
// the tag 106, which every earlier reader ignores as a whole.
TEST_F(DesktopFileTest, ADefaultEventWithAJobOptionHasItsOwnTag) {
    DesktopSettings job = BusySettings();
    job.defaultEvent.ifRunning = SkipRun;
    job.defaultEvent.timeLimitMinutes = 30;
    StoredEvent event = BusyDefaultEvent();
    event.ifRunning = 1;
    event.timeLimitMinutes = 30;
    const std::string bytes = BusyBytes(event, 106, 5);
    EXPECT_EQ(WriteDesktop(job), bytes);

    DesktopSettings read;
    ASSERT_TRUE(ReadDesktop(bytes, read));
    EXPECT_EQ(read.defaultEvent, job.defaultEvent);
    EXPECT_EQ(WriteDesktop(read), bytes);
}

TEST_F(DesktopFileTest, DefaultsWrittenAndReadStayDefaults) {
    const DesktopSettings defaults;
    // Starting from BusySettings shows that a successful read overwrites every field, not just
    // those that differ from the defaults.
    DesktopSettings read = BusySettings();
    ASSERT_TRUE(ReadDesktop(WriteDesktop(defaults), read));
    EXPECT_EQ(WriteDesktop(read), WriteDesktop(defaults));
    EXPECT_EQ(read.window, (DesktopRect{305, 132, 314, 245}));
    EXPECT_EQ(read.font.faceName, "MS Sans Serif");
    EXPECT_EQ(read.font.height, -11);
}

TEST_F(DesktopFileTest, FileCutShortAnywhereIsIgnoredAsAWhole) {
    const std::string bytes = BusyBytes();
    const std::string before = WriteDesktop(DesktopSettings{});
    // Every prefix must fail, from the empty one to the one a byte short.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        DesktopSettings settings;
        EXPECT_FALSE(ReadDesktop(std::string_view(bytes).substr(0, cut), settings))
            << "cut at byte " << cut;
        // A failed read leaves every field as it was, even fields parsed before the cut.
        EXPECT_EQ(WriteDesktop(settings), before) << "cut at byte " << cut;
        // On failure ReadDesktopSize gives the empty rectangle, not kDefaultDesktopRect.
        EXPECT_EQ(ReadDesktopSize(std::string_view(bytes).substr(0, cut)), DesktopRect{})
            << "cut at byte " << cut;
    }
}

TEST_F(DesktopFileTest, DamagedDefaultEventIsIgnoredAsAWhole) {
    std::string bytes = BusyBytes();
    bytes.back() = 'X'; // the record's closing ']'
    DesktopSettings settings;
    EXPECT_FALSE(ReadDesktop(bytes, settings));
    // The window is read before the damaged end, yet it stays at its default.
    EXPECT_EQ(settings.window, kDefaultDesktopRect);
}

TEST_F(DesktopFileTest, OtherTagOrNoHeaderIsIgnored) {
    std::string otherTag = BusyBytes();
    otherTag[5] = 103;
    std::string noHeader = BusyBytes();
    noHeader[0] = '#';
    for (const std::string& bytes : {otherTag, noHeader, std::string()}) {
        DesktopSettings settings;
        EXPECT_FALSE(ReadDesktop(bytes, settings));
        EXPECT_EQ(settings.window, kDefaultDesktopRect);
        // The file holds false here, so true shows that nothing from the file was applied.
        EXPECT_TRUE(settings.saveSettingsOnExit);
        EXPECT_EQ(ReadDesktopSize(bytes), DesktopRect{});
    }
}

TEST_F(DesktopFileTest, ScheduleResolutionOutsideOneToSixtyReadsAsTen) {
    const struct {
        uint32_t stored, read;
    } cases[] = {{0, 10}, {1, 1}, {59, 59}, {60, 60}, {61, 10}, {0xFFFFFFFFu, 10}};
    for (const auto& c : cases) {
        DesktopSettings s = BusySettings();
        s.nScheduleInterval = c.stored;
        DesktopSettings read;
        ASSERT_TRUE(ReadDesktop(WriteDesktop(s), read));
        EXPECT_EQ(read.nScheduleInterval, c.read) << "stored " << c.stored;
    }
}

TEST_F(DesktopFileTest, SizeComesFromAFileThatReadsInFull) {
    // The window comes only from a file that reads in full.
    EXPECT_EQ(ReadDesktopSize(BusyBytes()), (DesktopRect{-4, 17, 640, 480}));
}

// The rectangle and the font sizes are 96-dpi figures: at 192 dpi they are
// twice as large on screen, and what is on screen goes back to the same
// figures at every common DPI, odd values and off-screen corners too.
TEST(DesktopDpi, FiguresAreHundredPercentPixelsBothWays) {
    struct Case {
        int dpi;
        DesktopRect stored, shown;
        int32_t fontHeight, shownHeight;
    };
    // Screen figures are stored figures times dpi / 96, with halves rounded away from zero: at 120
    // dpi, 314 × 1.25 = 392.5 gives 393; at 144 dpi, -3 × 1.5 = -4.5 gives -5. Going back at 144
    // dpi, 458 × 96 / 144 = 305.3 gives 305.
    const Case cases[] = {
        {96, {305, 132, 314, 245}, {305, 132, 314, 245}, -11, -11},
        {120, {305, 132, 314, 245}, {381, 165, 393, 306}, -11, -14},
        {144, {305, 132, 314, 245}, {458, 198, 471, 368}, -11, -17},
        {192, {305, 132, 314, 245}, {610, 264, 628, 490}, -11, -22},
        {192, {-4, -7, 1, 3}, {-8, -14, 2, 6}, 13, 26},
        {144, {-3, 0, 1, 0}, {-5, 0, 2, 0}, -1, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(RectAtDpi(c.stored, c.dpi), c.shown);
        EXPECT_EQ(RectForFile(c.shown, c.dpi), c.stored);
        DesktopFont font;
        font.height = c.fontHeight;
        // Integer division makes the width -5 for a height of -11 and 6 for 13.
        font.width = c.fontHeight / 2;
        // The escapement is expected to pass through unscaled in both directions.
        font.escapement = 900;
        const DesktopFont shown = FontAtDpi(font, c.dpi);
        EXPECT_EQ(shown.height, c.shownHeight);
        EXPECT_EQ(shown.escapement, 900);
        // Converting back restores the whole font, width included.
        EXPECT_EQ(FontForFile(shown, c.dpi), font);
    }
}

class DesktopFileOnDiskTest : public DesktopFileTest {
  protected:
    // Each test gets its own folder under the temporary directory, named from gtest's random seed
    // and the test's name.
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("tempra_desktop_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever a run with the same seed and test name left behind.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / kDesktopFileName).string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(DesktopFileOnDiskTest, SavedFileLoadsBackAndHoldsTheBytes) {
    std::string error;
    ASSERT_TRUE(SaveDesktopFile(path_, BusySettings(), error)) << error;
    std::string onDisk;
    ASSERT_TRUE(ReadWholeFile(path_, onDisk, error)) << error;
    EXPECT_EQ(onDisk, BusyBytes());
    DesktopSettings read;
    ASSERT_TRUE(LoadDesktopFile(path_, read));
    EXPECT_EQ(WriteDesktop(read), BusyBytes());
    // GetDesktopSize reads the window from the file on disk.
    EXPECT_EQ(GetDesktopSize(path_), (DesktopRect{-4, 17, 640, 480}));
}

TEST_F(DesktopFileOnDiskTest, MissingOrTruncatedFileLeavesTheDefaults) {
    DesktopSettings settings;
    EXPECT_FALSE(LoadDesktopFile(path_, settings));
    EXPECT_EQ(GetDesktopSize(path_), DesktopRect{});

    const std::string bytes = BusyBytes();
    // The temporary stream closes at the end of this statement, so the half file is on disk before
    // the load.
    std::ofstream(path_, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    EXPECT_FALSE(LoadDesktopFile(path_, settings));
    EXPECT_EQ(settings.window, kDefaultDesktopRect);
    EXPECT_EQ(GetDesktopSize(path_), DesktopRect{});
}

TEST_F(DesktopFileOnDiskTest, FailedSaveReportsAndKeepsTheOldFile) {
    std::string error;
    ASSERT_TRUE(SaveDesktopFile(path_, BusySettings(), error)) << error;
    // The folder "gone" is never created, so this save must fail and set error.
    const std::string missingFolder = (dir_ / "gone" / kDesktopFileName).string();
    EXPECT_FALSE(SaveDesktopFile(missingFolder, DesktopSettings{}, error));
    EXPECT_FALSE(error.empty());
    DesktopSettings read;
    // The earlier file still loads in full after the failed save.
    ASSERT_TRUE(LoadDesktopFile(path_, read));
    EXPECT_EQ(WriteDesktop(read), BusyBytes());
}

} // namespace
} // namespace tempra
