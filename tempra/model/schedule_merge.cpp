#include "schedule_merge.h"

#include "object_stream.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace tempra {

namespace {

// Every stored field of an event, for the field-by-field merge.
template <class T> using Field = T Event::*;
constexpr Field<std::string> kTexts[] = {&Event::description,      &Event::commandLine,
                                         &Event::workingDirectory, &Event::keysToSend,
                                         &Event::logFileName,      &Event::messageText};
constexpr Field<uint32_t> kWords[] = {&Event::logToFile,
                                      &Event::enabled,
                                      &Event::audibleAlarm,
                                      &Event::reserved,
                                      &Event::executeIfPastDue,
                                      &Event::rescheduleIfPastDue,
                                      &Event::deleteAfterExecution,
                                      &Event::disableAfterExecution,
                                      &Event::promptBeforeExecution,
                                      &Event::suspendSchedule,
                                      &Event::sendKeys,
                                      &Event::keysDelay,
                                      &Event::frequency,
                                      &Event::action,
                                      &Event::runStyle,
                                      &Event::scheduleIndefinitely,
                                      &Event::intervalCount,
                                      &Event::intervalUnits,
                                      &Event::rescheduleFrom,
                                      &Event::ifRunning,
                                      &Event::timeLimitMinutes,
                                      &Event::wake};
constexpr Field<Time> kTimes[] = {&Event::lastExecuted, &Event::lastScheduled,
                                  &Event::nextScheduled, &Event::scheduleUntil};

// One field: the side that changed it; the other program's value when both did.
template <class T>
void MergeField(const Event& base, Event& ours, const Event& theirs, Field<T> field,
                std::size_t& conflicts) {
    if (theirs.*field == base.*field || ours.*field == theirs.*field)
        return;
    if (ours.*field != base.*field)
        ++conflicts;
    ours.*field = theirs.*field;
}

void MergeFields(const Event& base, Event& ours, const Event& theirs, std::size_t& conflicts) {
    for (auto field : kTexts)
        MergeField(base, ours, theirs, field, conflicts);
    for (auto field : kWords)
        MergeField(base, ours, theirs, field, conflicts);
    for (auto field : kTimes)
        MergeField(base, ours, theirs, field, conflicts);
}

std::vector<std::string> Records(const EventList& events) {
    std::vector<std::string> records;
    records.reserve(events.size());
    for (const auto& event : events) {
        ObjectOutStream out;
        writeRef(out, *event);
        records.push_back(out.Bytes());
    }
    return records;
}

} // namespace

std::vector<std::size_t> MatchEvents(const EventList& base, const EventList& theirs) {
    const std::vector<std::string> baseRecords = Records(base), theirRecords = Records(theirs);
    std::vector<std::size_t> match(base.size(), kAddedEvent);
    std::vector<bool> taken(theirs.size(), false);
    auto pair = [&](std::size_t b, std::size_t t) {
        match[b] = t;
        taken[t] = true;
    };

    // Unchanged events, alike in every stored field; repeated ones in order.
    std::unordered_map<std::string_view, std::deque<std::size_t>> byRecord;
    for (std::size_t t = 0; t < theirs.size(); ++t)
        byRecord[theirRecords[t]].push_back(t);
    for (std::size_t b = 0; b < base.size(); ++b) {
        auto found = byRecord.find(baseRecords[b]);
        if (found != byRecord.end() && !found->second.empty()) {
            pair(b, found->second.front());
            found->second.pop_front();
        }
    }

    // Changed events by a description that one event of each side bears.
    std::unordered_map<std::string_view, std::vector<std::size_t>> baseByName, theirsByName;
    for (std::size_t b = 0; b < base.size(); ++b)
        if (match[b] == kAddedEvent)
            baseByName[base[b]->description].push_back(b);
    for (std::size_t t = 0; t < theirs.size(); ++t)
        if (!taken[t])
            theirsByName[theirs[t]->description].push_back(t);
    for (const auto& [name, bs] : baseByName) {
        const auto other = theirsByName.find(name);
        if (bs.size() == 1 && other != theirsByName.end() && other->second.size() == 1)
            pair(bs[0], other->second[0]);
    }

    // One changed event alone between found neighbours on both sides (its
    // description changed too).
    for (std::size_t b = 0; b < base.size(); ++b) {
        if (match[b] != kAddedEvent)
            continue;
        std::size_t before = b, after = b + 1;
        while (before > 0 && match[before - 1] == kAddedEvent)
            --before;
        while (after < base.size() && match[after] == kAddedEvent)
            ++after;
        if (after - before != 1)
            continue; // more than one unfound in the base's gap
        const std::size_t from = before == 0 ? 0 : match[before - 1] + 1;
        const std::size_t to = after == base.size() ? theirs.size() : match[after];
        if (to < from)
            continue; // the neighbours swapped places
        std::size_t found = kAddedEvent, free = 0;
        for (std::size_t t = from; t < to; ++t)
            if (!taken[t]) {
                found = t;
                ++free;
            }
        if (free == 1)
            pair(b, found);
    }
    return match;
}

MergeReport MergeSchedule(const EventList& base, const std::vector<std::size_t>& baseOf,
                          EventList& ours, EventList& theirs, EventList& removed,
                          std::vector<std::size_t>& inTheirs) {
    MergeReport report;
    inTheirs.clear();
    const std::vector<std::size_t> match = MatchEvents(base, theirs);
    std::vector<bool> theirsFound(theirs.size(), false), baseKept(base.size(), false);
    for (std::size_t t : match)
        if (t != kAddedEvent)
            theirsFound[t] = true;

    EventList merged;
    merged.reserve(ours.size() + theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const std::size_t b = i < baseOf.size() ? baseOf[i] : kAddedEvent;
        if (b == kAddedEvent || b >= base.size() || baseKept[b]) {
            merged.push_back(std::move(ours[i])); // added by tempra
            inTheirs.push_back(kAddedEvent);
            continue;
        }
        baseKept[b] = true;
        const std::size_t t = match[b];
        if (t == kAddedEvent) { // removed by the other program
            ++report.removedByOther;
            if (*ours[i] != *base[b])
                ++report.conflicts;
            removed.push_back(std::move(ours[i]));
            continue;
        }
        if (*theirs[t] != *base[b]) {
            ++report.changedByOther;
            MergeFields(*base[b], *ours[i], *theirs[t], report.conflicts);
        }
        merged.push_back(std::move(ours[i]));
        inTheirs.push_back(t);
    }
    // Removed by tempra: gone, also when the other program changed it.
    for (std::size_t b = 0; b < base.size(); ++b)
        if (!baseKept[b] && match[b] != kAddedEvent && *theirs[match[b]] != *base[b])
            ++report.conflicts;
    for (std::size_t t = 0; t < theirs.size(); ++t)
        if (!theirsFound[t]) {
            ++report.addedByOther;
            merged.push_back(std::move(theirs[t]));
            inTheirs.push_back(t);
        }
    ours = std::move(merged);
    return report;
}

} // namespace tempra
