/*
 * Keeps one copy of a program per key. A named mutex marks the holder of each claim, and a window
 * property marks the windows willing to answer. A later copy that cannot claim sends the key in a
 * WM_COPYDATA query to marked windows of other processes. The holder recognises the query with
 * AsksFor, answers TRUE and comes forward with ComeForward. RunningMark separately tells whether
 * any copy of a kind is running.
 */
#include "instance_claim.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace suite {

namespace {

constexpr char kAnswersProperty[] = "TempraSuite.AnswersClaims";
constexpr ULONG_PTR kClaimQuery = 0x54534351; // "TSCQ"
constexpr UINT kAnswerWaitMs = 5000;

// The key's mutex name: the key itself may hold backslashes and be long.
std::string MutexName(const std::string& key) {
    // FNV-1a over the key's bytes gives a name of fixed length, 16 hex digits, in the session's
    // Local namespace, whatever characters or length the key has.
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[64];
    std::snprintf(name, sizeof name, "Local\\TempraSuite.Claim.%016llx",
                  static_cast<unsigned long long>(hash));
    return name;
}

struct Search {
    const std::string* key;
    bool answered = false;
};

BOOL CALLBACK AskMarkedWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    // Windows without the mark, and this process's own windows, are skipped. Returning FALSE stops
    // EnumWindows at the first holder that answers.
    if (!GetPropA(window, kAnswersProperty))
        return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId())
        return TRUE;
    // The holder may take the foreground: this copy has it, as the one just started.
    AllowSetForegroundWindow(process);
    search->answered = AskWindow(window, *search->key);
    return !search->answered;
}

} // namespace

std::string ClaimKey(const std::string& kind, const std::string& fileKey) {
    return kind + "|" + fileKey;
}

std::string AnyCopyKey(const std::string& kind) {
    return ClaimKey(kind, "*");
}

// The mutex is created but not owned; its existence alone marks a running copy. othersRun_ reads
// GetLastError straight after CreateMutexA, and a failed create counts as no other copy.
RunningMark::RunningMark(const std::string& kind)
    : mutex_(CreateMutexA(nullptr, FALSE, MutexName(kind + "|running").c_str())),
      othersRun_(mutex_ && GetLastError() == ERROR_ALREADY_EXISTS) {}

RunningMark::~RunningMark() {
    if (mutex_)
        CloseHandle(mutex_);
}

InstanceClaim::InstanceClaim(InstanceClaim&& other) noexcept
    : mutex_(std::exchange(other.mutex_, nullptr)), key_(std::move(other.key_)) {}

InstanceClaim& InstanceClaim::operator=(InstanceClaim&& other) noexcept {
    if (this != &other) {
        Release();
        mutex_ = std::exchange(other.mutex_, nullptr);
        key_ = std::move(other.key_);
    }
    return *this;
}

// A key already held succeeds without touching the mutex. A new key fails when its mutex already
// exists, even when this process made it through another InstanceClaim. The old claim is released
// only after the new one succeeds, so a failed claim keeps the old one.
bool InstanceClaim::Claim(const std::string& key) {
    if (Holds(key))
        return true;
    HANDLE mutex = CreateMutexA(nullptr, FALSE, MutexName(key).c_str());
    if (!mutex)
        return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    Release();
    mutex_ = mutex;
    key_ = key;
    return true;
}

void InstanceClaim::Release() {
    if (mutex_)
        CloseHandle(std::exchange(mutex_, nullptr));
    key_.clear();
}

void AnswerClaimsIn(HWND window) {
    // Only the property's presence matters; GetPropA must return non-null.
    SetPropA(window, kAnswersProperty, reinterpret_cast<HANDLE>(1));
}

void StopAnsweringClaimsIn(HWND window) {
    RemovePropA(window, kAnswersProperty);
}

bool AsksFor(UINT message, LPARAM lParam, const std::string& key) {
    // A match needs WM_COPYDATA, the query tag, and the same byte length and content. No
    // terminator is sent, and an empty key never matches.
    if (message != WM_COPYDATA || key.empty())
        return false;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    return data && data->dwData == kClaimQuery && data->cbData == key.size() &&
           key.compare(0, key.size(), static_cast<const char*>(data->lpData), data->cbData) == 0;
}

bool AskWindow(HWND window, const std::string& key) {
    COPYDATASTRUCT data{kClaimQuery, static_cast<DWORD>(key.size()), const_cast<char*>(key.data())};
    DWORD_PTR result = 0;
    // Waits at most kAnswerWaitMs and gives up on a hung window. The result is true only when the
    // window answered TRUE.
    return SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerWaitMs, &result) &&
           result == TRUE;
}

bool BringHolderForward(const std::string& key) {
    Search search{&key};
    EnumWindows(AskMarkedWindow, reinterpret_cast<LPARAM>(&search));
    return search.answered;
}

void ComeForward(HWND window) {
    // Restores a minimised window and shows a hidden one before asking for the foreground. That
    // request succeeds through the AllowSetForegroundWindow granted by the asking copy.
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    else if (!IsWindowVisible(window))
        ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
}

} // namespace suite
