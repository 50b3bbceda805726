#pragma once
// The application object: its own message loop, which hands window-less
// thread messages (a timer created without a window) to the application's
// message table, translates the main window's accelerators and gives modeless
// dialogs their keyboard interface.
#include "window.h"

namespace winlayer {

class Application : public EventHandler {
  public:
    Application() = default;

    // InitInstance, then the message loop until WM_QUIT. An error that escapes
    // is shown in a message box captioned "Exception" and the result is -1.
    int Run();

    Window* MainWindow() const { return mainWindow_; }
    HWND MainHandle() const { return mainWindow_ ? mainWindow_->Handle() : nullptr; }

    // Runs this loop until done turns true or WM_QUIT arrives (the quit is
    // posted again for the outer loop). Timer ticks keep arriving in it.
    void ModalLoop(const bool& done);

    // Handles every message waiting in the queue, then returns.
    void PumpWaitingMessages();

  protected:
    virtual void InitInstance() = 0;
    // Runs when the queue has become empty: keeps the buttons' states current.
    virtual void IdleAction() {}

    void SetMainWindow(Window* w) { mainWindow_ = w; }
    void SetAccelerators(HACCEL accel) { accel_ = accel; }

  private:
    int MessageLoop();
    void Handle(MSG& msg);

    Window* mainWindow_ = nullptr;
    HACCEL accel_ = nullptr;
};

} // namespace winlayer
