// One tempra per schedule, and "Start Tempra When I Log On".
#include "file_lock.h"
#include "resource.h"
#include "tempra.h"

namespace tempra {

std::string Tempra::ScheduleClaim(const std::string& fileName) {
    return suite::ClaimKey("tempra", FileKey(fileName));
}

bool Tempra::ClaimFor(const std::string& fileName, suite::InstanceClaim& claim) {
    const std::string key = ScheduleClaim(fileName);
    if (claim_.Holds(key) || claim.Claim(key))
        return true;
    Error(fileName + " is open in another Tempra window.\n\nA schedule is run by one Tempra "
                     "at a time: switch to that window to work on it.");
    return false;
}

bool Tempra::ClaimSchedule(const std::string& fileName) {
    suite::InstanceClaim claim;
    if (!ClaimFor(fileName, claim))
        return false;
    if (!claim.Key().empty())
        claim_ = std::move(claim);
    return true;
}

bool Tempra::AnswerClaimQuery(UINT message, LPARAM lParam) {
    // Asked for this copy's schedule, or for any tempra by one started without one.
    if (!suite::AsksFor(message, lParam, claim_.Key()) &&
        !suite::AsksFor(message, lParam, suite::AnyCopyKey("tempra")))
        return false;
    suite::ComeForward(frame_.Handle());
    return true;
}

void Tempra::ShowMerge() {
    ShowOtherProgramsChanges("Saved with the changes another program made meanwhile");
}

void Tempra::ReloadKeepingChanges() {
    // A file that does not read whole is said by the schedule file's notice.
    if (file_.ReloadKeepingChanges(events_))
        ShowOtherProgramsChanges(
            "Loaded the changes another program made; the changes here are not saved yet");
}

void Tempra::ShowOtherProgramsChanges(const char* said) {
    const MergeReport& merge = file_.LastMerge();
    if (merge.changedByOther + merge.addedByOther + merge.removedByOther == 0)
        return;
    ClearEventList();
    FillEventList();
    SetStatusText(said);
}

// Switched on, the Run value starts this program at log-on with the schedule
// open now, named in full: the program starts in another folder then.
void Tempra::CmStartAtLogon() {
    suite::LogonOption option(*runKey_, "Tempra");
    bool stored;
    if (option.IsOn()) {
        stored = option.SwitchOff();
    } else {
        std::vector<std::string> arguments;
        if (!file_.FileName().empty()) {
            char full[MAX_PATH * 4];
            const DWORD n =
                ::GetFullPathNameA(file_.FileName().c_str(), sizeof full, full, nullptr);
            arguments.push_back(n > 0 && n < sizeof full ? std::string(full, n) : file_.FileName());
        }
        stored = option.SwitchOn(suite::ThisProgram(), arguments);
    }
    if (!stored)
        Error("The setting cannot be stored in the registry (" + std::string(suite::kRunKeyPath) +
              ").");
}

void Tempra::CeStartAtLogon(winlayer::CommandEnabler& ce) {
    ce.SetCheck(suite::LogonOption(*runKey_, "Tempra").IsOn());
}

} // namespace tempra
