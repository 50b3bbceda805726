/*
 * These tests check the binary stream of events. ObjectOutStream writes words, strings and times
 * low byte first, and writeRef writes an Event as a bracketed record that readRef reads back
 * through ObjectInStream. Each read sets the stream version first, because it decides whether
 * string lengths take one byte or a word; the record's class version decides which fields are
 * present and whether times take four or eight bytes. StoredEvent builds the expected records byte
 * by byte, and Stored and ToEvent convert between it and Event, so comparing bytes compares every
 * field. Failure cases check that a read reports its reason through Error, leaves its targets
 * untouched and stays failed.
 */
#include "stored_fields.h"
#include "model/stream_bytes.h"
#include "object_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace tempra {
namespace {

using testing::Bytes;
using testing::StoredEvent;

class StreamTest : public ::testing::Test {
  protected:
    // Built before each test body and destroyed after it, so whatever it sets holds for every test
    // in this fixture.
    testing::GmtNoon noon_;
};

TEST_F(StreamTest, WritesWordsStringsAndHeaderLittleEndian) {
    ObjectOutStream out;
    out.WriteHeader();
    out.WriteWord(0x12345678);
    out.WriteString("");
    out.WriteString("ab");
    out.WriteTime(Time::FromSeconds(0xA1B2C3D4));
    // Sizes traced: 5 header bytes, 4 for the word, 4 for the empty string's length word, 4 plus 2
    // for "ab", and 4 for a time that fits a word, 23 in all; the explicit length keeps the
    // embedded zero bytes in the string.
    const std::string expected("\x3A\x01\x01\x00\x00"
                               "\x78\x56\x34\x12"
                               "\x00\x00\x00\x00"
                               "\x02\x00\x00\x00"
                               "ab"
                               "\xD4\xC3\xB2\xA1",
                               5 + 4 + 4 + 6 + 4);
    EXPECT_EQ(out.Bytes(), expected);
}

TEST_F(StreamTest, DefaultEventRecordIs141BytesInStoredOrder) {
    ObjectOutStream out;
    // A default Event has only near times, so it takes the narrow layout; the byte compare below
    // also pins the order of the fields.
    writeRef(out, Event());
    EXPECT_EQ(out.Bytes().size(), 141u);
    EXPECT_EQ(out.Bytes(), StoredEvent().Record().s);
}

TEST_F(StreamTest, EveryFieldSurvivesWriteAndRead) {
    const StoredEvent busy = testing::BusyEvent("Nightly backup");
    ObjectOutStream out;
    writeRef(out, testing::ToEvent(busy));
    ASSERT_EQ(out.Bytes(), busy.Record().s);

    ObjectInStream in(out.Bytes());
    // writeRef writes no header, so the reader is told the version by hand; without it the version
    // stays 0, the old one-byte-length format.
    in.SetStreamVersion(kStreamVersion);
    Event read;
    ASSERT_TRUE(readRef(in, read)) << in.Error();
    EXPECT_TRUE(in.AtEnd());
    // Re-encoding the read event compares every stored field at once, not just those Event's
    // operator== looks at.
    EXPECT_EQ(testing::Stored(read).Record().s, busy.Record().s);
}

// Each row of the table of stored fields, changed alone, is written in a class
// version that holds it and read back.
TEST_F(StreamTest, EachStoredFieldChangedAloneSurvivesWriteAndRead) {
    ForEachStoredField([&](const auto& field) {
        Event e;
        // Strings gain "x" and numbers gain 1, so each field differs from its default and a field
        // that is dropped on write or read fails the equality check.
        if constexpr (std::is_same_v<FieldType<decltype(field)>, std::string>)
            e.*field.member += "x";
        else
            e.*field.member += 1;
        ObjectOutStream out;
        writeRef(out, e);
        ObjectInStream in(out.Bytes());
        in.SetStreamVersion(kStreamVersion);
        Event read;
        // The target field starts at the default, so the equality below passes only if the read
        // supplied the changed value.
        read.*field.member = Event().*field.member;
        ASSERT_TRUE(readRef(in, read)) << field.name << ": " << in.Error();
        EXPECT_TRUE(in.AtEnd()) << field.name;
        EXPECT_TRUE(read == e) << field.name;
    });
}

TEST_F(StreamTest, NoStringLengthReadsAsEmpty) {
    // The length word 0xFFFFFFFF marks no string: it clears "old" to empty, and the next string is
    // read right after that word.
    const std::string data = Bytes().Word(0xFFFFFFFF).Str("x").s;
    ObjectInStream in(data);
    in.SetStreamVersion(kStreamVersion);
    std::string a = "old", b;
    in.ReadString(a);
    in.ReadString(b);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(a, "");
    EXPECT_EQ(b, "x");
}

TEST_F(StreamTest, OldStreamsUseOneByteLengthsWith255ForNoString) {
    // In one-byte-length streams, 0xFF marks no string and 0 an empty one; both give "" and leave
    // nothing unread.
    const std::string data = Bytes().ShortStr("abc").Byte(0xFF).Byte(0).s;
    ObjectInStream in(data);
    in.SetStreamVersion(kLastShortLengthVersion);
    std::string a, b = "old", c = "old";
    in.ReadString(a);
    in.ReadString(b);
    in.ReadString(c);
    EXPECT_TRUE(in.Good());
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(a, "abc");
    EXPECT_EQ(b, "");
    EXPECT_EQ(c, "");
}

TEST_F(StreamTest, FailedReadsLeaveValuesAloneAndStayFailed) {
    // A length that runs past the end must fail before anything is allocated.
    const std::string data = Bytes().Word(0x7FFFFFF0).Raw("abc").s;
    ObjectInStream in(data);
    in.SetStreamVersion(kStreamVersion);
    std::string text = "kept";
    in.ReadString(text);
    EXPECT_FALSE(in.Good());
    EXPECT_NE(in.Error().find("runs past the end"), std::string::npos) << in.Error();
    EXPECT_EQ(text, "kept");
    // Bytes are left, but a failed stream yields nothing more.
    EXPECT_EQ(in.ReadByte(), 0u);
    Time t = Time::FromSeconds(42);
    in.ReadTime(t);
    in.ReadWideTime(t);
    EXPECT_EQ(t.Seconds(), 42);
}

TEST_F(StreamTest, HeaderIsOptionalAndGivesTheStreamVersion) {
    // A ':' byte then the version word; 257 is past the short-length versions, so lengths are
    // words.
    const std::string header = Bytes().Byte(':').Word(257).s;
    ObjectInStream withHeader(header);
    EXPECT_TRUE(withHeader.ReadHeader());
    EXPECT_EQ(withHeader.StreamVersion(), 257u);
    EXPECT_FALSE(withHeader.ShortLengths());

    // Without ':' nothing is consumed: the offset stays 0, so the caller can read the same bytes
    // as a record.
    const std::string noHeader = Bytes().Word(103).s;
    ObjectInStream without(noHeader);
    EXPECT_FALSE(without.ReadHeader());
    EXPECT_EQ(without.StreamVersion(), 0u);
    EXPECT_EQ(without.Offset(), 0u);
}

// Older class versions store a prefix of the record; what they lack keeps
// the freshly constructed event's value.
TEST_F(StreamTest, OlderClassVersionsKeepDefaultsForMissingFields) {
    StoredEvent stored = testing::BusyEvent("Old");
    struct Case {
        uint32_t version;
        StoredEvent expected;
    };
    // Version 1 lacks the repeat and reschedule fields, so the expected event holds the values a
    // fresh Event has for them; version 2 lacks only rescheduleFrom.
    StoredEvent v1 = stored;
    v1.scheduleIndefinitely = 1;
    v1.intervalCount = 1;
    v1.intervalUnits = 0;
    v1.scheduleUntil = testing::kUntil1999;
    v1.rescheduleFrom = 0;
    StoredEvent v2 = stored;
    v2.rescheduleFrom = 0;
    for (const Case& c : {Case{1, v1}, Case{2, v2}, Case{3, stored}}) {
        // Record(version) writes that class version's prefix of the fields.
        const std::string data = stored.Record(c.version).s;
        ObjectInStream in(data);
        in.SetStreamVersion(kStreamVersion);
        Event e;
        ASSERT_TRUE(readRef(in, e)) << "version " << c.version << ": " << in.Error();
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(testing::Stored(e).Record().s, c.expected.Record().s) << "version " << c.version;
    }
}

// A record holds its times in words (class version 3) unless one of them lies
// past 6 February 2037 06:28:15 GMT; then all four take eight bytes (class
// version 4), the rest of the record as in version 3.
TEST_F(StreamTest, AnEventWithATimePastTheWordIsAWideRecord) {
    struct Case {
        const char* name;
        uint64_t StoredEvent::*field;
        uint64_t seconds;
        uint32_t version;
    };
    // 0xFFFFFFFF is the largest word and stays narrow; 0x100000000 is the first second that forces
    // the wide record.
    const Case cases[] = {
        {"the last second of a word", &StoredEvent::nextScheduled, 0xFFFFFFFFu, 3},
        {"one second more", &StoredEvent::nextScheduled, 0x100000000u, 4},
        {"Christmas 2040 next", &StoredEvent::nextScheduled, testing::kChristmas2040, 4},
        {"ran in 2040", &StoredEvent::lastExecuted, testing::kChristmas2040, 4},
        {"was due in 2040", &StoredEvent::lastScheduled, testing::kChristmas2040, 4},
        {"until 2040", &StoredEvent::scheduleUntil, testing::kChristmas2040, 4},
        {"until the end of 9999", &StoredEvent::scheduleUntil, uint64_t(Time::kLastSecond), 4},
    };
    for (const Case& c : cases) {
        StoredEvent stored = testing::BusyEvent(c.name);
        stored.*c.field = c.seconds;
        const std::string record = stored.Record(c.version).s;
        ObjectOutStream out;
        writeRef(out, testing::ToEvent(stored));
        EXPECT_EQ(out.Bytes(), record) << c.name;

        ObjectInStream in(record);
        in.SetStreamVersion(kStreamVersion);
        Event read;
        ASSERT_TRUE(readRef(in, read)) << c.name << ": " << in.Error();
        EXPECT_TRUE(in.AtEnd()) << c.name;
        // Re-encoding at the case's class version checks that the read kept the far time exactly.
        EXPECT_EQ(testing::Stored(read).Record(c.version).s, record) << c.name;
    }
    // A default event with a far time: 141 bytes and 16 more.
    Event far;
    far.nextScheduled = Time::FromSeconds(testing::kChristmas2040);
    ObjectOutStream out;
    writeRef(out, far);
    // Four times grow from 4 to 8 bytes each: 141 + 4 × 4 = 157.
    EXPECT_EQ(out.Bytes().size(), 157u);
}

// A wide record whose times all fit a word still reads; it is written back as
// a record of class version 3.
TEST_F(StreamTest, AWideRecordOfNearTimesReadsAndIsWrittenNarrow) {
    const StoredEvent stored = testing::BusyEvent("Near");
    const std::string data = stored.Record(4).s;
    ObjectInStream in(data);
    in.SetStreamVersion(kStreamVersion);
    Event e;
    ASSERT_TRUE(readRef(in, e)) << in.Error();
    ObjectOutStream out;
    writeRef(out, e);
    // The read ignores the width it was given; the writer picks the width from the times alone.
    EXPECT_EQ(out.Bytes(), stored.Record(3).s);
}

TEST_F(StreamTest, DamagedWideRecordsFailWithTheirReason) {
    StoredEvent beyond;
    // One past Time::kLastSecond is the first eight-byte value the reader must reject.
    beyond.scheduleUntil = uint64_t(Time::kLastSecond) + 1;
    StoredEvent huge;
    huge.lastExecuted = 0xFFFFFFFFFFFFFFFFu;
    const std::string wide = StoredEvent().Record(4).s;
    struct Case {
        const char* name;
        std::string data;
        const char* reason;
    };
    const Case cases[] = {
        {"past 9999", beyond.Record(4).s, "lies past the year 9999"},
        {"all bits set", huge.Record(4).s, "lies past the year 9999"},
        {"cut in a time", wide.substr(0, wide.size() - 12), "ends inside the record"},
    };
    for (const Case& c : cases) {
        ObjectInStream in(c.data);
        in.SetStreamVersion(kStreamVersion);
        Event e;
        EXPECT_FALSE(readRef(in, e)) << c.name;
        EXPECT_NE(in.Error().find(c.reason), std::string::npos) << c.name << ": " << in.Error();
    }
}

TEST_F(StreamTest, UnknownClassVersionReadsNoData) {
    // Class version 9 is unknown, so the record is accepted but no field is read: description
    // keeps its text and runStyle keeps its default of 5.
    const std::string data = Bytes().Byte('[').Str("Event").Word(9).Byte(']').s;
    ObjectInStream in(data);
    in.SetStreamVersion(kStreamVersion);
    Event e;
    e.description = "untouched";
    ASSERT_TRUE(readRef(in, e)) << in.Error();
    EXPECT_EQ(e.description, "untouched");
    EXPECT_EQ(e.runStyle, 5u);
}

TEST_F(StreamTest, OldStreamObjectsHaveNoClassVersionAndReadAsDefaults) {
    // Old-format objects carry a one-byte name length and no class-version word.
    const std::string data = Bytes().Byte('[').ShortStr("Event").Byte(']').s;
    ObjectInStream in(data);
    in.SetStreamVersion(kLastShortLengthVersion);
    Event e;
    ASSERT_TRUE(readRef(in, e)) << in.Error();
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(testing::Stored(e).Record().s, StoredEvent().Record().s);
}

TEST_F(StreamTest, DamagedRecordsFailWithTheirReason) {
    const std::string good = StoredEvent().Record().s;
    std::string noClose = good;
    // The record still has its full length, but the closing byte is wrong.
    noClose.back() = 'X';
    struct Case {
        const char* name;
        std::string data;
        const char* reason;
    };
    // For "truncated in a name", 7 bytes are '[', a 4-byte length word and 2 of the 5 bytes of
    // "Event".
    const Case cases[] = {
        {"missing [", "X" + good.substr(1), "missing '['"},
        {"missing ]", noClose, "missing ']'"},
        {"no ] at the end", good.substr(0, good.size() - 1), "ends inside the record"},
        {"truncated in a word", good.substr(0, 60), "ends inside the record"},
        {"truncated in a name", good.substr(0, 7), "runs past the end"},
        {"empty input", "", "ends before the record"},
        {"unregistered class", Bytes().Byte('[').Str("Evenement").Word(3).Byte(']').s,
         "\"Evenement\" is not registered"},
        {"empty class name", Bytes().Byte('[').Str("").Word(3).Byte(']').s, "class name is empty"},
        {"over-long class name", Bytes().Byte('[').Str(std::string(128, 'E')).Word(3).s,
         "longer than 127"},
        {"huge string length", Bytes().Byte('[').Str("Event").Word(3).Word(0xFFFFFFF0).Raw("abc").s,
         "runs past the end"},
    };
    for (const Case& c : cases) {
        ObjectInStream in(c.data);
        in.SetStreamVersion(kStreamVersion);
        Event e;
        EXPECT_FALSE(readRef(in, e)) << c.name;
        EXPECT_FALSE(in.Good()) << c.name;
        EXPECT_NE(in.Error().find(c.reason), std::string::npos) << c.name << ": " << in.Error();
    }
}

TEST_F(StreamTest, ClassNameOf127BytesIsLookedUp) {
    // 127 bytes is the longest name allowed, so it passes the length check and fails only at
    // lookup.
    const std::string data = Bytes().Byte('[').Str(std::string(127, 'E')).Word(3).s;
    ObjectInStream in(data);
    in.SetStreamVersion(kStreamVersion);
    Event e;
    EXPECT_FALSE(readRef(in, e));
    EXPECT_NE(in.Error().find("is not registered"), std::string::npos) << in.Error();
}

struct Other {};
struct OtherStreamer : ObjectStreamer {
    const char* StreamableName() const override { return "Other"; }
    uint32_t ClassVersion() const override { return 1; }
    void Write(ObjectOutStream&) const override {}
    void Read(ObjectInStream&, uint32_t) override {}
};

TEST_F(StreamTest, RegisteredClassOfAnotherTypeIsNotReadIntoAnEvent) {
    ClassRegistry registry;
    // The local registry maps "Other" to a different type, so readRef finds the class but refuses
    // to read it into an Event.
    registry.Register("Other", typeid(Other), [](void*) -> std::unique_ptr<ObjectStreamer> {
        return std::make_unique<OtherStreamer>();
    });
    const std::string data = Bytes().Byte('[').Str("Other").Word(1).Byte(']').s;
    ObjectInStream in(data);
    in.SetStreamVersion(kStreamVersion);
    Event e;
    EXPECT_FALSE(readRef(in, e, registry));
    EXPECT_NE(in.Error().find("not an event"), std::string::npos) << in.Error();
    // The program's own registry knows only events.
    EXPECT_EQ(StreamClasses().Find("Other"), nullptr);
    EXPECT_NE(StreamClasses().Find("Event"), nullptr);
}

TEST_F(StreamTest, BuildBindsToTheGivenEventOrOwnsANewOne) {
    Event existing;
    // Bound to a caller's event, the streamer owns nothing, so Release yields null; its class
    // version is 3, the narrow layout.
    auto bound = Event::Streamer::Build(&existing);
    EXPECT_EQ(&bound->GetEvent(), &existing);
    EXPECT_EQ(bound->Release(), nullptr);
    EXPECT_EQ(bound->ClassVersion(), 3u);

    // With no argument Build makes its own Event, and Release hands over that same object.
    auto fresh = Event::Streamer::Build();
    Event* made = &fresh->GetEvent();
    std::unique_ptr<Event> owned = fresh->Release();
    EXPECT_EQ(owned.get(), made);
}

} // namespace
} // namespace tempra
