#pragma once
// A small schedule to show a newcomer what the scheduler does.
#include "event.h"

namespace tempra::skd {

// Events of several frequencies, timed from now. Only message events fall due
// soon, so running the demo starts no program.
EventList DemoSchedule();

} // namespace tempra::skd
