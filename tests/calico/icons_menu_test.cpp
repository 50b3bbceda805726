// The day icon table and the walk for another program's Paste command.
#include "day_icons.h"
#include "paste_menu.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace calico;

namespace {

TEST(DayIconTable, KnownImages) {
    struct Case {
        IconStyle style;
        int day, image;
    } cases[] = {
        {IconStyle::White, 1, 111},        {IconStyle::White, 30, 140},
        {IconStyle::White, 31, 145},       {IconStyle::White, 32, 148},
        {IconStyle::Transparent, 1, 152},  {IconStyle::Transparent, 8, 159},
        {IconStyle::Transparent, 9, 161},  {IconStyle::Transparent, 30, 182},
        {IconStyle::Transparent, 31, 183}, {IconStyle::Transparent, 32, 184},
        {IconStyle::Gray, 1, 185},         {IconStyle::Gray, 30, 214},
        {IconStyle::Gray, 31, 215},        {IconStyle::Gray, 32, 148},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayImage(c.style, c.day), c.image) << int(c.style) << " " << c.day;
}

TEST(DayIconTable, EveryDayHasItsOwnImage) {
    // 96 entries, all distinct but the feedback image White and Gray share;
    // never the program icon or the unused number 160.
    std::set<int> images(kDayIconTable.begin(), kDayIconTable.end());
    EXPECT_EQ(images.size(), 95u);
    EXPECT_EQ(images.count(110), 0u);
    EXPECT_EQ(images.count(160), 0u);
    EXPECT_EQ(*images.begin(), 111);
    EXPECT_EQ(*images.rbegin(), 215);
}

// A menu tree built in the test: handle -> items.
struct FakeItem {
    std::string text;
    unsigned id = 0;
    MenuHandle popup = 0;
};

class FakeMenus : public MenuReader {
  public:
    std::map<MenuHandle, std::vector<FakeItem>> menus;
    bool ItemExists(MenuHandle m, int pos) override {
        return pos >= 0 && pos < static_cast<int>(menus[m].size());
    }
    MenuHandle SubMenu(MenuHandle m, int pos) override { return menus[m][pos].popup; }
    std::string ItemText(MenuHandle m, int pos, std::size_t max) override {
        return menus[m][pos].text.substr(0, max);
    }
    unsigned ItemId(MenuHandle m, int pos) override { return menus[m][pos].id; }
};

FakeMenus BarWithEdit(const std::string& editTitle, std::vector<FakeItem> editItems) {
    FakeMenus f;
    f.menus[1] = {{"&File", 0, 2}, {editTitle, 0, 3}, {"&Help", 0, 4}};
    f.menus[2] = {{"&Open", 10}, {"E&xit", 11}};
    f.menus[3] = std::move(editItems);
    return f;
}

TEST(PasteMenu, FindsThePasteItem) {
    struct Case {
        const char* title;
        const char* paste;
        std::optional<unsigned> expected;
    } cases[] = {
        {"&Edit", "&Paste\tCtrl+V", 77u},
        {"Edit", "Paste\tCtrl+V", 77u},
        {"&Edit", "&Paste", 77u},
        {"&Edit", "Paste\bShift+Ins", 77u},
        {"&Edit", "&Paste Special...", std::nullopt},
        {"&Edit", "paste", std::nullopt},
        {"&edit", "&Paste", std::nullopt}, // case matters
        {"E&dit", "&Paste", std::nullopt},
        {"&Edit ", "&Paste", std::nullopt},
        {"&Edit", "&Pasted\tX", std::nullopt},
    };
    for (const Case& c : cases) {
        FakeMenus f = BarWithEdit(c.title, {{"&Undo", 20},
                                            {"", 0}, // separator
                                            {"Cu&t\tCtrl+X", 21},
                                            {c.paste, 77},
                                            {"Select &All", 23}});
        EXPECT_EQ(FindPasteCommand(f, 1), c.expected) << c.title << " / " << c.paste;
    }
}

TEST(PasteMenu, WalkRules) {
    // Paste Special before Paste: the later exact item is taken.
    FakeMenus f = BarWithEdit("&Edit", {{"&Paste Special...", 30}, {"&Paste\tCtrl+V", 31}});
    EXPECT_EQ(FindPasteCommand(f, 1), 31u);

    // A pop-up named Paste has no command: skipped for the real item.
    f = BarWithEdit("&Edit", {{"&Paste", 0, 9}, {"&Paste", 32}});
    f.menus[9] = {{"x", 1}};
    EXPECT_EQ(FindPasteCommand(f, 1), 32u);

    // A bar that starts with a plain command item is not walked further.
    f = BarWithEdit("&Edit", {{"&Paste", 33}});
    f.menus[1].insert(f.menus[1].begin(), FakeItem{"&Go!", 5});
    EXPECT_EQ(FindPasteCommand(f, 1), std::nullopt);

    // No Edit menu at all, an empty Edit menu, and no menu bar.
    f = BarWithEdit("&View", {{"&Paste", 34}});
    EXPECT_EQ(FindPasteCommand(f, 1), std::nullopt);
    f = BarWithEdit("&Edit", {});
    EXPECT_EQ(FindPasteCommand(f, 1), std::nullopt);
    EXPECT_EQ(FindPasteCommand(f, 0), std::nullopt);
}

TEST(PasteMenu, AcceleratorCut) {
    EXPECT_EQ(CutAtAccelerator("&Paste\tCtrl+V"), "&Paste");
    EXPECT_EQ(CutAtAccelerator("Paste\tCtrl+V"), "Paste");
    EXPECT_EQ(CutAtAccelerator("Paste\b"), "Paste");
    EXPECT_EQ(CutAtAccelerator("Pas\tte"), "Pas\tte"); // only index 5 or 6
    EXPECT_EQ(CutAtAccelerator("Paste"), "Paste");     // short texts are not read past
    EXPECT_EQ(CutAtAccelerator(""), "");
}

} // namespace
