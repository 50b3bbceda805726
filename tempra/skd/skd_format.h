#pragma once
// The two printed forms of a schedule: a readable block per event, and JSON.
#include "event.h"
#include "schedule_file.h"

#include <string>
#include <string_view>

namespace tempra::skd {

// The text between JSON quotes: bytes of 0x80 and above as \u00XX, so the
// output is plain ASCII whatever code page the schedule was written in.
std::string JsonString(std::string_view bytes);

// "File version 103, 2 events" and one block per event with every field.
std::string DumpText(const ScheduleReadResult& result, const EventList& events);

// {"fileVersion": N, "events": [...]} with the stored fields of each event.
std::string DumpJson(const ScheduleReadResult& result, const EventList& events);

} // namespace tempra::skd
