#pragma once
// One page of a tabbed property dialog: a child dialog built from its own
// template, shown while its tab is selected. OK and Cancel pressed on a page
// go to the property dialog.
#include "window.h"

#include <memory>
#include <string>

namespace tempra {

class TPropertyDialog;

class TPropertyPage : public winlayer::DlgBase {
  public:
    TPropertyPage(HINSTANCE instance, UINT templateId) : DlgBase(instance, templateId) {}

    // Tab selection through the property dialog; index -1 is the page's own.
    virtual void SelectTab(int index = -1);
    virtual void SelectNext();
    virtual void SelectPrevious();
    // Runs after the page became the selected one.
    virtual void AfterSelected() {}
    // Asked first when OK is pressed; a refusal selects the page and OK stops.
    virtual bool MayClose() { return true; }
    virtual void SelectOwnTab() { SelectTab(-1); }
    // Writes the page's controls back; a refusal keeps the dialog open.
    virtual bool SaveData() { return true; }

    // Index -1 is the page's own tab.
    void EnableTab(int index, bool enable);
    bool IsTabEnabled(int index = -1) const;
    // A message box over the property dialog.
    int MessageBox(const std::string& text, const std::string& caption, UINT type);
    // The property dialog's window.
    HWND GetParentWindow() const;

    TPropertyDialog* Dialog() const { return dialog_; }
    // The position the page was added at.
    int TabIndex() const { return index_; }

    // Creates the page's window inside the tab strip.
    HWND Create(HWND tabStrip) { return CreateModeless(tabStrip); }

  protected:
    void CmOk() override;
    void CmCancel() override;

  private:
    friend class TPropertyDialog;
    TPropertyDialog* dialog_ = nullptr;
    int index_ = -1;
};

// One tab: its caption (an "&" marks the mnemonic), its page, its width in
// pixels once laid out, and whether it can be selected.
struct TPropertyEntry {
    std::string caption;
    std::unique_ptr<TPropertyPage> page;
    int width = 0;
    bool enabled = true;
};

// Gives every child of the window, at any depth, the stock variable-pitch
// font; static controls that show "&" as it stands keep theirs.
void UseSmallFont(HWND window);

} // namespace tempra
