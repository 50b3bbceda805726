#pragma once
// The main window's list columns (Event, Date, Time, Subject): how wide each
// is made from what it shows, and the widths the user set by dragging a
// divider, kept in alarm.ini as "Columns".
#include "profile.h"

#include <array>

namespace wakely {

constexpr int kListColumns = 4;
using ColumnWidths = std::array<int, kListColumns>;

constexpr const char* kColumnsKey = "Columns";

// Widths for a list `available` pixels wide inside: each of Event, Date and
// Time as wide as its widest text (`content`), the Subject the rest but at
// least `minSubject` (the list scrolls sideways past that). When the texts
// leave the subject too little room, a long name gives way first, down to a
// third of the list. A width the user set (`user`, 0 for none) is kept as it
// is.
ColumnWidths FitColumns(const ColumnWidths& content, const ColumnWidths& user, int available,
                        int minSubject);

// The widths the user set, at 96 dpi; 0 for a column sized to its content.
// Anything but four numbers of 0 to 4,000 reads as none set.
ColumnWidths ReadColumnWidths(const ProfileStore& store);
// Writes them; with none set the key goes.
bool WriteColumnWidths(ProfileStore& store, const ColumnWidths& widths);

} // namespace wakely
