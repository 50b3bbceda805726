#include "schedule_merge.h"

#include "stored_fields.h"
#include "object_stream.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>

namespace tempra {

namespace {

// One field: the side that changed it; the other program's value when both did.
template <class T>
void MergeField(const Event& base, Event& ours, const Event& theirs, T Event::*field,
                std::size_t& conflicts) {
    if (theirs.*field == base.*field || ours.*field == theirs.*field)
        return;
    if (ours.*field != base.*field)
        ++conflicts;
    ours.*field = theirs.*field;
}

void MergeFields(const Event& base, Event& ours, const Event& theirs, std::size_t& conflicts) {
    ForEachStoredField(
        [&](const auto& field) { MergeField(base, ours, theirs, field.member, conflicts); });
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

// Fields the other program may change in an event that stays the same event:
// rename it, move it, switch it off. A new event of the same description
// differs in more (its command, its time, its options) or in its run record.
constexpr std::size_t kMostEdits = 2;

bool HasRun(const Event& e, Time never) {
    return e.lastExecuted != never || e.lastScheduled != never;
}

bool SameRun(const Event& a, const Event& b) {
    return a.lastExecuted == b.lastExecuted && a.lastScheduled == b.lastScheduled;
}

// How many fields of the definition (all but the run record) differ.
std::size_t Edits(const Event& a, const Event& b) {
    std::size_t edits = 0;
    ForEachStoredField([&](const auto& field) {
        edits += field.role == FieldRole::Definition && a.*field.member != b.*field.member;
    });
    return edits;
}

bool SameEvent(const Event& a, const Event& b) {
    return SameRun(a, b) && Edits(a, b) <= kMostEdits;
}

// Past this many pairs to weigh, a gap is matched greedily: a whole schedule
// that another program rewrote would otherwise cost its square in memory.
constexpr std::size_t kMostCells = std::size_t{1} << 20;
// How far ahead the greedy match looks for an event's other version.
constexpr std::size_t kLookAhead = 16;

// The most pairs of the same event, each side in its order (a longest common
// subsequence over SameEvent); in a large gap, each event of the base with
// the first of the next few of theirs that is the same.
std::vector<std::pair<std::size_t, std::size_t>> Align(const EventList& base,
                                                       const std::vector<std::size_t>& bs,
                                                       const EventList& theirs,
                                                       const std::vector<std::size_t>& ts) {
    const std::size_t n = bs.size(), m = ts.size();
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    if (n * m > kMostCells) {
        for (std::size_t i = 0, j = 0; i < n && j < m; ++i)
            for (std::size_t k = j; k < m && k < j + kLookAhead; ++k)
                if (SameEvent(*base[bs[i]], *theirs[ts[k]])) {
                    pairs.emplace_back(bs[i], ts[k]);
                    j = k + 1;
                    break;
                }
        return pairs;
    }
    std::vector<uint32_t> best((n + 1) * (m + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> uint32_t& { return best[i * (m + 1) + j]; };
    std::vector<bool> same(n * m);
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;) {
            same[i * m + j] = SameEvent(*base[bs[i]], *theirs[ts[j]]);
            at(i, j) = std::max(
                {at(i + 1, j), at(i, j + 1), same[i * m + j] ? at(i + 1, j + 1) + 1 : uint32_t{0}});
        }
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (same[i * m + j] && at(i, j) == at(i + 1, j + 1) + 1) {
            pairs.emplace_back(bs[i], ts[j]);
            ++i;
            ++j;
        } else if (at(i, j) == at(i + 1, j)) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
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

    // A changed event by a run record of its own: one event of each side
    // ran last at that second, and no other.
    const Time never = NeverTime();
    std::map<std::pair<int64_t, int64_t>,
             std::pair<std::vector<std::size_t>, std::vector<std::size_t>>>
        byRun;
    auto runKey = [](const Event& e) {
        return std::make_pair(static_cast<int64_t>(e.lastExecuted.Seconds()),
                              static_cast<int64_t>(e.lastScheduled.Seconds()));
    };
    for (std::size_t b = 0; b < base.size(); ++b)
        if (match[b] == kAddedEvent && HasRun(*base[b], never))
            byRun[runKey(*base[b])].first.push_back(b);
    for (std::size_t t = 0; t < theirs.size(); ++t)
        if (!taken[t] && HasRun(*theirs[t], never))
            byRun[runKey(*theirs[t])].second.push_back(t);
    for (const auto& [key, sides] : byRun)
        if (sides.first.size() == 1 && sides.second.size() == 1)
            pair(sides.first[0], sides.second[0]);

    // The rest in the gaps between found events: in order, an event of the
    // other side that has the same run record and differs in at most
    // kMostEdits fields of its definition.
    for (std::size_t b = 0; b < base.size();) {
        if (match[b] != kAddedEvent) {
            ++b;
            continue;
        }
        std::size_t after = b;
        while (after < base.size() && match[after] == kAddedEvent)
            ++after;
        const std::size_t from = b == 0 ? 0 : match[b - 1] + 1;
        const std::size_t to = after == base.size() ? theirs.size() : match[after];
        if (to > from) { // otherwise nothing between, or the neighbours swapped places
            std::vector<std::size_t> bs, ts;
            for (std::size_t i = b; i < after; ++i)
                bs.push_back(i);
            for (std::size_t t = from; t < to; ++t)
                if (!taken[t])
                    ts.push_back(t);
            for (const auto& [i, t] : Align(base, bs, theirs, ts))
                pair(i, t);
        }
        b = after;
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
