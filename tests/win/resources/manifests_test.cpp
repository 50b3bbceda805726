// The manifests built into alarm.exe, calico.exe and tempra.exe, read back by the
// platform's own loader (an activation context made from the executable's
// manifest resource): DPI awareness, the supported systems, and the execution
// level that decides whether Windows virtualises a standard user's writes.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Program {
    const char* name;
    const char* path;
    // ACTCTX_REQUESTED_RUN_LEVEL: 0 none asked for, 1 asInvoker.
    DWORD runLevel;
};

// Wakely asks for no execution level: with one, Windows would stop
// redirecting a standard user's writes to alarm.ini in the Windows folder,
// and every save would fail. calico and tempra run as the invoker.
const Program kPrograms[] = {
    {"alarm.exe", ALARM_EXE, 0},
    {"calico.exe", CALICO_EXE, 1},
    {"tempra.exe", TEMPRA_EXE, 1},
};

// An activation context made from an executable's manifest, as the loader
// makes it when the program starts.
class ActivationContext {
  public:
    explicit ActivationContext(const char* exe) {
        ACTCTXA request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = exe;
        request.lpResourceName = MAKEINTRESOURCEA(1);
        handle_ = CreateActCtxA(&request);
    }
    ActivationContext(const ActivationContext&) = delete;
    ActivationContext& operator=(const ActivationContext&) = delete;
    ~ActivationContext() {
        if (handle_ != INVALID_HANDLE_VALUE)
            ReleaseActCtx(handle_);
    }
    bool Made() const { return handle_ != INVALID_HANDLE_VALUE; }

    // A windowsSettings value of the manifest ("" when it has none).
    std::wstring Setting(const wchar_t* space, const wchar_t* name) const {
        using QueryFn = BOOL(WINAPI*)(DWORD, HANDLE, PCWSTR, PCWSTR, PWSTR, SIZE_T, SIZE_T*);
        static const auto query = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryActCtxSettingsW")));
        wchar_t value[128] = L"";
        SIZE_T written = 0;
        if (!query || !query(0, handle_, space, name, value, 128, &written))
            return L"";
        return value;
    }
    DWORD RunLevel() const {
        ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION info{};
        QueryActCtxW(0, handle_, nullptr, RunlevelInformationInActivationContext, &info,
                     sizeof info, nullptr);
        return static_cast<DWORD>(info.RunLevel);
    }
    // The supportedOS identifiers, in upper case.
    std::vector<std::string> SupportedSystems() const {
        BYTE buffer[512] = {};
        SIZE_T needed = 0;
        if (!QueryActCtxW(0, handle_, nullptr, CompatibilityInformationInActivationContext, buffer,
                          sizeof buffer, &needed))
            return {};
        // A count, then the elements: a GUID and a type, and on newer
        // systems a 64-bit version after them (the count then padded to 8
        // bytes), as the size of the whole tells.
        const DWORD count = *reinterpret_cast<const DWORD*>(buffer);
        const bool versioned = needed == 8 + 32 * count;
        const SIZE_T header = versioned ? 8 : 4, element = versioned ? 32 : 20;
        std::vector<std::string> ids;
        for (DWORD i = 0; i < count; ++i) {
            const BYTE* at = buffer + header + i * element;
            const GUID& id = *reinterpret_cast<const GUID*>(at);
            const DWORD type = *reinterpret_cast<const DWORD*>(at + sizeof(GUID));
            if (type != 1) // ACTCX_COMPATIBILITY_ELEMENT_TYPE_OS
                continue;
            char text[40];
            wsprintfA(text, "%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", id.Data1, id.Data2,
                      id.Data3, id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4],
                      id.Data4[5], id.Data4[6], id.Data4[7]);
            ids.push_back(text);
        }
        return ids;
    }

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

const wchar_t kSettings2005[] = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
const wchar_t kSettings2016[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

TEST(ProgramManifests, DeclareDpiAwarenessSupportedSystemsAndTheirExecutionLevel) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const ActivationContext context(program.path);
        ASSERT_TRUE(context.Made()) << "no manifest the platform can read";
        // Per-monitor v2 where the system knows it, else system-aware; the
        // older element (systems before Windows 10 1607 read only that).
        EXPECT_EQ(context.Setting(kSettings2016, L"dpiAwareness"), L"PerMonitorV2, System");
        EXPECT_EQ(context.Setting(kSettings2005, L"dpiAware"), L"true");
        EXPECT_EQ(context.RunLevel(), program.runLevel);
        std::vector<std::string> systems = context.SupportedSystems();
        std::sort(systems.begin(), systems.end());
        EXPECT_EQ(systems, (std::vector<std::string>{
                               "1F676C76-80E1-4239-95BB-83D0F6D0DA78", // Windows 8.1
                               "35138B9A-5D96-4FBD-8E2D-A2440225F93A", // Windows 7
                               "4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38", // Windows 8
                               "8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A", // Windows 10 and 11
                           }));
    }
}

} // namespace
