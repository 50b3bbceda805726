#pragma once
// The commands of skd, each taking its arguments after the command name and
// giving the exit code: 0 done, 1 the schedule is damaged (and was not
// changed), 2 bad arguments or values, or a file that cannot be read or
// written as a schedule.
#include <string>
#include <vector>

namespace tempra::skd {

constexpr int kOk = 0;
constexpr int kDamaged = 1;
constexpr int kFailed = 2;

using Args = std::vector<std::string>;

int Dump(const Args& args);
int Check(const Args& args);
int Upgrade(const Args& args);
int Demo(const Args& args);
int Add(const Args& args);
int Set(const Args& args);
int Remove(const Args& args);
int Enable(const Args& args, bool enable);
int Next(const Args& args);
int Export(const Args& args);
int Apply(const Args& args);

// The short usage text, and the long one with every flag of add and set.
extern const char kUsage[];
std::string FullUsage();

} // namespace tempra::skd
