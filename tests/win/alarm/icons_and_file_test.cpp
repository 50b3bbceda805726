// The built-in icons, where alarm.ini lives, and a file that will not write.
#include "wakely_fixture.h"

#include "ascii_case.h"
#include "core/file_lock.h"
#include "instance_claim.h"

#include <functional>
#include <set>

namespace wakelytest {
namespace {

// A digest of an icon's pixels, to tell pictures apart.
std::string Pixels(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return "";
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, info.hbmColor, 0, 0, nullptr, &bmi, DIB_RGB_COLORS);
    const int width = bmi.bmiHeader.biWidth, height = std::abs(bmi.bmiHeader.biHeight);
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    std::string bits(static_cast<std::size_t>(width * height * 4), '\0');
    GetDIBits(dc, info.hbmColor, 0, height, &bits[0], &bmi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return std::to_string(width) + "x" + std::to_string(height) + ":" +
           std::to_string(std::hash<std::string>()(bits));
}

TEST_F(WakelyTest, BuiltInIconsAreSixtyOneDifferentPicturesAtEverySize) {
    // The small and the large icon at 100, 125, 150 and 200 %.
    for (int size : {16, 20, 24, 32, 40, 48, 64}) {
        std::set<std::string> seen;
        for (int n = 0; n < kBuiltinIconCount; ++n) {
            const suite::Icon icon = LoadBuiltinIcon(app, n, size);
            ASSERT_TRUE(icon) << n;
            const std::string pixels = Pixels(icon.Get());
            EXPECT_EQ(pixels.rfind(std::to_string(size) + "x" + std::to_string(size), 0), 0u);
            EXPECT_TRUE(seen.insert(pixels).second) << "icon " << n << " repeats another";
        }
    }
    // Numbers outside the set, and files without icons, fall back to icon 175.
    const suite::Icon first = LoadBuiltinIcon(app, 0, 32);
    AlarmRecord record;
    record.iconNumber = 61;
    const suite::Icon beyond = LoadAlarmIcon(app, record, 32);
    record.iconFile = "C:\\no such folder\\none.ico";
    record.iconNumber = 0;
    const suite::Icon missing = LoadAlarmIcon(app, record, 32);
    EXPECT_EQ(Pixels(beyond.Get()), Pixels(first.Get()));
    EXPECT_EQ(Pixels(missing.Get()), Pixels(first.Get()));
    for (int id : {IDI_WAKELY, IDI_FLAG})
        EXPECT_TRUE(LoadImageA(app.instance, MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, 0)) << id;
}

TEST_F(WakelyTest, AlarmIniLivesInTheWindowsFolder) {
    char folder[MAX_PATH];
    GetWindowsDirectoryA(folder, sizeof folder);
    EXPECT_TRUE(
        suite::EqualsIgnoreAsciiCase(DefaultAlarmIniPath(), std::string(folder) + "\\alarm.ini"));
}

TEST_F(WakelyTest, AFileThatWillNotWriteIsReportedAndTheAlarmStillWorks) {
    path += ".missing\\alarm.ini"; // in a folder that does not exist
    Start();
    Script script;
    script
        .On("Add event",
            [](HWND d) {
                SetDlgItemTextA(d, IDC_NAME, "Unsaved");
                SetFocus(GetDlgItem(d, IDC_SUBJECT));
                Click(d, IDOK);
            })
        .On("Wakely", [](HWND box) {
            EXPECT_NE(BoxText(box).find("cannot save"), std::string::npos) << BoxText(box);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
    Command(CM_ADD);
    ASSERT_TRUE(script.Run());
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(0, 0), "Unsaved");
}

} // namespace
} // namespace wakelytest

namespace wakelytest {
namespace {

// alarm.ini as written here reads the same through the platform's profile
// functions, so older readers and hand tools see what Wakely sees.
TEST_F(WakelyTest, ThePlatformsProfileFunctionsReadTheFileTheSame) {
    WriteIni("; kept\r\n[EVENTS]\r\n  Number = 1 \r\nOdd line\r\n");
    FileProfile file(path);
    ASSERT_TRUE(file.Load());
    AlarmRecord r;
    r.name = "50% \"off\" = sale";
    r.due = 4102444800; // 2100
    r.flags = kWeekly | 0x22;
    r.dayMask = 0x80000001u;
    r.iconFile = "C:\\Program Files\\Icons\\bells.dll";
    r.iconNumber = -2;
    r.subject = {"first line", "second, with a comma"};
    ASSERT_EQ(SaveAlarm(file, 0, r, LocalTimeRules{}), 1u);
    for (const char* key : {"Number", "Event1", "Time1", "Flag1", "DayFlag1", "IconFile1",
                            "IconNumber1", "Missing"}) {
        char value[600] = "";
        GetPrivateProfileStringA("Events", key, "(none)", value, sizeof value, path.c_str());
        EXPECT_EQ(value, file.Get("Events", key, "(none)", 599)) << key;
    }
    char lines[600] = "";
    const DWORD n = GetPrivateProfileSectionA("Event1", lines, sizeof lines, path.c_str());
    EXPECT_EQ(std::string(lines, n), std::string("first line\0second, with a comma\0", 32));
}

} // namespace
} // namespace wakelytest

namespace wakelytest {
namespace {

// alarm.ini edited by hand while Wakely runs: Wakely's edit and deletes are
// made on the file as it is now, alarm by alarm, and the hand edit stays.
TEST_F(WakelyTest, AHandEditWhileWakelyRunsIsKept) {
    const int64_t at = app.Now() + 3600;
    auto alarm = [&](int n, const char* name, int64_t due) {
        return "Event" + std::to_string(n) + "=" + name + "\r\nTime" + std::to_string(n) + "=" +
               std::to_string(due) + "\r\nFlag" + std::to_string(n) + "=255\r\n";
    };
    WriteIni("[Events]\r\nNumber=3\r\n" + alarm(1, "One", at) + alarm(2, "Two", at + 60) +
             alarm(3, "Three", at + 120));
    Start();
    ASSERT_EQ(Rows(), 3);
    // By hand: One renamed, Three removed, a snooze for Two and a comment.
    WriteIni("[Events]\r\nNumber=2\r\n" + alarm(1, "First", at) + alarm(2, "Two", at + 60) +
             "Snooze2=" + std::to_string(at) + "," + std::to_string(at + 60) + "\r\n; by hand\r\n");
    auto row = [&](const std::string& name) {
        for (int r = 0; r < Rows(); ++r)
            if (Cell(r, 0) == name)
                return r;
        return -1;
    };

    // Two renamed in Wakely: only its name is written.
    Script edit;
    edit.On("Edit event", [](HWND d) {
        SetDlgItemTextA(d, IDC_NAME, "Walk");
        SetFocus(GetDlgItem(d, IDC_SUBJECT));
        Click(d, IDOK);
    });
    ASSERT_GE(row("Two"), 0);
    Select(row("Two"));
    Command(CM_EDIT);
    ASSERT_TRUE(edit.Run());
    IniProfile ini = Ini();
    EXPECT_EQ(ini.Get("Events", "Event2", "", 99), "Walk");
    EXPECT_EQ(ini.Get("Events", "Event1", "", 99), "First") << "the hand edit stays";
    EXPECT_EQ(ini.Get("Events", "Snooze2", "", 99),
              std::to_string(at) + "," + std::to_string(at + 60));
    EXPECT_EQ(ini.Get("Events", "Event3", "gone", 99), "gone") << "not brought back";
    EXPECT_NE(ReadIni().find("; by hand"), std::string::npos);

    // Three, removed by hand already, is deleted without counting it out again.
    ASSERT_GE(row("Three"), 0);
    Select(row("Three"));
    SendMessageA(List(), WM_KEYDOWN, VK_DELETE, 0);
    Pump();
    EXPECT_EQ(Ini().Get("Events", "Number", "", 9), "2");
    // One, renamed by hand, is still the same alarm: deleted.
    ASSERT_GE(row("One"), 0);
    Select(row("One"));
    SendMessageA(List(), WM_KEYDOWN, VK_DELETE, 0);
    Pump();
    ini = Ini();
    EXPECT_EQ(ini.Get("Events", "Number", "", 9), "1");
    EXPECT_EQ(ini.Get("Events", "Event1", "gone", 99), "gone");
    EXPECT_EQ(ini.Get("Events", "Event2", "", 99), "Walk");
}

} // namespace
} // namespace wakelytest

namespace wakelytest {
namespace {

// Two Wakelys never run on one alarm.ini: the claim's key names the file
// Wakely reads and writes, the same before and after the first write makes
// it. (Wine runs no program virtualised; on Windows a standard user's key
// names the copy in the VirtualStore.)
TEST_F(WakelyTest, TheClaimKeyIsTheSameBeforeAndAfterTheFileIsMade) {
    const std::string before = AlarmIniClaimKey(path);
    WriteIni("[Events]\r\nNumber=0\r\n");
    EXPECT_EQ(AlarmIniClaimKey(path), before);
    if (!FilesVirtualised())
        EXPECT_EQ(before, suite::ClaimKey("wakely", suite::FileKey(path)));
    else
        EXPECT_NE(before.find("\\virtualstore\\"), std::string::npos) << before;
}

} // namespace
} // namespace wakelytest
