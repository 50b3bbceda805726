/*
 * Builds the text of the event list and the figures for laying it out. Each event becomes one
 * stored line, "description<TAB>frequency<TAB>next scheduled"; DisplayText turns a stored line
 * into what is drawn, with hidden columns left out. The width helpers give the tab stops, the
 * widest description, the scroll width and the row height. ListLineCache rebuilds lines only for
 * events whose shown values changed, and SortEventList orders events by the sort key stably.
 */
#include "list_text.h"

#include "local_time.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace tempra {

std::string FrequencyText(const Event& event) {
    // A disabled event shows kDisabledText in place of its frequency.
    return event.enabled ? event.GetFrequencyString() : kDisabledText;
}

namespace {
bool ShowsNever(const Event& event, Time now, uint32_t scheduleInterval) {
    // The interval is added as seconds. For example, next scheduled at 1000 with interval 10 is
    // past due from 1011 on.
    const bool pastDue = now.Seconds() > event.nextScheduled.Seconds() + scheduleInterval;
    // Only an event that neither runs nor reschedules when past due shows kNeverText.
    return pastDue && !event.executeIfPastDue && !event.rescheduleIfPastDue;
}
} // namespace

std::string NextScheduledText(const Event& event, Time now, uint32_t scheduleInterval) {
    if (ShowsNever(event, now, scheduleInterval))
        return kNeverText;
    return event.nextScheduled.AsString(true);
}

std::string ListLine(const Event& event, Time now, uint32_t scheduleInterval) {
    const std::string tail =
        "\t" + FrequencyText(event) + "\t" + NextScheduledText(event, now, scheduleInterval);
    // Only a description longer than the editor allows can overflow the line.
    const std::size_t room =
        kMaxLineLength - 1 > tail.size() ? kMaxLineLength - 1 - tail.size() : 0;
    return event.description.substr(0, room) + tail;
}

std::string_view DescriptionPart(std::string_view line) {
    // A line with no tab is all description.
    return line.substr(0, line.find('\t'));
}

namespace {
// The fields of a line; a run of tabs is one separator, as are leading tabs.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        // Leading tabs and tab runs are skipped, so "\t\tA\t\tB" yields {"A", "B"}, and a line
        // whose description is empty yields the frequency as field 0.
        pos = line.find_first_not_of('\t', pos);
        if (pos == std::string_view::npos)
            break;
        const std::size_t end = std::min(line.find('\t', pos), line.size());
        fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}
} // namespace

std::string DisplayText(std::string_view line, bool showFrequency, bool showNextScheduled) {
    const std::vector<std::string_view> fields = SplitFields(line);
    // A missing field reads as empty.
    auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
    // For example, "Backup<TAB>Daily<TAB>never" with frequency hidden becomes " Backup<TAB>never".
    std::string text = " ";
    text += field(0);
    text += '\t';
    if (showFrequency) {
        text += field(1);
        text += '\t';
    }
    if (showNextScheduled)
        text += field(2);
    return text;
}

int TextWidth(const CharWidths& widths, std::string_view text) {
    int width = 0;
    for (char c : text)
        width += widths[static_cast<unsigned char>(c)];
    return width;
}

int FittingLineExtent(const CharWidths& widths, std::string_view line, bool showFrequency,
                      bool showNextScheduled, int firstTab, int secondTab) {
    // The fields as DisplayText takes them, without building the text.
    std::string_view fields[3];
    std::size_t pos = 0;
    for (std::string_view& field : fields) {
        // When only tabs or nothing remains, pos clamps to the end and the field is empty.
        pos = std::min(line.find_first_not_of('\t', pos), line.size());
        const std::size_t end = std::min(line.find('\t', pos), line.size());
        field = line.substr(pos, end - pos);
        pos = end;
    }
    // For example, a blank of 3 and a description of 50 give 53, under a first tab of 100, so x
    // moves to 100; a frequency of 40 gives 140 < 160, so x moves to 160; a next-scheduled text of
    // 60 gives 220. Any field reaching its tab gives -1.
    int x = widths[' '] + TextWidth(widths, fields[0]);
    if (x >= firstTab)
        return -1;
    x = firstTab;
    if (showFrequency) {
        x += TextWidth(widths, fields[1]);
        if (x >= secondTab)
            return -1;
        x = secondTab;
    }
    return showNextScheduled ? x + TextWidth(widths, fields[2]) : x;
}

std::vector<std::string> ListLineCache::Lines(const EventList& events, Time now,
                                              uint32_t scheduleInterval) {
    // A different time environment can change what AsString prints for the same instant, so every
    // cached line is dropped.
    const void* environment = &CurrentTimeEnvironment();
    if (environment != environment_)
        entries_.clear();
    environment_ = environment;
    // pass_ marks the entries used by this call; those left unmarked belong to events no longer in
    // the list.
    ++pass_;
    std::vector<std::string> lines;
    lines.reserve(events.size());
    for (const auto& e : events) {
        const bool never = ShowsNever(*e, now, scheduleInterval);
        // Entries are keyed by the event's address; a new event at a reused address still
        // rebuilds, since its fields are compared below.
        Entry& entry = entries_[e.get()];
        // These are ListLine's inputs, with never standing in for now, so a line changes exactly
        // when its text can; an empty line marks a new entry, since a built line always holds two
        // tabs.
        if (entry.line.empty() || entry.description != e->description ||
            entry.enabled != (e->enabled != 0) || entry.frequency != e->frequency ||
            entry.next != e->nextScheduled || entry.never != never) {
            entry.description = e->description;
            entry.enabled = e->enabled != 0;
            entry.frequency = e->frequency;
            entry.next = e->nextScheduled;
            entry.never = never;
            entry.line = ListLine(*e, now, scheduleInterval);
        }
        entry.pass = pass_;
        lines.push_back(entry.line);
    }
    if (entries_.size() > events.size()) { // events went away: forget their lines
        for (auto it = entries_.begin(); it != entries_.end();)
            it = it->second.pass == pass_ ? std::next(it) : entries_.erase(it);
    }
    return lines;
}

ListColumns CalculateTabs(int minDescription, int longestDescription, bool showFrequency,
                          int frequencyColumn) {
    ListColumns c;
    // For example, a minimum of 120 and a longest of 90 give a description column of 120; with a
    // frequency column of 80, the tabs are at 120 and 200, or both at 120 when frequency is
    // hidden.
    c.descriptionWidth = std::max(minDescription, longestDescription);
    c.frequencyWidth = showFrequency ? frequencyColumn : 0;
    c.firstTab = c.descriptionWidth;
    c.secondTab = c.descriptionWidth + c.frequencyWidth;
    return c;
}

bool LongestDescription::Offer(int descriptionWidth, int xWidth, int index) {
    // Two X widths of margin are added. For example, 100 + 2 × 7 = 114.
    const int width = descriptionWidth + 2 * xWidth;
    // Only a strictly greater width wins, so on a tie the earlier index stays.
    if (width <= width_)
        return false;
    width_ = width;
    index_ = index;
    return true;
}

int TotalTextWidth(bool listEmpty, int longestLineExtent, int xWidth) {
    return listEmpty ? 0 : longestLineExtent + xWidth;
}

HorizontalExtent AdjustScroller(int totalWidth, int clientWidth) {
    if (totalWidth < clientWidth)
        return HorizontalExtent{clientWidth, 0};
    // A tenth more than the text width, so a total of 500 gives 550.
    const int width = totalWidth + totalWidth / 10;
    return HorizontalExtent{width, width - clientWidth};
}

int ItemHeight(int charHeight, int externalLeading) {
    return charHeight + externalLeading + 2;
}

namespace {
// Byte order, unsigned, case-sensitive.
bool GreaterBytes(const std::string& a, const std::string& b) {
    // Arguments are swapped, so this is b < a byte by byte; "abc" is greater than "ab", and 'a' is
    // greater than 'Z'.
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}
} // namespace

bool BelongsAfter(const Event& a, const Event& b, uint32_t sortKey) {
    switch (sortKey) {
    case SortByDescription:
        return GreaterBytes(a.description, b.description);
    case SortByFrequency:
        return GreaterBytes(FrequencyText(a), FrequencyText(b));
    case SortByNextScheduled:
        return b.nextScheduled < a.nextScheduled;
    default:
        // An unknown key never reports out of order, so a stable sort leaves the list as it was.
        return false;
    }
}

void SortEventList(EventList& events, uint32_t sortKey) {
    // A stable sort gives the same order as swapping adjacent events that are
    // out of order until none are, in O(n log n): the list is re-sorted on
    // every change.
    if (sortKey == SortByFrequency) {
        // Each event's text once, not once per comparison. Nothing is moved
        // until everything that may fail has been allocated.
        std::vector<std::string> texts;
        // The text list is reserved and filled, the index list built and sorted, and the new list
        // reserved, all before any event moves.
        texts.reserve(events.size());
        for (const auto& e : events)
            texts.push_back(FrequencyText(*e));
        std::vector<std::size_t> order(events.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&texts](std::size_t x, std::size_t y) {
            // Index x goes before y when its text is smaller; equal texts keep their original
            // order.
            return GreaterBytes(texts[y], texts[x]);
        });
        EventList sorted;
        sorted.reserve(events.size());
        for (std::size_t i : order)
            sorted.push_back(std::move(events[i]));
        // The moved-from pointers left in the old list are discarded with sorted.
        events.swap(sorted);
        return;
    }
    std::stable_sort(events.begin(), events.end(),
                     [sortKey](const std::unique_ptr<Event>& x, const std::unique_ptr<Event>& y) {
                         // Less-than is "y belongs after x", so the result ascends by the key.
                         return BelongsAfter(*y, *x, sortKey);
                     });
}

} // namespace tempra
