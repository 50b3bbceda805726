// The schedule file reader over any bytes: every stream version (one-byte
// lengths below 257), file versions 102 to 104, class versions 0 to 4 (4 with
// times in eight bytes).
#include "fuzz_support.h"
#include "schedule_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tempra;
    fuzz::UseFixedTime();
    EventList events;
    const ScheduleReadResult result = ReadSchedule(fuzz::Text(data, size), events);
    (void)result.Describe();
    fuzz::Require(result.status != ScheduleReadResult::NotASchedule || events.empty(),
                  "no events from a file that is not a schedule");
    fuzz::Require(events.size() <= result.count, "no more events than the count");
    return 0;
}
