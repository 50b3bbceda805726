#pragma once
// The date edit with a drop-down month calendar: a button over the edit's
// right end opens a small bordered popup below the edit; a click on a day
// writes it into the edit, the arrows page through the months, and the popup
// closes when it loses the focus.
#include "calendar_grid.h"
#include "dateedit.h"
#include "gdi.h"
#include "pathedit.h"

#include <memory>

namespace tempra {

class TCalendarBtn;
class TCalendarEdit;

class TPopupCalWin : public winlayer::Window {
  public:
    static constexpr const char* kClassName = "TPopupCalWin";

    TPopupCalWin(TCalendarEdit& edit, TCalendarBtn& button);
    // Opens below the edit on the edit's date (today when its text is none).
    bool Open();

    const Date& Shown() const { return date_; }
    const CalendarGeometry& Geometry() const { return geometry_; }
    HFONT Font() const { return font_.Get(); }
    // The arrows, in client coordinates.
    RECT PreviousArrow() const { return prevRect_; }
    RECT NextArrow() const { return nextRect_; }

  private:
    LRESULT EvPaint(WPARAM, LPARAM);
    LRESULT EvLButtonDown(WPARAM, LPARAM);
    LRESULT EvMouseMove(WPARAM, LPARAM);
    LRESULT EvLButtonUp(WPARAM, LPARAM);
    LRESULT EvKillFocus(WPARAM, LPARAM);
    LRESULT EvKeyDown(WPARAM, LPARAM);
    LRESULT EvEraseBkgnd(WPARAM, LPARAM);

    // The day of the shown month under a point, 0 for none.
    unsigned DayAt(int x, int y) const;
    // Frames a day, writes it into the edit.
    void Select(unsigned day);
    void ShowMonth(const Date& date);
    void DrawFrame(HDC dc, const RECT& cell, bool sunken) const;
    RECT CellOf(const Date& date) const;
    void PlaceArrows();

    TCalendarEdit& edit_;
    TCalendarBtn& button_;
    Date date_;
    winlayer::Font font_;
    CalendarGeometry geometry_{0, 0};
    winlayer::Bitmap prev_, next_;
    RECT prevRect_{}, nextRect_{};
    RECT lastFocus_{};
    bool tracking_ = false;
    int dpi_ = 96; // of the dialog the edit is on

    WL_MESSAGE_TABLE(TPopupCalWin, winlayer::Window);
};

class TCalendarBtn : public TEditBtn {
  public:
    explicit TCalendarBtn(TCalendarEdit& edit);
    ~TCalendarBtn() override;

    // The open popup, or null.
    TPopupCalWin* Popup() const;
    // The popup closed because this button was pressed: the click that
    // follows closes rather than opens.
    void PopupClosedByButton() { closedByButton_ = true; }
    std::string AccessibleName() const override;

  protected:
    void Clicked() override;

  private:
    TCalendarEdit& calendarEdit_;
    std::unique_ptr<TPopupCalWin> popup_;
    bool closedByButton_ = false;
};

class TCalendarEdit : public TDateEdit {
  public:
    using TDateEdit::TDateEdit;
    ~TCalendarEdit() override;

    TCalendarBtn* Button() const { return button_.get(); }
    // The edit with its button.
    bool ShowWindow(int show);
    void EnableWindow(bool enable);

  protected:
    void CreateCompanions() override;

  private:
    std::unique_ptr<TCalendarBtn> button_;
};

} // namespace tempra
