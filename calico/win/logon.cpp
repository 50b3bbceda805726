// "Start Calico When I Log On": the tray menu's switch of Calico's value in
// the user's Run key.
#include "calico.h"
#include "resource.h"
#include "run_key_win32.h"

namespace calico {

namespace {
constexpr char kValueName[] = "Calico";
}

void ToggleLogon() {
    suite::LogonOption option(*Calico().runKey, kValueName);
    if (option.IsOn())
        option.SwitchOff();
    else
        option.SwitchOn(suite::ThisProgram(), {});
}

void ShowLogonItem(HMENU menu) {
    const bool on = suite::LogonOption(*Calico().runKey, kValueName).IsOn();
    ::CheckMenuItem(menu, CM_LOGON, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

} // namespace calico
