#pragma once
// The about dialog: the program's name, version and legal notice, read from
// its version resource.
#include "window.h"

namespace tempra {

class DlgAbout : public winlayer::DlgBase {
  public:
    explicit DlgAbout(HWND parent);
    INT_PTR Execute() { return DlgBase::Execute(parent_); }

  protected:
    void SetupWindow() override;

  private:
    HWND parent_;
};

} // namespace tempra
