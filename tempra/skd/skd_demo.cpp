/*
 * Builds the demo schedule as a list of events timed from the current date and clock. Two local
 * helpers append each event and fill in what every event shares, and the second also makes it a
 * message event. DemoSchedule then sets the fields that belong to each event alone and returns the
 * list, in which every event but the dentist's is enabled.
 */
#include "skd_demo.h"

namespace tempra::skd {

namespace {

// The returned reference points at the heap Event the list owns, so it stays good when later
// push_backs move the unique_ptrs.
Event& Add(EventList& list, const char* description, FrequencyType frequency, Time next) {
    list.push_back(std::make_unique<Event>());
    Event& e = *list.back();
    e.description = description;
    e.frequency = frequency;
    e.nextScheduled = next;
    e.enabled = 1;
    return e;
}

Event& AddMessage(EventList& list, const char* description, FrequencyType frequency, Time next,
                  const char* text) {
    Event& e = Add(list, description, frequency, next);
    e.action = DisplayMessage;
    e.messageText = text;
    return e;
}

} // namespace

EventList DemoSchedule() {
    EventList list;
    const Date today = Date::Today();
    const Time now = Time::Now();
    // This is the start of the current minute. At 10:07:23 the Welcome event falls at 10:08:00 and
    // the first stretch at 10:52:00.
    const int64_t minuteStart = now.Seconds() - now.Second();

    AddMessage(list, "Welcome", OneTime, Time::FromSeconds(minuteStart + 60),
               "Welcome to Tempra. This one-time event ran by itself a minute after start.");
    Event& stretch = AddMessage(list, "Stretch your legs", Interval,
                                Time::FromSeconds(minuteStart + 45 * 60), "Time for a short walk.");
    stretch.intervalCount = 45;
    stretch.intervalUnits = IntervalMinutes;
    stretch.rescheduleFrom = ScheduledTime;
    AddMessage(list, "Stand-up meeting", WeekDays, Time(today + 1, 9, 30, 0),
               "Stand-up meeting in the small room.");
    AddMessage(list, "Water the plants", WeekEnds, Time(today.Previous(6) + 7, 10, 0, 0),
               "The plants are thirsty.");

    Event& notes = Add(list, "Weekly notes", Weekly, Time(today.Previous(5) + 7, 16, 0, 0));
    notes.commandLine = "notepad.exe notes.txt";
    notes.promptBeforeExecution = 1;
    Event& backup = Add(list, "Back up documents", Daily, Time(today + 1, 2, 0, 0));
    backup.commandLine = "xcopy /d /e /y C:\\users\\public\\documents D:\\backup\\";
    backup.runStyle = 7; // minimized, not active
    backup.logToFile = 1;
    // This is the first of next month. In December, Month() % 12 + 1 gives 1 and the comparison
    // adds one to the year; in March it gives April of the same year.
    AddMessage(list, "Pay the rent", Monthly,
               Time(Date(1, today.Month() % 12 + 1, today.Year() + (today.Month() == 12)), 8, 0, 0),
               "The rent is due today.");
    AddMessage(list, "Anniversary", Yearly, Time(Date(14, 2, today.Year() + 1), 8, 0, 0),
               "Flowers!");
    Event& dentist = AddMessage(list, "Dentist", OneTime, Time(today + 3, 14, 15, 0),
                                "Dentist at a quarter past two.");
    dentist.enabled = 0;
    return list;
}

} // namespace tempra::skd
