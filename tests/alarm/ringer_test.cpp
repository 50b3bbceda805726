// The sound of ringing alarms, as recorded effects: it starts with a
// notification, repeats, stops when answered or at the limit, and falls back
// to the beep when the chosen file will not play. And the choice in alarm.ini.
#include "alarm_sound.h"

#include <gtest/gtest.h>

#include <set>

namespace wakely {
namespace {

// Logs each call as text stamped with `now` in milliseconds, so a test compares the whole sequence
// of effects at once; PlayFile reports success only for names in `playable`, which is how a test
// makes a chosen file fail to play.
class RecordingPlayer : public SoundPlayer {
  public:
    void Beep() override { log.push_back("beep@" + std::to_string(now)); }
    bool PlayFile(const std::string& file, bool loop) override {
        log.push_back((loop ? "loop " : "once ") + file + "@" + std::to_string(now));
        return playable.count(file) != 0;
    }
    void StopSound() override { log.push_back("stop@" + std::to_string(now)); }
    std::vector<std::string> log;
    // Only ring.wav plays; any other name makes PlayFile return false, as missing.wav does below.
    std::set<std::string> playable = {"ring.wav"};
    int64_t now = 0;
};

using Log = std::vector<std::string>;

// Ticks every 250 ms, as the notification windows do, from `from` to `to`.
void TickThrough(Ringer& ringer, RecordingPlayer& player, int64_t from, int64_t to) {
    // Ticks land on from, from+250, and so on up to `to`; for 0 to 7000 that is 29 ticks. Setting
    // `now` to `to` afterwards stamps the next Open or Close with `to`, even when the last tick
    // fell short of it.
    for (player.now = from; player.now <= to; player.now += 250)
        ringer.Tick(player, player.now);
    player.now = to;
}

TEST(Ringer, BeepsRepeatUntilTheNotificationCloses) {
    Ringer ringer;
    RecordingPlayer player;
    // Open returns false when there is no failure to tell; it returns true only when a file would
    // not play (see below).
    EXPECT_FALSE(ringer.Open(player, AlarmSound{}, 0));
    TickThrough(ringer, player, 0, 7000);
    player.now = 7100;
    ringer.Close(player);
    TickThrough(ringer, player, 7100, 20000);
    // A beep every 3000 ms from Open gives 0, 3000 and 6000; the tick at 7000 does not beep; Close
    // logs the stop at 7100; the ticks after it add nothing.
    EXPECT_EQ(player.log, (Log{"beep@0", "beep@3000", "beep@6000", "stop@7100"}));
    EXPECT_FALSE(ringer.Sounding());
}

TEST(Ringer, StopsOnItsOwnAfterFiveMinutes) {
    Ringer ringer;
    RecordingPlayer player;
    ringer.Open(player, AlarmSound{}, 0);
    TickThrough(ringer, player, 0, 10 * 60 * 1000);
    // Beeps at 0, 3000, …, 297000 make 297000 / 3000 + 1 = 100 entries, so log[99] is the last
    // beep; the stop at 300000 is the 101st.
    EXPECT_EQ(player.log.size(), 101u) << "a beep every 3 s for 300 s, then the stop";
    EXPECT_EQ(player.log[99], "beep@297000");
    EXPECT_EQ(player.log.back(), "stop@300000");
    player.log.clear();
    ringer.Close(player);
    // Once the limit has stopped the sound, Close has nothing to stop and logs nothing.
    EXPECT_TRUE(player.log.empty()) << "stopped already";
}

TEST(Ringer, AFileLoopsUntilTheLastOfTwoNotificationsCloses) {
    Ringer ringer;
    RecordingPlayer player;
    const AlarmSound file{SoundKind::File, "ring.wav"};
    // A file that plays is started once, looping; the second Open while it rings starts nothing
    // new, so the log holds one loop.
    EXPECT_FALSE(ringer.Open(player, file, 0));
    player.now = 4000;
    EXPECT_FALSE(ringer.Open(player, file, 4000)) << "a second alarm while the first rings";
    TickThrough(ringer, player, 4000, 60000);
    // One of the two notifications is still open, so this Close does not stop the sound.
    ringer.Close(player); // the later one snoozed
    TickThrough(ringer, player, 60000, 120000);
    ringer.Close(player); // the first dismissed
    EXPECT_EQ(player.log, (Log{"loop ring.wav@0", "stop@120000"}));

    // The limit counts from the latest alarm.
    player.log.clear();
    player.now = 0;
    ringer.Open(player, file, 0);
    // The second Open moves the limit to 200000 + 300000 = 500000, not 300000 from the first.
    player.now = 200000;
    ringer.Open(player, file, 200000);
    TickThrough(ringer, player, 200000, 600000);
    EXPECT_EQ(player.log, (Log{"loop ring.wav@0", "stop@500000"}));
}

TEST(Ringer, AFileThatWillNotPlayFallsBackToTheBeepAndIsToldOnce) {
    Ringer ringer;
    RecordingPlayer player;
    const AlarmSound bad{SoundKind::File, "missing.wav"};
    // missing.wav is not playable, so after the failed loop the Ringer beeps instead, starting at
    // the same instant, and Open returns true to have the failure told.
    EXPECT_TRUE(ringer.Open(player, bad, 0));
    TickThrough(ringer, player, 0, 3000);
    ringer.Close(player);
    EXPECT_EQ(player.log, (Log{"loop missing.wav@0", "beep@0", "beep@3000", "stop@3000"}));
    // The same failing file does not report again until ForgetFailure clears what the Ringer
    // remembers.
    EXPECT_FALSE(ringer.Open(player, bad, 10000)) << "told once";
    ringer.Close(player);
    ringer.ForgetFailure(); // the sound chosen again
    EXPECT_TRUE(ringer.Open(player, bad, 20000));
}

TEST(Ringer, NoneIsSilentAndAClockSetBackDoesNotHoldTheSound) {
    Ringer ringer;
    RecordingPlayer player;
    // SoundKind::None plays nothing even with a playable file named, and Close then logs no stop.
    ringer.Open(player, AlarmSound{SoundKind::None, "ring.wav"}, 0);
    TickThrough(ringer, player, 0, 10000);
    ringer.Close(player);
    EXPECT_TRUE(player.log.empty());

    ringer.Open(player, AlarmSound{}, 3600000);
    // The ticks run an hour before the Open instant, yet the stop comes at 300000, five minutes of
    // ticks after the clock went back, not at 3900000.
    TickThrough(ringer, player, 0, 310000); // the clock went back an hour
    EXPECT_EQ(player.log.back(), "stop@300000");
}

TEST(AlarmSoundChoice, KeptInItsOwnKeys) {
    IniProfile ini("[Events]\r\nNumber=0\r\n");
    // With no Sound key the choice reads as the beep.
    EXPECT_EQ(ReadAlarmSound(ini).kind, SoundKind::Beep) << "the beep as before";
    ASSERT_TRUE(WriteAlarmSound(ini, AlarmSound{SoundKind::File, "C:\\Media\\ring.wav"}));
    // The new keys are appended after the section's existing keys, with the file's CRLF endings.
    EXPECT_EQ(ini.Text(),
              "[Events]\r\nNumber=0\r\nSound=file\r\nSoundFile=C:\\Media\\ring.wav\r\n");
    ASSERT_TRUE(WriteAlarmSound(ini, AlarmSound{SoundKind::None, "C:\\Media\\ring.wav"}));
    const AlarmSound none = ReadAlarmSound(ini);
    EXPECT_EQ(none.kind, SoundKind::None);
    EXPECT_EQ(none.file, "C:\\Media\\ring.wav") << "kept for the next time it is chosen";
    struct Case {
        const char* text;
        SoundKind kind;
    };
    // The Sound value matches regardless of case; `file` without a SoundFile, or an unknown value,
    // reads as the beep.
    const Case cases[] = {{"Sound=FILE\nSoundFile=a.wav", SoundKind::File},
                          {"Sound=file", SoundKind::Beep}, // no file to play
                          {"Sound=none", SoundKind::None},
                          {"Sound=loud", SoundKind::Beep}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadAlarmSound(IniProfile(std::string("[Events]\n") + c.text + "\n")).kind,
                  c.kind)
            << c.text;
}

TEST(AlarmSoundChoice, OnlyWaveFilesPlay) {
    using namespace std::string_literals;
    // The std::string literals keep the embedded NUL bytes that a plain char pointer would cut
    // short; the first two headers differ only in the four bytes after the size, which
    // IsWaveHeader tells apart.
    EXPECT_TRUE(IsWaveHeader("RIFF\x24\x08\0\0WAVEfmt "s));
    EXPECT_FALSE(IsWaveHeader("RIFF\x24\x08\0\0AVI LIST"s));
    EXPECT_FALSE(IsWaveHeader("ID3\x03\0\0\0\0\0\0\0\0"s));
    // Inputs too short to hold a full header are not wave files.
    EXPECT_FALSE(IsWaveHeader("RIFF"));
    EXPECT_FALSE(IsWaveHeader(""));
}

} // namespace
} // namespace wakely
