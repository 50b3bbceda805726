#include "keyboard.h"

#include <memory>

namespace calico {

namespace {

struct HandleCloser {
    void operator()(HANDLE h) const { ::CloseHandle(h); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

// The mandatory integrity level of a process (0x2000 medium, 0x3000 high), or
// 0 when the system does not say.
DWORD IntegrityLevel(HANDLE process) {
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &raw))
        return 0;
    OwnedHandle token(raw);
    DWORD size = 0;
    ::GetTokenInformation(raw, TokenIntegrityLevel, nullptr, 0, &size);
    if (size == 0)
        return 0;
    std::vector<BYTE> buffer(size);
    if (!::GetTokenInformation(raw, TokenIntegrityLevel, buffer.data(), size, &size))
        return 0;
    PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
    UCHAR count = *::GetSidSubAuthorityCount(sid);
    return count ? *::GetSidSubAuthority(sid, count - 1) : 0;
}

constexpr DWORD kLongestSwallowMs = 30000;
// Marks the keys calico types itself, which the hook lets by.
constexpr ULONG_PTR kOwnKeys = 0x43414C43; // "CALC"

// The keyboard whose hook runs: a low-level hook carries no pointer of its own.
Win32Keyboard* swallowing = nullptr;

bool IsModifier(DWORD vk) {
    switch (vk) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
        return true;
    }
    for (int key : kModifierKeys)
        if (static_cast<DWORD>(key) == vk)
            return true;
    return false;
}

} // namespace

Win32Keyboard::~Win32Keyboard() {
    StopSwallowing();
}

void Win32Keyboard::SwallowUntilReleased(int key) {
    StopSwallowing();
    if (!IsDown(key))
        return; // let go already
    swallowed_ = key;
    since_ = ::GetTickCount();
    swallowing = this;
    hook_ = ::SetWindowsHookExA(WH_KEYBOARD_LL, &Win32Keyboard::HookProc,
                                ::GetModuleHandleA(nullptr), 0);
    if (!hook_)
        swallowing = nullptr;
}

void Win32Keyboard::StopSwallowing() {
    if (hook_)
        ::UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
    if (swallowing == this)
        swallowing = nullptr;
}

LRESULT CALLBACK Win32Keyboard::HookProc(int code, WPARAM wParam, LPARAM lParam) {
    Win32Keyboard* self = swallowing;
    if (code != HC_ACTION || !self)
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (event->dwExtraInfo == kOwnKeys) // the paste's Ctrl+V
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    const bool up = (event->flags & LLKHF_UP) != 0;
    const bool ours = event->vkCode == static_cast<DWORD>(self->swallowed_);
    if (::GetTickCount() - self->since_ > kLongestSwallowMs ||
        (!ours && !up && !IsModifier(event->vkCode))) {
        // Another key pressed (a held key stops repeating then) or a release
        // never seen: the key is the user's again.
        self->StopSwallowing();
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    if (!ours)
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    if (up) {
        // The release goes on: it ends the key for whoever saw it go down.
        self->StopSwallowing();
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    return 1; // a press or a repeat of the held key: nobody gets it
}

bool Win32Keyboard::IsDown(int key) {
    return (::GetAsyncKeyState(key) & 0x8000) != 0;
}

bool Win32Keyboard::CanReach(HWND window) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    if (pid == 0 || pid == ::GetCurrentProcessId())
        return true;
    OwnedHandle other(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!other)
        return true; // unknown: what the system does with the input tells
    DWORD theirs = IntegrityLevel(other.get());
    DWORD ours = IntegrityLevel(::GetCurrentProcess());
    return theirs == 0 || ours == 0 || theirs <= ours;
}

std::size_t Win32Keyboard::Send(const std::vector<KeyStroke>& strokes) {
    std::vector<INPUT> inputs;
    for (const KeyStroke& k : strokes) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = static_cast<WORD>(k.vk);
        in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(k.vk, 0)); // MAPVK_VK_TO_VSC
        in.ki.dwFlags = (k.up ? KEYEVENTF_KEYUP : 0) | (k.extended ? KEYEVENTF_EXTENDEDKEY : 0);
        in.ki.dwExtraInfo = kOwnKeys;
        inputs.push_back(in);
    }
    if (inputs.empty())
        return 0;
    return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

} // namespace calico
