// Snoozing: which instant an alarm rings at, what becomes of it after its
// notification, its key in alarm.ini across a restart, and the file as a
// release that knows nothing of snoozes reads it.
#include "alarm_list.h"
#include "alarm_sound.h"
#include "released_loader.h"
#include "snooze.h"
#include "timing.h"

#include <gtest/gtest.h>

#include <utility>

namespace wakely {
namespace {

const LocalTimeRules kUtc{};
constexpr int64_t kNow = 1780000000; // Thursday 2026-05-28 20:26:40 UTC
constexpr int64_t kMinute = 60, kDay = 86400;

// A snooze of 0 means not snoozed; the subject gets one line so that it takes part in the save and
// load round trips.
AlarmRecord Alarm(const std::string& name, int64_t due, uint32_t flags, int64_t snooze = 0) {
    AlarmRecord r;
    r.name = name;
    r.due = due;
    r.flags = flags;
    r.snooze = snooze;
    r.subject = {"note of " + name};
    return r;
}

TEST(Snooze, TheInstantAnAlarmRingsAt) {
    struct Case {
        const char* what;
        AlarmRecord record;
        int64_t ring;
        bool dueRingsThen; // at the ring instant
    };
    // An alarm rings at the earlier of its due and its snooze: a DAILY whose due comes a minute
    // from now rings then, before its ten-minute snooze. A ONCE alarm whose due has passed, or is
    // 0, rings at its snooze. dueRingsThen tells whether that instant is the due itself ringing
    // rather than the snooze.
    const Case cases[] = {
        {"not snoozed: its due", Alarm("a", kNow + kDay, kDailyFlags), kNow + kDay, true},
        {"DAILY snoozed: the snooze first",
         Alarm("a", kNow + kDay, kDailyFlags, kNow + 10 * kMinute), kNow + 10 * kMinute, false},
        {"DAILY whose next time comes before the snooze ends",
         Alarm("a", kNow + kMinute, kDailyFlags, kNow + 10 * kMinute), kNow + kMinute, true},
        {"ONCE snoozed: its due has rung",
         Alarm("a", kNow - kMinute, kOnceFlags, kNow + 5 * kMinute), kNow + 5 * kMinute, false},
        {"ONCE without a time, snoozed", Alarm("a", 0, kOnceFlags, kNow + 5 * kMinute),
         kNow + 5 * kMinute, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RingTime(c.record), c.ring) << c.what;
        // DueRings takes milliseconds, hence the seconds times 1000.
        EXPECT_EQ(DueRings(c.record, c.ring * 1000), c.dueRingsThen) << c.what;
    }
}

// The notification of a ring closes, dismissed or snoozed for ten minutes:
// the due moves as it would without snoozing, the snooze is kept or ends.
TEST(Snooze, WhatBecomesOfAnAlarmAfterItsNotification) {
    const int64_t later = kNow + 10 * kMinute;
    struct Case {
        const char* what;
        AlarmRecord record;
        // dueRang tells whether the due rang rather than only the snooze; a snoozeUntil of 0 means
        // dismissed.
        bool dueRang;
        int64_t snoozeUntil;
        bool remove, write;
        int64_t due, snooze;
    };
    // A repeating alarm's due moves a day on only when the due rang; when only the snooze rang,
    // the due stays. A plain DAILY dismissal moves the due but writes nothing. Any change to the
    // snooze is written. A dismissed ONCE alarm is removed and is not written, keeping its fields
    // as they were.
    const Case cases[] = {
        {"DAILY rang, dismissed: tomorrow, nothing written", Alarm("a", kNow, kDailyFlags), true, 0,
         false, false, kNow + kDay, 0},
        {"DAILY rang, snoozed: still tomorrow", Alarm("a", kNow, kDailyFlags), true, later, false,
         true, kNow + kDay, later},
        {"DAILY's snooze rang, dismissed", Alarm("a", kNow + kDay, kDailyFlags, kNow), false, 0,
         false, true, kNow + kDay, 0},
        {"DAILY's snooze rang, snoozed again", Alarm("a", kNow + kDay, kDailyFlags, kNow), false,
         later, false, true, kNow + kDay, later},
        {"DAILY rang while snoozed, dismissed: the snooze ends too",
         Alarm("a", kNow, kDailyFlags, kNow + kMinute), true, 0, false, true, kNow + kDay, 0},
        {"ONCE rang, dismissed: gone", Alarm("a", kNow, kOnceFlags), true, 0, true, false, kNow, 0},
        {"ONCE rang, snoozed: stays with its time", Alarm("a", kNow, kOnceFlags), true, later,
         false, true, kNow, later},
        {"ONCE's snooze rang, snoozed again", Alarm("a", kNow - kMinute, kOnceFlags, kNow), false,
         later, false, true, kNow - kMinute, later},
        {"ONCE's snooze rang, dismissed: gone", Alarm("a", kNow - kMinute, kOnceFlags, kNow), false,
         0, true, false, kNow - kMinute, kNow},
    };
    for (const Case& c : cases) {
        AlarmRecord r = c.record;
        const Settled settled = SettleRing(r, c.dueRang, c.snoozeUntil, kNow, kUtc);
        EXPECT_EQ(settled.remove, c.remove) << c.what;
        EXPECT_EQ(settled.write, c.write) << c.what;
        EXPECT_EQ(r.due, c.due) << c.what;
        EXPECT_EQ(r.snooze, c.snooze) << c.what;
    }
}

TEST(Snooze, SnoozedAlarmsSurviveARestart) {
    IniProfile ini;
    AlarmRecord daily = Alarm("Daily", kNow + kDay, kDailyFlags, kNow + 10 * kMinute);
    AlarmRecord once = Alarm("Once", kNow - 2 * kMinute, kOnceFlags, kNow + 5 * kMinute);
    AlarmRecord plain = Alarm("Plain", kNow + 3600, kDailyFlags);
    for (AlarmRecord* r : {&daily, &once, &plain})
        r->id = SaveAlarm(ini, 0, *r, kUtc);
    // The snooze key holds the snooze instant, a comma, then the due it was written beside.
    EXPECT_EQ(ini.Get("Events", "Snooze1", "", 99),
              std::to_string(kNow + 10 * kMinute) + "," + std::to_string(kNow + kDay));
    EXPECT_EQ(ini.Get("Events", "Snooze3", "none", 99), "none") << "only beside a snoozed alarm";

    AlarmList list;
    // The ONCE alarm's due has passed, but a snooze still to come keeps it out of `missed`.
    const LoadResult loaded = LoadAlarms(ini, list, kNow, kUtc);
    EXPECT_TRUE(loaded.missed.empty()) << "the snoozed ONCE alarm waits for its snooze";
    EXPECT_EQ(list.FindById(1)->snooze, daily.snooze);
    EXPECT_EQ(list.FindById(1)->due, daily.due);
    EXPECT_EQ(list.FindById(2)->snooze, once.snooze);
    EXPECT_EQ(list.FindById(2)->due, once.due);
    EXPECT_EQ(list.FindById(3)->snooze, 0);
    // The earliest ring is the ONCE snooze at kNow + 300, before the DAILY snooze at kNow + 600
    // and plain's due at kNow + 3600.
    EXPECT_EQ(EarliestDue(list, kNow), kNow + 5 * kMinute) << "the two snoozes ring first";

    // After a day off the due has moved on; the snooze rings at once, late.
    AlarmList dayLater;
    // Loading a day and a minute on moves the DAILY due from kNow + kDay to kNow + 2·kDay; the
    // passed snooze is kept, so RingTime returns it and the alarm rings at once, and Snooze1 is
    // rewritten so that it pairs with the new due.
    LoadAlarms(ini, dayLater, kNow + kDay + kMinute, kUtc);
    const AlarmRecord& moved = *dayLater.FindById(1);
    EXPECT_EQ(moved.due, kNow + 2 * kDay);
    EXPECT_EQ(RingTime(moved), daily.snooze);
    EXPECT_EQ(ini.Get("Events", "Snooze1", "", 99),
              std::to_string(daily.snooze) + "," + std::to_string(kNow + 2 * kDay))
        << "written back beside the new due";

    // Deleting an alarm removes its snooze key with it.
    ASSERT_TRUE(DeleteAlarm(ini, dayLater, dayLater.FindById(2)));
    EXPECT_EQ(ini.Get("Events", "Snooze2", "gone", 99), "gone");
}

// A snooze key that no longer stands beside the due it was written with
// (a copy of Wakely that ignores the key moved the alarm on, or deleted it
// and gave its number to a new alarm) is no snooze.
TEST(Snooze, AKeyLeftBesideAnotherDueIsIgnored) {
    struct Case {
        const char* value;
        int64_t snooze;
    };
    const std::string due = std::to_string(kNow + kDay);
    // A snooze counts only when the due after the comma equals Time1 exactly (1780086400 is kNow +
    // kDay); a due one second off, another due, no due, or a snooze that is not a positive number
    // all read as 0.
    const Case cases[] = {
        {"", 0},
        {"1780000600", 0}, // no due beside it
        {"1780000600,1780086400", kNow + 600},
        {"1780000600,1780086401", 0},
        {"1780000600,1780000000", 0},
        {"x,1780086400", 0},
        {"-5,1780086400", 0},
    };
    for (const Case& c : cases) {
        IniProfile ini("[Events]\nNumber=1\nEvent1=A\nTime1=" + due + "\nSnooze1=" + c.value +
                       "\n");
        AlarmList list;
        LoadAlarms(ini, list, kNow, kUtc);
        EXPECT_EQ(list.begin()->snooze, c.snooze) << c.value;
    }
}

TEST(Snooze, LengthIsRememberedAndOnlyTheOffered) {
    IniProfile ini;
    EXPECT_EQ(ReadSnoozeMinutes(ini), kDefaultSnoozeMinutes);
    // Each offered length survives a write and read; a value outside kSnoozeMinutes, or not a
    // number, reads as the default.
    for (int minutes : kSnoozeMinutes) {
        WriteSnoozeMinutes(ini, minutes);
        EXPECT_EQ(ReadSnoozeMinutes(ini), minutes);
    }
    for (const char* odd : {"7", "0", "-10", "ten"}) {
        ini.Set("Events", "SnoozeMinutes", odd);
        EXPECT_EQ(ReadSnoozeMinutes(ini), kDefaultSnoozeMinutes) << odd;
    }
}

// A file written now, snoozes, sound and snooze length included, loads in the
// release that knows none of these keys as the same alarms it would read
// without them; and the new keys change nothing of what the loader reads.
TEST(Snooze, FilesWrittenNowLoadInTheReleaseBefore) {
    // A leading comment line and the WakeComputer key are there to show that saving keeps both.
    IniProfile ini("; kept\r\n[Events]\r\nNumber=0\r\nWakeComputer=1\r\n");
    AlarmRecord daily = Alarm("Daily", kNow + kDay, kDailyFlags, kNow + 10 * kMinute);
    daily.iconFile = "C:\\bells.dll";
    daily.iconNumber = 4;
    AlarmRecord once = Alarm("Once", kNow - 2 * kMinute, kOnceFlags, kNow + 5 * kMinute);
    AlarmRecord monthly = Alarm("Monthly", kNow - 3 * kDay, kMonthlyFlags);
    // Bit 27 is the 28th of the month; with its due three days ago, both loaders move it on.
    monthly.dayMask = 1u << 27;
    for (const AlarmRecord& r : {daily, once, monthly})
        SaveAlarm(ini, 0, r, kUtc);
    WriteAlarmSound(ini, AlarmSound{SoundKind::File, "C:\\Media\\ring.wav"});
    WriteSnoozeMinutes(ini, 15);

    // A copy with every new key removed; ASSERT_NE makes sure the removal changed the text, so the
    // comparison below means something.
    IniProfile without(ini.Text());
    for (const char* key : {"Snooze1", "Snooze2", "Snooze3", "Sound", "SoundFile", "SnoozeMinutes"})
        without.Remove("Events", key);
    ASSERT_NE(without.Text(), ini.Text());

    std::vector<uint32_t> missed, missedWithout;
    const std::vector<AlarmRecord> old = released::LoadAlarms(ini, kNow, kUtc, missed);
    const std::vector<AlarmRecord> oldWithout =
        released::LoadAlarms(without, kNow, kUtc, missedWithout);
    AlarmList now;
    LoadAlarms(ini, now, kNow, kUtc);
    AlarmList nowWithout;
    LoadAlarms(without, nowWithout, kNow, kUtc);
    ASSERT_EQ(old.size(), 3u);
    ASSERT_EQ(now.Size(), 3u);
    auto it = now.begin(), itWithout = nowWithout.begin();
    // The lists are compared by position, so the current AlarmList must iterate in the order the
    // released loader builds, newest first.
    for (std::size_t i = 0; i < old.size(); ++i, ++it, ++itWithout) {
        for (const AlarmRecord* r :
             {&oldWithout[i], &std::as_const(*it), &std::as_const(*itWithout)}) {
            EXPECT_EQ(old[i].id, r->id);
            EXPECT_EQ(old[i].name, r->name);
            EXPECT_EQ(old[i].due, r->due);
            EXPECT_EQ(old[i].flags, r->flags);
            EXPECT_EQ(old[i].dayMask, r->dayMask);
            EXPECT_EQ(old[i].iconFile, r->iconFile);
            EXPECT_EQ(old[i].iconNumber, r->iconNumber);
            EXPECT_EQ(old[i].subject, r->subject);
            EXPECT_EQ(old[i].clock, r->clock);
        }
        // Without its key the snooze reads as 0.
        EXPECT_EQ(itWithout->snooze, 0);
    }
    EXPECT_EQ(missed, missedWithout);
    // The ONCE alarm, id 2, is two minutes past due; the released loader knows no snooze, so it
    // counts it missed, while the current loader keeps it for its snooze.
    EXPECT_EQ(missed, std::vector<uint32_t>{2})
        << "to the release the snoozed ONCE alarm is missed";
    EXPECT_EQ(now.FindById(2)->snooze, kNow + 5 * kMinute);
    EXPECT_EQ(ReadWakeOption(ini), true);
    // rfind at position 0 checks that the text still begins with the comment line and the section
    // header.
    EXPECT_EQ(ini.Text().rfind("; kept\r\n[Events]\r\n", 0), 0u);
}

} // namespace
} // namespace wakely
