#include "object_stream.h"

#include <new>

namespace tempra {

// --- Writing ---------------------------------------------------------------

void ObjectOutStream::WriteHeader() {
    WriteByte(kStreamHeaderMark);
    WriteWord(kStreamVersion);
}

void ObjectOutStream::WriteWord(uint32_t w) {
    const char b[4] = {static_cast<char>(w & 0xFF), static_cast<char>((w >> 8) & 0xFF),
                       static_cast<char>((w >> 16) & 0xFF), static_cast<char>((w >> 24) & 0xFF)};
    bytes_.append(b, 4);
}

void ObjectOutStream::WriteWideTime(Time t) {
    const auto seconds = static_cast<uint64_t>(t.Seconds());
    WriteWord(static_cast<uint32_t>(seconds));
    WriteWord(static_cast<uint32_t>(seconds >> 32));
}

void ObjectOutStream::WriteString(std::string_view s) {
    WriteWord(static_cast<uint32_t>(s.size()));
    bytes_.append(s.data(), s.size());
}

// --- Reading ---------------------------------------------------------------

namespace {
constexpr uint32_t kNoStringWord = 0xFFFFFFFFu;
constexpr uint8_t kNoStringByte = 0xFF;
} // namespace

bool ObjectInStream::ReadHeader() {
    if (!Good() || AtEnd() || static_cast<uint8_t>(data_[pos_]) != kStreamHeaderMark) {
        version_ = 0;
        return false;
    }
    ++pos_;
    version_ = ReadWord();
    return Good();
}

void ObjectInStream::Fail(std::string reason) {
    if (Good())
        error_ = std::move(reason);
}

bool ObjectInStream::NeedFailed() {
    Fail("the file ends inside the record");
    return false;
}

uint8_t ObjectInStream::ReadByte() {
    if (!Need(1))
        return 0;
    return static_cast<uint8_t>(data_[pos_++]);
}

bool ObjectInStream::ReadStringViewChecked(std::string_view& out) {
    std::size_t length;
    if (ShortLengths()) {
        if (!Need(1))
            return false;
        const auto b = static_cast<uint8_t>(data_[pos_++]);
        if (b == kNoStringByte) {
            out = std::string_view();
            return true;
        }
        length = b;
    } else {
        if (!Need(4))
            return false;
        const uint32_t w = ReadWord();
        if (w == kNoStringWord) {
            out = std::string_view();
            return true;
        }
        length = w;
    }
    // Checked before any allocation: a damaged length must not ask for gigabytes.
    if (length > Remaining()) {
        Fail("a string length of " + std::to_string(length) +
             " bytes runs past the end of the file");
        return false;
    }
    out = data_.substr(pos_, length);
    pos_ += length;
    return true;
}

void ObjectInStream::ReadTime(Time& out) {
    const uint32_t s = ReadWord();
    if (Good())
        out = Time::FromSeconds(s);
}

void ObjectInStream::ReadWideTime(Time& out) {
    if (Need(8))
        WideTimeUnchecked(out);
}

void ObjectInStream::FailWideTime(uint64_t seconds) {
    Fail("the time " + std::to_string(seconds) + " lies past the year 9999");
}

// --- Class registry --------------------------------------------------------

void ClassRegistry::Register(const std::string& name, std::type_index type, Builder build) {
    classes_.insert_or_assign(name, Entry{type, build});
}

const ClassRegistry::Entry* ClassRegistry::Find(std::string_view name) const {
    const auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

namespace {
std::unique_ptr<ObjectStreamer> BuildEventStreamer(void* existing) {
    return Event::Streamer::Build(static_cast<Event*>(existing));
}

ClassRegistry MakeProgramRegistry() {
    ClassRegistry registry;
    registry.Register("Event", typeid(Event), &BuildEventStreamer);
    return registry;
}
} // namespace

const ClassRegistry& StreamClasses() {
    static const ClassRegistry registry = MakeProgramRegistry();
    return registry;
}

// --- Event records ---------------------------------------------------------

std::unique_ptr<Event::Streamer> Event::Streamer::Build(Event* existing) {
    if (existing)
        return std::make_unique<Streamer>(*existing);
    auto owned = std::make_unique<Event>();
    auto streamer = std::make_unique<Streamer>(*owned);
    streamer->owned_ = std::move(owned);
    return streamer;
}

bool NeedsWideTimes(const Event& e) {
    for (const Time* t : {&e.lastExecuted, &e.lastScheduled, &e.nextScheduled, &e.scheduleUntil})
        if (t->Seconds() < 0 || t->Seconds() > int64_t(UINT32_MAX))
            return true;
    return false;
}

// The stored order differs from the declaration order; class versions 1 and 2
// store a prefix of it, class version 4 the same fields with wide times.
void Event::Streamer::Write(ObjectOutStream& out) const {
    const Event& e = *event_;
    const uint32_t version = ClassVersion();
    const bool wide = version >= kWideClassVersion;
    auto time = [&](Time t) { wide ? out.WriteWideTime(t) : out.WriteTime(t); };
    out.WriteString(e.description);
    out.WriteString(e.commandLine);
    out.WriteString(e.workingDirectory);
    out.WriteString(e.keysToSend);
    out.WriteString(e.logFileName);
    out.WriteString(e.messageText);
    out.WriteWord(e.logToFile);
    out.WriteWord(e.enabled);
    out.WriteWord(e.audibleAlarm);
    out.WriteWord(e.reserved);
    out.WriteWord(e.executeIfPastDue);
    out.WriteWord(e.rescheduleIfPastDue);
    out.WriteWord(e.deleteAfterExecution);
    out.WriteWord(e.disableAfterExecution);
    out.WriteWord(e.promptBeforeExecution);
    out.WriteWord(e.suspendSchedule);
    out.WriteWord(e.sendKeys);
    out.WriteWord(e.keysDelay);
    out.WriteWord(e.frequency);
    out.WriteWord(e.action);
    out.WriteWord(e.runStyle);
    time(e.lastExecuted);
    time(e.lastScheduled);
    time(e.nextScheduled);
    out.WriteWord(e.scheduleIndefinitely);
    out.WriteWord(e.intervalCount);
    out.WriteWord(e.intervalUnits);
    time(e.scheduleUntil);
    out.WriteWord(e.rescheduleFrom);
    if (version < kJobClassVersion)
        return;
    out.WriteWord(e.ifRunning);
    out.WriteWord(e.timeLimitMinutes);
    out.WriteWord(e.wake);
}

namespace {
// Leaves the field as it was when the stream has already failed.
void ReadInto(ObjectInStream& in, uint32_t& field) {
    const uint32_t w = in.ReadWord();
    if (in.Good())
        field = w;
}

// The words after the strings, in stored order, through `word` and `time`.
template <class Word, class When> void ReadWords(Event& e, uint32_t version, Word word, When time) {
    word(e.logToFile);
    word(e.enabled);
    word(e.audibleAlarm);
    word(e.reserved);
    word(e.executeIfPastDue);
    word(e.rescheduleIfPastDue);
    word(e.deleteAfterExecution);
    word(e.disableAfterExecution);
    word(e.promptBeforeExecution);
    word(e.suspendSchedule);
    word(e.sendKeys);
    word(e.keysDelay);
    word(e.frequency);
    word(e.action);
    word(e.runStyle);
    time(e.lastExecuted);
    time(e.lastScheduled);
    time(e.nextScheduled);
    if (version < 2)
        return;
    word(e.scheduleIndefinitely);
    word(e.intervalCount);
    word(e.intervalUnits);
    time(e.scheduleUntil);
    if (version < 3)
        return;
    word(e.rescheduleFrom);
    if (version < 5)
        return;
    word(e.ifRunning);
    word(e.timeLimitMinutes);
    word(e.wake);
}

// Bytes of those words in each class version: version 4 has four more words,
// the high halves of its times, and version 5 three more, the job options.
constexpr std::size_t kWordBytes[] = {0, 18 * 4, 22 * 4, 23 * 4, 27 * 4, 30 * 4};
} // namespace

void Event::Streamer::Read(ObjectInStream& in, uint32_t version) {
    if (version < 1 || version > kJobClassVersion)
        return; // an unknown layout: the event keeps its defaults
    Event& e = *event_;
    in.ReadString(e.description);
    in.ReadString(e.commandLine);
    in.ReadString(e.workingDirectory);
    in.ReadString(e.keysToSend);
    in.ReadString(e.logFileName);
    in.ReadString(e.messageText);
    // One check for all the words when the record has them, else word by word.
    const bool wide = version >= kWideClassVersion;
    if (in.Has(kWordBytes[version]) && !wide)
        ReadWords(
            e, version, [&](uint32_t& field) { field = in.WordUnchecked(); },
            [&](Time& t) { t = Time::FromSeconds(in.WordUnchecked()); });
    else if (in.Has(kWordBytes[version]))
        ReadWords(
            e, version, [&](uint32_t& field) { field = in.WordUnchecked(); },
            [&](Time& t) { in.WideTimeUnchecked(t); });
    else
        ReadWords(
            e, version, [&](uint32_t& field) { ReadInto(in, field); },
            [&](Time& t) { wide ? in.ReadWideTime(t) : in.ReadTime(t); });
}

void writeRef(ObjectOutStream& out, const Event& event) {
    // Writing only reads the event; the streamer binds to a mutable one
    // because the same binding also serves reading.
    const Event::Streamer streamer(const_cast<Event&>(event));
    out.WriteByte(kObjectBegin);
    out.WriteString(streamer.StreamableName());
    out.WriteWord(streamer.ClassVersion());
    streamer.Write(out);
    out.WriteByte(kObjectEnd);
}

namespace {
// Class names are shown in messages; keep them printable.
std::string Printable(std::string_view name) {
    std::string text;
    for (const unsigned char c : name)
        text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    return text;
}
} // namespace

bool readRef(ObjectInStream& in, Event& event, const ClassRegistry& registry) {
    if (!in.Good())
        return false;
    if (in.AtEnd()) {
        in.Fail("the file ends before the record");
        return false;
    }
    if (in.ReadByte() != kObjectBegin) {
        in.Fail("missing '[' at the start of the record");
        return false;
    }
    std::string_view name; // in place: only a message ever copies it
    if (!in.ReadStringView(name))
        return false;
    if (name.empty()) {
        in.Fail("the class name is empty");
        return false;
    }
    if (name.size() > kMaxClassNameLength) {
        in.Fail("the class name is longer than " + std::to_string(kMaxClassNameLength) + " bytes");
        return false;
    }
    const ClassRegistry::Entry* entry = registry.Find(name);
    if (!entry) {
        in.Fail("the class \"" + Printable(name) + "\" is not registered");
        return false;
    }
    if (entry->type != std::type_index(typeid(Event))) {
        in.Fail("the class \"" + Printable(name) + "\" is not an event");
        return false;
    }
    // Old streams carry no class-version word; their objects read as version 0.
    const uint32_t version = in.ShortLengths() ? 0 : in.ReadWord();
    // The class is Event: its streamer works on the stack, no allocation per record.
    Event::Streamer(event).Read(in, version);
    if (!in.Good())
        return false;
    if (in.AtEnd()) {
        in.Fail("the file ends inside the record");
        return false;
    }
    if (in.ReadByte() != kObjectEnd) {
        in.Fail("missing ']' at the end of the record");
        return false;
    }
    return true;
}

} // namespace tempra
