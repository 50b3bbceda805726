// Typed time text on today's date: a time read is valid and prints.
#include "fuzz_support.h"
#include "time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tempra;
    fuzz::UseFixedTime();
    Time time;
    if (StringToTime(fuzz::Text(data, size), time)) {
        fuzz::Require(time.IsValid(), "a time that reads is valid");
        (void)time.AsString(true);
    }
    return 0;
}
