// skd export and apply: byte for byte, and what a text may do.
#include "skd/skd_run.h"

#include <gtest/gtest.h>

namespace tempra {
namespace {

using testing::At; // the local instant of a date and clock time, as skd reads it
using testing::Bytes;
using testing::StoredEvent;

// A three-event schedule is exported and the text applied back to the same file must change
// nothing; the same text applied to a new path must rebuild the very same bytes.
TEST_F(SkdTest, ExportThenApplyChangesNothingByteForByte) {
    // The header for version 103 claims three records, and three follow, built from the one busy
    // template with only their descriptions differing.
    const std::string bytes = Bytes().Schedule(103, 3).s + testing::BusyEvent("One").Record().s +
                              testing::BusyEvent("Two").Record().s +
                              testing::BusyEvent("Three").Record().s;
    const std::string path = Put("busy.skd", bytes);
    const SkdRun exported = Skd({"export", path});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_TRUE(exported.err.empty()) << exported.err;
    // Each event opens its own [event] section, and the description line is matched exactly,
    // newline included.
    EXPECT_NE(exported.out.find("\n[event]\ndescription = Two\n"), std::string::npos);
    // Fields are written either as `name = value` or as `name := value`; run-style is expected in
    // the second form, carrying the template's value 6, and apply must take it back unchanged.
    EXPECT_NE(exported.out.find("\nrun-style := 6\n"), std::string::npos) << exported.out;
    const std::string text = Put("busy.txt", exported.out);

    SkdRun run = Skd({"apply", path, text});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // When nothing would change, apply reports only the event count, and the file is left as it
    // was, as the next check shows.
    EXPECT_EQ(run.out, "unchanged: 3 events\n");
    EXPECT_EQ(Contents(path), bytes);

    // Onto a schedule that does not exist yet, and from standard input.
    const std::string copy = PathOf("copy.skd");
    // "-" makes apply read the text from standard input, which here is the second argument given
    // to Skd.
    run = Skd({"apply", copy, "-"}, text);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Against a schedule that does not exist, every event of the text is new, so each is listed as
    // an add in text order before the summary.
    EXPECT_EQ(run.out, "add \"One\"\nadd \"Two\"\nadd \"Three\"\napplied: 3 events (3 added)\n");
    // Built from nothing but the export, the new schedule matches the original byte for byte,
    // header included.
    EXPECT_EQ(Contents(copy), bytes);
    // Apply writes through a temporary file beside the target, and none may be left over once it
    // succeeds.
    EXPECT_FALSE(fs::exists(TemporaryFileFor(copy)));
}

// A file's own export applied to it changes nothing, whatever format it has:
// a version 102 file with records of classes 1 and 2, wide records whose
// times would fit the narrow ones.
TEST_F(SkdTest, ExportThenApplyKeepsOlderFormatsByteForByte) {
    // The second file mixes Record(4) and Record(3) under a version 104 header, and apply must not
    // move either record to the layout it would choose on its own.
    const std::string files[] = {
        OldSchedule(),
        Bytes().Schedule(104, 2).s + testing::BusyEvent("One").Record(4).s +
            testing::BusyEvent("Two").Record(3).s,
    };
    for (const std::string& bytes : files) {
        // Both files reuse the same names, so each pass writes its own bytes first.
        const std::string path = Put("old.skd", bytes);
        const SkdRun exported = Skd({"export", path});
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        const SkdRun run = Skd({"apply", path, Put("old.txt", exported.out)});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Only the prefix is checked because the two files hold different event counts.
        EXPECT_EQ(run.out.rfind("unchanged: ", 0), 0u) << run.out;
        EXPECT_EQ(Contents(path), bytes);
    }
}

// `skd export a.skd | skd apply b.skd -` where a.skd cannot be exported gives
// apply an empty text: it must not empty b.skd.
TEST_F(SkdTest, ATextWithoutEventsEmptiesAScheduleOnlyWhenAskedTo) {
    // A single event is enough: a text that drops it would leave the file with no events.
    const std::string bytes = ScheduleOf({Stored("Alpha", Daily, At(2030, 6, 16, 8, 0))});
    const std::string path = Put("keep.skd", bytes);
    const std::string empty = Put("empty.txt", "");
    // A text holding only a comment and a blank line has no events either, so it must be refused
    // just like the zero-byte one.
    const std::string comments = Put("comments.txt", "# nothing yet\n\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"apply", path, "-"}, {"apply", path, comments}}) {
        // In both cases the empty file is the standard input; the second case reads the comments
        // file instead.
        const SkdRun run = Skd(args, empty);
        // A refusal exits with 2, prints nothing on standard output and points to the
        // --allow-empty option in its message.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find("it would remove every event of " + path + " (--allow-empty"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(Contents(path), bytes);
    }
    // Kept others: nothing to lose.
    SkdRun run = Skd({"apply", "--keep-others", path, "-"}, empty);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Contents(path), bytes);

    // Export's text of an empty schedule says what it is.
    const std::string none = Put("none.skd", Bytes().Schedule(103, 0).s);
    const SkdRun exported = Skd({"export", none});
    ASSERT_EQ(exported.exitCode, 0);
    // The export of a zero-event schedule is not an empty text, so apply accepts it without
    // --allow-empty; with --dry-run it only reports that Alpha would be removed.
    run = Skd({"apply", "--dry-run", path, "-"}, Put("none.txt", exported.out));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "remove \"Alpha\"\ndry run, nothing written: 0 events (1 removed)\n");

    // --allow-empty lets the empty text through, and the result is exactly a version 103 header
    // with zero events.
    run = Skd({"apply", "--allow-empty", path, "-"}, empty);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Contents(path), Bytes().Schedule(103, 0).s);

    // An empty file is not a schedule: apply leaves it as set and export do.
    const std::string zero = Put("zero.skd", "");
    // A zero-byte target counts as an unreadable schedule, not an absent one, so apply exits 2
    // instead of creating an event in it.
    run = Skd({"apply", zero, Put("one.txt", "[event]\ndescription = One\n")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("not changed"), std::string::npos) << run.err;
    EXPECT_EQ(Contents(zero), "");
}

// A dry run lists each event's changes, then removals, then additions, then a summary; the real
// run with --keep-others keeps Beta and writes the file.
TEST_F(SkdTest, ApplyShowsItsChangesAndADryRunWritesNothing) {
    const std::string bytes = ScheduleOf({Stored("Alpha", Daily, At(2030, 6, 16, 8, 0)),
                                          Stored("Beta", Weekly, At(2030, 6, 17, 9, 0))});
    const std::string path = Put("plan.skd", bytes);
    // Gamma is new and fully given, while Alpha's section changes its time and log flag and
    // repeats the daily frequency it already has.
    const std::string text = Put("plan.txt", "[event]\n"
                                             "description = Gamma\n"
                                             "date = 7/4/2030\n"
                                             "time = 9:05 pm\n"
                                             "action = message\n"
                                             "message = Fireworks\n"
                                             "\n"
                                             "[event]\n"
                                             "description = Alpha\n"
                                             "frequency = daily\n"
                                             "time = 7:15\n"
                                             "log = yes\n");
    // Only the fields whose value differs are listed, each with its old value; times are shown
    // with seconds, so 7:15 becomes 7:15:00.
    const std::string changes = "change \"Alpha\"\n"
                                "    time = 7:15:00 (was 8:00:00)\n"
                                "    log = yes (was no)\n";
    SkdRun run = Skd({"apply", "--dry-run", path, text});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The count 2 is Alpha plus Gamma once Beta is removed, and each kind of change gets its own
    // number.
    EXPECT_EQ(run.out, changes + "remove \"Beta\"\nadd \"Gamma\"\n"
                                 "dry run, nothing written: 2 events (1 added, 1 changed, "
                                 "1 removed)\n");
    EXPECT_EQ(Contents(path), bytes);

    // Options may also come after the positional arguments.
    run = Skd({"apply", path, text, "--keep-others"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, changes +
                           "add \"Gamma\"\n"
                           "applied: 3 events (1 added, 1 changed, 1 kept (not in the text))\n");
    EventList events;
    ASSERT_TRUE(ReadScheduleFile(path, events).Complete());
    ASSERT_EQ(events.size(), 3u);
    // The text gave Alpha a time but no date, so its next due time moves from 8:00 to 7:15 on the
    // same day, 16 June 2030.
    EXPECT_EQ(events[0]->nextScheduled, At(2030, 6, 16, 7, 15));
    // A kept event stays in its place, and the added one goes at the end.
    EXPECT_EQ(events[1]->description, "Beta");
    EXPECT_EQ(events[2]->messageText, "Fireworks");
    // 9:05 pm reads as 21:05 on the month/day/year date given.
    EXPECT_EQ(events[2]->nextScheduled, At(2030, 7, 4, 21, 5));

    // An event the text makes past due is noted, as add notes it.
    const std::string late = Put("late.txt", "[event]\ndescription = Alpha\ndate = 1/1/2020\n");
    run = Skd({"apply", "--keep-others", path, late});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("skd: note: event 1 \"Alpha\" is past due already"), std::string::npos)
        << run.err;
}

// Each bad text fails with exit 2 and a message that starts with the text's path and the failing
// line, and nothing is written, whether the schedule exists or not.
TEST_F(SkdTest, ATextWithAnErrorNamesItsLineAndNothingIsWritten) {
    const std::string bytes = ScheduleOf({Stored("Alpha", Daily, At(2030, 6, 16, 8, 0))});
    const std::string path = Put("errors.skd", bytes);
    const std::string absent = PathOf("absent.skd");
    struct Case {
        std::string text;
        std::string error; // after "skd: TEXT:"
    };
    const Case cases[] = {
        {"[event]\ndescription = Alpha\nfrequency = fortnightly\n", "3: frequency: unknown"},
        {"[event]\ndescription = Alpha\n[event]\ndescription = Alpha\n",
         "4: description: \"Alpha\" is also on line 2"},
        {"[event]\ndescription = Beta\ndate = 2/29/2031\n", "3: date: no such date"},
        {"[event]\ndescription = Alpha\nweekday = friday\n", "3: weekday belongs to Weekly"},
    };
    for (const Case& c : cases) {
        const std::string text = Put("errors.txt", c.text);
        // The absent path must still not exist afterwards, so a failed apply does not create a
        // file.
        for (const std::string& file : {path, absent}) {
            const SkdRun run = Skd({"apply", file, text});
            EXPECT_EQ(run.exitCode, 2) << c.text;
            EXPECT_TRUE(run.out.empty()) << run.out;
            // rfind at position 0 checks that standard error begins with this prefix.
            EXPECT_EQ(run.err.rfind("skd: " + text + ":" + c.error, 0), 0u) << run.err;
            EXPECT_NE(run.err.find("skd: nothing applied\n"), std::string::npos) << run.err;
        }
        EXPECT_EQ(Contents(path), bytes);
        EXPECT_FALSE(fs::exists(absent));
    }
    // A text file that does not exist is also a failure with exit 2, and it leaves the schedule
    // alone.
    const SkdRun missing = Skd({"apply", path, PathOf("missing.txt")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(Contents(path), bytes);
}

// Export exits 1 for a damaged file and 2 for a file that is not a schedule; when it can read
// every event but some would be refused by apply, it exports anyway and writes notes.
TEST_F(SkdTest, ExportRefusesADamagedScheduleAndNotesWhatApplyWouldRefuse) {
    SkdRun run = Skd({"export", Put("damaged.skd", DamagedSchedule())});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("damaged, not exported: record 2 of 3"), std::string::npos) << run.err;
    EXPECT_EQ(Skd({"export", Put("foreign.skd", "not a schedule")}).exitCode, 2);

    // Notes count events from 1, and the unnamed event sits at position 2, between the two events
    // named Twin.
    Event unnamed = Stored("", OneTime, At(2030, 6, 1, 8, 0));
    run = Skd({"export",
               Put("twins.skd", ScheduleOf({Stored("Twin", Daily, At(2030, 6, 1, 8, 0)), unnamed,
                                            Stored("Twin", Daily, At(2030, 6, 2, 8, 0))}))});
    EXPECT_EQ(run.exitCode, 0);
    // Only the second Twin gets a note, which points back to the first; the notes make up all of
    // standard error, and export still exits 0.
    EXPECT_EQ(run.err, "skd: note: event 2 \"\" has no description; apply needs one\n"
                       "skd: note: event 3 \"Twin\" has the description of event 1; apply needs "
                       "each description once\n");

    // Blanks are no description: apply refuses them, with "=" or with ":=".
    run =
        Skd({"export", Put("blank.skd", ScheduleOf({Stored("  ", Daily, At(2030, 6, 1, 8, 0))}))});
    EXPECT_EQ(run.exitCode, 0);
    // A description made only of spaces gets the same note as an empty one.
    EXPECT_EQ(run.err, "skd: note: event 1 \"  \" has no description; apply needs one\n");
}

#ifndef _WIN32
// A schedule in a folder that cannot be written: skd says so, rather than
// blame a lock file it could not make there, and the file stays as it was.
TEST_F(SkdTest, AScheduleInAReadOnlyFolderIsSaidSo) {
    // The schedule is written while the folder can still be written, so only the later add runs
    // into the read-only folder.
    const fs::path folder = dir_ / "read-only";
    fs::create_directory(folder);
    const std::string path = (folder / "daily.skd").string();
    std::string error;
    ASSERT_TRUE(WriteFileSafely(path, WriteSchedule(EventList()), error)) << error;
    const std::string before = Contents(path);
    // Write permission is removed for owner, group and others, so no new file can be made in the
    // folder, while the schedule itself keeps its own permissions.
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Root writes anywhere: skd then runs as nobody.
    const std::string asNobody =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const SkdRun run = Skd({"add", path, "--description", "Job"}, {}, asNobody);
    // Owner write permission comes back right after the run, before the checks.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);

    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("The folder " + folder.string() + " cannot be written"),
              std::string::npos)
        << run.err;
    // Only the folder is blamed; the message must not mention the lock file.
    EXPECT_EQ(run.err.find("lock file"), std::string::npos) << run.err;
    EXPECT_EQ(Contents(path), before);
}
#endif

} // namespace
} // namespace tempra
