#pragma once
// The questions the program puts to the user through the system's common
// dialogs and the event property sheet. The program uses SystemPrompts; the
// window tests give their own answers.
#include "event.h"
#include "windefs.h"

#include <string>

namespace tempra {

class Tempra;

class TempraPrompts {
  public:
    virtual ~TempraPrompts() = default;
    // A file dialog with the schedule filter: for opening when the flags
    // require an existing file, otherwise for saving. Title null for the
    // system's own. False when the user cancels.
    virtual bool AskFileName(HWND owner, const char* title, DWORD flags, std::string& name) = 0;
    // The font dialog, starting from font. False when the user cancels.
    virtual bool AskFont(HWND owner, LOGFONTA& font) = 0;
    // The event property sheet on a copy of an event; true for OK.
    virtual bool EditEvent(HWND owner, Event& event, const std::string& label,
                           bool validateDescription) = 0;
};

class SystemPrompts : public TempraPrompts {
  public:
    explicit SystemPrompts(Tempra& app) : app_(app) {}
    bool AskFileName(HWND owner, const char* title, DWORD flags, std::string& name) override;
    bool AskFont(HWND owner, LOGFONTA& font) override;
    // The "Event" sheet in the application's own modal loop; its Test
    // launches through the application. A sheet the window layer cannot run
    // has said so in an "Error" box and answers false.
    bool EditEvent(HWND owner, Event& event, const std::string& label,
                   bool validateDescription) override;

  private:
    Tempra& app_;
};

} // namespace tempra
