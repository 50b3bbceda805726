/*
 * Keeps one parked error for errors that cannot cross a window procedure, turns any error into
 * message text, and runs commands so that their errors end in a message box. StorePendingError
 * keeps the first error until RethrowPendingError raises and clears it; RunCommand checks for
 * holding handlers, then asks the enabler through a Probe, then routes the command.
 */
#include "errors.h"

#include <stdexcept>

namespace winlayer {

namespace {
std::exception_ptr& Pending() {
    static std::exception_ptr pending;
    return pending;
}
} // namespace

void StorePendingError(std::exception_ptr error) {
    // While an error is parked, later ones are dropped, so the loop raises the first.
    if (!Pending())
        Pending() = std::move(error);
}

void RethrowPendingError() {
    if (std::exception_ptr error = Pending()) {
        // Cleared before rethrowing, so the same error is never raised twice.
        Pending() = nullptr;
        std::rethrow_exception(error);
    }
}

std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

namespace {
// Asks a command's enabler whether the command is available now.
class Probe : public CommandEnabler {
  public:
    explicit Probe(UINT id) : CommandEnabler(id) {}
    void Enable(bool on) override { enabled = on; }
    void SetCheck(bool) override {}
    bool enabled = true;
};
} // namespace

bool RunCommand(EventHandler& handler, UINT id) {
    for (EventHandler* h = &handler; h; h = h->CommandTarget())
        if (h->HoldsCommands()) {
            h->CommandDropped(id);
            return true;
        }
    try {
        // A greyed command does nothing, however it was sent.
        Probe probe(id);
        handler.RouteCommandEnable(probe);
        if (!probe.enabled)
            return true;
        return handler.RouteCommand(id);
    } catch (...) {
        ::MessageBoxA(nullptr, ErrorText(std::current_exception()).c_str(), "Error",
                      MB_OK | MB_ICONSTOP | MB_TASKMODAL);
        return true;
    }
}

} // namespace winlayer
