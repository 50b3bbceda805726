#pragma once
// Date and time edits: the text is held to an input picture while it is
// typed, Page Up/Down, Home and the keypad's + and - move the value, and the
// dialog asks IsValid before it closes.
#include "control_edit.h"
#include "date_time_fields.h"

#include <string>

namespace tempra {

// What the date and time edits share.
class TPictureEdit : public TControlEdit {
  public:
    using TControlEdit::TControlEdit;

    // The check when the dialog closes with OK: the text is a whole value.
    // When it is not and report is set, the control's message ("Invalid
    // date") is shown in a task-modal box and the edit gets the focus. A
    // disabled edit is not checked.
    bool IsValid(bool report = true);
    // Shows the control's message and gives the edit the focus.
    void ReportInvalid();

  protected:
    void SetupWindow() override;
    virtual const PictureField& Field() const = 0;
    virtual const char* ErrorText() const = 0;
    // Re-reads the text, moves the value by the key and shows it.
    virtual void KeyPressed(FieldKey key) = 0;

  private:
    LRESULT EvKeyDown(WPARAM, LPARAM);
    LRESULT EvChar(WPARAM, LPARAM);
    LRESULT EvPaste(WPARAM, LPARAM);
    void Apply(const TypedText& typed);

    WL_MESSAGE_TABLE(TPictureEdit, TControlEdit);
};

class TDateEdit : public TPictureEdit {
  public:
    explicit TDateEdit(int id, unsigned textLimit = 0);

    void SetDate(const Date& date);
    // From a text in the date form; false (nothing changes) when it is none.
    bool SetDate(const std::string& text);
    // The date in the text; the last date set while the text is not one.
    Date GetDate();

  protected:
    void SetupWindow() override;
    const PictureField& Field() const override { return DateField(); }
    const char* ErrorText() const override { return "Invalid date"; }
    void KeyPressed(FieldKey key) override;

  private:
    Date date_;
};

class TTimeEdit : public TPictureEdit {
  public:
    explicit TTimeEdit(int id, unsigned textLimit = 0);

    void SetTime(const Time& time);
    bool SetTime(const std::string& text);
    // The clock time in the text, on today's date; the last time set while
    // the text is not one.
    Time GetTime();

  protected:
    void SetupWindow() override;
    const PictureField& Field() const override { return TimeField(); }
    const char* ErrorText() const override { return "Invalid time"; }
    void KeyPressed(FieldKey key) override;

  private:
    Time time_;
};

// A multi-line edit whose Escape cancels its dialog (WM_COMMAND IDCANCEL to
// the parent); every other key is the edit's.
class MultiLineEdit : public TControlEdit {
  public:
    using TControlEdit::TControlEdit;

  private:
    LRESULT EvKeyDown(WPARAM, LPARAM);
    LRESULT EvChar(WPARAM, LPARAM);

    WL_MESSAGE_TABLE(MultiLineEdit, TControlEdit);
};

} // namespace tempra
