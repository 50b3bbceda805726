#pragma once
// A decorated frame: menu, a client window, a control bar on a chosen side and
// a status bar at the bottom. Menus are enabled through the command enablers
// when they open; the status bar shows the hint of the item or button under
// the mouse; a command whose id is a decoration's id shows or hides it.
#include "bars.h"
#include "window.h"

namespace winlayer {

class DecoratedFrame : public Window {
  public:
    enum Side { Top, Left, Right };

    static const char* ClassName() { return "WinlayerFrame"; }

    // The client receives the commands the frame does not take; the client
    // passes them on to its own command target (the application).
    HWND Create(const char* caption, const RECT& placement, HMENU menu, HICON icon, Window* client,
                DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, DWORD exStyle = 0);

    Window* Client() const { return client_; }
    ControlBar& GetControlBar() { return controlBar_; }
    StatusBar& GetStatusBar() { return statusBar_; }

    // Places the control bar on a side (horizontal at the top, vertical at the sides).
    void InsertControlBar(Side side);
    Side ControlBarSide() const { return side_; }
    // Shows or hides a decoration (the control bar or the status bar) by its id.
    void ToggleDecoration(UINT id);
    bool IsDecorationShown(UINT id) const;

    void Layout();
    // Brings the buttons up to date with their enablers.
    void IdleAction();

  protected:
    // Asked before the frame closes or the session ends.
    virtual bool CanClose() { return true; }
    // The frame is about to be drawn at another DPI (its bars are redone
    // already): what the frame's owner sizes itself is redone here.
    virtual void DpiChanged(int /*dpi*/) {}
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    void EnableMenu(HMENU popup);
    Window* client_ = nullptr;
    ControlBar controlBar_;
    StatusBar statusBar_;
    Side side_ = Top;
};

} // namespace winlayer
