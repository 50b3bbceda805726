// The settings file's profile rules over text, and the file kept on disk.
#include "core/safe_file.h"
#include "file_profile.h"
#include "profile.h"
#include "scratch_path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace wakely {
namespace {

TEST(IniProfile, ReadsAsTheProfileFunctionsDo) {
    // Section and key names match in any case and blanks around keys and values are trimmed; one
    // pair of matching quotes is stripped, a lone quote kept; the first Event1 wins and only the
    // first [Events] section is read, so Event4 falls to its default.
    const IniProfile ini("; a comment\r\n"
                         "[events]\r\n"
                         "  NUMBER =  3  \r\n"
                         "Event1=\"quoted\"\r\n"
                         "Event2='single'\r\n"
                         "Event3=\"half\r\n"
                         "Event1=second wins not\r\n"
                         "Line without equals\r\n"
                         "\r\n"
                         "[Events]\r\n"
                         "Event4=later section ignored\r\n");
    EXPECT_EQ(ini.Get("Events", "Number", "x", 1023), "3");
    EXPECT_EQ(ini.Get("EVENTS", "event1", "x", 1023), "quoted");
    EXPECT_EQ(ini.Get("Events", "Event2", "x", 1023), "single");
    EXPECT_EQ(ini.Get("Events", "Event3", "x", 1023), "\"half");
    EXPECT_EQ(ini.Get("Events", "Event4", "dflt", 1023), "dflt");
    // A missing section gives the default exactly as passed, blanks included.
    EXPECT_EQ(ini.Get("Missing", "Event1", " 4294967295", 1023), " 4294967295");
    // The last argument limits the characters returned: 0 gives an empty text, 3 gives "quo".
    EXPECT_EQ(ini.Get("Events", "Number", "", 0), "");
    EXPECT_EQ(ini.Get("Events", "Event1", "", 3), "quo");
    // Keys lists the section's keys in file order, duplicates included, as written.
    EXPECT_EQ(ini.Keys("Events"),
              (std::vector<std::string>{"NUMBER", "Event1", "Event2", "Event3", "Event1"}));
}

TEST(IniProfile, AnEditorsUtf8MarkIsNoPartOfTheFirstHeader) {
    IniProfile ini("\xEF\xBB\xBF[Events]\nNumber=2\n");
    EXPECT_EQ(ini.Get("Events", "Number", "", 9), "2");
    // Written back as it was, so a second mark stays part of the line it began.
    ini.Set("Events", "Event1", "One");
    // Text writes every line with \r\n, and the mark stays at the start.
    EXPECT_EQ(ini.Text(), "\xEF\xBB\xBF[Events]\r\nNumber=2\r\nEvent1=One\r\n");
    // Only the first mark is skipped, so this header does not read as [Events]; Set must still
    // leave a file in which Number reads 2.
    IniProfile twice("\xEF\xBB\xBF\xEF\xBB\xBF[Events]\r\nNumber=1\r\n");
    twice.Set("Events", "Number", "2");
    EXPECT_EQ(IniProfile(twice.Text()).Get("Events", "Number", "", 9), "2");
}

TEST(IniProfile, WritesTouchOnlyTheirLines) {
    IniProfile ini("; keep me\r\n[Events]\r\nNumber=1\r\nOdd line\r\n\r\n[Other]\r\nx=1\r\n");
    // The line is rewritten in place, with the key named as in the call.
    ini.Set("events", "number", "2");   // in place
    ini.Set("Events", "Event1", "Tea"); // appended to the section, above the blank line
    ini.Set("New", "k", "v");           // a new section at the end
    ini.Remove("Events", "Missing");
    // A new section comes after a blank line; removing x leaves [Other] present but empty.
    ini.Remove("OTHER", "X");
    EXPECT_EQ(ini.Text(), "; keep me\r\n[Events]\r\nnumber=2\r\nOdd line\r\nEvent1=Tea\r\n\r\n"
                          "[Other]\r\n\r\n[New]\r\nk=v\r\n");
    // RemoveSection drops the header, its lines and the blank line after it.
    ini.RemoveSection("Other");
    EXPECT_EQ(ini.Text(), "; keep me\r\n[Events]\r\nnumber=2\r\nOdd line\r\nEvent1=Tea\r\n\r\n"
                          "[New]\r\nk=v\r\n");
}

// A name typed with a blank at its end, or in quotes, comes back as typed.
TEST(IniProfile, ValuesReadBackAsWritten) {
    const char* const values[] = {"plain", " Lunch", "Tea ", "\"quoted\"", "'single'", "\"",
                                  "a\"",   "\x1a",   ""};
    IniProfile ini;
    for (const char* value : values) {
        // Trimming and quote stripping would change these values, so Set must write them so they
        // read back exactly.
        ini.Set("Events", "Event1", value);
        EXPECT_EQ(IniProfile(ini.Text()).Get("Events", "Event1", "x", 1023), value) << value;
    }
    ini.Set("Events", "Event1", "plain");
    EXPECT_EQ(ini.Text(), "[Events]\r\nEvent1=plain\r\n") << "quotes only where needed";
}

// A hand-edited file may hold a key twice; the first counts, and once the
// key is removed the second must not take its place.
TEST(IniProfile, RemovingAKeyRemovesEveryLineOfIt) {
    // A bare IconFile8 without '=' counts as the key with an empty value and comes first, hiding
    // ICONFILE8=old.dll.
    IniProfile ini("[Events]\r\nIconFile8\r\nEvent8=C\r\nICONFILE8=old.dll\r\nx=1\r\n");
    EXPECT_EQ(ini.Get("Events", "IconFile8", "x", 515), "");
    // Remove deletes every line of the key in any case, so old.dll does not surface afterwards.
    ini.Remove("Events", "iconfile8");
    EXPECT_EQ(ini.Get("Events", "IconFile8", "none", 515), "none");
    EXPECT_EQ(ini.Text(), "[Events]\r\nEvent8=C\r\nx=1\r\n");
}

TEST(IniProfile, SectionLinesRoundTripVerbatimAndCannotBreakTheFile) {
    const std::vector<std::string> lines = {
        "  indented", "[Events]", "; not a comment", "=starts with", "a = b", "   ", "Number=99"};
    IniProfile ini("[Events]\r\nNumber=1\r\n");
    // The lines come back verbatim and none leaks into [Events]: Number stays 1 and remains its
    // only key.
    ini.ReplaceSection("Event1", lines);
    ini.ReplaceSection("Event2", {});
    const IniProfile reread(ini.Text());
    EXPECT_EQ(reread.SectionLines("event1", 512), lines);
    EXPECT_TRUE(reread.SectionLines("Event2", 512).empty());
    EXPECT_EQ(reread.Get("Events", "Number", "", 100), "1");
    EXPECT_EQ(reread.Keys("Events").size(), 1u);

    // Replacing drops duplicate sections that would surface later.
    IniProfile dup("[S]\r\na\r\n\r\n[T]\r\n[s]\r\nb\r\n");
    // The later [s], the same section in another case, goes with the old body, so its b line
    // cannot be read afterwards.
    dup.ReplaceSection("S", {"c"});
    EXPECT_EQ(dup.Text(), "[S]\r\nc\r\n\r\n[T]\r\n");
}

TEST(IniProfile, SectionLinesAreCutToTheArea) {
    const IniProfile ini("[S]\r\n" + std::string(300, 'a') + "\r\n" + std::string(300, 'b') +
                         "\r\nccc\r\n");
    // The same 512-byte area: 300 + 1, then 512 − 1 − 301 − 1 = 209 b's, and ccc is dropped.
    const auto lines = ini.SectionLines("S", 512);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 300u);
    EXPECT_EQ(lines[1], std::string(512 - 1 - 301 - 1, 'b'));
}

class FileProfileTest : public ::testing::Test {
  protected:
    // Each test writes the same path, so the file is removed after every one.
    void TearDown() override { std::remove(path.c_str()); }
    std::string Read() {
        // Read in binary so line endings are compared exactly.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string path = ScratchPath("wakely_profile_test").string() + ".ini";
};

TEST_F(FileProfileTest, MissingFileIsEmptyAndBatchesWriteOnce) {
    std::remove(path.c_str());
    FileProfile file(path);
    ASSERT_TRUE(file.Load());
    EXPECT_EQ(file.Get("Events", "Number", "0", 10), "0");
    // Inside a batch Set changes memory only; EndBatch writes all the changes at once.
    file.BeginBatch();
    file.Set("Events", "Number", "1");
    std::ifstream probe(path);
    EXPECT_FALSE(probe.good()) << "nothing is written inside a batch";
    file.Set("Events", "Event1", "Tea");
    EXPECT_TRUE(file.EndBatch());
    EXPECT_EQ(Read(), "[Events]\r\nNumber=1\r\nEvent1=Tea\r\n");
}

TEST_F(FileProfileTest, ChangesStartFromWhatAnotherCopyWrote) {
    Write("[Events]\r\nNumber=1\r\n");
    FileProfile file(path);
    ASSERT_TRUE(file.Load());
    // Another copy rewrites the file after Load; Set reads it again first, so Mine is added to the
    // other copy's text instead of overwriting it.
    Write("[Events]\r\nNumber=2\r\nEvent2=Other copy's alarm\r\n"); // size differs
    file.Set("Events", "Event1", "Mine");
    EXPECT_EQ(Read(), "[Events]\r\nNumber=2\r\nEvent2=Other copy's alarm\r\nEvent1=Mine\r\n");
}

TEST_F(FileProfileTest, AnotherCopysSaveOfTheSameSizeInTheSameSecondIsSeen) {
    namespace fs = std::filesystem;
    Write("[Events]\r\nNumber=1\r\n");
    // Cuts the file time to whole seconds so it can be set back exactly after the rewrite, leaving
    // size and time the same as before.
    const fs::file_time_type second(std::chrono::duration_cast<fs::file_time_type::duration>(
        std::chrono::duration_cast<std::chrono::seconds>(
            fs::last_write_time(path).time_since_epoch())));
    fs::last_write_time(path, second);
    FileProfile file(path);
    ASSERT_TRUE(file.Load());
    // The other copy's safe save puts a new file in the old one's place.
    std::string error;
    // WriteFileSafely puts a new file in place; Set must still take up its content.
    ASSERT_TRUE(suite::WriteFileSafely(path, "[Events]\r\nNumber=2\r\n", error)) << error;
    fs::last_write_time(path, second);
    file.Set("Events", "Event1", "Mine");
    EXPECT_EQ(Read(), "[Events]\r\nNumber=2\r\nEvent1=Mine\r\n");
}

TEST_F(FileProfileTest, AFileThatCannotBeReadIsNeverWrittenOverFromNothing) {
    Write("[Events]\r\nNumber=1\r\nEvent1=Kept\r\n");
    FileProfile file(path);
    ASSERT_TRUE(file.Load());
    // Another copy replaced the file by a folder of the same name: unreadable.
    std::remove(path.c_str());
    ASSERT_TRUE(std::filesystem::create_directory(path));
    // With a folder at the path, Set fails instead of writing the text in memory over it, and what
    // was read stays.
    EXPECT_FALSE(file.Set("Events", "Number", "2"));
    EXPECT_EQ(file.Get("Events", "Event1", "", 63), "Kept") << "what was read stays";
    std::filesystem::remove(path);
}

TEST_F(FileProfileTest, AFailedWriteIsReported) {
    // Load succeeds as for a missing file, but no write into an absent folder can.
    FileProfile file(::testing::TempDir() + "no_such_folder/alarm.ini");
    ASSERT_TRUE(file.Load());
    // Set returns false and Error() holds a message.
    EXPECT_FALSE(file.Set("Events", "Number", "1"));
    EXPECT_FALSE(file.Error().empty());
    EXPECT_EQ(file.Get("Events", "Number", "0", 10), "1") << "the change is kept in memory";
}

} // namespace
} // namespace wakely
