#pragma once
// skd apply: a schedule made to hold exactly the events of a text.
//
// Events are found by description. An event the text describes and the
// schedule holds is updated field by field and keeps its place in the list;
// its due time and last run times stay unless the text sets them. An event
// the schedule lacks is added after the others, in the order of the text. An
// event the text does not describe is removed, or kept in its place.
// tempra keeps its list in its own sorted order, so apply never moves events:
// applying a text again changes nothing, whatever order tempra saved.
#include "skd_text.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tempra::skd {

// The event a block of the text describes: made from `fresh` (a new event as
// skd add makes it) when `stored` is null, else in place of the stored event.
// Every value passes the checks of skd add and set. False with the errors,
// each naming its line and key.
bool BuildEvent(const TextEvent& text, const Event* stored, const Event& fresh, Time now,
                Event& event, std::vector<TextError>& errors);

struct EventChange {
    enum Kind { Add, Change, Remove };
    Kind kind = Add;
    std::size_t index = 0; // 0-based: in the new list (add, change), in the old one (remove)
    std::string description;
    std::vector<std::string> fields; // of a change: "time = 9:00:00 (was 8:00:00)"
};

struct ApplyReport {
    std::vector<EventChange> changes; // in list order: changes and removals, then additions
    std::size_t added = 0, changed = 0, removed = 0, unchanged = 0, kept = 0;
};

// Makes `events` hold exactly the events of the text (`keepOthers`: and the
// events it does not describe). Builds every event first: on an error the
// list is untouched and the errors say why.
bool ApplyText(const std::vector<TextEvent>& text, bool keepOthers, Time now, EventList& events,
               ApplyReport& report, std::vector<TextError>& errors);

} // namespace tempra::skd
