/*
 * Runs a table of pictures and typed texts through InputPicture::Check. Each case checks two
 * things: the match kind returned, and the text after the call, because Check may append
 * characters when autoFill is set. Three suites cover the date picture, the time picture, and the
 * syntax of the picture language itself.
 */
#include "date_time_fields.h"
#include "input_picture.h"

#include <gtest/gtest.h>

namespace tempra {
namespace {

struct PictureCase {
    const char* picture;
    const char* text;
    // When true, Check may append the literal the picture makes certain. Under the date picture
    // "12" becomes "12/", while with false it stays "12".
    bool autoFill;
    PictureMatch match;
    const char* after; // the text after the check
};

class PictureTable : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTable, ChecksAndFills) {
    const PictureCase& c = GetParam();
    // Check takes the text by reference and may change it, so the case's const string is copied
    // first.
    std::string text = c.text;
    EXPECT_EQ(InputPicture(c.picture).Check(text, c.autoFill), c.match)
        << c.picture << " / " << c.text;
    EXPECT_EQ(text, c.after);
}

// One-letter aliases keep each table row on a single line.
constexpr auto C = PictureMatch::Complete;
constexpr auto I = PictureMatch::Incomplete;
constexpr auto E = PictureMatch::Error;

INSTANTIATE_TEST_SUITE_P(
    Date, PictureTable,
    ::testing::Values(PictureCase{kDatePicture, "", true, I, ""},
                      PictureCase{kDatePicture, "1", true, I, "1"}, // a second digit may follow
                      PictureCase{kDatePicture, "12", true, I, "12/"},
                      PictureCase{kDatePicture, "12", false, I, "12"},
                      PictureCase{kDatePicture, "1/3", true, I, "1/3"},
                      PictureCase{kDatePicture, "1/31", true, I, "1/31/"},
                      PictureCase{kDatePicture, "1/31/9", true, I, "1/31/9"},
                      PictureCase{kDatePicture, "1/31/96", true, C, "1/31/96"},
                      PictureCase{kDatePicture, "12/31/01", false, C, "12/31/01"},
                      PictureCase{kDatePicture, "1/31/965", true, I, "1/31/965"},
                      PictureCase{kDatePicture, "1/31/1965", true, C, "1/31/1965"},
                      PictureCase{kDatePicture, "1/31/19651", true, E, "1/31/19651"},
                      PictureCase{kDatePicture, "123", true, E, "123"},
                      PictureCase{kDatePicture, "/", true, E, "/"},
                      PictureCase{kDatePicture, "1-", true, E, "1-"},
                      PictureCase{kDatePicture, "1/a", true, E, "1/a"},
                      PictureCase{kDatePicture, "1/5/1", false, I, "1/5/1"}));

INSTANTIATE_TEST_SUITE_P(
    Time, PictureTable,
    ::testing::Values(PictureCase{kTimePicture, "9", true, I, "9"},
                      PictureCase{kTimePicture, "12", true, I, "12:"},
                      PictureCase{kTimePicture, "9:0", true, I, "9:0"},
                      PictureCase{kTimePicture, "9:05", true, C, "9:05"}, // may end or go on
                      PictureCase{kTimePicture, "9:05:00", true, C, "9:05:00 "},
                      PictureCase{kTimePicture, "9:05:00", false, I, "9:05:00"},
                      PictureCase{kTimePicture, "9:05 p", true, C, "9:05 pm"},
                      PictureCase{kTimePicture, "9:05:00 PM", false, C, "9:05:00 pm"},
                      PictureCase{kTimePicture, "0:05:09 am", false, C, "0:05:09 am"},
                      PictureCase{kTimePicture, "9:05 x", true, E, "9:05 x"},
                      PictureCase{kTimePicture, "9:05:00 pmx", true, E, "9:05:00 pmx"},
                      PictureCase{kTimePicture, "9:5", true, I, "9:5"},
                      PictureCase{kTimePicture, "9:05:0", true, I, "9:05:0"}));

INSTANTIATE_TEST_SUITE_P(
    Syntax, PictureTable,
    ::testing::Values(PictureCase{"{a,b}c", "b", true, C, "bc"},
                      PictureCase{"a,bc", "b", true, C, "bc"}, // alternatives at the top
                      PictureCase{";#;[#", "#[4", true, C, "#[4"},
                      PictureCase{"[#]", "", true, C, ""},
                      PictureCase{"{a,b}c", "a", false, I, "a"},
                      PictureCase{"#[", "1", true, E, "1"}, // unclosed: matches nothing
                      PictureCase{"#}", "1", true, E, "1"}));

} // namespace
} // namespace tempra
