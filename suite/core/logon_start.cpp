/*
 * Splits and joins Windows command lines and works out the Run-key value that starts a program at
 * log-on. SplitCommandLine reads the program word apart from the arguments. QuoteArgument and
 * JoinCommandLine write them back so that a split returns them unchanged. SameProgram compares
 * paths ignoring ASCII case and the kind of slash. LogonOption reads and writes one named value
 * through a RunKey: SwitchOn puts /logon before the arguments, and FollowMove rewrites the value
 * through ValueAfterMove.
 */
#include "logon_start.h"

#include "ascii_case.h"

namespace suite {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Maps '/' to '\\' and lowercases ASCII letters, so "C:/A.exe" and "c:\\a.exe" compare equal
// character by character.
char Folded(char c) {
    return c == '/' ? '\\' : AsciiLower(c);
}

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    if (i == line.size())
        return words;
    // The program: inside quotes up to the next quote, else up to a blank.
    std::string program;
    // The program word takes no escapes; with no closing quote it runs to the end of the line.
    if (line[i] == '"') {
        const auto end = line.find('"', i + 1);
        program = line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
        i = end == std::string::npos ? line.size() : end + 1;
    } else {
        while (i < line.size() && !IsBlank(line[i]))
            program += line[i++];
    }
    words.push_back(program);
    for (;;) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i == line.size())
            return words;
        std::string word;
        bool quoted = false;
        while (i < line.size() && (quoted || !IsBlank(line[i]))) {
            // Backslashes count only before a quote: three then a quote give one backslash and a
            // literal quote, two then a quote give one backslash and toggle quoting, and any other
            // run is kept as written.
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                word.append(backslashes / 2, '\\');
                if (backslashes % 2) {
                    word += '"';
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                word.append(backslashes, '\\');
                // A blank outside quotes, or the end of the line, ends the word here without being
                // consumed.
                if (i < line.size() && (quoted || !IsBlank(line[i])))
                    word += line[i++];
            }
        }
        // A lone "" yields an empty word, which is kept.
        words.push_back(word);
    }
}

std::string QuoteArgument(const std::string& argument) {
    // An empty argument is quoted as "" so that a split gives the empty word back.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\'); // they come before the closing quote
    return quoted + "\"";
}

std::string JoinCommandLine(const std::string& program, const std::vector<std::string>& arguments) {
    // The program is quoted as is, matching SplitCommandLine, which reads a quoted program word up
    // to the next quote.
    std::string line = "\"" + program + "\"";
    for (const std::string& argument : arguments)
        line += " " + QuoteArgument(argument);
    return line;
}

bool IsLogonSwitch(const std::string& argument) {
    return EqualsIgnoreAsciiCase(argument, kLogonSwitch);
}

StartArguments ReadStartArguments(const std::vector<std::string>& arguments) {
    StartArguments start;
    for (const std::string& argument : arguments) {
        if (IsLogonSwitch(argument))
            start.logon = true;
        else
            start.others.push_back(argument);
    }
    return start;
}

bool SameProgram(const std::string& a, const std::string& b) {
    // Folded maps one character to one character, so different lengths can never match.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Folded(a[i]) != Folded(b[i]))
            return false;
    return true;
}

bool LogonOption::SwitchOn(const std::string& program, const std::vector<std::string>& arguments) {
    // /logon goes first, so ReadStartArguments on the started program sets logon and keeps the
    // rest in order.
    std::vector<std::string> all{kLogonSwitch};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return key_.Write(name_, JoinCommandLine(program, all));
}

std::optional<std::string> ValueAfterMove(const std::string& value, const std::string& program,
                                          const std::function<bool(const std::string&)>& exists) {
    std::vector<std::string> words = SplitCommandLine(value);
    // Nothing changes if the value is empty, already names this program, names a file of another
    // name, or names a file that still exists. Example: if "D:\old\tempra.exe" /logon x.skd no
    // longer exists and program is C:\new\tempra.exe, the result is "C:\new\tempra.exe" "/logon"
    // "x.skd" re-quoted by JoinCommandLine.
    if (words.empty() || SameProgram(words[0], program) ||
        !SameProgram(FileNameOf(words[0]), FileNameOf(program)) || exists(words[0]))
        return std::nullopt;
    return JoinCommandLine(program, std::vector<std::string>(words.begin() + 1, words.end()));
}

bool LogonOption::FollowMove(const std::string& program,
                             const std::function<bool(const std::string&)>& exists) {
    const std::optional<std::string> value = key_.Read(name_);
    if (!value)
        return false;
    const std::optional<std::string> moved = ValueAfterMove(*value, program, exists);
    // The value is written only when it is rewritten. The result is false when there is no value,
    // when nothing changes, or when the write fails.
    return moved && key_.Write(name_, *moved);
}

} // namespace suite
