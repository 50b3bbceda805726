// The entry point: builds the application object with the first command-line
// argument as its start-up file and runs it.
//
// Started at log-on ("tempra.exe /logon [SCHEDULE]", the Run value of "Start
// Tempra When I Log On"), tempra works in the user's Documents folder, where
// its Start-menu shortcut starts it, so that it finds the same tempra.dsk and
// writes its logs to the same place; with no schedule named it opens the most
// recent one of that tempra.dsk. It comes up minimized, without its start-up
// picture. A schedule that a running tempra has open is left to it: that
// tempra comes forward, and this one ends.
#include "desktop_file.h"
#include "file_lock.h"
#include "tempra.h"

#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCmd) {
    const suite::StartArguments start = suite::ReadStartArguments(suite::ProgramArguments());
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
            suite::BringHolderForward(key);
            return 0;
        }
    }
    tempra::Tempra app(startupFile, showCmd);
    app.SetShowSplash(!start.logon);
    app.AdoptClaim(std::move(claim));
    return app.Run();
}
