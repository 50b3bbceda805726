#pragma once
// The client area of the main frame: the label bar over the owner-drawn event
// list, laid out side by side with the columns the list shows, and scrolled
// sideways as a whole when the lines are wider than the window.
//
// Commands: a double click on a line and a click on a column title post
// WM_COMMAND (Edit 102, sort 714/706/715) to this window; what it does not take
// itself goes to its command target (set it to the application).
// Dropped files go to the handler given with SetDropHandler.
#include "event.h"
#include "gdi.h"
#include "labelbar.h"
#include "list_text.h"
#include "win/accessible.h"
#include "window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tempra {

// One file dropped on the window.
struct TFileDrop {
    std::string fileName;
    POINT point{};
    bool inClientArea = false;
    const std::string& WhoAmI() const { return fileName; }
};

// Reads every file of a drop (the caller ends the drop with DragFinish).
std::vector<TFileDrop> ReadDroppedFiles(HDROP drop);

// The list of event lines, one "description\tfrequency\tnext" text per line.
// The lines live here and the list box only counts them (a data-less,
// owner-drawn list box), so that a rebuild of thousands of lines is one
// message; the box still answers LB_GETTEXT and types ahead like one that
// stores its strings.
class TMainListBox : public winlayer::Window {
  public:
    TMainListBox();
    HWND Create(HWND parent, UINT id);

    // Appends lines (a text ends at its first NUL, as in a list box); a
    // longer description than any before tells the parent (WM_USER + 100)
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

class TSchWindowLayout : public winlayer::Window {
  public:
    static constexpr UINT WM_RESIZEGADGETS = WM_USER + 100;

    TSchWindowLayout();
    HWND Create(HWND parent);

    TMainListBox& List() { return list_; }
    TLabelBar& LabelBar() { return labels_; }
    HFONT GetListFont() const;

    // Appends one line per event in their order (the caller sorts them and
    // empties the list first), then selects the line at selection when that
    // is a line of the list (line 0 if that fails); otherwise the selection
    // is left alone.
    void Fill(const EventList& events, unsigned scheduleResolution, int selection);

    void ToggleLabel(bool on);
    bool LabelShown() const { return labelShown_; }
    void SetDisplayFrequency(bool on) { frequencyShown_ = on; }
    void SetDisplayNextScheduled(bool on) { nextScheduledShown_ = on; }
    bool DisplayFrequency() const { return frequencyShown_; }
    bool DisplayNextScheduled() const { return nextScheduledShown_; }
    // After the system options changed: labels, columns and scrolling anew.
    void UpdateDisplay();

    void SetDropHandler(std::function<void(const std::vector<TFileDrop>&)> handler) {
        dropHandler_ = std::move(handler);
    }

    // The figures of the current layout, in pixels.
    int DescriptionWidth() const { return descriptionWidth_; }
    int FrequencyWidth() const { return frequencyWidth_; }
    int TotalWidth() const { return totalWidth_; }
    int ScrollRange() const { return scrollRange_; }
    int ScrollPos() const { return scrollPos_; }
    void ScrollTo(int pos);

  protected:
    void SetupWindow() override;

  private:
    LRESULT EvSize(WPARAM, LPARAM);
    LRESULT EvHScroll(WPARAM, LPARAM);
    LRESULT EvSetFont(WPARAM, LPARAM);
    LRESULT EvDropFiles(WPARAM, LPARAM);
    LRESULT EvSetFocus(WPARAM, LPARAM);
    LRESULT CmResizeGadgets(WPARAM, LPARAM);
    void EvListDblClk();

    void CheckShow();
    void CalculateTabs();
    void UpdateHorizontalScroll();
    void AdjustScroller();
    void Layout();
    int ClientWidth() const;
    int MeasureText(const std::string& text);

    TMainListBox list_;
    ListLineCache lineCache_;
    TLabelBar labels_;
    bool labelShown_ = true;
    bool frequencyShown_ = true;
    bool nextScheduledShown_ = true;
    int descriptionWidth_ = 0;
    int frequencyWidth_ = 0;
    int totalWidth_ = 0;
    int listWidth_ = 0;
    int scrollRange_ = 0;
    int scrollPos_ = 0;
    // What was last given to the scroll bar and the two children: left,
    // top, width and height.
    SCROLLINFO scrollBar_{};
    bool scrollBarSet_ = false;
    RECT labelsPlace_{}, listPlace_{};
    std::function<void(const std::vector<TFileDrop>&)> dropHandler_;

    WL_MESSAGE_TABLE(TSchWindowLayout, winlayer::Window);
};

} // namespace tempra
