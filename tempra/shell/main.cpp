// The entry point: builds the application object with the first command-line
// argument as its start-up file and runs it.
//
// Started at log-on ("tempra.exe /logon [SCHEDULE]", the Run value of "Start
// Tempra When I Log On"), tempra works in the user's Documents folder, where
// its Start-menu shortcut starts it, so that it finds the same tempra.dsk and
// writes its logs to the same place; with no schedule named it opens the most
// recent one of that tempra.dsk. It comes up minimized, without its start-up
// picture. A schedule that a running tempra has open is left to it: that
// tempra comes forward, and this one ends. Started without a schedule while
// another tempra of the user runs, tempra likewise brings that one forward
// and ends (a second window comes from File > New there, which starts tempra
// with "/new"). A log-on start that finds its work done by a running tempra
// ends without a word: the running copy stays as it is.
#include "desktop_file.h"
#include "file_exists.h"
#include "file_lock.h"
#include "tempra.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Takes the switch "/new" (any case) out of the arguments: true when it was there.
bool TakeNewWindowSwitch(std::vector<std::string>& arguments) {
    const auto isNew = [](const std::string& a) {
        return lstrcmpiA(a.c_str(), tempra::Tempra::kNewWindowSwitch) == 0;
    };
    const auto end = std::remove_if(arguments.begin(), arguments.end(), isNew);
    const bool found = end != arguments.end();
    arguments.erase(end, arguments.end());
    return found;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCmd) {
    suite::StartArguments start = suite::ReadStartArguments(suite::ProgramArguments());
    const bool newWindow = TakeNewWindowSwitch(start.others);
    const suite::RunningMark running("tempra");
    suite::Win32RunKey runKey;
    suite::FollowMovedProgram(runKey, "Tempra");
    std::string startupFile = start.others.empty() ? std::string() : start.others[0];
    if (start.logon) {
        const std::string documents = suite::DocumentsFolder();
        if (!documents.empty())
            ::SetCurrentDirectoryA(documents.c_str());
        tempra::DesktopSettings desktop;
        if (startupFile.empty() && tempra::LoadDesktopFile(tempra::kDesktopFileName, desktop))
            startupFile = desktop.recentFiles[0];
        showCmd = SW_SHOWMINNOACTIVE;
    }
    suite::InstanceClaim claim;
    if (!startupFile.empty() && suite::FileExists(startupFile)) {
        const std::string key = tempra::Tempra::ScheduleClaim(startupFile);
        if (!claim.Claim(key)) {
            if (!start.logon)
                suite::BringHolderForward(key);
            return 0;
        }
    } else if (startupFile.empty() && !newWindow && running.OthersRun()) {
        // The other tempra holds the user's schedule; this one would be empty.
        // A log-on start leaves it as it is; another start brings it forward,
        // unless none answers (one still starting, or hung).
        if (start.logon || suite::BringHolderForward(suite::AnyCopyKey("tempra")))
            return 0;
    }
    tempra::Tempra app(startupFile, showCmd);
    app.SetShowSplash(!start.logon);
    app.AdoptClaim(std::move(claim));
    return app.Run();
}
