#pragma once
// The user date format: a date picture in which "D" stands for the day of the
// month followed by its English ordinal suffix.
#include "text_cut.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace calico {

// At most this many picture characters are produced before the walk stops; a
// "D" then still adds its five, so a result has at most 39 characters.
constexpr std::size_t kExpandLimit = 35;
constexpr std::size_t kExpandedMaxChars = kExpandLimit - 1 + 5;

// "st", "nd", "rd" or "th" for a day of the month (4..20 take "th").
const char* DaySuffix(int day);

// The picture the platform's date formatter understands: every "D" outside
// single quotes becomes d'st' (with the suffix for day); a quoted text right
// after the D continues the suffix's run ("D', 'yyyy" becomes d'st, 'yyyy),
// so it reads as the user wrote it. Stops at a NUL. A
// double-byte character is copied whole, so its trail byte is never read as a
// letter or a quote.
std::string ExpandUserFormat(std::string_view userFormat, int day,
                             LeadBytePredicate isLead = nullptr);

} // namespace calico
