#pragma once
// Keeping both writers' changes when tempra saves a schedule that another
// program (skd, a script) changed after tempra last read or wrote it: a
// three-way merge of the base (the file as tempra last read or wrote it),
// ours (tempra's list) and theirs (the file as it is now).
//
// Which event of theirs is which event of the base (events carry no number in
// the file; skd names them by description or position):
//  1. an unchanged event by its record (every stored field alike, repeated
//     ones in order);
//  2. a changed event by its run record (last run and last scheduled time)
//     when one event of each side, and no other, has run at that second;
//  3. the rest between found neighbours, each side in its order: an event of
//     theirs with the same run record that differs in at most two fields of
//     its definition (description, command, times, options, on/off); the
//     most such pairs, or in a gap of more than a million pairs each event
//     with the first of the next sixteen that is the same.
// An event of the base that is not found was removed by the other program; an
// event of theirs that is not found was added by it. So a new event (skd add)
// never takes an old one's place: it has no run record, stands at the end and
// rarely differs in two fields only. What still looks like an edit: removing
// the last event when it has never run and adding one alike in all but two
// fields (its time and its command, say).
//
// The merge, event by event:
//  - changed by one side only: that side's event;
//  - changed by both: field by field, each side's changes; a field both
//    changed to different values keeps the other program's value (it was
//    written later than tempra's last look, and tempra's own changes to a
//    field are mostly its record of runs);
//  - removed by either side: removed, even when the other side changed it;
//  - added by either side: kept, tempra's where they stand in its list, the
//    other program's at the end, in its order.
#include "event.h"

#include <cstddef>
#include <vector>

namespace tempra {

// The base index of an event tempra added after its last read or write.
constexpr std::size_t kAddedEvent = static_cast<std::size_t>(-1);

struct MergeReport {
    std::size_t changedByOther = 0; // events of ours the other program's changes reached
    std::size_t addedByOther = 0;
    std::size_t removedByOther = 0; // events of ours the other program removed
    std::size_t conflicts = 0;      // fields both changed, and changes to removed events
};

// For each event of the base, the index of the same event in theirs, or
// kAddedEvent when theirs no longer holds it.
std::vector<std::size_t> MatchEvents(const EventList& base, const EventList& theirs);

// Merges theirs into ours: ours[i] grew from base[baseOf[i]] (kAddedEvent:
// added since). Each event of ours stays the same object, its stored fields
// changed where the merge says; events removed by the other program are moved
// from ours to `removed` (a launch may still hold one); events it added are
// moved from theirs to the end of ours. `inTheirs` gets, for each event of the
// merged list, its index in theirs (kAddedEvent for those tempra added): what
// theirs becomes as the next base when the merged list cannot be written.
MergeReport MergeSchedule(const EventList& base, const std::vector<std::size_t>& baseOf,
                          EventList& ours, EventList& theirs, EventList& removed,
                          std::vector<std::size_t>& inTheirs);

} // namespace tempra
