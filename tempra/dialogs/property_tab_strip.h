#pragma once
// The tab strip of a property dialog: a control we draw ourselves, with rows
// of tabs stacked above the pages (the row of the selected tab always in
// front) and the pages as its children. It owns the entries and so the pages.
#include "gdi.h"
#include "property_page.h"
#include "tab_layout.h"
#include "win/accessible.h"
#include "window.h"

#include <memory>
#include <string>
#include <vector>

namespace tempra {

class TPropertyDialog;

class TPropertyTab : public winlayer::Window {
  public:
    static constexpr UINT kControlId = 29000;
    // The style the event sheet uses: stacked rows, stretched widths.
    static constexpr int kStackedStretched = 32;

    TPropertyTab(TPropertyDialog& dialog, int style);
    ~TPropertyTab() override;

    // Creates the strip in the dialog; its set-up creates every page's window.
    HWND Create(HWND dialog, const RECT& area);

    void Add(const std::string& caption, std::unique_ptr<TPropertyPage> page, bool enabled);
    int Count() const { return static_cast<int>(entries_.size()); }
    TPropertyEntry& Entry(int index) { return entries_.at(static_cast<size_t>(index)); }
    const TPropertyEntry& Entry(int index) const { return entries_.at(static_cast<size_t>(index)); }
    int Selected() const { return selected_; }
    int Style() const { return style_; }
    TPropertyDialog& Dialog() const { return dialog_; }
    HWND DialogHandle() const;

    // Makes the first usable tab the selected one once the pages exist.
    void Open();
    // -1 does nothing; the selected tab only takes the focus back.
    void SelectTab(int index);
    void SelectNext() { Step(+1); }
    void SelectPrevious() { Step(-1); }
    void EnableTab(int index, bool enable);
    bool IsTabEnabled(int index) const;
    // Enabled and its page has a window: Next, Previous, mnemonics and the
    // mouse select only these.
    bool IsUsable(int index) const;
    // The page whose window this is, or null.
    TPropertyPage* PageOf(HWND window) const;

    // ---- geometry in the strip's client coordinates ----
    const TabStripLayout& Layout() const { return layout_; }
    RECT TabRect(int index) const;
    RECT PageRect() const;
    int TabHeight() const { return tabHeight_; }
    COLORREF FaceColor() const { return face_; }

  protected:
    void SetupWindow() override;

  private:
    LRESULT EvPaint(WPARAM, LPARAM);
    LRESULT EvEraseBkgnd(WPARAM, LPARAM);
    LRESULT EvSize(WPARAM, LPARAM);
    LRESULT EvLButtonDown(WPARAM, LPARAM);
    LRESULT EvKeyDown(WPARAM, LPARAM);
    LRESULT EvGetDlgCode(WPARAM, LPARAM);
    LRESULT EvSetFocus(WPARAM, LPARAM);
    LRESULT EvKillFocus(WPARAM, LPARAM);
    LRESULT EvSysColorChange(WPARAM, LPARAM);
    LRESULT EvGetObject(WPARAM, LPARAM);

    void ReadColors();
    void MakeFonts();
    void Relayout();
    void PlacePages();
    void Step(int step);
    void ShowSelectedPage();
    void InvalidateTab(int index);
    void Draw(HDC dc, const RECT& client);
    void DrawPageFrame(HDC dc, const RECT& client);
    void DrawTab(HDC dc, int index, bool selected);

    TPropertyDialog& dialog_;
    int style_;
    std::vector<TPropertyEntry> entries_;
    int selected_ = 0;
    TabStripLayout layout_;
    HFONT normalFont_ = nullptr; // the stock font, not ours to delete
    winlayer::Font boldFont_;
    int tabHeight_ = 0;
    COLORREF highlight_ = 0, face_ = 0, shadow_ = 0, frame_ = 0;
    std::unique_ptr<a11y::Facts> reader_;

    WL_MESSAGE_TABLE(TPropertyTab, winlayer::Window);
};

} // namespace tempra
