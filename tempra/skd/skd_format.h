#pragma once
// The two printed forms of a schedule: a readable block per event, and JSON.
#include "event.h"
#include "run_results.h"
#include "schedule_file.h"
#include "skd_next.h"

#include <string>
#include <string_view>
#include <vector>

namespace tempra::skd {

// The text between JSON quotes: bytes of 0x80 and above as \u00XX, so the
// output is plain ASCII whatever code page the schedule was written in.
std::string JsonString(std::string_view bytes);

// Quoted for a human: control characters escaped, other bytes as they are.
// With backslashes escaped too, the text reads back unchanged.
std::string Quoted(std::string_view bytes, bool escapeBackslashes = false);

// "File version 103, 2 events" and one block per event with every field.
// With results (the file beside the schedule), each event that has one shows
// its last result too.
std::string DumpText(const ScheduleReadResult& result, const EventList& events,
                     const RunResults* results = nullptr);

// {"fileVersion": N, "events": [...]} with the stored fields of each event.
// "lastResult": {"startedAt": N, "exitCode": N, "seconds": N}, or with
// "running": true, or "error": "why it could not start".
std::string DumpJson(const ScheduleReadResult& result, const EventList& events,
                     const RunResults* results = nullptr);

// One enabled event of a schedule with its coming due times.
struct EventPreview {
    std::size_t number = 0; // 1-based, in file order
    const Event* event = nullptr;
    RunPreview runs;
};

// A block per event: its number, description and frequency, then one line per
// due time in the list's form (7/4/96 9:05:00 pm), and why no more follow.
std::string NextText(const std::vector<EventPreview>& previews);

// {"now": N, "events": [{"event": N, "description": ..., "next": [...], ...}]}
// with times as raw seconds and, beside them, in the list's form.
std::string NextJson(Time now, const std::vector<EventPreview>& previews);

} // namespace tempra::skd
