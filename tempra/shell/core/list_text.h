#pragma once
// The texts, column positions, scrolling and sort order of the event list.
// Pixel widths are measured by the window side and passed in, so the rules
// here are plain arithmetic.
#include "event.h"
#include "time.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tempra {

// Texts the window side measures in the list's font.
constexpr const char* kMinDescriptionText = "Description   "; // narrowest description column
constexpr const char* kFrequencyColumnText = "Frequency     ";
constexpr const char* kDisabledText = "Disabled";
constexpr const char* kNeverText = "Never";

// A list line must stay shorter than this many characters.
constexpr std::size_t kMaxLineLength = 90;

enum SortKey : uint32_t { SortByDescription = 0, SortByFrequency = 1, SortByNextScheduled = 2 };

// The frequency name, or "Disabled" for a disabled event.
std::string FrequencyText(const Event& event);

// "Never" for an event past due by more than the schedule resolution (in
// seconds) that neither executes nor reschedules when past due; otherwise its
// next scheduled date and time.
std::string NextScheduledText(const Event& event, Time now, uint32_t scheduleInterval);

// "description\tfrequency\tnext scheduled"; the description is cut so that the
// line stays under kMaxLineLength characters.
std::string ListLine(const Event& event, Time now, uint32_t scheduleInterval);

// The text up to the first tab: what the longest-description measure looks at.
std::string_view DescriptionPart(std::string_view line);

// The text painted for a stored line: a space, the description, a tab, the
// frequency and a tab when that column is shown, the next scheduled time when
// that column is shown. Runs of tabs separate fields as one; missing fields
// are empty.
std::string DisplayText(std::string_view line, bool showFrequency, bool showNextScheduled);

// The advance widths of the characters 0 to 255 in a font. Text in a font
// whose extents are these sums (checked by the window side) is measured here
// instead of by the system, which is slow per call.
using CharWidths = std::array<int, 256>;

// The width of a text without tabs: the sum of its characters' widths.
int TextWidth(const CharWidths& widths, std::string_view text);

// The tabbed extent (tab origin 0) of a stored line's display text when it
// fits its columns: each field before a tab ends short of the tab stop that
// follows, so the tab moves on to that stop exactly. -1 for a line that does
// not fit (a field that reaches its stop): only the system measures those.
int FittingLineExtent(const CharWidths& widths, std::string_view line, bool showFrequency,
                      bool showNextScheduled, int firstTab, int secondTab);

// The lines of the events for a rebuild of the list. An event whose shown
// fields have not changed since the previous rebuild gets its line again
// without formatting its time anew (most of the work at thousands of events).
class ListLineCache {
  public:
    // One line per event, in their order; the lines of events no longer in
    // the list are forgotten.
    std::vector<std::string> Lines(const EventList& events, Time now, uint32_t scheduleInterval);

  private:
    struct Entry {
        std::string description;
        bool enabled = false;
        uint32_t frequency = 0;
        Time next;
        bool never = false;
        std::string line;
        unsigned pass = 0; // the last rebuild that had the event
    };
    std::unordered_map<const Event*, Entry> entries_;
    unsigned pass_ = 0;
    const void* environment_ = nullptr; // the time rules the times were formatted with
};

// The column positions of the list, in pixels.
struct ListColumns {
    int descriptionWidth = 0;
    int frequencyWidth = 0;
    int firstTab = 0;
    int secondTab = 0;
};

// minDescription: width of kMinDescriptionText; longestDescription: the
// widest description seen; frequencyColumn: width of kFrequencyColumnText.
ListColumns CalculateTabs(int minDescription, int longestDescription, bool showFrequency,
                          int frequencyColumn);

// The widest description seen while lines are added; reset to 0 on a new
// font and when an event is deleted.
class LongestDescription {
  public:
    // Offers the measured description of the line about to be appended at
    // `index`; true when it is the new longest (the columns must be redone).
    bool Offer(int descriptionWidth, int xWidth, int index);
    void Reset() {
        width_ = 0;
        index_ = -1;
    }
    int Width() const { return width_; }
    int Index() const { return index_; }

  private:
    int width_ = 0;
    int index_ = -1;
};

// Total width of the list's text: 0 for an empty list, else the tabbed
// extent of the longest line's display text plus the width of "X".
int TotalTextWidth(bool listEmpty, int longestLineExtent, int xWidth);

// How the list spans the client window and how far it scrolls sideways.
struct HorizontalExtent {
    int listWidth = 0;
    int scrollRange = 0;
};

// A list narrower than the window spans the window and does not scroll; a
// wider one gets a tenth more room and scrolls by the difference.
HorizontalExtent AdjustScroller(int totalWidth, int clientWidth);

// Line height: character height + external leading + 2.
int ItemHeight(int charHeight, int externalLeading);

// Whether event a belongs after event b under the sort key.
bool BelongsAfter(const Event& a, const Event& b, uint32_t sortKey);

// Orders the list by the key, keeping the relative order of equal events.
// Any key other than 0, 1 and 2 leaves the order alone.
void SortEventList(EventList& events, uint32_t sortKey);

} // namespace tempra
