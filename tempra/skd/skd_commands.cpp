/*
 * Implements the skd subcommands, each a function taking the command-line arguments and returning
 * an exit code. Each command first calls ReadOptions with the flags it accepts and its count of
 * operands, and returns that code at once when it is not zero. Dump, check, next and export load
 * the schedule and print it. Upgrade, add, set, remove, enable, disable and apply hand
 * ChangeSchedule a lambda that edits the loaded events and returns an Outcome, or Refused with an
 * exit code when it cannot. Add and apply check their values, and apply also parses its whole
 * text, before ChangeSchedule is called.
 */
#include "skd_commands.h"

#include "desktop_file.h"
#include "month_rules.h"
#include "safe_file.h"
#include "schedule_file.h"
#include "skd_apply.h"
#include "skd_demo.h"
#include "skd_edit.h"
#include "skd_format.h"
#include "skd_next.h"
#include "skd_options.h"
#include "skd_output.h"
#include "skd_store.h"
#include "skd_text.h"

#include <cstdio>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace tempra::skd {

// The short usage, shown on a usage error; FullUsage builds the --help text on top of it.
const char kUsage[] =
    "usage: skd dump [--json] FILE | skd check FILE | skd upgrade FILE | skd demo FILE\n"
    "       skd add FILE --description TEXT [FLAGS] | skd set FILE EVENT FLAGS\n"
    "       skd remove FILE EVENT | skd enable FILE EVENT | skd disable FILE EVENT\n"
    "       skd next [-n COUNT] [--at \"M/D/YY H:MM\"] [--json] FILE\n"
    "       skd export FILE | skd apply [--dry-run] [--keep-others] [--allow-empty] FILE TEXT\n"
    "       skd --help  (every flag)\n";

// The add and set flags come from kEditFlagsUsage, so the help text lists the same flags that
// ReadOptions accepts for those commands.
std::string FullUsage() {
    return std::string(kUsage) +
           "\nEVENT is a number as dump shows it (1 is the first) or the exact description.\n"
           "Flags of add and set (set changes only the fields it is given):\n" +
           kEditFlagsUsage +
           "  --defaults DSK  (add) start from the default event of tempra's desktop file\n"
           "next shows the next COUNT (1) due times of each enabled event; --at sets \"now\".\n"
           "export prints the schedule as text: an [event] block per event and a line\n"
           "  \"key = value\" for each field that differs from a new event, the keys named\n"
           "  as the flags above (a switch: key = yes|no), and last-executed,\n"
           "  last-scheduled (M/D/YYYY H:MM:SS) and reserved; \"key := value\" keeps a\n"
           "  stored value the flags do not take.\n"
           "apply makes FILE hold exactly the events of TEXT (- reads standard input),\n"
           "  found by description: changed ones are updated in place (their due time and\n"
           "  last run times kept unless TEXT sets them), new ones added at the end, the\n"
           "  others removed (--keep-others keeps them); --dry-run shows the changes only.\n"
           "  A TEXT without an event empties FILE only with --allow-empty (or when it is\n"
           "  export's text of an empty schedule).\n";
}

namespace {

// Whether a text is one export wrote: it begins with export's header line
// (after the byte-order mark an editor may put first).
bool IsExportText(std::string_view text) {
    // Only one UTF-8 byte-order mark (three bytes) is skipped before the header is compared.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const std::string_view header(kTextHeader);
    // The compared line keeps its newline, so a text whose first line only begins with the
    // header's first line does not count as export's text.
    const std::string_view firstLine = header.substr(0, header.find('\n') + 1);
    return text.substr(0, firstLine.size()) == firstLine;
}

// The event an operand names: its number (1 is the first, as dump counts) or
// its exact description. Prints the reason when there is none or several.
bool FindEvent(const EventList& events, const std::string& file, const std::string& which,
               std::size_t& index) {
    uint32_t number = 0;
    std::string error;
    // An operand made only of digits is always read as a number, so an event whose description is
    // all digits can only be named by its number. For example, "3" in a five-event schedule gives
    // index 2, while "7" is refused with the count.
    if (!which.empty() && which.find_first_not_of("0123456789") == std::string::npos) {
        if (ParseNumber(which, 1, uint32_t(events.size()), number, error)) {
            index = number - 1;
            return true;
        }
        Fail(file, "there is no event " + which + " (the schedule holds " +
                       std::to_string(events.size()) + ")");
        return false;
    }
    // Every match is collected so that a description shared by several events is refused rather
    // than resolved to the first one.
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i]->description == which)
            found.push_back(i);
    if (found.size() == 1) {
        index = found[0];
        return true;
    }
    if (found.empty()) {
        Fail(file, "no event is described " + Quoted(which));
        return false;
    }
    // Builds the 1-based list shown in the error; matches at indexes 0 and 3 give "events 1, 4".
    std::string numbers;
    for (std::size_t i : found)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(i + 1);
    Fail(file, std::to_string(found.size()) + " events are described " + Quoted(which) +
                   " (events " + numbers + "): give its number");
    return false;
}

// Numbers events from 1, the way dump and the EVENT operand count them.
std::string Named(std::size_t index, const Event& e) {
    return "event " + std::to_string(index + 1) + " " + Quoted(e.description);
}

// A disabled event gets no due time in its line.
std::string NextDue(const Event& e) {
    return e.enabled ? ", next due " + e.nextScheduled.AsString(true) : std::string();
}

// What the user may not expect of the event as saved.
std::vector<std::string> Notes(std::size_t index, const Event& e, Time now) {
    std::vector<std::string> notes;
    if (!e.enabled)
        return notes;
    const std::string name = Named(index, e);
    // An event counts as past due only once now is more than kDefaultScheduleInterval beyond its
    // due time, the same margin that next passes to PreviewRuns.
    if (now.Seconds() > e.nextScheduled.Seconds() + kDefaultScheduleInterval) {
        // When both options are set, execute-if-past-due takes precedence over
        // reschedule-if-past-due.
        const char* then = e.executeIfPastDue      ? "tempra runs it at its next check"
                           : e.rescheduleIfPastDue ? "tempra moves it on without running it"
                                                   : "tempra never runs it (its list shows Never; "
                                                     "see --execute-if-past-due)";
        notes.push_back(name + " is past due already (" + e.nextScheduled.AsString(true) +
                        "): " + then);
    }
    if (IsMonthRule(e.frequency) &&
        !IsMonthRuleDay(e.frequency, MonthChoice(e), Date(e.nextScheduled)))
        notes.push_back(name + " is due on " + Date(e.nextScheduled).AsString() +
                        ", a day its rule (" + FrequencyInWords(e) +
                        ") does not name: it runs then, and then on the days of its rule");
    // With an end of scheduling at or before the first due time, a repeating event gets only the
    // one run; a One Time event is left out because it has only one run anyway.
    if (e.frequency != OneTime && e.scheduleIndefinitely == 0 && e.scheduleUntil <= e.nextScheduled)
        notes.push_back(name + " stops after one run: its end of scheduling (" +
                        e.scheduleUntil.AsString(true) + ") is not after its first due time");
    return notes;
}

// The line of a change to one event: its name, when it is next due, and what
// the user may not expect of it. A disabled event is said to be so when
// `disabledNote` is set.
Outcome EventOutcome(const char* verb, std::size_t index, const Event& e, Time now,
                     bool disabledNote) {
    Outcome out;
    out.verb = verb;
    // Add and set pass true, so a disabled event reads ", disabled"; enable and disable pass false
    // because their verb already says so.
    out.what = Named(index, e) + (e.enabled || !disabledNote ? NextDue(e) : ", disabled");
    out.notes = Notes(index, e, now);
    return out;
}

// Changes the event the command's EVENT operand names, in the schedule its
// FILE operand names.
int ChangeEvent(const Options& o, const std::function<Outcome(EventList&, std::size_t)>& change) {
    // Operand 0 is the schedule file and operand 1 names the event; FindEvent has already printed
    // its reason when it returns false.
    return ChangeSchedule(o.operands[0], {}, [&](Schedule& s) {
        std::size_t index = 0;
        if (!FindEvent(s.events, o.operands[0], o.operands[1], index))
            return Refused(kFailed);
        return change(s.events, index);
    });
}

// What apply would refuse in the exported text: an event without a
// description, or a description that two events share.
std::vector<std::string> ExportNotes(const EventList& events) {
    // Maps each description to its first index. A failed emplace marks a repeat, and found.first
    // then points at the earlier event that is named in the note.
    std::unordered_map<std::string_view, std::size_t> first;
    std::vector<std::string> notes;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& e = *events[i];
        const auto found = first.emplace(e.description, i);
        // An empty description, or one of only spaces and tabs, is reported as missing, even when
        // another event has the same one.
        if (e.description.find_first_not_of(" \t") == std::string::npos)
            notes.push_back(Named(i, e) + " has no description; apply needs one");
        else if (!found.second)
            notes.push_back(Named(i, e) + " has the description of event " +
                            std::to_string(found.first->second + 1) +
                            "; apply needs each description once");
    }
    return notes;
}

int TextErrors(const std::string& textFile, const std::vector<TextError>& errors) {
    // At most twenty errors are printed. For example, 25 errors print twenty lines and then "5
    // more errors". The result is always kFailed.
    constexpr std::size_t kShown = 20;
    for (std::size_t i = 0; i < errors.size() && i < kShown; ++i)
        Print(stderr, "skd: " + textFile + ":" + std::to_string(errors[i].line) + ": " +
                          errors[i].message + "\n");
    if (errors.size() > kShown)
        Print(stderr, "skd: " + textFile + ": " + std::to_string(errors.size() - kShown) +
                          " more errors\n");
    Print(stderr, "skd: nothing applied\n");
    return kFailed;
}

Outcome ApplyOutcome(const ApplyReport& report, const EventList& events, Time now) {
    // Indexed by EventChange::Kind, whose order is Add, Change, Remove.
    static const char* const kVerbs[] = {"add ", "change ", "remove "};
    Outcome out;
    out.verb = "applied";
    for (const EventChange& c : report.changes) {
        out.details += kVerbs[c.kind] + Quoted(c.description) + "\n";
        for (const std::string& field : c.fields)
            out.details += "    " + field + "\n";
        // A removal's index refers to the old list, which `events` no longer holds, so only
        // additions and changes are checked for notes.
        if (c.kind != EventChange::Remove) {
            std::vector<std::string> notes = Notes(c.index, *events[c.index], now);
            out.notes.insert(out.notes.end(), notes.begin(), notes.end());
        }
    }
    std::string counts;
    const std::pair<std::size_t, const char*> parts[] = {{report.added, " added"},
                                                         {report.changed, " changed"},
                                                         {report.removed, " removed"},
                                                         {report.kept, " kept (not in the text)"}};
    // Only nonzero counts are listed. Two added and one removed in a five-event result give "5
    // events (2 added, 1 removed)"; unchanged events are never counted here.
    for (const auto& part : parts)
        if (part.first)
            counts += (counts.empty() ? " (" : ", ") + std::to_string(part.first) + part.second;
    out.what = std::to_string(events.size()) + " events" + (counts.empty() ? "" : counts + ")");
    // Events that were only kept or unchanged leave the schedule as it was, so only additions,
    // changes or removals mark the file as needing a write.
    out.keepsFile = report.added == 0 && report.changed == 0 && report.removed == 0;
    return out;
}

} // namespace

int Dump(const Args& args) {
    Options o;
    if (const int code = ReadOptions(args, kJsonFlag, 1, o))
        return code;
    Schedule s;
    if (!LoadToShow(o.operands[0], s))
        return kFailed;
    // The results tempra keeps beside the schedule, when there are any.
    std::string resultBytes, ignored;
    // A missing or unreadable results file gives empty results rather than an error.
    const RunResults results =
        ReadWholeFile(RunResultsFileName(o.operands[0]), resultBytes, ignored)
            ? RunResults::Read(resultBytes)
            : RunResults();
    // What was read intact is shown even when the file is damaged.
    Print(stdout,
          o.json ? DumpJson(s.result, s.events, &results) : DumpText(s.result, s.events, &results));
    // The exit code tells a damaged file apart from a failed load: kFailed when nothing loads,
    // kDamaged after printing what could be read.
    if (s.result.Complete())
        return kOk;
    Fail(o.operands[0], "damaged: " + s.result.Describe());
    return kDamaged;
}

int Check(const Args& args) {
    Options o;
    if (const int code = ReadOptions(args, 0, 1, o))
        return code;
    Schedule s;
    if (!LoadToShow(o.operands[0], s))
        return kFailed;
    if (s.result.Complete()) {
        Print(stdout, "ok: " + std::to_string(s.events.size()) + " events\n");
        return kOk;
    }
    // Check reports damage on standard output, with its own exit code, and not as an error
    // message.
    Print(stdout, "damaged: " + s.result.Describe() + "\n");
    return kDamaged;
}

int Upgrade(const Args& args) {
    Options o;
    if (const int code = ReadOptions(args, 0, 1, o))
        return code;
    const std::string& file = o.operands[0];
    ChangeRules rules;
    rules.notDone = "not upgraded";
    // The lambda leaves the events as read and only describes them, so writing them back puts the
    // file in kScheduleFileVersion.
    return ChangeSchedule(file, rules, [&](Schedule& s) {
        // The events as read, written anew, are the file in the current format.
        const std::string count = std::to_string(s.events.size()) + " events";
        Outcome out;
        out.verb = "upgraded";
        out.what = file + " (" + count + ", file version " + std::to_string(s.result.fileVersion) +
                   " to " + std::to_string(kScheduleFileVersion) + ")";
        out.unchangedLine = "up to date: " + file + " (" + count + ")";
        return out;
    });
}

int Demo(const Args& args) {
    Options o;
    if (const int code = ReadOptions(args, 0, 1, o))
        return code;
    std::string error;
    // The demo schedule replaces whatever the file holds; a busy file is reported as not written,
    // and any other failure becomes a save error.
    switch (ReplaceLocked(o.operands[0], WriteSchedule(DemoSchedule()), nullptr, error)) {
    case Replaced::Busy:
        Fail(o.operands[0], error + "; not written");
        return kFailed;
    case Replaced::Failed:
    case Replaced::ChangedMeanwhile:
        return ValueError("Error saving file. " + error);
    case Replaced::Done:
        break;
    }
    return kOk;
}

int Add(const Args& args) {
    Options o;
    if (const int code = ReadOptions(args, kEditFlags | kDefaultsFlag, 1, o))
        return code;
    // Every event that add creates has a description, which apply and the EVENT operand use to
    // find events.
    if (!o.edits.Gives("description"))
        return UsageError("add needs --description TEXT");
    std::optional<Event> defaults;
    if (o.defaults) {
        DesktopSettings desktop;
        if (!LoadDesktopFile(*o.defaults, desktop))
            return ValueError("--defaults: " + *o.defaults +
                              " cannot be read as tempra's desktop file");
        // The desktop file's default event takes the place of the built-in new event as the base
        // for the flags.
        defaults = desktop.defaultEvent;
    }
    // Every value is checked before the schedule is touched.
    const Time now = Time::Now();
    Event added = NewEvent(defaults ? &*defaults : nullptr, now);
    std::string error;
    // The true marks a new event, the way BuildEvent passes true only for a block the schedule
    // lacks.
    if (!ApplyEdits(added, o.edits, true, now, error))
        return ValueError(error);

    ChangeRules rules;
    // Add may create a schedule file that does not exist yet.
    rules.mayCreate = true;
    return ChangeSchedule(o.operands[0], rules, [&](Schedule& s) {
        s.events.push_back(std::make_unique<Event>(added));
        // The event was just appended, so its index is the last one.
        return EventOutcome("added", s.events.size() - 1, added, now, true);
    });
}

int Set(const Args& args) {
    Options o;
    if (const int code = ReadOptions(args, kEditFlags, 2, o))
        return code;
    // A set with no flags would change nothing, so it is refused as a usage error.
    if (o.edits.Empty())
        return UsageError("set needs a flag for each field to change");
    const Time now = Time::Now();
    return ChangeEvent(o, [&](EventList& events, std::size_t index) {
        Event& e = *events[index];
        std::string error;
        if (!ApplyEdits(e, o.edits, false, now, error)) {
            // ValueError prints the message; the exit code goes back through Refused so the
            // schedule is left as it is.
            ValueError(Named(index, e) + ": " + error);
            return Refused(kFailed);
        }
        return EventOutcome("changed", index, e, now, true);
    });
}

int Remove(const Args& args) {
    Options o;
    if (const int code = ReadOptions(args, 0, 2, o))
        return code;
    return ChangeEvent(o, [&](EventList& events, std::size_t index) {
        Outcome out;
        out.verb = "removed";
        out.what = Named(index, *events[index]);
        // The event's name is built before the erase, which destroys the event that the index
        // pointed to.
        events.erase(events.begin() + static_cast<std::ptrdiff_t>(index));
        out.what += ", " + std::to_string(events.size()) + " events left";
        return out;
    });
}

int Enable(const Args& args, bool enable) {
    Options o;
    if (const int code = ReadOptions(args, 0, 2, o))
        return code;
    const Time now = Time::Now();
    return ChangeEvent(o, [&](EventList& events, std::size_t index) {
        Event& e = *events[index];
        e.enabled = enable ? 1 : 0;
        return EventOutcome(enable ? "enabled" : "disabled", index, e, now, false);
    });
}

int Next(const Args& args) {
    Options o;
    if (const int code = ReadOptions(args, kJsonFlag | kCountFlag | kAtFlag, 1, o))
        return code;
    Schedule s;
    if (!LoadToShow(o.operands[0], s))
        return kFailed;
    // --at replaces the clock, both for the previews and for the "now" in the JSON output.
    const Time now = o.at ? *o.at : Time::Now();
    std::vector<EventPreview> previews;
    for (std::size_t i = 0; i < s.events.size(); ++i) {
        const Event& e = *s.events[i];
        // Disabled events get no preview; each preview keeps the event's 1-based number.
        if (e.enabled)
            previews.push_back({i + 1, &e, PreviewRuns(e, now, o.count, kDefaultScheduleInterval)});
    }
    Print(stdout, o.json ? NextJson(now, previews) : NextText(previews));
    // The previews of whatever was read are printed even from a damaged file, which then sets the
    // exit code.
    if (s.result.Complete())
        return kOk;
    Fail(o.operands[0], "damaged: " + s.result.Describe());
    return kDamaged;
}

int Export(const Args& args) {
    Options o;
    if (const int code = ReadOptions(args, 0, 1, o))
        return code;
    const std::string& file = o.operands[0];
    Schedule s;
    // A part of a schedule applied elsewhere would remove the rest there.
    if (const int code = LoadWhole(file, "not exported", s))
        return code;
    Print(stdout, WriteScheduleText(s.events));
    // Notes go to standard error so that the text on standard output can be piped straight into
    // apply.
    for (const std::string& note : ExportNotes(s.events))
        Print(stderr, "skd: note: " + note + "\n");
    return kOk;
}

int Apply(const Args& args) {
    Options o;
    if (const int code = ReadOptions(args, kApplyFlags, 2, o))
        return code;
    const std::string& textFile = o.operands[1];
    std::string text, error;
    // "-" reads the text from standard input, up to its end.
    if (textFile == "-")
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    else if (!ReadWholeFile(textFile, text, error))
        return ValueError(error);
    std::vector<TextEvent> blocks;
    std::vector<TextError> errors;
    // Parse errors are reported before the schedule is opened.
    if (!ReadScheduleText(text, blocks, errors))
        return TextErrors(textFile, errors);
    // `skd export a.skd | skd apply b.skd -` with an a.skd export refused
    // gives an empty text: applied, it would remove every event of b.skd.
    // Export's own text of an empty schedule says what it is in its header.
    if (blocks.empty() && !o.keepOthers && !o.allowEmpty && !IsExportText(text)) {
        Print(stderr, "skd: " + textFile + ": " + (text.empty() ? "empty" : "no [event] in it") +
                          ": applied, it would remove every event of " + o.operands[0] +
                          " (--allow-empty does that)\n");
        Print(stderr, "skd: nothing applied\n");
        return kFailed;
    }

    const Time now = Time::Now();
    ChangeRules rules;
    rules.mayCreate = true;
    rules.emptyIsNew = false;
    // With --dry-run the changes are worked out and reported in the same way, and ChangeSchedule
    // receives the flag.
    rules.dryRun = o.dryRun;
    return ChangeSchedule(o.operands[0], rules, [&](Schedule& s) {
        ApplyReport report;
        std::vector<TextError> buildErrors;
        // Build errors can only be found once the stored events are known. They are printed like
        // parse errors, and Refused carries kFailed.
        if (!ApplyText(blocks, o.keepOthers, now, s.events, report, buildErrors)) {
            TextErrors(textFile, buildErrors);
            return Refused(kFailed);
        }
        return ApplyOutcome(report, s.events, now);
    });
}

} // namespace tempra::skd
