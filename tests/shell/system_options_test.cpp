/*
 * Checks BuildLogFileList, which lists the default log first and then the files of logging events
 * that exist, each once in list order, using a fake exists that records what it is asked. Also
 * checks that GetSystemOptions and PutSystemOptions copy six settings between DesktopSettings and
 * SystemOptions.
 */
#include "system_options.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace tempra {
namespace {

std::unique_ptr<Event> Logging(const std::string& file, bool logs = true, bool enabled = true) {
    auto e = std::make_unique<Event>();
    e->logFileName = file;
    e->logToFile = logs ? 1 : 0;
    e->enabled = enabled ? 1 : 0;
    return e;
}

TEST(LogFileList, DefaultFirstThenEventsInListOrderEachOnce) {
    EventList events;
    events.push_back(Logging("z.log", true, false)); // disabled events count too
    events.push_back(Logging("a.log"));
    events.push_back(Logging("gone.log"));         // does not exist
    events.push_back(Logging("quiet.log", false)); // does not log
    events.push_back(Logging("a.log"));
    events.push_back(Logging("A.LOG")); // case matters
    events.push_back(Logging(kDefaultLogFileName));
    events.push_back(Logging(""));
    const std::set<std::string> present = {"tempra.log", "z.log", "a.log", "A.LOG", "quiet.log"};
    std::vector<std::string> asked;
    auto exists = [&](const std::string& name) {
        asked.push_back(name);
        return present.count(name) > 0;
    };
    // Names compare by exact case; gone.log, quiet.log and the empty name are left out, and a.log
    // appears once.
    EXPECT_EQ(BuildLogFileList(events, exists),
              (std::vector<std::string>{"tempra.log", "z.log", "a.log", "A.LOG"}));
    // Events that don't log are never passed to exists.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "quiet.log"), 0) << "not looked for";

    EXPECT_TRUE(BuildLogFileList(EventList(), [](const std::string&) { return false; }).empty());
}

TEST(SystemOptionsRecord, CopiesTheSixSettingsBothWays) {
    DesktopSettings s;
    SystemOptions o = GetSystemOptions(s);
    EXPECT_EQ(o, SystemOptions()) << "the defaults agree";
    o.bDisplayFrequency = false;
    o.bDisplayNextScheduled = false;
    o.bAutoLoadChanges = false;
    o.nScheduleInterval = 59;
    o.sBatchFileEditor = "edit.com";
    o.sLogFileViewer = "write.exe";
    const DesktopSettings before = s;
    // PutSystemOptions is expected to write only the six options.
    PutSystemOptions(o, s);
    EXPECT_EQ(GetSystemOptions(s), o);
    EXPECT_EQ(s.window, before.window) << "nothing else changes";
    EXPECT_EQ(s.sortKey, before.sortKey);
}

} // namespace
} // namespace tempra
