#pragma once
// The event information dialog: a read-only summary of one event.
#include "event.h"
#include "window.h"

#include <string>

namespace tempra {

class DlgEventInfo : public winlayer::DlgBase {
  public:
    DlgEventInfo(HWND parent, const Event& event);
    // Runs the dialog modally over the parent.
    INT_PTR Execute() { return DlgBase::Execute(parent_); }
    // The due time of the event's last missed run, kept by the scheduler for
    // the run; none when invalid.
    void SetLastMissed(Time due) { lastMissed_ = due; }
    // The centring rule of every dialog: over the parent's client area.
    void Center();
    // The last result of the event's program, in words; "None" unless set.
    void SetLastResult(const std::string& text) { lastResult_ = text; }

  protected:
    void SetupWindow() override;

  private:
    void CmHelp();
    LRESULT EvHelp(WPARAM, LPARAM); // F1 while the dialog is open

    HWND parent_;
    const Event& event_;
    Time lastMissed_;
    std::string lastResult_ = "None";

    WL_MESSAGE_TABLE(DlgEventInfo, winlayer::DlgBase);
};

} // namespace tempra
