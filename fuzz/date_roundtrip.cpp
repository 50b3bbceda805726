// A date printed as m/d/yy reads back as the same date, through both readers,
// for every date within the two-digit-year window 1938..2037.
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
    static const uint32_t first = Date(1, 1, 1938).Julian();
    static const uint32_t last = Date(31, 12, 2037).Julian();
    const Date date(first + raw % (last - first + 1));
    const std::string text = date.AsString();

    Date back;
    fuzz::Require(StringToDate(text, back) && back == date, "StringToDate gives the same date");
    std::istringstream in(text);
    fuzz::Require(Date::ParseFrom(in) == date, "Date::ParseFrom gives the same date");
    return 0;
}
