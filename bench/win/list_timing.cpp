// Times tempra's main window at scale under Windows (Wine), outside any test:
//
//   tempra_list_timing make FILE N         writes a schedule of N events
//   tempra_list_timing start EXE FILE RUNS starts EXE FILE RUNS times and prints,
//                                          per run, the milliseconds until its
//                                          caption names the file and its list
//                                          holds the file's events
//   tempra_list_timing bare EXE RUNS       starts EXE (a bare window program)
//                                          RUNS times and prints, per run, the
//                                          milliseconds until its window shows
//   tempra_list_timing paths FILE REPS     opens FILE in the real application
//                                          object with its window shown and
//                                          prints the milliseconds of each
//                                          path that rebuilds or walks the
//                                          list, REPS times each
//
// Output lines are "name milliseconds", one per measurement, so that a script
// can gather them over several runs and tabulate medians.
#include "ascii_case.h"
#include "dry_launch_effects.h"
#include "resource.h"
#include "schedule_file.h"
#include "tempra.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace tempra;

double NowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// ---- make ----

// A mixed schedule: descriptions of different lengths, every frequency,
// half of the events disabled, the enabled ones due years from now (so
// that nothing launches while the program is timed).
int Make(const std::string& file, int count) {
    static const char* const words[] = {"Backup", "mail",   "folders", "of",      "the",
                                        "weekly", "report", "server",  "archive", "notes"};
    static const uint32_t frequencies[] = {OneTime, Hourly, Daily,    Weekly,  WeekDays,
                                           Monthly, Yearly, WeekEnds, Interval};
    EventList events;
    const Time base = Time(Date(1, 1, 2035), 8, 0, 0);
    for (int i = 0; i < count; ++i) {
        auto e = std::make_unique<Event>();
        char number[16];
        std::snprintf(number, sizeof number, "%05d", i);
        std::string d = std::string(words[i % 10]) + " " + number;
        for (int w = 0; w < (i * 7) % 5; ++w)
            d += std::string(" ") + words[(i + w) % 10];
        e->description = d.substr(0, 40);
        e->frequency = frequencies[i % 9];
        e->enabled = i % 2;
        e->action = DisplayMessage;
        e->messageText = "timing";
        e->nextScheduled = base + static_cast<uint32_t>((i * 7919) % 31536000);
        events.push_back(std::move(e));
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << WriteSchedule(events);
    return out ? 0 : 1;
}

// ---- start ----

// A shown top-level window of a process whose caption holds a text.
struct CaptionSearch {
    DWORD pid;
    std::string wanted;
    HWND found = nullptr;
};

BOOL CALLBACK FindCaption(HWND hwnd, LPARAM lParam) {
    auto* s = reinterpret_cast<CaptionSearch*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid != s->pid || !::IsWindowVisible(hwnd))
        return TRUE;
    char text[512] = "";
    ::GetWindowTextA(hwnd, text, sizeof text);
    if (std::string(text).find(s->wanted) == std::string::npos)
        return TRUE;
    s->found = hwnd;
    return FALSE;
}

BOOL CALLBACK FindEventList(HWND hwnd, LPARAM lParam) {
    if (::GetDlgCtrlID(hwnd) != IDW_EVENTLIST)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hwnd;
    return FALSE;
}

// The lines in tempra's list, -1 while there is no list or it does not answer.
int ListCount(HWND frame) {
    HWND list = nullptr;
    ::EnumChildWindows(frame, &FindEventList, reinterpret_cast<LPARAM>(&list));
    DWORD_PTR count = 0;
    if (!list || !::SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 1000, &count))
        return -1;
    return static_cast<int>(count);
}

// Starts a command line and waits until `ready` finds the window it waits
// for; prints "name milliseconds" and closes that window.
int TimeStart(const char* name, std::string commandLine,
              const std::function<HWND(DWORD pid)>& ready) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const double started = NowMs();
    if (!::CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &si, &pi)) {
        std::fprintf(stderr, "cannot start %s\n", commandLine.c_str());
        return 1;
    }
    double elapsed = -1;
    HWND found = nullptr;
    while (NowMs() - started < 120000) {
        found = ready(pi.dwProcessId);
        if (found) {
            elapsed = NowMs() - started;
            break;
        }
        ::Sleep(2);
    }
    if (found)
        ::PostMessageA(found, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(pi.hProcess, 30000) != WAIT_OBJECT_0)
        ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    std::printf("%s %.1f\n", name, elapsed);
    std::fflush(stdout);
    return found ? 0 : 1;
}

// Until the list holds the schedule: the caption names the file (it is set
// once the list is filled) and the list has a line for each of its events.
int Start(const std::string& exe, const std::string& file, int runs) {
    EventList events;
    ReadScheduleFile(file, events);
    const int expected = static_cast<int>(events.size());
    for (int run = 0; run < runs; ++run) {
        const int failed = TimeStart(
            "start until the list holds the schedule", "\"" + exe + "\" " + file,
            [&](DWORD pid) -> HWND {
                CaptionSearch search{pid, "[" + suite::AsciiLowered(file) + "]"};
                ::EnumWindows(&FindCaption, reinterpret_cast<LPARAM>(&search));
                return search.found && ListCount(search.found) == expected ? search.found : nullptr;
            });
        if (failed)
            return failed;
    }
    return 0;
}

// Until the bare window is shown.
int Bare(const std::string& exe, int runs) {
    for (int run = 0; run < runs; ++run) {
        const int failed = TimeStart("bare window start", "\"" + exe + "\"", [](DWORD pid) {
            CaptionSearch search{pid, "Bare window"};
            ::EnumWindows(&FindCaption, reinterpret_cast<LPARAM>(&search));
            return search.found;
        });
        if (failed)
            return failed;
    }
    return 0;
}

// ---- paths ----

// Nothing beeps, shows a message, starts or ends the session; the current
// directory and the keyboard are the program's own.
class QuietEffects : public DryLaunchEffects {
  public:
    explicit QuietEffects(LaunchEffects& real) : real_(real) {}
    std::string GetCurrentDir() override { return real_.GetCurrentDir(); }
    bool SetCurrentDir(const std::string& dir) override { return real_.SetCurrentDir(dir); }
    KeySink& Keys() override { return real_.Keys(); }
    const KeyboardLayout& Layout() override { return real_.Layout(); }

  private:
    LaunchEffects& real_;
};

// Answers the font dialog with two fonts in turn.
class FontPrompts : public TempraPrompts {
  public:
    bool AskFileName(HWND, const char*, DWORD, std::string&) override { return false; }
    bool AskFont(HWND, LOGFONTA& font) override {
        font = LOGFONTA{};
        font.lfHeight = (++turn_ % 2) ? -13 : -11;
        font.lfWeight = FW_NORMAL;
        lstrcpyA(font.lfFaceName, (turn_ % 2) ? "Arial" : "MS Sans Serif");
        return true;
    }
    bool EditEvent(HWND, Event&, const std::string&, bool) override { return false; }

  private:
    int turn_ = 0;
};

class Paths {
  public:
    Paths(const std::string& file, int reps) : file_(file), reps_(reps) {
        app_.SetShowSplash(false);
        app_.SetPrompts(prompts_);
        app_.SetLaunchEffects(effects_);
        app_.InitInstance();
        Settle();
    }

    void Run() {
        Time("open", [&] { app_.OpenFile(file_); });
        const int count = static_cast<int>(app_.Events().size());
        const int middle = count / 2;
        Time("sort by frequency", [&] { Command(CM_SORTBYFREQUENCY); });
        Time("sort by schedule", [&] { Command(CM_SORTBYNEXTSCHEDULED); });
        Time("sort by description", [&] { Command(CM_SORTBYDESCRIPTION); });
        Time("font change", [&] { Command(CM_SELECTFONT); });
        Time("rebuild", [&] {
            app_.ClearEventList();
            app_.FillEventList();
        });
        Time("save", [&] { Command(CM_FILESAVE); });
        // A launch saves the file as well as rebuilding the list.
        Time("auto launch", [&] {
            Select(middle);
            Command(CM_EVENTAUTOLAUNCH);
        });
        Time("enable", [&] {
            Select(middle);
            Command(CM_EVENTENABLE);
        });
        HWND list = app_.Client().List().Handle();
        Time("page down x20", [&] {
            for (int i = 0; i < 20; ++i) {
                ::SendMessageA(list, WM_VSCROLL, SB_PAGEDOWN, 0);
                Settle();
            }
        });
        Time("scroll to end and back", [&] {
            ::SendMessageA(list, WM_VSCROLL, SB_BOTTOM, 0);
            Settle();
            ::SendMessageA(list, WM_VSCROLL, SB_TOP, 0);
        });
        Time("arrow down x20", [&] {
            Select(middle);
            for (int i = 0; i < 20; ++i) {
                ::SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
                Settle();
            }
        });
        HWND client = app_.Client().Handle();
        Time("scroll sideways", [&] {
            ::SendMessageA(client, WM_HSCROLL, SB_RIGHT, 0);
            Settle();
            ::SendMessageA(client, WM_HSCROLL, SB_LEFT, 0);
        });
        HWND frame = app_.Frame().Handle();
        RECT r;
        ::GetWindowRect(frame, &r);
        int grow = 0;
        Time("resize", [&] {
            grow = 40 - grow;
            ::MoveWindow(frame, r.left, r.top, r.right - r.left + grow, r.bottom - r.top + grow,
                         TRUE);
        });
        Time("delete", [&] {
            Select(middle);
            Command(CM_EVENTDELETE);
        });
        std::printf("events %d\n", count);
    }

  private:
    // Everything the command left to do, its painting included.
    void Settle() {
        ::UpdateWindow(app_.Frame().Handle());
        app_.PumpWaitingMessages();
    }
    void Command(UINT id) { ::SendMessageA(app_.Frame().Handle(), WM_COMMAND, id, 0); }
    void Select(int index) { app_.Client().List().SetSel(index); }

    void Time(const char* name, const std::function<void()>& step) {
        for (int i = 0; i < reps_; ++i) {
            Settle();
            const double t0 = NowMs();
            step();
            Settle();
            std::printf("%s %.2f\n", name, NowMs() - t0);
        }
        std::fflush(stdout);
    }

    std::string file_;
    int reps_;
    Tempra app_{std::string(), SW_SHOWNORMAL};
    FontPrompts prompts_;
    QuietEffects effects_{app_.SystemEffects()};
};

int Usage() {
    std::fprintf(stderr, "usage: tempra_list_timing make FILE N | start EXE FILE RUNS | "
                         "bare EXE RUNS | paths FILE REPS\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return Usage();
    const std::string command = argv[1];
    if (command == "make")
        return Make(argv[2], std::atoi(argv[3]));
    if (command == "start" && argc >= 5)
        return Start(argv[2], argv[3], std::atoi(argv[4]));
    if (command == "bare")
        return Bare(argv[2], std::atoi(argv[3]));
    if (command == "paths") {
        Paths(argv[2], std::max(1, std::atoi(argv[3]))).Run();
        return 0;
    }
    return Usage();
}
