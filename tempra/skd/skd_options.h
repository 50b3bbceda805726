#pragma once
// The flags and operands of a command line, after the command name.
#include "skd_commands.h"
#include "skd_edit.h"
#include "time.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tempra::skd {

// The flags a command takes, or-ed together.
enum Accepts : unsigned {
    kJsonFlag = 1,
    kCountFlag = 2,
    kAtFlag = 4,
    kEditFlags = 8,
    kDefaultsFlag = 16,
    kApplyFlags = 32, // --dry-run, --keep-others, --allow-empty
};

struct Options {
    std::vector<std::string> operands; // file, event
    EventEdits edits;
    bool json = false;
    uint32_t count = 1;
    std::optional<Time> at;
    std::optional<std::string> defaults;
    bool dryRun = false, keepOthers = false, allowEmpty = false;
};

// Reads the flags a command accepts, anywhere among its operands ("--" ends
// the flags), and wants exactly `operands` operands. Gives kOk, or the exit
// code after the error was printed.
int ReadOptions(const Args& args, unsigned accepts, std::size_t operands, Options& o);

} // namespace tempra::skd
