/*
 * Sizes the list columns and keeps the widths the user dragged in the events section as one text
 * of four comma-separated numbers. FitColumns starts from the content widths, may shrink Event
 * when the user set no width for it, then lays the user's widths over the result before Subject
 * gets what is left. A width is written clamped to 0 to 4000, and reading rejects the whole text
 * rather than one bad number.
 */
#include "list_columns.h"

#include "alarm_list.h"

#include <algorithm>

namespace wakely {

namespace {

constexpr int kWidestColumn = 4000;

} // namespace

ColumnWidths FitColumns(const ColumnWidths& content, const ColumnWidths& user, int available,
                        int minSubject) {
    ColumnWidths widths = content;
    // For example, with available 500, content 300, 80 and 60, and minSubject 150: 300+140+150 is
    // more than 500, so Event becomes min(300, max(166, 210)) = 210 and Subject gets the 150 left.
    const int fixed = widths[1] + widths[2];
    // A long name leaves the subject its minimum, but keeps a third of the list.
    if (user[0] == 0 && widths[0] + fixed + minSubject > available)
        widths[0] = std::min(widths[0], std::max(available / 3, available - fixed - minSubject));
    for (int c = 0; c < 3; ++c)
        if (user[static_cast<std::size_t>(c)] > 0)
            widths[static_cast<std::size_t>(c)] = user[static_cast<std::size_t>(c)];
    widths[3] =
        user[3] > 0 ? user[3] : std::max(minSubject, available - widths[0] - widths[1] - widths[2]);
    return widths;
}

ColumnWidths ReadColumnWidths(const ProfileStore& store) {
    const std::string text = store.Get(kEventsSection, kColumnsKey, "", 127);
    ColumnWidths widths{};
    std::size_t at = 0;
    for (int c = 0; c < kListColumns; ++c) {
        const std::size_t end = text.find(',', at);
        const std::string part =
            text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const bool last = c == kListColumns - 1;
        // Each part must be one to four digits, and only the last part may lack a comma after it,
        // so "1,2,3" and "1,2,3,4,5" both read as none set.
        if (part.empty() || part.size() > 4 ||
            part.find_first_not_of("0123456789") != std::string::npos ||
            (end == std::string::npos) != last)
            return ColumnWidths{};
        const int width = std::stoi(part);
        if (width > kWidestColumn)
            return ColumnWidths{};
        widths[static_cast<std::size_t>(c)] = width;
        at = end + 1;
    }
    return widths;
}

bool WriteColumnWidths(ProfileStore& store, const ColumnWidths& widths) {
    if (std::all_of(widths.begin(), widths.end(), [](int w) { return w <= 0; }))
        return store.Remove(kEventsSection, kColumnsKey);
    std::string text;
    for (int c = 0; c < kListColumns; ++c) {
        const int width = std::clamp(widths[static_cast<std::size_t>(c)], 0, kWidestColumn);
        text += (c ? "," : "") + std::to_string(width);
    }
    return store.Set(kEventsSection, kColumnsKey, text);
}

} // namespace wakely
