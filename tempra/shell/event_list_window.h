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
#include "event_list_box.h"
#include "file_drop.h"
#include "labelbar.h"
#include "list_text.h"
#include "window.h"

#include <functional>
#include <string>
#include <vector>

namespace tempra {

class TSchWindowLayout : public winlayer::Window {
  public:
    static constexpr UINT WM_RESIZEGADGETS = TMainListBox::WM_RESIZEGADGETS;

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
    void Relayout();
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
