// The date on the clipboard in each format.
#include "fixture.h"

#include <thread>

using namespace calicotest;

namespace {

TEST_F(CalicoTest, ClipboardHoldsTheDateInEachFormat) {
    Start(); // defaults: Long on double-click, user format "dddd D MMMM, yyyy"
    Command(CM_COPYSHORT);
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_SHORTDATE));
    Command(CM_COPYLONG);
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_LONGDATE));
    Command(CM_COPYUSER);
    EXPECT_EQ(ClipboardText(), Locale("dddd") + " 22nd " + Locale("MMMM") + ", 1998");
    SetClipboardText("");
    Tray(WM_LBUTTONDBLCLK);
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_LONGDATE));

    // The double-click format follows the second letter; an unknown one is short.
    StoreSettings(HKEY_LOCAL_MACHINE, "NUNW", "");
    Restart(store);
    Tray(WM_LBUTTONDBLCLK);
    EXPECT_EQ(ClipboardText(), Locale("dddd") + " 22nd " + Locale("MMMM") + ", 1998");
    StoreSettings(HKEY_LOCAL_MACHINE, "N?NW", "");
    Restart(store);
    Tray(WM_LBUTTONDBLCLK);
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_SHORTDATE));
}

TEST_F(CalicoTest, CopyWaitsForAClipboardAnotherProgramHoldsOpenAMoment) {
    Start();
    SetClipboardText("before");
    // Another thread stands for the other program: it holds the clipboard
    // open while the copy is asked for, and lets it go a moment later.
    HANDLE opened = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    bool held = false;
    std::thread holder([&] {
        held = ::OpenClipboard(nullptr) != FALSE;
        ::SetEvent(opened);
        if (held) {
            ::Sleep(300);
            ::CloseClipboard();
        }
    });
    EXPECT_EQ(::WaitForSingleObject(opened, 30000), WAIT_OBJECT_0);
    ::CloseHandle(opened);
    Command(CM_COPYLONG);
    holder.join();
    ASSERT_TRUE(held);
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_LONGDATE));
}

TEST_F(CalicoTest, UserFormatDaySuffixes) {
    StoreSettings(HKEY_LOCAL_MACHINE, "NUNW", "D 'D' DD");
    Start();
    struct Case {
        int day;
        const char* suffix;
    } cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {11, "th"}, {12, "th"},
                 {13, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"}, {31, "st"}};
    for (const Case& c : cases) {
        platform.SetDate(2026, 1, c.day);
        Command(CM_COPYUSER);
        std::string d = std::to_string(c.day) + c.suffix;
        EXPECT_EQ(ClipboardText(), d + " D " + d + d) << c.day;
    }
}

TEST_F(CalicoTest, UserFormatsReadAsWritten) {
    // Quoted text written right after a D, and formats around it that were
    // right before and stay so.
    platform.SetDate(2026, 12, 13);
    Start();
    const std::string month = Locale("MMMM"), weekday = Locale("dddd");
    struct Case {
        const char* format;
        std::string text;
    } cases[] = {
        {"MMMM D', 'yyyy", month + " 13th, 2026"},
        {"D' of 'MMMM", "13th of " + month},
        {"D' of 'MMMM', 'yyyy", "13th of " + month + ", 2026"},
        {"D'''s party'", "13th's party"},
        {"D''", "13th"},
        {"dddd D MMMM, yyyy", weekday + " 13th " + month + ", 2026"},
        {"D 'of' MMMM", "13th of " + month},
        {"'Day' D", "Day 13th"},
        {"'it''s the' D", "it's the 13th"},
        {"D-MMM-yy", "13th-" + Locale("MMM") + "-26"},
        {"d''M", "1312"},
    };
    for (const Case& c : cases) {
        State().options.userFormat = c.format;
        Command(CM_COPYUSER);
        EXPECT_EQ(ClipboardText(), c.text) << c.format;
    }
}

TEST_F(CalicoTest, LongUserDateGoesWholeToTheClipboard) {
    // 54 characters: more than the 39 the usual buffer holds.
    StoreSettings(HKEY_LOCAL_MACHINE, "NUNW", "dddd dddd dddd MMMM MMMM D");
    platform.SetDate(2026, 9, 30);
    Start();
    Command(CM_COPYUSER);
    std::string day = Locale("dddd"), month = Locale("MMMM");
    EXPECT_EQ(ClipboardText(), day + " " + day + " " + day + " " + month + " " + month + " 30th");
}

} // namespace
