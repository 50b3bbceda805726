#include "list_text.h"

#include <algorithm>
#include <vector>

namespace tempra {

std::string FrequencyText(const Event& event) {
    return event.enabled ? event.GetFrequencyString() : kDisabledText;
}

std::string NextScheduledText(const Event& event, Time now, uint32_t scheduleInterval) {
    const uint64_t next = event.nextScheduled.Seconds();
    const bool pastDue = uint64_t(now.Seconds()) > next + scheduleInterval;
    if (pastDue && !event.executeIfPastDue && !event.rescheduleIfPastDue)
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
    return line.substr(0, line.find('\t'));
}

namespace {
// The fields of a line; a run of tabs is one separator, as are leading tabs.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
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
    auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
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

int FittingTabbedExtent(const CharWidths& widths, std::string_view displayText, int firstTab,
                        int secondTab) {
    const int stops[] = {firstTab, secondTab};
    int x = 0;
    std::size_t tabsPassed = 0;
    for (std::size_t pos = 0;;) {
        const std::size_t tab = displayText.find('\t', pos);
        x += TextWidth(widths, displayText.substr(pos, tab - pos));
        if (tab == std::string_view::npos)
            return x;
        if (tabsPassed == 2 || x >= stops[tabsPassed])
            return -1;
        x = stops[tabsPassed++];
        pos = tab + 1;
    }
}

ListColumns CalculateTabs(int minDescription, int longestDescription, bool showFrequency,
                          int frequencyColumn) {
    ListColumns c;
    c.descriptionWidth = std::max(minDescription, longestDescription);
    c.frequencyWidth = showFrequency ? frequencyColumn : 0;
    c.firstTab = c.descriptionWidth;
    c.secondTab = c.descriptionWidth + c.frequencyWidth;
    return c;
}

bool LongestDescription::Offer(int descriptionWidth, int xWidth, int index) {
    const int width = descriptionWidth + 2 * xWidth;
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
    const int width = totalWidth + totalWidth / 10;
    return HorizontalExtent{width, width - clientWidth};
}

int ItemHeight(int charHeight, int externalLeading) {
    return charHeight + externalLeading + 2;
}

namespace {
// Byte order, unsigned, case-sensitive.
bool GreaterBytes(const std::string& a, const std::string& b) {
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
        return false;
    }
}

void SortEventList(EventList& events, uint32_t sortKey) {
    // A stable sort gives the same order as swapping adjacent events that are
    // out of order until none are, in O(n log n): the list is re-sorted on
    // every change.
    std::stable_sort(events.begin(), events.end(),
                     [sortKey](const std::unique_ptr<Event>& x, const std::unique_ptr<Event>& y) {
                         return BelongsAfter(*y, *x, sortKey);
                     });
}

} // namespace tempra
