// Whatever the reader accepts, written and read back, is the same schedule,
// and writing it again gives the same bytes.
#include "fuzz_support.h"
#include "schedule_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tempra;
    fuzz::UseFixedTime();
    EventList first;
    const ScheduleReadResult read = ReadSchedule(fuzz::Text(data, size), first);
    if (read.status == ScheduleReadResult::NotASchedule)
        return 0;
    const std::string written = WriteSchedule(first);
    EventList second;
    const ScheduleReadResult reread = ReadSchedule(written, second);
    fuzz::Require(reread.Complete(), "a written schedule reads without damage");
    fuzz::Require(second.size() == first.size(), "the same number of events");
    for (size_t i = 0; i < first.size(); ++i)
        fuzz::Require(*second[i] == *first[i], "the same events");
    fuzz::Require(WriteSchedule(second) == written, "the same bytes when written again");
    return 0;
}
