// What tempra keeps of the programs its events started: the last result per
// event beside the schedule, the status bar told of a failed run.
#include "tempra.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace tempra {

std::string Tempra::LastResultText(const Event& event) const {
    const RunResult* r = launcher_->Results().Find(event);
    if (!r)
        return "None";
    // Read from the file, from before this copy of tempra started it.
    if (r->state == RunResult::State::Running && !launcher_->IsRunning(event))
        return "No end seen since " + r->startedAt.AsString(true);
    return RunResultText(*r);
}

void Tempra::LoadRunResults() {
    launcher_->Results() = RunResults();
    const std::string name = RunResultsFileName(file_.FileName());
    if (name.empty())
        return;
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return;
    std::ostringstream text;
    text << in.rdbuf();
    launcher_->Results() = RunResults::Read(text.str());
}

// Nothing for an untitled schedule; a file that cannot be written leaves the
// results in memory, where the Information dialog still shows them.
void Tempra::SaveRunResults() {
    const std::string name = RunResultsFileName(file_.FileName());
    if (name.empty())
        return;
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    if (out)
        out << launcher_->Results().Write();
}

void Tempra::LaunchStatus::ResultsChanged(const std::string& note) {
    app_.SaveRunResults();
    if (!note.empty())
        app_.SetStatusText(note);
}

} // namespace tempra
