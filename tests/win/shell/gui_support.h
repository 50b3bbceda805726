#pragma once
// Helpers for driving tempra's real windows in a test: a private current
// directory, scripted answers to the common dialogs and the property sheet,
// and an answerer that reads and presses message boxes.
#include "local_time.h"
#include "tempra.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace guitest {

// A fresh directory made current for the test's lifetime.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string previous_;
    std::string path_;
};

class ScriptedPrompts : public tempra::TempraPrompts {
  public:
    // File names given to the next file dialogs; an empty name cancels.
    std::deque<std::string> fileNames;
    // Titles the file dialogs were opened with ("" for the system's own).
    std::vector<std::string> fileTitles;
    std::vector<DWORD> fileFlags;
    // The property sheet: changes the copy and answers OK (true) or Cancel.
    std::function<bool(tempra::Event&, const std::string& label)> editor;
    std::vector<std::string> editLabels;
    std::vector<bool> editValidation;
    std::vector<bool> schedulingDisabledWhileEditing;
    tempra::Tempra* app = nullptr;
    // The font chosen in the font dialog; nothing set cancels.
    std::unique_ptr<LOGFONTA> font;

    bool AskFileName(HWND, const char* title, DWORD flags, std::string& name) override;
    bool AskFont(HWND, LOGFONTA& font) override;
    bool EditEvent(HWND, tempra::Event& event, const std::string& label,
                   bool validateDescription) override;

  protected:
    // Records a call of EditEvent in the lists above.
    void RecordEdit(const std::string& label, bool validateDescription);
};

// A message box as the user reads it: its caption and its text (the longest
// static text in it).
struct SeenBox {
    std::string caption;
    std::string text;
    bool operator==(const SeenBox& o) const { return caption == o.caption && text == o.text; }
};
SeenBox ReadBox(HWND box);

// The first visible dialog of this thread that `accept` takes (any, without
// one); nullptr when there is none.
HWND FindDialog(bool (*accept)(HWND) = nullptr);

// Answers the message boxes that open while it lives, in order, with the
// button ids given; records each box's caption and text.
class BoxAnswerer {
  public:
    explicit BoxAnswerer(std::vector<int> answers);
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    using Box = SeenBox;
    const std::vector<Box>& Seen() const { return seen_; }

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void Poll();
    std::deque<int> answers_;
    std::vector<Box> seen_;
    UINT_PTR timer_ = 0;
};

// The application with its windows built but not put on screen (a window
// taken off the screen costs seconds under Wine), no start-up picture,
// scripted prompts,
// and a clock standing at 10:00:05 am on 6/15/30, a second on which the
// scheduler looks at no event.
class AppUnderTest {
  public:
    explicit AppUnderTest(const std::string& startupFile = std::string());
    tempra::Tempra& App() { return *app_; }
    ScriptedPrompts& Prompts() { return prompts_; }
    HWND Frame() { return app_->Frame().Handle(); }
    // A command as the menu sends it.
    void Command(UINT id);
    // A key through the application's message loop (accelerators).
    void Key(UINT vk, bool ctrl = false, bool shift = false);
    void Pump() { app_->PumpWaitingMessages(); }
    // Whether a menu item is greyed / checked after its menu was opened.
    bool Greyed(UINT id);
    bool Checked(UINT id);
    bool SystemChecked(UINT id);
    // The lines of the event list.
    std::vector<std::string> Lines();
    std::string Caption();
    RECT WindowRect();
    // Events made from these program files, as if dropped on the window.
    void AddEvents(const std::vector<std::string>& programs);
    // Drops files on a window the way the shell does (WM_DROPFILES).
    void Drop(HWND target, const std::vector<std::string>& files);

    tempra::FixedClock& Clock() { return clock_; }

  private:
    void OpenMenus();
    tempra::FixedClock clock_;
    tempra::ScopedTimeEnvironment time_;
    ScriptedPrompts prompts_;
    std::unique_ptr<tempra::Tempra> app_;
};

// Whether a window is switched on (its own visible style).
bool Shown(HWND hwnd);

// What the program keeps for a file named relative to the current folder:
// its full path, in lower case as the caption and the recent files show it.
std::string Kept(const std::string& name);

std::string ReadFileBytes(const std::string& name);
void WriteFileBytes(const std::string& name, const std::string& bytes);
bool Exists(const std::string& name);

} // namespace guitest
