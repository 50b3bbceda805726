#pragma once
// The sound of a ringing alarm: the choice kept in alarm.ini, and the ringer
// that sounds while notifications are open, until they are answered or for
// at most five minutes.
#include "profile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace wakely {

enum class SoundKind { Beep, File, None };

struct AlarmSound {
    SoundKind kind = SoundKind::Beep;
    std::string file; // a .wav file; kept also while another kind is chosen
};

constexpr const char* kSoundKey = "Sound";         // "beep", "file" or "none"
constexpr const char* kSoundFileKey = "SoundFile"; // the file's full path
constexpr std::size_t kSoundFileMax = 515;

AlarmSound ReadAlarmSound(const ProfileStore& store);
bool WriteAlarmSound(ProfileStore& store, const AlarmSound& sound);

// Whether the first bytes of a file are those of a wave sound ("RIFF", a
// length, "WAVE"), the kind the platform plays.
bool IsWaveHeader(std::string_view head);

// What makes the sound: the platform's, or a recorder in tests.
class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // The system's default beep.
    virtual void Beep() = 0;
    // Starts a sound file, once or over and over until StopSound, without
    // waiting for it; false when the file cannot be played.
    virtual bool PlayFile(const std::string& file, bool loop) = 0;
    virtual void StopSound() = 0;
};

// The beep sounds again this often while a notification is open.
constexpr int64_t kBeepRepeatMs = 3000;
// Ringing stops on its own this long after the latest notification opened.
constexpr int64_t kRingLimitMs = 5 * 60 * 1000;

// The sound while notifications are open: it starts with the first, beeps
// again every few seconds or loops the file, and stops when the last one
// closes or the limit has passed. Driven by the clock of the ticks it is
// given, so it never waits.
class Ringer {
  public:
    // A notification opened: the sound starts, or starts over for a further
    // alarm. True when the chosen file cannot be played (the beep sounds
    // instead) and that has not been told yet for this file.
    bool Open(SoundPlayer& player, const AlarmSound& sound, int64_t nowMs);
    // Beeps again when it is time; stops at the limit.
    void Tick(SoundPlayer& player, int64_t nowMs);
    // A notification closed (answered): the last one ends the sound.
    void Close(SoundPlayer& player);
    bool Sounding() const { return playing_ != Playing::Nothing; }
    // A sound chosen anew: a file that failed before may be told again.
    void ForgetFailure() { told_.clear(); }

  private:
    enum class Playing { Nothing, Beeps, Loop };
    void Stop(SoundPlayer& player);

    int open_ = 0;
    Playing playing_ = Playing::Nothing;
    int64_t startMs_ = 0, lastBeepMs_ = 0;
    std::string told_; // the file whose failure was told
};

} // namespace wakely
