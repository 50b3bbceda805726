#pragma once
// The test dialog with one of each input control, as a page of the event
// sheet holds them: the objects are made with the dialog and bound when it
// sets up. OK asks the date and time edits whether they are valid.
#include "calendar.h"
#include "controls_test_ids.h"
#include "dateedit.h"
#include "pathedit.h"
#include "spinedit.h"

#include <vector>

namespace controltest {

class ControlDialog : public winlayer::DlgBase {
  public:
    explicit ControlDialog(tempra::EditorContext context = tempra::EditorContext())
        : DlgBase(winlayer::ModuleInstance(), IDD_CONTROLS_TEST), directory(IDC_T_DIRECTORY, 260),
          commandLine(IDC_T_COMMANDLINE, 200, std::move(context)), editor(IDC_T_EDITOR, 80),
          interval(IDC_T_INTERVAL, 4, 1, 9999), resolution(IDC_T_RESOLUTION, 2, 1, 59),
          date(IDC_T_DATE), calendar(IDC_T_CALENDAR), time(IDC_T_TIME, 19), keys(IDC_T_KEYS, 768) {}

    tempra::TDirectoryEdit directory;
    tempra::TCommandLineEdit commandLine;
    tempra::TEditorEdit editor;
    tempra::TRangeSpinEdit interval;
    tempra::TRangeSpinEdit resolution;
    tempra::TDateEdit date;
    tempra::TCalendarEdit calendar;
    tempra::TTimeEdit time;
    tempra::MultiLineEdit keys;

    INT_PTR result = 0;       // how the dialog ended
    std::vector<int> changes; // EN_CHANGE notifications, by control id

  protected:
    void SetupWindow() override {
        for (tempra::TControlEdit* c : std::initializer_list<tempra::TControlEdit*>{
                 &directory, &commandLine, &editor, &interval, &resolution, &date, &calendar, &time,
                 &keys})
            c->Init(hwnd_);
        interval.SetValue(1, false, false);
        resolution.SetValue(10, false, false);
    }
    bool CanClose() override { return date.IsValid() && calendar.IsValid() && time.IsValid(); }
    void CmOk() override {
        if (CanClose()) {
            result = IDOK;
            CloseDialog(IDOK);
        }
    }
    void CmCancel() override {
        result = IDCANCEL;
        CloseDialog(IDCANCEL);
    }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
            changes.push_back(LOWORD(wParam));
        return DlgBase::HandleMessage(msg, wParam, lParam);
    }
};

} // namespace controltest
