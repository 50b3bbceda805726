#pragma once
// The message dialog of a Display Message event: modeless and topmost, so
// scheduling goes on while it is open and several can be open at once.
#include "event.h"
#include "window.h"

#include <string>

namespace tempra {

class DlgMessage : public winlayer::DlgBase {
  public:
    // Opens a dialog with the event's message over the main window; it frees
    // itself when closed. Null when it could not be built (an "Error" box has
    // then told the user why).
    static HWND Show(HWND parent, const Event& event);

    // Centred on the screen, kept on it, and made topmost.
    void Center();

  protected:
    void SetupWindow() override;
    void OnDestroyed() override { delete this; }

  private:
    explicit DlgMessage(const std::string& text);

    std::string text_; // a copy: the event may go while the dialog is open
};

} // namespace tempra
