// Typed date text: a date read is valid and prints as m/d/yy.
#include "date.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tempra;
    fuzz::UseFixedTime();
    Date date(1, 1, 1990);
    if (StringToDate(fuzz::Text(data, size), date)) {
        fuzz::Require(date.IsValid(), "a date that reads is valid");
        const std::string text = date.AsString();
        fuzz::Require(!text.empty() && text.size() <= 10, "a short printed form");
    }
    return 0;
}
