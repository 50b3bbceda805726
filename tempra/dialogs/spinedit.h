#pragma once
// Numeric spin edits: an edit with a pair of arrow buttons (TSpinner) over
// its right end, Up and Down keys (Ctrl: large steps, Ctrl+Shift: to the
// end), clamping when the focus leaves and a right-click menu of values.
#include "control_edit.h"
#include "spin_attr.h"

#include <memory>

namespace tempra {

class TSpinEdit;

// The arrow buttons of a spin edit: the upper half spins up, the lower half
// down. A press moves one step on release over the same arrow; held, it
// repeats after the keyboard delay at the keyboard speed (win.ini,
// [Windows] KeyboardDelay and KeyboardSpeed).
class TSpinner : public winlayer::Window {
  public:
    static constexpr const char* kClassName = "ss.TSpinner";
    static constexpr UINT kDelayTimer = 101;
    static constexpr UINT kRepeatTimer = 102;
    // In 100 % pixels; the spinner is as much wider as its dialog's DPI asks.
    // The two arrows fill it: right beside the edit and as tall as it.
    static constexpr int kArrowWidth = 15;

    explicit TSpinner(TSpinEdit& edit);
    void Create();

    // The arrows' states; a change repaints.
    void SetArrows(bool upEnabled, bool downEnabled);
    bool UpEnabled() const { return upEnabled_; }
    bool DownEnabled() const { return downEnabled_; }
    // -1 none, 0 the up arrow, 1 the down arrow.
    int Pressed() const { return pressed_; }
    // An arrow's button in the client area: 0 the upper, 1 the lower.
    RECT ArrowRect(int arrow) const;
    TSpinEdit& Edit() const { return edit_; }
    // An arrow's rectangle on the screen (0 up, 1 down).
    RECT ArrowOnScreen(int arrow) const;

  private:
    LRESULT EvPaint(WPARAM, LPARAM);
    LRESULT EvPrintClient(WPARAM, LPARAM);
    void Paint(HDC dc);
    LRESULT EvLButtonDown(WPARAM, LPARAM);
    LRESULT EvMouseMove(WPARAM, LPARAM);
    LRESULT EvLButtonUp(WPARAM, LPARAM);
    LRESULT EvTimer(WPARAM, LPARAM);
    LRESULT EvCaptureChanged(WPARAM, LPARAM);
    LRESULT EvRightButton(WPARAM, LPARAM);
    LRESULT EvRButtonUp(WPARAM, LPARAM);
    LRESULT EvContextMenu(WPARAM, LPARAM);
    LRESULT EvGetObject(WPARAM, LPARAM);

    // The arrow under a point of the client area, -1 for none.
    int ArrowAt(int x, int y) const;
    void Spin();
    void EndPress(bool spinOnce);
    void Redraw();
    LRESULT PassToEdit(UINT msg, WPARAM wParam, LPARAM lParam);

    TSpinEdit& edit_;
    bool upEnabled_ = true;
    bool downEnabled_ = true;
    int pressed_ = -1;
    bool over_ = false; // the cursor is over the pressed arrow
    double step_ = 0;
    UINT_PTR timer_ = 0;
    std::unique_ptr<a11y::Facts> reader_;

    WL_MESSAGE_TABLE(TSpinner, winlayer::Window);
};

class TSpinEdit : public TControlEdit {
  public:
    TSpinEdit(int id, unsigned textLimit);
    ~TSpinEdit() override;

    TSpinAttr& Attr() { return attr_; }
    const TSpinAttr& Attr() const { return attr_; }
    TSpinner* Spinner() const { return spinner_.get(); }

    // A plain spin edit has no value: both only beep.
    virtual void SpinUp(double step);
    virtual void SpinDown(double step);
    // Re-reads the value and sets the arrows' states.
    virtual void AssessArrows();

    // The edit and its arrows together.
    bool ShowWindow(int show);
    void EnableWindow(bool enable);

    // The step of a key or a click: the increment, the large increment with
    // Ctrl, the maximum with Ctrl and Shift.
    double StepFor(bool ctrl, bool shift) const;

  protected:
    void CreateCompanions() override;
    void ValueShown() override;

  private:
    LRESULT EvKeyDown(WPARAM, LPARAM);
    LRESULT EvChar(WPARAM, LPARAM);
    LRESULT EvKeyUp(WPARAM, LPARAM);
    LRESULT EvEnable(WPARAM, LPARAM);

    TSpinAttr attr_;
    std::unique_ptr<TSpinner> spinner_;

    WL_MESSAGE_TABLE(TSpinEdit, TControlEdit);
};

// A spin edit with a value within a range.
class TRangeSpinEdit : public TSpinEdit {
  public:
    // Whole numbers from minimum to maximum, with the right-click menu.
    TRangeSpinEdit(int id, unsigned textLimit, double minimum = 0, double maximum = 100);

    // Writes the value; select: select the whole text; notify: send the
    // parent EN_CHANGE for this control.
    void SetValue(double value, bool select = true, bool notify = true);
    // The number in the text (0 when there is none); inRange, when given,
    // tells whether it lies within the range.
    double GetCurrentValue(bool* inRange = nullptr) const;

    void SpinUp(double step) override;
    void SpinDown(double step) override;
    void AssessArrows() override;

    // The right-click menu at a screen point (the cursor's when the message
    // carries none); the chosen value is set.
    void PopupValueMenu(POINT at);

  private:
    LRESULT EvKillFocus(WPARAM, LPARAM);
    LRESULT EvRButtonDown(WPARAM, LPARAM);
    LRESULT EvContextMenu(WPARAM, LPARAM);

    WL_MESSAGE_TABLE(TRangeSpinEdit, TSpinEdit);
};

} // namespace tempra
