// A date printed as m/d/yy (or m/d/yyyy where two digits would read back as
// another century) reads back as the same date, through both readers, for
// every day a Time falls on (1901 to 9999) and every two-digit year setting.
#include "date.h"
#include "fuzz_support.h"

#include <cstring>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tempra;
    fuzz::UseFixedTime();
    if (size < 4)
        return 0;
    uint32_t raw;
    std::memcpy(&raw, data, 4);
    const uint32_t first = Date::First().Julian(), last = Date::Last().Julian();
    const Date date(first + raw % (last - first + 1));
    // A fifth byte picks the platform's setting: none, or a year from 2000 on
    // (unusable ones past 9999 included).
    LocalTimeRules rules;
    rules.twoDigitYearMax = size > 4 ? 1999 + data[4] * 40u : 0;
    const ScopedTimeEnvironment window({CurrentTimeEnvironment().clock, rules});
    const std::string text = date.AsString();

    Date back;
    fuzz::Require(StringToDate(text, back) && back == date, "StringToDate gives the same date");
    std::istringstream in(text);
    fuzz::Require(Date::ParseFrom(in) == date, "Date::ParseFrom gives the same date");
    return 0;
}
