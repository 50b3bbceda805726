#pragma once
// The bar of column titles above the event list. Each title is a borderless
// text gadget; a click on one posts its sort command to the bar's parent.
#include "gdi.h"
#include "win/accessible.h"
#include "window.h"

#include <memory>
#include <string>

namespace tempra {

class TLabelBar : public winlayer::Window {
  public:
    enum Label { DescriptionLabel, FrequencyLabel, NextScheduledLabel, LabelCount };

    TLabelBar();
    // The bar's font and pattern are those of the parent's DPI.
    HWND Create(HWND parent, UINT id);
    // Font, pattern and margins for another DPI; the parent lays the bar out
    // anew after it.
    void SetDpi(int dpi);

    void SetLabelText(Label label, const std::string& text);
    const std::string& LabelText(Label label) const { return gadgets_[label].text; }
    void SetLabelWidth(Label label, int width);
    int LabelWidth(Label label) const { return gadgets_[label].width; }
    // The width of a label's text in the bar's font, with the room around it.
    int MeasureLabel(Label label) const;
    // Where a label lies in the bar's client area.
    RECT LabelRect(Label label) const;
    // The height the bar wants: its font's height and a margin.
    int PreferredHeight() const;
    // The command of the label at a point, or 0.
    UINT CommandAt(POINT pt) const;

  private:
    struct Gadget {
        UINT command;
        int chars; // initial room, in average characters
        std::string text;
        int width = 0;
        int inset = 0;              // where the text starts inside the gadget
        mutable int textWidth = -1; // of the text in the bar's font, once measured
    };

    void SetupWindow() override;
    // The font and the pattern for dpi_; the metrics taken from the font.
    void MakeFontAndPattern();
    void Measure();
    LRESULT EvPaint(WPARAM, LPARAM);
    LRESULT EvEraseBkgnd(WPARAM, LPARAM);
    LRESULT EvLButtonDown(WPARAM, LPARAM);
    LRESULT EvGetObject(WPARAM, LPARAM);

    Gadget gadgets_[LabelCount];
    int height_ = 0; // PreferredHeight, from the font
    int dpi_ = 96;
    winlayer::Font font_;
    winlayer::Brush pattern_;
    std::unique_ptr<a11y::Facts> reader_;

    WL_MESSAGE_TABLE(TLabelBar, winlayer::Window);
};

} // namespace tempra
