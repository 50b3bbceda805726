#pragma once
// The "Event" sheet: six pages on a tabbed dialog, each editing one group of
// fields of an event. The sheet works on an event the caller made for it and
// writes the pages into it only on OK (or Test); whether that event is then
// kept is the caller's business.
//
//   DlgEvent sheet(owner, copy, true, context);
//   if (sheet.Execute() == IDOK) ... adopt the copy ...
#include "app.h"
#include "event.h"
#include "pathedit.h"
#include "property_sheet.h"

#include <functional>
#include <memory>
#include <string>

namespace tempra {

// What the sheet needs from the program: the application whose modal loop
// runs it (the scheduler's ticks keep arriving there), the launch of the
// working event for Test, and the command-line edit's batch file editor and
// effects.
struct EventSheetContext {
    winlayer::Application* app = nullptr;
    std::function<void(Event&)> testLaunch;
    EditorContext editor;
};

// The base of the six pages: the working event, Next, Previous and Help.
class BasePage : public TPropertyPage {
  public:
    BasePage(UINT templateId, Event& event);

    void AfterSelected() override {}
    bool SaveData() override { return true; }
    // The Help button: the page's topic; here the contents.
    virtual void CmHelp();

  protected:
    // Check boxes and radio buttons.
    void SetCheck(int id, bool checked) const;
    bool IsChecked(int id) const;
    // A control of the enabling rules: enabled and shown, or disabled and
    // hidden (its contents stay).
    void Activate(int id, bool on) const;
    // A plain edit's text limit, and its text up to that limit.
    void LimitText(int id, size_t limit) const;
    std::string ItemTextUpTo(int id, size_t limit) const;
    // The selected entry of a drop-down list; "" with none selected.
    std::string SelectedText(int id) const;

    Event& event_;

  private:
    void CmNext() { SelectNext(); }
    void CmPrevious() { SelectPrevious(); }
    void HelpClicked() { CmHelp(); }
    LRESULT EvHelp(WPARAM, LPARAM);

    WL_MESSAGE_TABLE(BasePage, TPropertyPage);
};

class DlgEvent {
  public:
    // The tab style of the event sheet: stacked rows with stretched widths.
    static constexpr int kTabStyle = TPropertyTab::kStackedStretched;

    // validateDescription: OK refuses an empty description.
    DlgEvent(HWND parent, Event& event, bool validateDescription, EventSheetContext context);
    ~DlgEvent();
    DlgEvent(const DlgEvent&) = delete;
    DlgEvent& operator=(const DlgEvent&) = delete;

    // Runs the sheet modally: IDOK (1), IDCANCEL (2), or 0 when the window
    // layer failed (an "Error" box has said so; the event may be half written).
    INT_PTR Execute();

    TPropertyDialog& Dialog() { return *dialog_; }

  private:
    HWND parent_;
    EventSheetContext context_;
    std::unique_ptr<TPropertyDialog> dialog_;
};

// The walk of Test: one page saves into the working event; the result does
// not matter. data is unused.
void SetEventFromDlg(TPropertyPage& page, void* data);

} // namespace tempra
