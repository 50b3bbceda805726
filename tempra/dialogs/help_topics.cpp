/*
 * Holds the help text of every topic as one fixed table and looks topics up in it. Each entry
 * pairs a help context id with a title and the body text. HelpTopicsBegin and HelpTopicsEnd expose
 * the whole table as a pointer range, which lets a caller list every topic in table order.
 * FindHelpTopic maps a context id to its entry and falls back to the first entry when no entry
 * matches. Nothing here changes after startup, so the returned pointers and references stay valid
 * for as long as the program runs.
 */
#include "help_topics.h"

#include "resource.h"

#include <iterator>

namespace tempra {

namespace {

// The order of the entries is the order a caller walking the range sees. The first entry also
// serves as the fallback of FindHelpTopic, so the contents topic has to stay first. A context id
// that appears twice is only ever found at its first entry. The titles and texts describe the
// pages and options of the dialogs, so they need updating whenever those pages change.
constexpr HelpTopic kTopics[] = {
    {HELPCTX_CONTENTS, "Contents",
     "Tempra keeps a schedule of events and carries each one out when its time comes: it "
     "starts a program, shows a message, or restarts or shuts down the computer.\n\n"
     "The main window lists the events of the open schedule with their description, "
     "frequency and next scheduled time. Click a column title to sort by that column; "
     "double-click an event to edit it. Files dropped on the window become new events "
     "that run them.\n\n"
     "Use the Event menu to add, edit, copy, delete, enable or launch events, and the "
     "File menu to create, open and save schedules (*.skd). Tempra checks the schedule "
     "once a second while it runs.\n\n"
     "Pick a topic from the list on the left to read about each page of the event "
     "dialog, the event information and the system options."},
    {HELPCTX_USINGHELP, "Using Help",
     "This window shows the help topics of Tempra.\n\n"
     "The list on the left holds every topic; click one to read it on the right. The "
     "Help button of a dialog, and F1 in the main window, open the topic that belongs to "
     "what you are doing.\n\n"
     "The window stays open beside Tempra until you close it; it can be moved and "
     "resized like any other window."},
    {HELPCTX_EVENT_DESCRIPTION, "Event: Description",
     "The Description page names the event and says which program it starts.\n\n"
     "Description: the name shown in the list (up to 40 characters). Command Line: the "
     "program to start with its arguments; the browse button picks a file, the edit "
     "button opens a batch file in the batch file editor. Working Directory: the folder "
     "the program starts in. Run Style: whether the program's window opens normal, "
     "maximized or minimized.\n\n"
     "Test starts the event once now, so you can check the command before relying on "
     "the schedule."},
    {HELPCTX_EVENT_SCHEDULE, "Event: Schedule",
     "The Schedule page says when the event runs.\n\n"
     "Frequency: One Time, Hourly, Daily, Weekly, Week Days, Week Ends, Monthly, Month "
     "Days, Month Dates, Yearly or Interval. Date and Time: the next time the event runs; "
     "Now fills in the present moment.\n\n"
     "For Interval, choose Minutes, Hours or Days and the number of them between runs. "
     "Reschedule From decides whether the next run is counted from the time the event "
     "was completed or from the time it was scheduled.\n\n"
     "Month Days runs on the first, second, third, fourth or last of a weekday in every "
     "month: choose the week and the weekday (a weekday chosen moves the date to it). "
     "Month Dates runs on the dates you tick and, with Last day, on the last day of every "
     "month; a date a month lacks is skipped there. On OK the date moves on to the first "
     "day of your choice."},
    {HELPCTX_EVENT_ACTION, "Event: Action",
     "The Action page says what the event does when its time comes.\n\n"
     "Run Program starts the command line of the Description page. Display Message "
     "shows the message text in a window that stays on top until you press OK. Shutdown "
     "System and Reboot System end the Windows session; Tempra saves its settings "
     "first."},
    {HELPCTX_EVENT_OPTIONS, "Event: Options",
     "The Options page holds the switches of the event.\n\n"
     "Enable this event: only enabled events run; a disabled one shows \"Disabled\" in "
     "the list. Audible alarm beeps before the event runs. Log to file writes one line "
     "per run to the named file. Prompt before execution asks before running.\n\n"
     "Execute if past due runs an event that was missed while Tempra was not running; "
     "Re-schedule if past due moves it to its next time instead. Without either, a "
     "missed event shows \"Never\".\n\n"
     "Delete or Disable after execution remove or switch off the event once it has "
     "run. Suspend schedule until after execution holds every other event until the "
     "started program ends."},
    {HELPCTX_EVENT_KEYS, "Event: Keys",
     "The Keys page types keys into the program the event starts.\n\n"
     "Send Keys switches the typing on. Delay is the pause in milliseconds before the "
     "first key. Keys to Send holds the text to type; special keys are written in "
     "braces, for example {ENTER} or {TAB}, and + ^ % stand for Shift, Ctrl and Alt."},
    {HELPCTX_EVENT_DURATION, "Event: Duration",
     "The Duration page limits how long the event stays in the schedule.\n\n"
     "With Schedule Indefinitely checked the event repeats for ever. Otherwise give the "
     "date and time of Schedule Until: the event is no longer rescheduled after that "
     "moment. Now fills in the present moment."},
    {HELPCTX_EVENT_INFO, "Event Information",
     "The Information dialog shows the selected event without changing it: its "
     "description, working directory and command line, when it was last scheduled, "
     "when it is next scheduled, when it last ran, and its frequency (for Month Days and "
     "Month Dates with the choice in words).\n\n"
     "\"None\" means the event has not been scheduled or run yet."},
    {HELPCTX_SYSTEM_OPTIONS, "System Options and Log Files",
     "System Options holds the settings that belong to Tempra rather than to a "
     "schedule.\n\n"
     "Display: show or hide the Frequency and Next Scheduled columns of the list. Auto "
     "Load Changes reloads the schedule when another program changes its file. Schedule "
     "Resolution: how many seconds late an event may be before it counts as past "
     "due.\n\n"
     "Batch File Editor and Log File Viewer name the programs used to edit batch files "
     "and to show log files. View the log file lists the log files that exist and opens "
     "the one you choose."},
};

} // namespace

// A pointer to the first entry; it stays valid for the whole run because the table is static.
const HelpTopic* HelpTopicsBegin() {
    return std::begin(kTopics);
}
// One past the last entry; it pairs with HelpTopicsBegin for a range loop and must not be
// dereferenced.
const HelpTopic* HelpTopicsEnd() {
    return std::end(kTopics);
}

// A linear search in table order; with this many entries, a search is cheap.
const HelpTopic& FindHelpTopic(unsigned context) {
    for (const HelpTopic& topic : kTopics)
        if (topic.context == context)
            return topic;
    // An unknown context gives the first entry, Contents, rather than an error, so a caller always
    // receives a topic to show.
    return kTopics[0];
}

} // namespace tempra
