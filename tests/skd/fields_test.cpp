// Every stored field, one row of the table of stored fields each, reaches
// skd's dump and JSON and comes back through the text of export and apply:
// a field added to the table is tested here without a line more.
#include "stored_fields.h"
#include "model/fake_time.h"
#include "schedule_file.h"
#include "skd/text_errors.h"
#include "skd_apply.h"
#include "skd_edit.h"
#include "skd_format.h"
#include "skd_text.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace tempra::skd {
namespace {

using testing::At;
using testing::Local;

class FieldsTest : public ::testing::Test {
  protected:
    // Wednesday 3 June 2026, noon, US Eastern rules.
    testing::FakeTime fake_{testing::UsEastern(), Local(2026, 6, 3, 12)};
    const Time due_ = At(2026, 7, 1, 8, 0, 5);
};

// A new event with one stored field moved away from its value: a text
// lengthened, a word raised by two (a switch then neither on nor off), a time
// an hour later.
template <class Row> Event ChangedIn(const Row& field, Time due) {
    Event e = NewEvent(nullptr, due);
    e.description = std::string("Changed ") + field.name;
    if constexpr (std::is_same_v<FieldType<Row>, std::string>)
        e.*field.member += "-x";
    else if constexpr (std::is_same_v<FieldType<Row>, uint32_t>)
        e.*field.member += 2;
    else
        e.*field.member += 3600;
    return e;
}

// The value of a field as the JSON of skd dump gives it.
template <class Row> std::string JsonValue(const Row& field, const Event& e) {
    if constexpr (std::is_same_v<FieldType<Row>, std::string>)
        return JsonString(e.*field.member);
    else if constexpr (std::is_same_v<FieldType<Row>, uint32_t>)
        return std::to_string(e.*field.member);
    else
        return std::to_string((e.*field.member).Seconds());
}

TEST_F(FieldsTest, DumpAndJsonShowEveryStoredFieldWithItsValue) {
    ForEachStoredField([&](const auto& field) {
        EventList one;
        one.push_back(std::make_unique<Event>(ChangedIn(field, due_)));
        const ScheduleReadResult result;
        const std::string text = DumpText(result, one);
        EXPECT_NE(text.find(std::string("\n  ") + field.name + " "), std::string::npos)
            << field.name << "\n"
            << text;
        const std::string json = DumpJson(result, one);
        const std::string pair = std::string("\"") + field.name + "\": ";
        EXPECT_NE(json.find(pair + JsonValue(field, *one[0])), std::string::npos)
            << field.name << "\n"
            << json;
        // Once: the name is no prefix of another field's.
        EXPECT_EQ(json.find(pair, json.find(pair) + 1), std::string::npos) << field.name;
    });
}

TEST_F(FieldsTest, ExportThenApplyKeepsEachStoredFieldByteForByte) {
    EventList events;
    ForEachStoredField([&](const auto& field) {
        events.push_back(std::make_unique<Event>(ChangedIn(field, due_)));
    });
    const std::string bytes = WriteSchedule(events);
    const std::string text = WriteScheduleText(events);

    std::vector<TextEvent> blocks;
    std::vector<TextError> errors;
    EventList applied;
    ApplyReport report;
    ASSERT_TRUE(ReadScheduleText(text, blocks, errors) &&
                ApplyText(blocks, false, At(2026, 6, 3, 12), applied, report, errors))
        << Joined(errors) << text;
    ASSERT_EQ(applied.size(), events.size());
    std::size_t i = 0;
    ForEachStoredField([&](const auto& field) {
        EXPECT_TRUE(*applied[i] == *events[i]) << field.name << "\n" << text;
        ++i;
    });
    EXPECT_EQ(WriteSchedule(applied), bytes);
}

// The text of a code or number that the flag's reader takes, for the first
// value other than `from` that it takes and gives back as it is.
std::string AnotherValue(const FieldFlag& flag, uint32_t from, uint32_t& code) {
    for (code = 0; code < from + 1000; ++code) {
        if (code == from)
            continue;
        const char* name = flag.value ? flag.value(code) : nullptr;
        const std::string text = name ? name : std::to_string(code);
        uint32_t back = 0;
        std::string ignored;
        if (flag.read(text, back, ignored) && back == code)
            return text;
    }
    return {};
}

// Each field flag sets its field as skd add and set read it, and no other.
TEST_F(FieldsTest, EachFieldFlagSetsItsOwnField) {
    const Event fresh = NewEvent(nullptr, due_);
    for (const FieldFlag& flag : FieldFlags()) {
        Event changed = fresh;
        std::vector<std::string> args = {std::string("--") + flag.name};
        if (flag.text) {
            changed.*flag.text += "-x";
            args.push_back(changed.*flag.text);
        } else if (flag.offName) {
            changed.*flag.code = fresh.*flag.code ? 0 : 1;
            if ((changed.*flag.code) == 0)
                args = {std::string("--") + flag.offName};
        } else {
            const std::string text = AnotherValue(flag, fresh.*flag.code, changed.*flag.code);
            ASSERT_FALSE(text.empty()) << flag.name;
            args.push_back(text);
        }
        EventEdits edits;
        std::string error;
        std::size_t at = 0;
        ASSERT_EQ(ReadEditFlag(args, at, edits, error), FlagRead::Read) << flag.name << error;
        EXPECT_TRUE(edits.Gives(flag.name)) << flag.name;
        Event e = fresh;
        StoreFields(e, edits);
        EXPECT_TRUE(e == changed) << flag.name;
    }
}

} // namespace
} // namespace tempra::skd
