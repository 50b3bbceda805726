#pragma once
// Drives the real "Event" sheet that a command of the real application
// opens: the test's script runs inside the sheet's modal loop once the sheet
// is on screen, gives it real input and reads its controls.
#include "calendar.h"
#include "gui_support.h"
#include "property_sheet.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace sheettest {

// Tab order of the pages.
enum PageIndex { kDescription, kSchedule, kAction, kOptions, kKeys, kDuration };

// The open sheet, as the script sees it.
class SheetView {
  public:
    SheetView(tempra::Tempra& app, HWND dialog);

    HWND Dialog() const { return dialog_; }
    tempra::TPropertyDialog& Sheet() const { return *sheet_; }
    int Selected() const { return sheet_->Selected(); }
    HWND Page(int index) const;
    HWND Item(int page, int id) const { return ::GetDlgItem(Page(page), id); }
    // Whether a control is switched on: enabled and with its own visible style.
    bool Active(int page, int id) const;
    bool Checked(int page, int id) const;
    std::string Text(int page, int id) const;
    // The selected entry of a drop-down list, "" for none.
    std::string Selection(int page, int id) const;

    // ---- what a user does ----
    // A click on a tab of the strip.
    void ClickTab(int index);
    // A click on a button, check box or radio button of a page.
    void Click(int page, int id);
    // Chooses an entry of a drop-down list (the list tells its page).
    void Choose(int page, int id, const std::string& entry);
    // The focus to a control, its text selected, then the characters typed
    // one by one over it.
    void Type(int page, int id, const std::string& chars);
    // A key press on a control (WM_KEYDOWN / WM_KEYUP), no modifiers.
    void Key(int page, int id, UINT vk);
    // Real keyboard input through the system: modifiers down, the key, up.
    void Press(WORD vk, std::initializer_list<WORD> modifiers = {});
    // A click on the calendar button of a date edit; the pop-up it opened,
    // null for none.
    tempra::TPopupCalWin* OpenCalendar(int page, int id);
    // A press and release of the left button on a point of the pop-up.
    void ClickCalendar(tempra::TPopupCalWin& popup, POINT p);
    // Handles what is waiting until the queue is quiet.
    void Settle();

  private:
    tempra::Tempra& app_;
    HWND dialog_;
    tempra::TPropertyDialog* sheet_;
};

// Sends the command to the main window; once the sheet is on screen the
// script runs inside its loop. A sheet the script leaves open is cancelled
// and the session reports it. False when no sheet opened.
struct SheetRun {
    bool opened = false;
    bool leftOpen = false;
};
SheetRun WithSheet(guitest::AppUnderTest& ui, UINT command,
                   const std::function<void(SheetView&)>& script);
// The same, the sheet opened by what `open` does (keys a user presses).
SheetRun WithSheet(guitest::AppUnderTest& ui, const std::function<void()>& open,
                   const std::function<void(SheetView&)>& script);

// Answers the message boxes that open while it lives (any dialog of this
// thread but the sheet) by their text: the button given for the text, OK for
// a text not listed. Records every box it answered.
class Boxes {
  public:
    explicit Boxes(std::map<std::string, int> answers = {});
    ~Boxes();
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;

    using Box = guitest::SeenBox;
    const std::vector<Box>& Seen() const { return seen_; }

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void Poll();
    std::map<std::string, int> answers_;
    std::vector<Box> seen_;
    HWND answered_ = nullptr; // until it goes
    UINT_PTR timer_ = 0;
};

// The real sheet behind the scripted file dialogs of the window tests.
class SheetPrompts : public guitest::ScriptedPrompts {
  public:
    explicit SheetPrompts(tempra::Tempra& app) : system_(app) {}
    bool EditEvent(HWND owner, tempra::Event& event, const std::string& label,
                   bool validateDescription) override;

  private:
    tempra::SystemPrompts system_;
};

} // namespace sheettest
