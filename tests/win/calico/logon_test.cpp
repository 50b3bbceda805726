// "Start Calico When I Log On" in the tray menu: its check mark follows the
// Run value, and the item switches it.
#include "fixture.h"
#include "run_key_win32.h"
#include "suite/recording_run_key.h"

#include <map>

namespace calicotest {
namespace {

using suite::RecordingRunKey;

TEST_F(CalicoTest, StartAtLogonSwitchedInTheTrayMenu) {
    Start();
    RecordingRunKey key;
    State().runKey = &key;
    const auto item = [&] {
        Tray(WM_RBUTTONDOWN);
        return platform.shownMenu.at(4);
    };
    EXPECT_EQ(item().text, "Start Calico When I &Log On");
    EXPECT_EQ(item().id, static_cast<UINT>(CM_LOGON));
    EXPECT_FALSE(item().checked);

    Command(CM_LOGON);
    EXPECT_EQ(key.values, (std::map<std::string, std::string>{
                              {"Calico", "\"" + suite::ThisProgram() + "\" /logon"}}));
    EXPECT_TRUE(item().checked);
    Command(CM_LOGON);
    EXPECT_TRUE(key.values.empty());
    EXPECT_FALSE(item().checked);

    key.values["Calico"] = "\"C:\\Programs\\calico.exe\" /logon"; // written by setup
    EXPECT_TRUE(item().checked);
}

} // namespace
} // namespace calicotest
