#pragma once
// A dialog with a strip of tabs above a stack of pages, one page per tab and
// only the selected one visible. Pages are added to the windowless dialog;
// Execute creates every window, all pages included, and runs the dialog in
// the application's own message loop, so timer ticks without a window keep
// reaching the application while it is open.
//
//   TPropertyDialog sheet(owner, IDD_EVENT_FRAME);
//   sheet.Add("&Description", std::make_unique<MyPage>(...));
//   if (sheet.Execute(app) == IDOK) ...
#include "app.h"
#include "property_page.h"
#include "property_tab_strip.h"
#include "window.h"

#include <memory>
#include <string>
#include <vector>

namespace tempra {

class TPropertyDialog : public winlayer::DlgBase {
  public:
    using PageAction = void (*)(TPropertyPage& page, void* data);
    using PageTest = bool (*)(TPropertyPage& page, void* data);

    TPropertyDialog(HWND parent, UINT templateId, int tabStyle = TPropertyTab::kStackedStretched,
                    HINSTANCE module = winlayer::ModuleInstance());
    ~TPropertyDialog() override;

    // Places the tab strip over the client area less a margin of 8 pixels
    // (when the dialog opens and whenever it changes size).
    virtual void AdjustMargin();
    // Appends a tab; the dialog owns the page from now on.
    virtual void Add(const std::string& caption, std::unique_ptr<TPropertyPage> page,
                     bool enabled = true);

    // Runs the dialog until OK (1) or Cancel (2); 0 when it could not be
    // created. The windows up the parent chain that are not child windows
    // are disabled meanwhile. The pages' windows are gone afterwards.
    INT_PTR Execute(winlayer::Application& app);

    // OK: every page may close, then every page saves in tab order (the first
    // refusal stops it), then the pages' controls are checked; only then does
    // the dialog end with 1. Cancel ends it with 2 and nothing is saved.
    void CmOk() override;
    void CmCancel() override;
    // Ends the dialog with this result.
    virtual void CloseAction(INT_PTR result);

    virtual void SelectTab(int index);
    virtual void SelectNext();
    virtual void SelectPrevious();
    // Runs after a tab became the selected one, before the page's own.
    virtual void AfterSelected(int /*index*/) {}

    // Every page in tab order, with or without a window.
    void ForEachPage(PageAction action, void* data);
    TPropertyPage* FirstPageThat(PageTest test, void* data);
    // Index -1 is the selected page; throws std::out_of_range for no page.
    TPropertyPage& GetPageRef(int index = -1);
    int GetEntryCount() const { return tab_->Count(); }
    // Sends the message to every page that has a window.
    void SendMsgToEachPage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    void EnableTab(int index, bool enable) { tab_->EnableTab(index, enable); }
    bool IsTabEnabled(int index) const { return tab_->IsTabEnabled(index); }

    TPropertyTab& Tab() { return *tab_; }
    int Selected() const { return tab_->Selected(); }
    bool RunsModally() const { return runsModally_; }

  protected:
    void SetupWindow() override;
    void CleanupWindow() override;
    // The check of the pages' controls on OK (their validators), after the
    // pages saved; a page that refuses is selected.
    bool CanClose() override;

  private:
    LRESULT EvSysColorChange(WPARAM, LPARAM);
    LRESULT EvSize(WPARAM, LPARAM);

    HWND parent_;
    std::unique_ptr<TPropertyTab> tab_;
    bool runsModally_ = false;
    std::vector<HWND> disabledOwners_;
    bool done_ = false;
    INT_PTR result_ = IDCANCEL;

    WL_MESSAGE_TABLE(TPropertyDialog, winlayer::DlgBase);
};

} // namespace tempra
