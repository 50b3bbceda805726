// skd: inspect, check, upgrade and edit schedule files without the scheduler,
// and preview when their events run.
#include "skd_commands.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    using namespace tempra::skd;
    // With no arguments, command is empty and args starts and ends at argv + argc, so both fall
    // through to the usage message.
    const std::string command = argc > 1 ? argv[1] : "";
    const Args args(argv + (argc > 1 ? 2 : argc), argv + argc);
    // Help is taken only as the one argument; "--help" with anything after it prints the usage to
    // stderr and fails.
    if (argc == 2 && (command == "--help" || command == "-h")) {
        const std::string usage = FullUsage();
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return kOk;
    }
    if (command == "dump")
        return Dump(args);
    if (command == "check")
        return Check(args);
    if (command == "upgrade")
        return Upgrade(args);
    if (command == "demo")
        return Demo(args);
    if (command == "add")
        return Add(args);
    if (command == "set")
        return Set(args);
    if (command == "remove")
        return Remove(args);
    if (command == "enable" || command == "disable")
        return Enable(args, command == "enable");
    if (command == "next")
        return Next(args);
    if (command == "export")
        return Export(args);
    if (command == "apply")
        return Apply(args);
    std::fputs(kUsage, stderr);
    return kFailed;
}
