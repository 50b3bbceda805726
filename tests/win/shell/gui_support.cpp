/*
 * Test helpers that drive the application's real windows. ScratchDir makes a uniquely named temp
 * folder current until destruction, then deletes its files. ScriptedPrompts answers dialogs from
 * queued values and records each call. BoxAnswerer runs a thread timer that finds a visible dialog
 * of this thread, reads its caption and text, and posts a button click. AppUnderTest builds the
 * application with a fixed clock and scripted prompts, and pumps waiting messages after each
 * command, key or drop so its effects are visible before the call returns.
 */
#include "gui_support.h"

#include "ascii_case.h"
#include "resource.h"

#include <shlobj.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace guitest {

// ---- scratch directory ----

ScratchDir::ScratchDir() {
    char buf[MAX_PATH];
    ::GetCurrentDirectoryA(sizeof buf, buf);
    previous_ = buf;
    char temp[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    // The serial is shared by every ScratchDir in the process, and the loop retries until
    // CreateDirectoryA succeeds. Process 4120 gets tempra_gui_4120_1, or tempra_gui_4120_2 if that
    // already exists.
    static int serial = 0;
    for (;;) {
        path_ = std::string(temp) + "tempra_gui_" + std::to_string(::GetCurrentProcessId()) + "_" +
                std::to_string(++serial);
        if (::CreateDirectoryA(path_.c_str(), nullptr))
            break;
    }
    ::SetCurrentDirectoryA(path_.c_str());
}

// The previous directory is restored first, because a folder that is the current directory cannot
// be removed.
ScratchDir::~ScratchDir() {
    ::SetCurrentDirectoryA(previous_.c_str());
    WIN32_FIND_DATAA fd;
    std::string pattern = path_ + "\\*";
    HANDLE h = ::FindFirstFileA(pattern.c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = path_ + "\\" + fd.cFileName;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // A leading dot covers the "." and ".." entries, which must not be removed.
                if (fd.cFileName[0] != '.')
                    ::RemoveDirectoryA(name.c_str());
            } else {
                ::DeleteFileA(name.c_str());
            }
        } while (::FindNextFileA(h, &fd));
        ::FindClose(h);
    }
    ::RemoveDirectoryA(path_.c_str());
}

// ---- prompts ----

bool ScriptedPrompts::AskFileName(HWND, const char* title, DWORD flags, std::string& name) {
    // Title and flags are logged before the queue is checked, so a call with no scripted name
    // still shows in fileTitles and fileFlags.
    fileTitles.push_back(title ? title : "");
    fileFlags.push_back(flags);
    if (fileNames.empty())
        return false;
    name = fileNames.front();
    fileNames.pop_front();
    // A queued empty name is consumed and reported as a cancel.
    return !name.empty();
}

bool ScriptedPrompts::AskFont(HWND, LOGFONTA& chosen) {
    if (!font)
        return false;
    chosen = *font;
    return true;
}

bool ScriptedPrompts::EditEvent(HWND, tempra::Event& event, const std::string& label,
                                bool validateDescription) {
    RecordEdit(label, validateDescription);
    return editor ? editor(event, label) : false;
}

void ScriptedPrompts::RecordEdit(const std::string& label, bool validateDescription) {
    editLabels.push_back(label);
    editValidation.push_back(validateDescription);
    // Records whether scheduling was off while the editor was open, but only when app was set;
    // AppUnderTest sets it before InitInstance.
    if (app)
        schedulingDisabledWhileEditing.push_back(app->SchedulingDisabled());
}

// ---- message boxes ----

namespace {

struct DialogSearch {
    bool (*accept)(HWND);
    HWND found;
};

BOOL CALLBACK FindDialogProc(HWND hwnd, LPARAM out) {
    auto* search = reinterpret_cast<DialogSearch*>(out);
    char cls[16] = "";
    ::GetClassNameA(hwnd, cls, sizeof cls);
    // "#32770" is the system dialog class, which message boxes use. Returning FALSE stops the
    // enumeration at the first match.
    if (lstrcmpA(cls, "#32770") == 0 && ::IsWindowVisible(hwnd) &&
        (!search->accept || search->accept(hwnd))) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK LongestStatic(HWND hwnd, LPARAM out) {
    char cls[16] = "";
    ::GetClassNameA(hwnd, cls, sizeof cls);
    // Keeps the longest Static child text, up to 511 characters; shorter statics such as an icon
    // lose to the message.
    if (lstrcmpiA(cls, "Static") == 0) {
        char text[512] = "";
        ::GetWindowTextA(hwnd, text, sizeof text);
        auto* best = reinterpret_cast<std::string*>(out);
        if (std::string(text).size() > best->size())
            *best = text;
    }
    return TRUE;
}

// The one answerer the timer callback reaches. A newer BoxAnswerer replaces it, and any destructor
// clears it.
BoxAnswerer* g_answerer = nullptr;

} // namespace

HWND FindDialog(bool (*accept)(HWND)) {
    DialogSearch search{accept, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindDialogProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

SeenBox ReadBox(HWND box) {
    SeenBox seen;
    char caption[256] = "";
    ::GetWindowTextA(box, caption, sizeof caption);
    seen.caption = caption;
    ::EnumChildWindows(box, &LongestStatic, reinterpret_cast<LPARAM>(&seen.text));
    return seen;
}

BoxAnswerer::BoxAnswerer(std::vector<int> answers) : answers_(answers.begin(), answers.end()) {
    g_answerer = this;
    // With no window the timer fires through the thread's message dispatch, so boxes are answered
    // only while the thread pumps messages, as a modal box's own loop does.
    timer_ = ::SetTimer(nullptr, 0, 50, &BoxAnswerer::Tick);
}

BoxAnswerer::~BoxAnswerer() {
    ::KillTimer(nullptr, timer_);
    g_answerer = nullptr;
}

void CALLBACK BoxAnswerer::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_answerer)
        g_answerer->Poll();
}

// Each tick answers at most one dialog. When the scripted answers run out, IDCANCEL is used.
void BoxAnswerer::Poll() {
    HWND box = FindDialog();
    if (!box)
        return;
    seen_.push_back(ReadBox(box));
    int answer = IDCANCEL;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(box, answer)));
}

// ---- the application ----

AppUnderTest::AppUnderTest(const std::string& startupFile)
    : clock_(tempra::LocalDateTime{2030, 6, 15, 10, 0, 5}),
      time_(tempra::TimeEnvironment{&clock_, tempra::PlatformLocalTimeRules()}),
      app_(std::make_unique<tempra::Tempra>(startupFile, SW_HIDE)) {
    prompts_.app = app_.get();
    app_->SetShowSplash(false);
    app_->SetPrompts(prompts_);
    app_->InitInstance();
    Pump();
}

void AppUnderTest::Command(UINT id) {
    ::SendMessageA(Frame(), WM_COMMAND, id, 0);
    Pump();
}

void AppUnderTest::Key(UINT vk, bool ctrl, bool shift) {
    BYTE state[256];
    ::GetKeyboardState(state);
    BYTE saved[256];
    memcpy(saved, state, sizeof state);
    // Only Ctrl and Shift are forced (0x80 means pressed), so accelerator translation sees the
    // chosen modifiers whatever the real keyboard holds.
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    state[VK_SHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(state);
    HWND target = ::GetFocus() ? ::GetFocus() : Frame();
    ::PostMessageA(target, WM_KEYDOWN, vk, 1);
    Pump();
    ::SetKeyboardState(saved);
}

void AppUnderTest::OpenMenus() {
    HMENU bar = ::GetMenu(Frame());
    int n = ::GetMenuItemCount(bar);
    for (int i = 0; i < n; ++i)
        ::SendMessageA(Frame(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(::GetSubMenu(bar, i)),
                       MAKELPARAM(i, FALSE));
}

bool AppUnderTest::Greyed(UINT id) {
    OpenMenus();
    return (::GetMenuState(::GetMenu(Frame()), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

bool AppUnderTest::Checked(UINT id) {
    OpenMenus();
    return (::GetMenuState(::GetMenu(Frame()), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

bool AppUnderTest::SystemChecked(UINT id) {
    // The system menu is read as it is, without being opened first.
    return (::GetMenuState(::GetSystemMenu(Frame(), FALSE), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

std::vector<std::string> AppUnderTest::Lines() {
    std::vector<std::string> lines;
    auto& list = app_->Client().List();
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list.GetLine(i));
    return lines;
}

std::string AppUnderTest::Caption() {
    return app_->Frame().GetText();
}

RECT AppUnderTest::WindowRect() {
    RECT r;
    ::GetWindowRect(Frame(), &r);
    return r;
}

void AppUnderTest::AddEvents(const std::vector<std::string>& programs) {
    std::vector<tempra::TFileDrop> drops;
    for (const std::string& p : programs) {
        tempra::TFileDrop d;
        d.fileName = p;
        drops.push_back(d);
    }
    app_->AddFiles(drops);
    Pump();
}

void AppUnderTest::Drop(HWND target, const std::vector<std::string>& files) {
    std::string names;
    for (const std::string& f : files)
        names += f + '\0';
    names += '\0';
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(mem));
    // pFiles is the offset of the name list, which starts right after the header; fWide FALSE
    // marks the names as ANSI.
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = POINT{10, 10};
    drop->fNC = FALSE;
    drop->fWide = FALSE;
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size());
    ::GlobalUnlock(mem);
    // The receiver ends the drop, which frees the memory.
    ::SendMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(mem), 0);
    Pump();
}

// ---- files ----

std::string Kept(const std::string& name) {
    return suite::AsciiLowered(tempra::FullPath(name));
}

std::string ReadFileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream out;
    // A file that cannot be opened yields an empty string.
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool Shown(HWND hwnd) {
    // Reads the window's own WS_VISIBLE style, so a hidden parent does not make it false.
    return (::GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool Exists(const std::string& name) {
    return ::GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace guitest
