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

} // namespace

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
        inputs.push_back(in);
    }
    if (inputs.empty())
        return 0;
    return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

} // namespace calico
