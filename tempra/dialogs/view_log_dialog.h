#pragma once
// The "View Log File" dialog: the log files that exist, in alphabetical
// order, the first selected; OK (or a double click) chooses one.
#include "window.h"

#include <string>
#include <vector>

namespace tempra {

class DlgViewLog : public winlayer::DlgBase {
  public:
    DlgViewLog(HWND parent, const std::vector<std::string>& names);
    INT_PTR Execute() { return DlgBase::Execute(parent_); }
    // The name chosen with OK.
    const std::string& Chosen() const { return chosen_; }

  protected:
    void SetupWindow() override;
    void CmOk() override;

  private:
    void HelpBNClicked();
    LRESULT EvHelp(WPARAM, LPARAM);
    void EvListDblClk();

    HWND parent_;
    const std::vector<std::string>& names_;
    std::string chosen_;

    WL_MESSAGE_TABLE(DlgViewLog, winlayer::DlgBase);
};

} // namespace tempra
