// What tempra keeps of the programs its events started: the last result per
// event beside the schedule, the status bar told of a failed run.
#include "tempra.h"

#include "safe_file.h"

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
    const std::string name = RunResultsFileName(file_.FileName());
    std::string text, error;
    if (name.empty() || !ReadWholeFile(name, text, error))
        text.clear();
    launcher_->AdoptResults(RunResults::Read(text));
}

// Nothing for an untitled schedule; a file that cannot be written leaves the
// results in memory, where the Information dialog still shows them.
void Tempra::SaveRunResults() {
    const std::string name = RunResultsFileName(file_.FileName());
    std::string error;
    if (!name.empty())
        WriteFileSafely(name, launcher_->Results().Write(), error);
}

void Tempra::LaunchStatus::ResultsChanged(const std::string& note) {
    app_.SaveRunResults();
    if (!note.empty())
        app_.SetStatusText(note);
}

} // namespace tempra
