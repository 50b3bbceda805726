/*
 * Encodes and decodes event records in the persistent-object stream. ObjectOutStream appends
 * little-endian words and length-prefixed strings to a buffer. ObjectInStream reads them back,
 * using one-byte or four-byte string lengths according to the stream version that ReadHeader or
 * SetStreamVersion sets, and keeps its first failure so that later reads yield nothing. writeRef
 * and readRef frame one Event record, and readRef checks the class name against a ClassRegistry
 * before Event::Streamer reads the fields. The field table from stored_fields.h drives both
 * directions, so writing and reading walk the same fields in the same order for a given class
 * version.
 */
#include "object_stream.h"

#include "stored_fields.h"

#include <iterator>
#include <new>
#include <type_traits>

namespace tempra {

// --- Writing ---------------------------------------------------------------

void ObjectOutStream::WriteHeader() {
    WriteByte(kStreamHeaderMark);
    WriteWord(kStreamVersion);
}

void ObjectOutStream::WriteWord(uint32_t w) {
    // Least significant byte first: 0x01020304 becomes the bytes 04 03 02 01.
    const char b[4] = {static_cast<char>(w & 0xFF), static_cast<char>((w >> 8) & 0xFF),
                       static_cast<char>((w >> 16) & 0xFF), static_cast<char>((w >> 24) & 0xFF)};
    bytes_.append(b, 4);
}

void ObjectOutStream::WriteWideTime(Time t) {
    // A negative Seconds value wraps to a large unsigned one here, so its two's-complement bit
    // pattern is what the two words carry.
    const auto seconds = static_cast<uint64_t>(t.Seconds());
    // Low word first, then the high word, the order WideTimeUnchecked reassembles.
    WriteWord(static_cast<uint32_t>(seconds));
    WriteWord(static_cast<uint32_t>(seconds >> 32));
}

void ObjectOutStream::WriteString(std::string_view s) {
    // Always a four-byte length, the form a reader expects for stream versions above
    // kLastShortLengthVersion, which is what the header from WriteHeader declares.
    WriteWord(static_cast<uint32_t>(s.size()));
    bytes_.append(s.data(), s.size());
}

// --- Reading ---------------------------------------------------------------

namespace {
// A stored length of all ones marks a missing string; it reads as an empty view, not as a length
// that fails the bounds check.
constexpr uint32_t kNoStringWord = 0xFFFFFFFFu;
constexpr uint8_t kNoStringByte = 0xFF;
} // namespace

bool ObjectInStream::ReadHeader() {
    // The mark is peeked before anything is consumed, so a false return leaves pos_ where it was,
    // and version_ at 0 makes ShortLengths true.
    if (!Good() || AtEnd() || static_cast<uint8_t>(data_[pos_]) != kStreamHeaderMark) {
        version_ = 0;
        return false;
    }
    ++pos_;
    // A header cut off after the mark fails through Need, and ReadWord gives 0 as the version.
    version_ = ReadWord();
    return Good();
}

void ObjectInStream::Fail(std::string reason) {
    // Only the first reason is kept, because later failures follow from the first.
    if (Good())
        error_ = std::move(reason);
}

// Reached only when Need finds too few bytes; it always returns false so that Need can return its
// result directly.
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
    // In short-length streams a string holds at most 254 bytes, because the byte value 0xFF means
    // no string.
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
    // substr gives a view into data_ without copying, so the result is valid only as long as the
    // caller's buffer.
    out = data_.substr(pos_, length);
    pos_ += length;
    return true;
}

void ObjectInStream::ReadTime(Time& out) {
    const uint32_t s = ReadWord();
    // A short read leaves out unchanged, because ReadWord has already returned 0 and put the
    // stream in error.
    if (Good())
        out = Time::FromSeconds(s);
}

void ObjectInStream::ReadWideTime(Time& out) {
    // Need does the single bounds check for both words; WideTimeUnchecked then reads them and
    // checks the range.
    if (Need(8))
        WideTimeUnchecked(out);
}

void ObjectInStream::FailWideTime(uint64_t seconds) {
    Fail("the time " + std::to_string(seconds) + " lies past the year 9999");
}

// --- Class registry --------------------------------------------------------

void ClassRegistry::Register(const std::string& name, std::type_index type, Builder build) {
    // A second registration under the same name replaces the first.
    classes_.insert_or_assign(name, Entry{type, build});
}

const ClassRegistry::Entry* ClassRegistry::Find(std::string_view name) const {
    const auto it = classes_.find(name);
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string.
    return it == classes_.end() ? nullptr : &it->second;
}

namespace {
std::unique_ptr<ObjectStreamer> BuildEventStreamer(void* existing) {
    // A null pointer gives a streamer that owns a fresh Event.
    return Event::Streamer::Build(static_cast<Event*>(existing));
}

ClassRegistry MakeProgramRegistry() {
    ClassRegistry registry;
    registry.Register("Event", typeid(Event), &BuildEventStreamer);
    return registry;
}
} // namespace

const ClassRegistry& StreamClasses() {
    // Built on the first call only; the language guarantees this initialization runs once even
    // with concurrent callers.
    static const ClassRegistry registry = MakeProgramRegistry();
    return registry;
}

// --- Event records ---------------------------------------------------------

std::unique_ptr<Event::Streamer> Event::Streamer::Build(Event* existing) {
    // An existing event stays owned by the caller; the streamer only points at it.
    if (existing)
        return std::make_unique<Streamer>(*existing);
    auto owned = std::make_unique<Event>();
    auto streamer = std::make_unique<Streamer>(*owned);
    // event_ already points at the new event; owned_ keeps it alive until Release hands it out.
    streamer->owned_ = std::move(owned);
    return streamer;
}

bool NeedsWideTimes(const Event& e) {
    bool wide = false;
    ForEachStoredField([&](const auto& field) {
        if constexpr (std::is_same_v<FieldType<decltype(field)>, Time>) {
            const int64_t seconds = (e.*field.member).Seconds();
            // For example, seconds of -1 or 4294967296 need eight bytes, while 4294967295 still
            // fits in a word.
            wide = wide || seconds < 0 || seconds > int64_t(UINT32_MAX);
        }
    });
    return wide;
}

// The record holds the fields of its class version in the table's order;
// class version 4 and later hold each time in eight bytes.
void Event::Streamer::Write(ObjectOutStream& out) const {
    const Event& e = *event_;
    const uint32_t version = ClassVersion();
    // Class versions 4 and 5 both write wide times.
    const bool wide = version >= kWideClassVersion;
    ForEachStoredField([&](const auto& field) {
        using T = FieldType<decltype(field)>;
        // A field added in a later class version is left out, so a version 3 record holds only the
        // fields whose since is at most 3.
        if (field.since > version)
            return;
        if constexpr (std::is_same_v<T, std::string>)
            out.WriteString(e.*field.member);
        else if constexpr (std::is_same_v<T, uint32_t>)
            out.WriteWord(e.*field.member);
        else
            wide ? out.WriteWideTime(e.*field.member) : out.WriteTime(e.*field.member);
    });
}

namespace {
// Leaves the field as it was when the stream has already failed.
void ReadInto(ObjectInStream& in, uint32_t& field) {
    const uint32_t w = in.ReadWord();
    if (in.Good())
        field = w;
}

// The texts of a record come before its words and times, so that one check
// can cover all of these.
constexpr bool TextsFirst() {
    bool sawOther = false, textAfter = false;
    ForEachStoredField([&](const auto& field) {
        const bool text = std::is_same_v<FieldType<decltype(field)>, std::string>;
        textAfter = textAfter || (text && sawOther);
        sawOther = sawOther || !text;
    });
    return !textAfter;
}
static_assert(TextsFirst(), "the record's strings precede its words");
// Ties the job-options version from stored_fields.h to the highest class version that Read
// accepts.
static_assert(kJobOptionsVersion == Event::Streamer::kJobClassVersion);

// Bytes of the words and times a class version holds.
constexpr std::size_t WordBytes(uint32_t version) {
    std::size_t bytes = 0;
    ForEachStoredField([&](const auto& field) {
        using T = FieldType<decltype(field)>;
        // Strings are excluded because their length varies; Read reads them before it checks this
        // sum.
        if (field.since <= version && !std::is_same_v<T, std::string>)
            bytes +=
                std::is_same_v<T, Time> && version >= Event::Streamer::kWideClassVersion ? 8 : 4;
    });
    return bytes;
}
// One entry for each class version from 0 to 5, computed at compile time and indexed by the
// record's version in Read.
constexpr std::size_t kWordBytes[] = {WordBytes(0), WordBytes(1), WordBytes(2),
                                      WordBytes(3), WordBytes(4), WordBytes(5)};
// A new class version needs a new entry here, or this assertion fails.
static_assert(std::size(kWordBytes) == Event::Streamer::kJobClassVersion + 1);

// The words and times of a class version, in stored order, through `word` and `time`.
template <class Word, class When> void ReadWords(Event& e, uint32_t version, Word word, When time) {
    ForEachStoredField([&](const auto& field) {
        using T = FieldType<decltype(field)>;
        if (field.since > version)
            return;
        if constexpr (std::is_same_v<T, uint32_t>)
            word(e.*field.member);
        else if constexpr (std::is_same_v<T, Time>)
            time(e.*field.member);
    });
}
} // namespace

void Event::Streamer::Read(ObjectInStream& in, uint32_t version) {
    if (version < 1 || version > kJobClassVersion)
        return; // an unknown layout: the event keeps its defaults
    Event& e = *event_;
    // Each string carries its own length, so only after all of them is the size of the fixed part
    // known to lie in the remaining bytes.
    ForEachStoredField([&](const auto& field) {
        if constexpr (std::is_same_v<FieldType<decltype(field)>, std::string>)
            if (field.since <= version)
                in.ReadString(e.*field.member);
    });
    // One check for all the words when the record has them, else word by word.
    const bool wide = version >= kWideClassVersion;
    // The index is in range, because version was checked above to lie between 1 and
    // kJobClassVersion.
    const std::size_t wordBytes = kWordBytes[version];
    // With enough bytes, the unchecked reads skip a bounds check per field. With too few, the
    // checked path fails at the first missing word and leaves that field and all later ones
    // unchanged.
    if (in.Has(wordBytes) && !wide)
        ReadWords(
            e, version, [&](uint32_t& field) { field = in.WordUnchecked(); },
            [&](Time& t) { t = Time::FromSeconds(in.WordUnchecked()); });
    else if (in.Has(wordBytes))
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
    // The version word comes from ClassVersion, which Write also uses, so it always matches the
    // fields that follow.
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
    // Bytes outside printable ASCII, including each byte of a multibyte UTF-8 character, become
    // '?'.
    for (const unsigned char c : name)
        text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    return text;
}
} // namespace

bool readRef(ObjectInStream& in, Event& event, const ClassRegistry& registry) {
    // An earlier failure keeps its own reason, and nothing is consumed.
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
    // A failed read has already set the reason.
    if (!in.ReadStringView(name))
        return false;
    if (name.empty()) {
        in.Fail("the class name is empty");
        return false;
    }
    // A name of exactly 127 bytes passes; one of 128 fails.
    if (name.size() > kMaxClassNameLength) {
        in.Fail("the class name is longer than " + std::to_string(kMaxClassNameLength) + " bytes");
        return false;
    }
    const ClassRegistry::Entry* entry = registry.Find(name);
    if (!entry) {
        in.Fail("the class \"" + Printable(name) + "\" is not registered");
        return false;
    }
    // A registered name bound to another type is refused, because the Event streamer below would
    // misread its data.
    if (entry->type != std::type_index(typeid(Event))) {
        in.Fail("the class \"" + Printable(name) + "\" is not an event");
        return false;
    }
    // Old streams carry no class-version word; their objects read as version 0.
    const uint32_t version = in.ShortLengths() ? 0 : in.ReadWord();
    // The class is Event: its streamer works on the stack, no allocation per record.
    Event::Streamer(event).Read(in, version);
    // A short record or a time out of range has already put the stream in error.
    if (!in.Good())
        return false;
    // Running out of data here is reported apart from a wrong closing byte.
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
