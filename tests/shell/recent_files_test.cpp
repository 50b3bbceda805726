/*
 * Checks RecentFiles, which keeps up to four file names lowered and newest first, and the menu
 * changes it asks for: a separator and items from id 210 labelled "&n name", with existing items
 * relabelled once the list grows or shifts. Open mirrors the open command, asking for changes only
 * when Add reports a new name. MainWindowCaption and SaveAsFileName are checked as well.
 */
#include "recent_files.h"

#include <gtest/gtest.h>

namespace tempra {

void PrintTo(const RecentMenuChange& c, std::ostream* os) {
    // Indexed by kind, so the array's order follows the values of AppendSeparator, AppendItem and
    // RelabelItem.
    static const char* const kinds[] = {"separator", "append", "relabel"};
    *os << kinds[c.kind] << ' ' << c.id << " \"" << c.text << '"';
}

namespace {

using Change = RecentMenuChange;

Change Separator() {
    return {Change::AppendSeparator, 0, {}};
}
Change Append(unsigned id, const std::string& text) {
    return {Change::AppendItem, id, text};
}
Change Relabel(unsigned id, const std::string& text) {
    return {Change::RelabelItem, id, text};
}

// Opens a file as the open command does: add, and update the menu when new.
std::vector<Change> Open(RecentFiles& recent, std::string name) {
    // Add returns false for a known name, and then no menu change is asked for.
    return recent.Add(name) ? recent.MenuChangesAfterAdd() : std::vector<Change>{};
}

TEST(RecentFilesTest, NamesAreLoweredAndTheNewestComesFirst) {
    RecentFiles recent;
    std::string name = "C:\\Work\\Daily.SKD";
    EXPECT_TRUE(recent.Add(name));
    // Add lowers the caller's string in place.
    EXPECT_EQ(name, "c:\\work\\daily.skd");
    EXPECT_EQ(recent.Name(1), "c:\\work\\daily.skd");
    EXPECT_EQ(recent.Name(2), "");
}

TEST(RecentFilesTest, MenuGrowsToFourItemsThenRelabels) {
    RecentFiles recent;
    // The first file brings the separator and id 210; later items take the following ids.
    EXPECT_EQ(Open(recent, "a.skd"), (std::vector<Change>{Separator(), Append(210, "&1 a.skd")}));
    EXPECT_EQ(Open(recent, "b.skd"),
              (std::vector<Change>{Relabel(210, "&1 b.skd"), Append(211, "&2 a.skd")}));
    Open(recent, "c.skd");
    EXPECT_EQ(Open(recent, "d.skd"),
              (std::vector<Change>{Relabel(210, "&1 d.skd"), Relabel(211, "&2 c.skd"),
                                   Relabel(212, "&3 b.skd"), Append(213, "&4 a.skd")}));
    EXPECT_EQ(recent.Shown(), 4u);
    // A fifth distinct file drops the oldest.
    EXPECT_EQ(Open(recent, "e.skd"),
              (std::vector<Change>{Relabel(210, "&1 e.skd"), Relabel(211, "&2 d.skd"),
                                   Relabel(212, "&3 c.skd"), Relabel(213, "&4 b.skd")}));
    EXPECT_EQ(recent.Shown(), 4u);
}

TEST(RecentFilesTest, ReopeningAKnownFileChangesNothing) {
    RecentFiles recent;
    Open(recent, "a.skd");
    Open(recent, "b.skd");
    std::string again = "A.SKD";
    EXPECT_FALSE(recent.Add(again));
    EXPECT_EQ(again, "a.skd");
    EXPECT_EQ(recent.Name(1), "b.skd");
    EXPECT_EQ(recent.Name(2), "a.skd");
}

TEST(RecentFilesTest, RestoredNamesBuildItemsUpToTheFirstEmptyOne) {
    // Items stop at the first empty name, so "z.skd" after it isn't shown.
    RecentFiles recent({"x.skd", "y.skd", "", "z.skd"});
    EXPECT_EQ(recent.MenuChangesAtStartup(),
              (std::vector<Change>{Separator(), Append(210, "&1 x.skd"), Append(211, "&2 y.skd")}));
    EXPECT_EQ(recent.Shown(), 2u);
    EXPECT_EQ(Open(recent, "new.skd"),
              (std::vector<Change>{Relabel(210, "&1 new.skd"), Relabel(211, "&2 x.skd"),
                                   Append(212, "&3 y.skd")}));

    RecentFiles none({"", "y.skd", "", ""});
    EXPECT_TRUE(none.MenuChangesAtStartup().empty());
    EXPECT_EQ(none.Shown(), 0u);
}

TEST(MainWindowCaptionTest, NamesTheFileInLowerCase) {
    EXPECT_EQ(MainWindowCaption(""), "Tempra");
    EXPECT_EQ(MainWindowCaption("C:\\Work\\Daily.skd"), "Tempra - [c:\\work\\daily.skd]");
}

// Any dot, even in a folder name, keeps the name as chosen.
TEST(SaveAsFileNameTest, AppendsTheExtensionOnlyWithoutAnyDot) {
    const struct {
        const char *chosen, *saved;
    } cases[] = {
        {"daily", "daily.skd"},
        {"daily.bak", "daily.bak"},
        {"C:\\My.Dir\\daily", "C:\\My.Dir\\daily"},
        {"C:\\Work\\daily", "C:\\Work\\daily.skd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveAsFileName(c.chosen), c.saved) << c.chosen;
}

} // namespace
} // namespace tempra
