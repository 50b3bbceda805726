#pragma once
// The main frame of tempra: a decorated frame with the system-menu switches
// "&Enable Scheduling" and "&Always On Top", and a compact state in which the
// menu bar is put away and the caption shows "Tempra" alone.
#include "frame.h"

namespace tempra {

class Tempra;

class SchedulerFrame : public winlayer::DecoratedFrame {
  public:
    explicit SchedulerFrame(Tempra& app) : app_(app) {}

    bool Compact() const { return compact_; }
    bool AlwaysOnTop() const { return alwaysOnTop_; }
    bool SchedulingEnabled() const { return schedulingEnabled_; }
    // The menu bar, also while compact keeps it off the window.
    HMENU MenuBar() const { return compact_ ? menuBar_ : ::GetMenu(hwnd_); }

    void SetAlwaysOnTop(bool on);
    // Show or hide the control bar (id 3) and the status bar (id 32040).
    void ToggleControl();
    void ToggleStatus();
    void CmToggleSize();
    void CmToggleAlwaysOnTop();
    void CmToggleScheduling();

  protected:
    void SetupWindow() override;
    void CleanupWindow() override;
    bool CanClose() override;
    void DpiChanged(int dpi) override;

  private:
    LRESULT EvSysCommand(WPARAM, LPARAM);
    LRESULT EvDropFiles(WPARAM, LPARAM);
    LRESULT EvCopyData(WPARAM, LPARAM);
    LRESULT EvTimer(WPARAM, LPARAM);
    LRESULT EvTimeChange(WPARAM, LPARAM);
    LRESULT EvSettingChange(WPARAM, LPARAM);
    LRESULT EvPowerBroadcast(WPARAM, LPARAM);
    void CheckSystemItem(UINT id, bool on);

    Tempra& app_;
    bool compact_ = false;
    bool alwaysOnTop_ = false;
    bool schedulingEnabled_ = true;
    HMENU menuBar_ = nullptr; // kept while compact hides it

    WL_MESSAGE_TABLE(SchedulerFrame, winlayer::DecoratedFrame);
};

} // namespace tempra
