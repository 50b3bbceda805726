#pragma once
// The list of event lines, one "description\tfrequency\tnext" text per line.
// The lines live here and the list box only counts them (a data-less,
// owner-drawn list box), so that a rebuild of thousands of lines is one
// message; the box still answers LB_GETTEXT and types ahead like one that
// stores its strings.
#include "gdi.h"
#include "list_text.h"
#include "win/accessible.h"
#include "window.h"

#include <memory>
#include <string>
#include <vector>

namespace tempra {

class TMainListBox : public winlayer::Window {
  public:
    // Sent to the parent when a description is longer than any before.
    static constexpr UINT WM_RESIZEGADGETS = WM_USER + 100;

    TMainListBox();
    HWND Create(HWND parent, UINT id);

    // Appends lines (a text ends at its first NUL, as in a list box); a
    // longer description than any before tells the parent (WM_RESIZEGADGETS)
    // once, so that the columns widen.
    void AddLines(std::vector<std::string> lines);
    int AddString(const std::string& line);
    void ClearList();
    int Count() const { return static_cast<int>(lines_.size()); }
    std::string GetLine(int index) const;
    // -1 when nothing is selected.
    int GetSel() const;
    bool SetSel(int index);

    // The text actually painted for a line, by the columns shown.
    std::string DisplayText(const std::string& line) const;
    void SetColumns(bool frequencyShown, bool nextScheduledShown);
    void SetTabStops(int first, int second);
    const int* TabStops() const { return tabStops_; }

    HFONT GetFont() const;
    // The lines are drawn this many pixels to the left: the window scrolls
    // them sideways while the box, and its scroll bar, stay in place.
    void SetHorizontalOffset(int pixels);
    int HorizontalOffset() const { return horizontalOffset_; }
    // Forget the widest description (after a delete, or with a new font).
    void ResetLongest();
    int MinDescriptionWidth() const { return minDescriptionWidth_; }
    int LongestDescriptionWidth() const { return longest_.Width(); }
    int LongestIndex() const { return longest_.Index(); }
    // The tabbed extent of the widest display text with the current tab
    // stops and columns; measured again only after a change to one of them.
    int WidestLineExtent();
    // The width of "X", and of a text, in the list's font.
    int XWidth();
    int TextWidth(const std::string& text);

  protected:
    void SetupWindow() override;
    void DrawItem(DRAWITEMSTRUCT& dis) override;

  private:
    LRESULT EvSetFont(WPARAM, LPARAM);
    LRESULT EvGetText(WPARAM, LPARAM);
    LRESULT EvGetTextLen(WPARAM, LPARAM);
    LRESULT EvChar(WPARAM, LPARAM);
    LRESULT EvGetObject(WPARAM, LPARAM);

    class Measure;
    // What is known of the current font, found out once per font.
    struct FontFacts {
        bool known = false;
        CharWidths widths{};
        bool sumsExact = false; // the system's extents are the sums of widths
        int xWidth = 0;
        int itemHeight = 0;
    };
    const FontFacts& Facts(HDC dc);
    void UpdateItemHeight();

    std::vector<std::string> lines_;
    int tabStops_[2] = {100, 200};
    int minDescriptionWidth_ = 0;
    LongestDescription longest_;
    bool frequencyShown_ = true;
    bool nextScheduledShown_ = true;
    int horizontalOffset_ = 0;
    FontFacts font_;
    // The widest line's extent and what it was measured for.
    struct Widest {
        bool valid = false;
        unsigned linesVersion = 0;
        int tabs[2] = {0, 0};
        bool frequencyShown = false, nextScheduledShown = false;
        int extent = 0;
    } widest_;
    unsigned linesVersion_ = 0;
    // What a reader hears: each line as it is shown (the box keeps no strings).
    std::unique_ptr<a11y::Facts> reader_;

    WL_MESSAGE_TABLE(TMainListBox, winlayer::Window);
};

} // namespace tempra
