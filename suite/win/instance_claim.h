#pragma once
// One running copy per file: tempra per schedule, Wakely per alarm.ini. A
// copy that opens the file claims it (a named mutex of the user's session,
// named after the file, which the system frees when the copy ends, however it
// ends); a copy that finds the file claimed asks the holder to come forward.
// The holder's main window answers: it is marked, and its procedure hands the
// question (a WM_COPYDATA message with the claim's key) to AsksFor.
#include <windows.h>

#include <string>

namespace suite {

// The claim of a file by a kind of program: "tempra", FileKey of the schedule.
std::string ClaimKey(const std::string& kind, const std::string& fileKey);

class InstanceClaim {
  public:
    InstanceClaim() = default;
    ~InstanceClaim() { Release(); }
    InstanceClaim(const InstanceClaim&) = delete;
    InstanceClaim& operator=(const InstanceClaim&) = delete;
    InstanceClaim(InstanceClaim&& other) noexcept;
    InstanceClaim& operator=(InstanceClaim&& other) noexcept;

    // False when another copy (or another claim of this one) holds the key.
    bool Claim(const std::string& key);
    void Release();
    bool Holds(const std::string& key) const { return mutex_ && key == key_; }
    const std::string& Key() const { return key_; }

  private:
    HANDLE mutex_ = nullptr;
    std::string key_;
};

// That a kind of program runs in the user's session: every copy holds the
// mark while it lives (a named mutex of the session), and learns at once
// whether another copy held it already.
class RunningMark {
  public:
    explicit RunningMark(const std::string& kind);
    ~RunningMark();
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
    // Another copy of the kind ran when this one made its mark.
    bool OthersRun() const { return othersRun_; }

  private:
    HANDLE mutex_ = nullptr;
    bool othersRun_ = false;
};

// The key that any copy of a kind answers, whatever file it holds ("tempra|*").
std::string AnyCopyKey(const std::string& kind);

// Marks a main window as the one that answers for its program's claims; the
// mark must be taken off again while the window is destroyed (WM_DESTROY).
void AnswerClaimsIn(HWND window);
void StopAnsweringClaimsIn(HWND window);
// Whether a message the marked window received asks for `key`: the window
// then comes forward and answers TRUE.
bool AsksFor(UINT message, LPARAM lParam, const std::string& key);
// Asks one window whether it holds `key` (it then comes forward): true when it
// answered so.
bool AskWindow(HWND window, const std::string& key);
// Asks the marked windows of other processes which one holds `key`; that one
// comes forward. True when one answered.
bool BringHolderForward(const std::string& key);
// Brings a window of this program forward: restored when minimized, shown
// when hidden, then in front.
void ComeForward(HWND window);

} // namespace suite
