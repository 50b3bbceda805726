#pragma once
// The six pages of the "Event" sheet, in tab order. Each copies its fields
// into its controls when the sheet opens (SetValuesFromEvent) and back into
// the working event on OK (SetEventFromDialog). A page with an enabling rule
// (SetActiveEdits) disables and hides the controls that do not apply; they
// keep their contents, and those contents are still written back.
#include "calendar.h"
#include "dateedit.h"
#include "event_fields.h"
#include "event_sheet.h"
#include "pathedit.h"
#include "spinedit.h"

#include <string>

namespace tempra {

// A point in time shown as a date edit and a time edit. An OK that left both
// texts as they were shown keeps the instant itself: the clock reading cannot
// carry every instant (the hour repeated when daylight time ends).
class TimeEdits {
  public:
    TimeEdits(TCalendarEdit& date, TTimeEdit& clock) : date_(date), clock_(clock) {}
    void Show(const Time& time);
    void Read(Time& time);
    // On OK: the edits' validators, then whether the date and the clock time
    // make an instant a Time holds; when they do not, the date edit says
    // "Invalid date" rather than OK keeping the old time unseen.
    bool IsValid();
    // Today's date and the current time of day; nothing is written.
    void SetNow();
    void ShowAndEnable(bool on);

  private:
    bool Unchanged() const;

    TCalendarEdit& date_;
    TTimeEdit& clock_;
    Time shown_;
    std::string shownDate_, shownClock_;
};

class EventDescriptionPage : public BasePage {
  public:
    EventDescriptionPage(Event& event, bool validateDescription, const EventSheetContext& context);

    bool SaveData() override;
    void CmHelp() override;
    void SetValuesFromEvent();
    void SetEventFromDialog();

  protected:
    void SetupWindow() override;

  private:
    void CmTest();
    void EvRunStyleChosen() { runStyleChosen_ = true; }

    bool validateDescription_;
    std::function<void(Event&)> testLaunch_;
    TCommandLineEdit commandLine_;
    TDirectoryEdit workingDirectory_;
    bool runStyleChosen_ = false;
    bool testing_ = false; // a test launch is under way

    WL_MESSAGE_TABLE(EventDescriptionPage, BasePage);
};

class EventSchedulePage : public BasePage {
  public:
    explicit EventSchedulePage(Event& event);

    bool SaveData() override;
    void CmHelp() override;
    void SetValuesFromEvent();
    void SetEventFromDialog();
    void SetActiveEdits();

  protected:
    void SetupWindow() override;
    bool CanClose() override { return when_.IsValid() && MonthDatesChosen(); }

  private:
    void CmNow() { when_.SetNow(); }
    // Month Days: a weekday chosen moves the date to it; a date typed shows
    // its weekday.
    void EvWeekdayChosen();
    void EvDateChanged();
    MonthRuleChoices MonthRuleOnPage() const;
    // Month Dates needs a date: OK says so while no box is ticked.
    bool MonthDatesChosen();

    TCalendarEdit date_;
    TTimeEdit clock_;
    TRangeSpinEdit interval_;
    TimeEdits when_{date_, clock_};
    MonthRuleChoices monthShown_;

    WL_MESSAGE_TABLE(EventSchedulePage, BasePage);
};

class EventActionPage : public BasePage {
  public:
    explicit EventActionPage(Event& event);

    bool SaveData() override;
    void CmHelp() override;
    void SetValuesFromEvent();
    void SetEventFromDialog();
    void SetActiveEdits();

  protected:
    void SetupWindow() override;

    WL_MESSAGE_TABLE(EventActionPage, BasePage);
};

class EventOptionsPage : public BasePage {
  public:
    explicit EventOptionsPage(Event& event);

    bool SaveData() override;
    void CmHelp() override;
    void SetValuesFromEvent();
    void SetEventFromDialog();
    void SetActiveEdits();

  protected:
    void SetupWindow() override;

    WL_MESSAGE_TABLE(EventOptionsPage, BasePage);
};

class EventKeysPage : public BasePage {
  public:
    explicit EventKeysPage(Event& event);

    bool SaveData() override;
    void CmHelp() override;
    void SetValuesFromEvent();
    void SetEventFromDialog();

  protected:
    void SetupWindow() override;

  private:
    TRangeSpinEdit delay_;
    MultiLineEdit keys_;
};

class EventDurationPage : public BasePage {
  public:
    explicit EventDurationPage(Event& event);

    bool SaveData() override;
    void CmHelp() override;
    void SetValuesFromEvent();
    void SetEventFromDialog();
    void SetActiveEdits();

  protected:
    void SetupWindow() override;
    bool CanClose() override { return until_.IsValid(); }

  private:
    void CmNow() { until_.SetNow(); }

    TCalendarEdit date_;
    TTimeEdit clock_;
    TimeEdits until_{date_, clock_};
    TRangeSpinEdit timeLimit_;
    int ifRunningShown_ = 0; // the choice shown; a stored code no choice names stays

    WL_MESSAGE_TABLE(EventDurationPage, BasePage);
};

} // namespace tempra
