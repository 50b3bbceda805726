#pragma once
// The start-up picture: a borderless topmost popup centred on the screen that
// shows a bitmap and closes itself after a while or at the first mouse click.
#include "gdi.h"
#include "window.h"

namespace tempra {

class TSplashWindow : public winlayer::Window {
  public:
    // Shows the bitmap resource for at most milliseconds.
    bool Show(UINT bitmapId, UINT milliseconds);

  protected:
    void SetupWindow() override;

  private:
    LRESULT EvPaint(WPARAM, LPARAM);
    LRESULT EvTimer(WPARAM, LPARAM);
    LRESULT EvClick(WPARAM, LPARAM);
    LRESULT EvCaptureChanged(WPARAM, LPARAM);

    winlayer::Bitmap bitmap_;
    UINT milliseconds_ = 0;
    bool closing_ = false;

    WL_MESSAGE_TABLE(TSplashWindow, winlayer::Window);
};

} // namespace tempra
