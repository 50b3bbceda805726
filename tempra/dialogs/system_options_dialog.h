#pragma once
// The "System Options" dialog: list columns, auto-load, the schedule
// resolution, the batch file editor and the log file viewer. It edits a
// record that the caller adopts on OK.
#include "pathedit.h"
#include "spinedit.h"
#include "system_options_record.h"
#include "window.h"

#include <string>

namespace tempra {

class DlgSystemOptions : public winlayer::DlgBase {
  public:
    DlgSystemOptions(HWND parent, SystemOptions& options);
    // Runs the dialog modally over the parent; IDOK when the record was written.
    INT_PTR Execute() { return DlgBase::Execute(parent_); }

  protected:
    void SetupWindow() override;
    // OK: the controls go into the record. A resolution typed outside its
    // range is pulled into it, as leaving the edit would; an untouched one
    // stays as it was, also one the range does not offer.
    void CmOk() override;

  private:
    void HelpBNClicked();
    LRESULT EvHelp(WPARAM, LPARAM);

    HWND parent_;
    SystemOptions& options_;
    TRangeSpinEdit resolution_;
    std::string shownResolution_;
    TEditorEdit batchEditor_;
    TEditorEdit logViewer_;

    WL_MESSAGE_TABLE(DlgSystemOptions, winlayer::DlgBase);
};

} // namespace tempra
