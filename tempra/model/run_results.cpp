/*
 * Turns run results into short texts for the Information dialog and into a tab-separated text
 * file, and reads that file back. Write emits the header, then one line per key with state, start
 * seconds, duration, exit code, reason and the key itself. Read checks the header and rebuilds
 * each entry, silently skipping any line whose fields fail to parse. Flat replaces tabs and line
 * ends so that no free-text field can break a line or split into extra fields.
 */
#include "run_results.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace tempra {

namespace {

// Read returns an empty set unless the first line, with any trailing "\r" removed, equals this
// text exactly.
constexpr char kHeader[] = "tempra run results 1";

// Tabs and line ends would split a line: they read as blanks.
std::string Flat(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return out;
}

const char* StateName(RunResult::State s) {
    switch (s) {
    case RunResult::State::Running:
        return "running";
    case RunResult::State::Ended:
        return "ended";
    case RunResult::State::Failed:
        return "failed";
    case RunResult::State::Stopped:
        return "stopped";
    }
    return "";
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // With no tab left, the length npos takes the rest of the line: "a\t\tb" gives "a", "" and
        // "b", so an empty reason still counts as a field.
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

bool ToNumber(const std::string& s, uint64_t& out) {
    // Nineteen digits at most always fit in uint64_t, so strtoull cannot overflow; the digit check
    // also refuses the signs and leading blanks that strtoull would otherwise accept.
    if (s.empty() || s.size() > 19)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    out = std::strtoull(s.c_str(), nullptr, 10);
    return true;
}

} // namespace

std::string DurationText(uint32_t seconds) {
    char text[32];
    // Hours are not padded or capped: 3725 seconds gives "1:02:05", and 90000 gives "25:00:00".
    std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// Short enough for one line of the Information dialog, whose "Last Executed"
// already tells when a scheduled run started.
std::string RunResultText(const RunResult& r) {
    switch (r.state) {
    case RunResult::State::Running:
        return "Running since " + r.startedAt.AsString(true);
    case RunResult::State::Ended:
        return "Exit code " + std::to_string(r.exitCode) + " after " + DurationText(r.seconds);
    case RunResult::State::Failed:
        return "Could not start: " + Flat(r.reason);
    case RunResult::State::Stopped:
        return "Stopped after " + DurationText(r.seconds) + ", exit code " +
               std::to_string(r.exitCode);
    }
    return std::string();
}

std::string MinutesText(uint32_t minutes) {
    return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

std::string RunResultsFileName(const std::string& scheduleFile) {
    return scheduleFile.empty() ? std::string() : scheduleFile + ".results";
}

std::string RunResults::KeyOf(const Event& event) {
    // The key holds exactly one tab, the one added here, so a written line splits back into seven
    // fields and Read rejoins fields 5 and 6 into the same key.
    return Flat(event.description) + '\t' + Flat(event.commandLine);
}

const RunResult* RunResults::Find(const Event& event) const {
    return FindKey(KeyOf(event));
}

const RunResult* RunResults::FindKey(const std::string& key) const {
    const auto it = results_.find(key);
    return it == results_.end() ? nullptr : &it->second;
}

// state, started, seconds, exit code, reason, description, command line
std::string RunResults::Write() const {
    std::string text = std::string(kHeader) + "\r\n";
    // std::map keeps the keys sorted, so lines come out in key order, not in the order results
    // were set.
    for (const auto& [key, r] : results_)
        text += std::string(StateName(r.state)) + '\t' + std::to_string(r.startedAt.Seconds()) +
                '\t' + std::to_string(r.seconds) + '\t' + std::to_string(r.exitCode) + '\t' +
                Flat(r.reason) + '\t' + key + "\r\n";
    return text;
}

RunResults RunResults::Read(const std::string& text) {
    RunResults results;
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        // getline splits only at '\n', so the "\r" that Write puts before it is removed here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (first) {
            first = false;
            if (line != kHeader)
                return results; // not a file of ours
            continue;
        }
        const std::vector<std::string> f = SplitTabs(line);
        if (f.size() != 7)
            continue;
        RunResult r;
        if (f[0] == "running")
            r.state = RunResult::State::Running;
        else if (f[0] == "ended")
            r.state = RunResult::State::Ended;
        else if (f[0] == "failed")
            r.state = RunResult::State::Failed;
        else if (f[0] == "stopped")
            r.state = RunResult::State::Stopped;
        else
            continue;
        uint64_t started = 0, seconds = 0, code = 0;
        // Both values are range-checked against UINT32_MAX before the narrowing casts below; a
        // line that fails any check is dropped as a whole.
        if (!ToNumber(f[1], started) || !ToNumber(f[2], seconds) || !ToNumber(f[3], code) ||
            seconds > UINT32_MAX || code > UINT32_MAX)
            continue;
        r.startedAt = Time::InRange(static_cast<int64_t>(started));
        r.seconds = static_cast<uint32_t>(seconds);
        r.exitCode = static_cast<uint32_t>(code);
        r.reason = f[4];
        // A later line with the same key replaces the earlier one.
        results.Set(f[5] + '\t' + f[6], r);
    }
    return results;
}

} // namespace tempra
