// How the time-zone information of Windows becomes local-time rules.
#include "local_time.h"

namespace suite {

namespace {

// A yearly transition: "day" is the week of the month (5 = last).
TransitionRule RuleFrom(const ZoneInformation::When& when) {
    TransitionRule rule;
    rule.month = when.month;
    rule.week = when.day;
    rule.dayOfWeek = when.dayOfWeek;
    rule.hour = when.hour;
    rule.minute = when.minute;
    if (when.hour == 23 && when.minute == 59 && when.second == 59) {
        rule.hour = 24; // 23:59:59.999 stands for the end of the day
        rule.minute = 0;
    }
    return rule;
}

} // namespace

LocalTimeRules RulesFromZoneInformation(const ZoneInformation& info) {
    LocalTimeRules rules;
    if (info.id == ZoneInformation::Invalid)
        return rules;
    rules.zone = (info.bias + info.standardBias) * 60;

    // Only the yearly form describes every year; absolute dates, an unknown
    // zone id or no daylight date mean no daylight saving.
    const int32_t shift = -(info.daylightBias - info.standardBias) * 60;
    const bool yearly = info.daylightDate.year == 0 && info.standardDate.year == 0;
    if (info.id == ZoneInformation::Unknown || info.daylightDate.month == 0 ||
        info.standardDate.month == 0 || !yearly || shift <= 0)
        return rules;
    rules.daylight = true;
    rules.hasTransitions = true;
    rules.daylightShift = shift;
    rules.daylightStart = RuleFrom(info.daylightDate);
    rules.daylightEnd = RuleFrom(info.standardDate);
    return rules;
}

} // namespace suite
