#pragma once
// Starting a program when the user logs on. Each program keeps a value of its
// own under the user's Run key, which Windows reads at log-on and which needs
// no administrator rights:
//   HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run
//   "Tempra"  "C:\...\tempra.exe" /logon "C:\Users\me\Documents\daily.skd"
//   "Wakely"  "C:\...\alarm.exe" /logon
//   "Calico"  "C:\...\calico.exe" /logon
// The switch /logon (in any case) tells a program that it was started at
// log-on, so that it does not get in the user's way. The value exists while
// the option is on; the installer writes it, and each program's menu switches
// it. This part is the portable one: the command lines and the rules.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace suite {

constexpr char kLogonSwitch[] = "/logon";
constexpr char kRunKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The user's Run key; the program's own writes the registry, tests record.
class RunKey {
  public:
    virtual ~RunKey() = default;
    // The value's text; nothing when there is no such value.
    virtual std::optional<std::string> Read(const std::string& name) = 0;
    virtual bool Write(const std::string& name, const std::string& value) = 0;
    // True also when there was no such value.
    virtual bool Remove(const std::string& name) = 0;
};

// A command line as Windows splits it: the program first (quoted or up to a
// blank), then the arguments by the C runtime's rules (blanks separate,
// quotes group, backslashes before a quote escape).
std::vector<std::string> SplitCommandLine(const std::string& line);
// An argument written so that SplitCommandLine gives it back.
std::string QuoteArgument(const std::string& argument);
// The program, always quoted, and the arguments.
std::string JoinCommandLine(const std::string& program, const std::vector<std::string>& arguments);

bool IsLogonSwitch(const std::string& argument);

// A program's arguments: whether it was started at log-on, and the others.
struct StartArguments {
    bool logon = false;
    std::vector<std::string> others;
};
StartArguments ReadStartArguments(const std::vector<std::string>& arguments);

// Whether two names of a program file name the same file as Windows compares
// them: letters in any case, either kind of slash.
bool SameProgram(const std::string& a, const std::string& b);

// The option "start when I log on" of one program: its value in the Run key.
class LogonOption {
  public:
    LogonOption(RunKey& key, std::string name) : key_(key), name_(std::move(name)) {}

    bool IsOn() const { return key_.Read(name_).has_value(); }
    // The value that starts `program` with /logon and then `arguments`.
    bool SwitchOn(const std::string& program, const std::vector<std::string>& arguments);
    bool SwitchOff() { return key_.Remove(name_); }
    // Run at every start: a value naming a program file of this one's name
    // (tempra.exe) in another place where it no longer is (the program was
    // moved) is rewritten for this program, its arguments kept. A value
    // naming a copy that is still there, or another program, stays. True
    // when the value was rewritten.
    bool FollowMove(const std::string& program,
                    const std::function<bool(const std::string&)>& exists);

  private:
    RunKey& key_;
    std::string name_;
};

// The value a moved program writes in place of `value`; nothing when it stays.
std::optional<std::string> ValueAfterMove(const std::string& value, const std::string& program,
                                          const std::function<bool(const std::string&)>& exists);

} // namespace suite
