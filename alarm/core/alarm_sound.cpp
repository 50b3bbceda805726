/*
 * Reads and writes the alarm-sound choice in the "Events" section and drives the sound of ringing
 * alarms. Ringer counts open notifications in open_. Open starts a looped file or the beep and
 * restarts the limit, and Tick repeats the beep and enforces the limit from the times it is given.
 * Close stops the sound when the count reaches zero. A file that fails to play falls back to
 * beeping, and that failure is reported once per file until ForgetFailure clears told_.
 */
#include "alarm_sound.h"

#include "alarm_list.h"
#include "ascii_case.h"

namespace wakely {

AlarmSound ReadAlarmSound(const ProfileStore& store) {
    AlarmSound sound;
    // Any value other than "file" or "none", in any ASCII case, reads as the beep, and so does a
    // file choice without a path.
    const std::string kind = store.Get(kEventsSection, kSoundKey, "beep", 63);
    sound.kind = suite::EqualsIgnoreAsciiCase(kind, "file")   ? SoundKind::File
                 : suite::EqualsIgnoreAsciiCase(kind, "none") ? SoundKind::None
                                                              : SoundKind::Beep;
    sound.file = store.Get(kEventsSection, kSoundFileKey, "", kSoundFileMax);
    if (sound.kind == SoundKind::File && sound.file.empty())
        sound.kind = SoundKind::Beep;
    return sound;
}

bool WriteAlarmSound(ProfileStore& store, const AlarmSound& sound) {
    // The names follow the enum order Beep, File, None, since the kind indexes this array.
    static const char* const kNames[] = {"beep", "file", "none"};
    store.BeginBatch();
    bool ok = store.Set(kEventsSection, kSoundKey, kNames[static_cast<int>(sound.kind)]);
    // The path is kept even while another kind is chosen; only an empty path removes the key.
    ok &= sound.file.empty() ? store.Remove(kEventsSection, kSoundFileKey)
                             : store.Set(kEventsSection, kSoundFileKey, sound.file);
    return store.EndBatch() && ok;
}

bool IsWaveHeader(std::string_view head) {
    // Bytes 4 to 7, the length, are not checked.
    return head.size() >= 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WAVE";
}

bool Ringer::Open(SoundPlayer& player, const AlarmSound& sound, int64_t nowMs) {
    ++open_;
    startMs_ = nowMs; // a further alarm rings its full time
    bool tell = false;
    // While a file loops, a further alarm only raises the count and restarts the limit.
    if (playing_ == Playing::Loop)
        return false; // the file plays on
    // A silent choice with nothing sounding stays silent. If beeps are already going, a further
    // alarm beeps again below.
    if (sound.kind == SoundKind::None && playing_ == Playing::Nothing)
        return false;
    if (sound.kind == SoundKind::File && playing_ == Playing::Nothing) {
        if (player.PlayFile(sound.file, true)) {
            playing_ = Playing::Loop;
            return false;
        }
        // tell is true only the first time this file fails, so repeated alarms do not report the
        // same failure again.
        tell = told_ != sound.file;
        told_ = sound.file;
    }
    // The beep, also in place of a file that will not play, and for each
    // further alarm while beeping.
    player.Beep();
    playing_ = Playing::Beeps;
    lastBeepMs_ = nowMs;
    return tell;
}

void Ringer::Tick(SoundPlayer& player, int64_t nowMs) {
    if (playing_ == Playing::Nothing)
        return;
    // A clock set back must not hold the sound for longer than the limit.
    if (nowMs < startMs_)
        startMs_ = nowMs;
    if (nowMs < lastBeepMs_)
        lastBeepMs_ = nowMs;
    // Opened at 1000 ms, the sound stops at the first tick at or after 301000 ms.
    if (nowMs - startMs_ >= kRingLimitMs) {
        Stop(player);
        return;
    }
    if (playing_ == Playing::Beeps && nowMs - lastBeepMs_ >= kBeepRepeatMs) {
        player.Beep();
        lastBeepMs_ = nowMs;
    }
}

void Ringer::Close(SoundPlayer& player) {
    // A Close with nothing open does nothing.
    if (open_ > 0 && --open_ == 0)
        Stop(player);
}

void Ringer::Stop(SoundPlayer& player) {
    if (playing_ != Playing::Nothing)
        player.StopSound();
    playing_ = Playing::Nothing;
}

} // namespace wakely
