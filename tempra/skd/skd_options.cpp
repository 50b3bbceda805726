/*
 * Reads a command's arguments into Options: a flag is taken only when its bit is in `accepts`, any
 * other dash argument goes to ReadEditFlag if edit flags are accepted, and the rest are operands,
 * whose count must equal `operands`. Returns kOk, or the code of UsageError or ValueError for the
 * first bad argument.
 */
#include "skd_options.h"

#include "skd_output.h"
#include "skd_values.h"

namespace tempra::skd {
namespace {

// The most due times next shows of one event.
constexpr uint32_t kMaxPreviewCount = 10000;

} // namespace

int ReadOptions(const Args& args, unsigned accepts, std::size_t operands, Options& o) {
    bool flagsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument, a lone "-" and every argument after "--" are operands.
        if (flagsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            o.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            flagsEnded = true;
            continue;
        }
        std::string error;
        // Takes the next argument as the value and moves i onto it; false when none is left.
        auto valueOf = [&](std::string& value) {
            if (i + 1 >= args.size())
                return false;
            value = args[++i];
            return true;
        };
        std::string value;
        if ((accepts & kJsonFlag) && arg == "--json") {
            o.json = true;
        } else if ((accepts & kCountFlag) && (arg == "-n" || arg == "--count")) {
            if (!valueOf(value))
                return UsageError(arg + " needs a value");
            // The count must lie from 1 to kMaxPreviewCount.
            if (!ParseNumber(value, 1, kMaxPreviewCount, o.count, error))
                return ValueError(arg + ": " + error);
        } else if ((accepts & kAtFlag) && arg == "--at") {
            Time at;
            if (!valueOf(value))
                return UsageError(arg + " needs a value");
            if (!ParseDateTime(value, at, error))
                return ValueError(arg + ": " + error);
            o.at = at;
        } else if ((accepts & kApplyFlags) && arg == "--allow-empty") {
            o.allowEmpty = true;
        } else if ((accepts & kApplyFlags) && (arg == "--dry-run" || arg == "--keep-others")) {
            (arg == "--dry-run" ? o.dryRun : o.keepOthers) = true;
        } else if ((accepts & kDefaultsFlag) && arg == "--defaults") {
            if (!valueOf(value))
                return UsageError(arg + " needs a value");
            o.defaults = value;
        } else if (accepts & kEditFlags) {
            switch (ReadEditFlag(args, i, o.edits, error)) {
            case FlagRead::Read:
                break;
            case FlagRead::Bad:
                return ValueError(error);
            case FlagRead::NotAnEditFlag:
                return UsageError("unknown flag " + arg);
            }
        } else {
            return UsageError("unknown flag " + arg);
        }
    }
    // The message names the operands the command expects; with one operand it is always "give one
    // FILE".
    if (o.operands.size() != operands)
        return UsageError(operands == 1             ? "give one FILE"
                          : (accepts & kApplyFlags) ? "give FILE and TEXT"
                                                    : "give FILE and EVENT");
    return kOk;
}

} // namespace tempra::skd
