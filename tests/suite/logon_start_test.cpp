// Starting at log-on: the command lines in the Run values, the switch, the
// option as the programs switch it, and the value of a program that moved.
#include "logon_start.h"
#include "suite/recording_run_key.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace suite {
namespace {

// Each argument list, joined behind the program, must split back into the program followed by the
// same list, including empty, quoted, tab-holding and backslash-ended arguments.
TEST(CommandLine, ArgumentsComeBackAsTheyWere) {
    const std::vector<std::string> arguments[] = {
        {},
        {"/logon"},
        {"/logon", "C:\\Users\\me\\Documents\\daily.skd"},
        {"/logon", "C:\\My Documents\\daily jobs.skd"},
        {"C:\\folder with blank\\"}, // a trailing backslash before the closing quote
        {"say \"hi\"", "tab\there", ""},
        {"\\\\server\\share\\a b.skd", "back\\\\slashes\\"},
    };
    const std::string program = "C:\\Program Files\\Tempra\\tempra.exe";
    for (const auto& args : arguments) {
        const std::string line = JoinCommandLine(program, args);
        std::vector<std::string> expected{program};
        expected.insert(expected.end(), args.begin(), args.end());
        EXPECT_EQ(SplitCommandLine(line), expected) << line;
    }
    // The program is quoted, and arguments are quoted only when they hold a blank, so /logon stays
    // bare.
    EXPECT_EQ(JoinCommandLine(program, {"/logon", "C:\\x y\\d.skd"}),
              "\"C:\\Program Files\\Tempra\\tempra.exe\" /logon \"C:\\x y\\d.skd\"");
}

TEST(CommandLine, LinesWrittenByHandSplitAsWindowsSplitsThem) {
    // Runs of blanks only separate words, and a closing quote ends a word even with no blank after
    // it. A backslash before a quote makes the quote literal, while two give one backslash and
    // open quoting. An unended quote runs to the end, and an empty line gives no words at all.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {}},
        {"  tempra.exe  /LOGON  a.skd ", {"tempra.exe", "/LOGON", "a.skd"}},
        {"\"C:\\a b\\tempra.exe\"/logon", {"C:\\a b\\tempra.exe", "/logon"}},
        {"C:\\a\\tempra.exe \"C:\\x\\\"", {"C:\\a\\tempra.exe", "C:\\x\""}},
        {"p a\\\\\"b c\"", {"p", "a\\b c"}},
        {"\"C:\\unended\\tempra.exe", {"C:\\unended\\tempra.exe"}},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(SplitCommandLine(line), words) << line;
}

TEST(StartArguments, TheLogonSwitchInAnyCaseAndPlace) {
    const struct {
        std::vector<std::string> args;
        bool logon;
        std::vector<std::string> others;
    } cases[] = {
        {{}, false, {}},
        {{"daily.skd"}, false, {"daily.skd"}},
        {{"/logon"}, true, {}},
        {{"/LOGON", "daily.skd"}, true, {"daily.skd"}},
        {{"daily.skd", "/LogOn"}, true, {"daily.skd"}},
        {{"-logon", "/logon2", "logon"}, false, {"-logon", "/logon2", "logon"}},
    };
    // Only /logon, in any letter case and in any place, is the switch. The words -logon, /logon2
    // and logon stay among the others, in their order.
    for (const auto& c : cases) {
        const StartArguments start = ReadStartArguments(c.args);
        EXPECT_EQ(start.logon, c.logon) << ::testing::PrintToString(c.args);
        EXPECT_EQ(start.others, c.others) << ::testing::PrintToString(c.args);
    }
}

TEST(LogonOption, SwitchingWritesAndRemovesTheProgramsOwnValue) {
    RecordingRunKey key;
    // Another program's value is present beforehand, to show that the option touches only its own
    // name.
    key.values["Other"] = "\"C:\\other.exe\"";
    LogonOption tempra(key, "Tempra");
    EXPECT_FALSE(tempra.IsOn());
    ASSERT_TRUE(tempra.SwitchOn("C:\\Apps\\tempra.exe", {"C:\\Docs\\my jobs.skd"}));
    EXPECT_TRUE(tempra.IsOn());
    // The program path is quoted although it has no blank, and the schedule path is quoted for its
    // blank.
    EXPECT_EQ(key.values["Tempra"], "\"C:\\Apps\\tempra.exe\" /logon \"C:\\Docs\\my jobs.skd\"");
    ASSERT_TRUE(LogonOption(key, "Wakely").SwitchOn("C:\\Apps\\alarm.exe", {}));
    EXPECT_EQ(key.values["Wakely"], "\"C:\\Apps\\alarm.exe\" /logon");
    ASSERT_TRUE(tempra.SwitchOff());
    EXPECT_FALSE(tempra.IsOn());
    EXPECT_EQ(key.values,
              (std::map<std::string, std::string>{{"Other", "\"C:\\other.exe\""},
                                                  {"Wakely", "\"C:\\Apps\\alarm.exe\" /logon"}}));
}

TEST(LogonOption, AValueOfAProgramThatMovedFollowsIt) {
    const std::string here = "D:\\Tools\\Tempra\\tempra.exe";
    const std::set<std::string> present = {"C:\\Still\\Here\\tempra.exe", here};
    // exists answers from the set, so only these two paths count as present.
    const auto exists = [&](const std::string& path) { return present.count(path) > 0; };
    const struct {
        const char* name;
        std::optional<std::string> value, after;
    } cases[] = {
        {"no value: the option is off", std::nullopt, std::nullopt},
        {"moved: rewritten, arguments kept",
         "\"C:\\Old Place\\tempra.exe\" /logon \"C:\\Docs\\daily.skd\"",
         "\"D:\\Tools\\Tempra\\tempra.exe\" /logon C:\\Docs\\daily.skd"},
        {"this program, spelt otherwise", "\"d:/tools/tempra/TEMPRA.EXE\" /logon", std::nullopt},
        {"another copy that is still there", "\"C:\\Still\\Here\\tempra.exe\" /logon",
         std::nullopt},
        {"another program", "\"C:\\Gone\\notepad.exe\" /logon", std::nullopt},
        {"an empty value", "", std::nullopt},
    };
    for (const auto& c : cases) {
        RecordingRunKey key;
        if (c.value)
            key.values["Tempra"] = *c.value;
        LogonOption option(key, "Tempra");
        // FollowMove returns true only when it rewrote the value. A missing tempra.exe in another
        // folder is replaced by here, with the arguments rejoined, which drops the quotes the
        // schedule path doesn't need. This program spelt with other case and slashes, a copy still
        // present, another program, an empty value and no value are all left alone.
        EXPECT_EQ(option.FollowMove(here, exists), c.after.has_value()) << c.name;
        EXPECT_EQ(key.Read("Tempra"), c.after ? c.after : c.value) << c.name;
        // A rewrite is exactly one write to the key, and every other case makes none.
        EXPECT_EQ(key.changes.size(), c.after ? 1u : 0u) << c.name;
    }
}

} // namespace
} // namespace suite
