// The desktop file reader over any bytes; what it accepts writes back to a
// file that reads to the same settings.
#include "desktop_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tempra;
    fuzz::UseFixedTime();
    const auto bytes = fuzz::Text(data, size);
    DesktopSettings settings;
    const bool read = ReadDesktop(bytes, settings);
    const DesktopRect rect = ReadDesktopSize(bytes);
    if (!read) {
        fuzz::Require(rect == DesktopRect{}, "no rectangle from a file that does not read");
        return 0;
    }
    fuzz::Require(rect == settings.window, "the rectangle of a file that reads");
    fuzz::Require(settings.nScheduleInterval >= 1 && settings.nScheduleInterval <= 60,
                  "schedule resolution within 1..60");
    DesktopSettings again;
    fuzz::Require(ReadDesktop(WriteDesktop(settings), again), "a written desktop file reads");
    fuzz::Require(WriteDesktop(again) == WriteDesktop(settings), "and gives the same bytes");
    return 0;
}
