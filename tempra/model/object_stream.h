#pragma once
// The persistent-object stream of the schedule and desktop files: 32-bit
// little-endian words, length-prefixed strings, a ":" + version header and
// objects bracketed as "[" class-name class-version data "]".
#include "event.h"
#include "time.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace tempra {

constexpr uint8_t kStreamHeaderMark = 0x3A;       // ':'
constexpr uint32_t kStreamVersion = 257;          // what this program writes
constexpr uint32_t kLastShortLengthVersion = 256; // up to here lengths are one byte
constexpr uint8_t kObjectBegin = 0x5B;            // '['
constexpr uint8_t kObjectEnd = 0x5D;              // ']'
constexpr std::size_t kMaxClassNameLength = 127;

// Appends the stream encodings to an in-memory buffer.
class ObjectOutStream {
  public:
    void WriteHeader(); // ':' and the stream version
    void WriteByte(uint8_t b) { bytes_.push_back(static_cast<char>(b)); }
    void WriteWord(uint32_t w);
    void WriteString(std::string_view s);
    // A time in a word, as records of old hold it (up to 6 February 2037).
    void WriteTime(Time t) { WriteWord(static_cast<uint32_t>(t.Seconds())); }
    // A time in eight bytes, the low word first, as wide records hold it.
    void WriteWideTime(Time t);

    const std::string& Bytes() const { return bytes_; }
    void Reserve(std::size_t n) { bytes_.reserve(n); }

  private:
    std::string bytes_;
};

// Reads the stream encodings from a byte buffer it does not own. The first
// failure puts the stream in error with a reason; from then on every read
// yields nothing (0 or an unchanged string), so a damaged file can never turn
// into made-up values.
class ObjectInStream {
  public:
    explicit ObjectInStream(std::string_view data) : data_(data) {}
    // The stream keeps a view: the bytes must outlive it.
    explicit ObjectInStream(std::string&&) = delete;

    // Consumes ':' and the version word when present. False, with nothing
    // consumed, when the data does not start with the header mark.
    bool ReadHeader();
    uint32_t StreamVersion() const { return version_; }
    void SetStreamVersion(uint32_t v) { version_ = v; }
    bool ShortLengths() const { return version_ <= kLastShortLengthVersion; }

    uint8_t ReadByte();
    // Inline: an event record is mostly words.
    uint32_t ReadWord() { return Need(4) ? WordUnchecked() : 0; }
    // Assigns only on success; a stored "no string" gives an empty string.
    void ReadString(std::string& out) {
        std::string_view view;
        if (ReadStringView(view))
            out = std::string(view); // built afresh: cheaper than an assign over the old
    }
    // The same string in place, as a view of the bytes (valid while they are).
    bool ReadStringView(std::string_view& out) {
        // The usual case inline: a 4-byte length within the bytes left.
        if (!ShortLengths() && Has(4)) {
            const uint32_t length = PeekWord();
            if (length != 0xFFFFFFFFu && length <= Remaining() - 4) {
                out = data_.substr(pos_ + 4, length);
                pos_ += 4 + std::size_t(length);
                return true;
            }
        }
        return ReadStringViewChecked(out);
    }

    // Whether n more bytes can be read: then WordUnchecked may read them.
    bool Has(std::size_t n) const { return Good() && Remaining() >= n; }
    uint32_t WordUnchecked() {
        const uint32_t w = PeekWord();
        pos_ += 4;
        return w;
    }
    void ReadTime(Time& out);
    // Eight bytes, the low word first; a value past the range of Time puts
    // the stream in error and leaves the time as it was.
    void ReadWideTime(Time& out);
    // The same when Has(8) said the bytes are there.
    void WideTimeUnchecked(Time& out) {
        const uint64_t low = WordUnchecked();
        const uint64_t seconds = low | uint64_t(WordUnchecked()) << 32;
        if (seconds > uint64_t(Time::kLastSecond))
            FailWideTime(seconds);
        else if (Good())
            out = Time::FromSeconds(static_cast<int64_t>(seconds));
    }

    bool Good() const { return error_.empty(); }
    void Fail(std::string reason);
    const std::string& Error() const { return error_; }

    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }
    bool AtEnd() const { return pos_ == data_.size(); }

  private:
    uint32_t PeekWord() const {
        const auto* p = reinterpret_cast<const unsigned char*>(data_.data() + pos_);
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    bool ReadStringViewChecked(std::string_view& out);
    void FailWideTime(uint64_t seconds);
    bool Need(std::size_t n) { return Good() && (Remaining() >= n || NeedFailed()); }
    bool NeedFailed();

    std::string_view data_;
    std::size_t pos_ = 0;
    uint32_t version_ = 0;
    std::string error_;
};

// Reads and writes the data of one object bound to it.
class ObjectStreamer {
  public:
    virtual ~ObjectStreamer() = default;
    virtual const char* StreamableName() const = 0;
    virtual uint32_t ClassVersion() const = 0;
    virtual void Write(ObjectOutStream& out) const = 0;
    virtual void Read(ObjectInStream& in, uint32_t version) = 0;
};

// The classes a stream can read, by stored class name. A builder binds a
// streamer to an existing object of the registered type, or to a new one.
class ClassRegistry {
  public:
    using Builder = std::unique_ptr<ObjectStreamer> (*)(void* existing);
    struct Entry {
        std::type_index type;
        Builder build;
    };

    void Register(const std::string& name, std::type_index type, Builder build);
    const Entry* Find(std::string_view name) const;

  private:
    std::map<std::string, Entry, std::less<>> classes_;
};

// The registry of this program, with "Event" registered on first use.
const ClassRegistry& StreamClasses();

// Whether an event holds a time that a word cannot: one past 6 February 2037.
// Only such an event is written as a wide record.
bool NeedsWideTimes(const Event& event);

// Class version 3 is the record of old, with each time in a word; class
// version 4 has the same fields in the same order with each time in eight
// bytes, and is written only for an event that needs it (NeedsWideTimes).
// Class version 5 is class version 4 followed by the job options, written
// only for an event that uses one of them. stored_fields.h lists the fields of
// each class version.
class Event::Streamer : public ObjectStreamer {
  public:
    static constexpr uint32_t kClassVersion = 3;
    static constexpr uint32_t kWideClassVersion = 4;
    static constexpr uint32_t kJobClassVersion = 5;

    explicit Streamer(Event& event) : event_(&event) {}
    // Bound to the given event, or to a new event the streamer then owns.
    static std::unique_ptr<Streamer> Build(Event* existing = nullptr);

    const char* StreamableName() const override { return "Event"; }
    uint32_t ClassVersion() const override {
        return event_->UsesJobOptions()  ? kJobClassVersion
               : NeedsWideTimes(*event_) ? kWideClassVersion
                                         : kClassVersion;
    }
    void Write(ObjectOutStream& out) const override;
    void Read(ObjectInStream& in, uint32_t version) override;

    Event& GetEvent() const { return *event_; }
    // Hands over an event the streamer created.
    std::unique_ptr<Event> Release() { return std::move(owned_); }

  private:
    Event* event_;
    std::unique_ptr<Event> owned_;
};

// One event record: '[' "Event" class-version data ']'.
void writeRef(ObjectOutStream& out, const Event& event);
// Reads one record into an existing event. False, with the stream in error
// and the reason set, when the record is damaged or names a class that
// cannot be read into an Event.
bool readRef(ObjectInStream& in, Event& event, const ClassRegistry& registry = StreamClasses());

} // namespace tempra
