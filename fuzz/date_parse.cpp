// Free-form dates as typed in the calendar pop-up.
#include "date.h"
#include "fuzz_support.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tempra;
    fuzz::UseFixedTime();
    std::istringstream in{std::string(fuzz::Text(data, size))};
    const Date date = Date::ParseFrom(in);
    // Parsing must set failbit exactly when the resulting date is invalid, so neither a bad parse
    // nor a good one is misreported.
    fuzz::Require(date.IsValid() != in.fail(), "failbit set exactly when nothing valid is read");
    // Printing is exercised only on dates that parsed as valid.
    if (date.IsValid())
        (void)date.AsString();
    return 0;
}
