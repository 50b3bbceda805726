// System Options and View Log File.
#include "program_start.h"
#include "resource.h"
#include "system_options_dialog.h"
#include "tempra.h"
#include "view_log_dialog.h"

#include <algorithm>

namespace tempra {

namespace {

bool IsFile(const std::string& name) {
    const DWORD attributes = ::GetFileAttributesA(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// A name with blanks is quoted, so that the viewer gets it as one argument.
std::string Argument(const std::string& name) {
    return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
}

} // namespace

void Tempra::CmSystemOptions() {
    SystemOptions options = GetSystemOptions(settings_);
    if (DlgSystemOptions(MainHandle(), options).Execute() == IDOK)
        SetSystemOptions(options);
}

void Tempra::SetSystemOptions(const SystemOptions& options) {
    // Any resolution a desktop file may hold (the dialog offers 1 to 59).
    SystemOptions adopted = options;
    adopted.nScheduleInterval =
        std::min(std::max(adopted.nScheduleInterval, static_cast<uint32_t>(kMinScheduleInterval)),
                 static_cast<uint32_t>(kMaxStoredScheduleInterval));
    PutSystemOptions(adopted, settings_);
    if (!client_.IsBound())
        return;
    client_.SetDisplayFrequency(settings_.bDisplayFrequency);
    client_.SetDisplayNextScheduled(settings_.bDisplayNextScheduled);
    client_.UpdateDisplay();
    // The past-due marks of the lines follow the resolution; the event
    // selected now stays selected.
    GetSelEvent();
    ClearEventList();
    FillEventList();
}

bool Tempra::BuildLogFileList(std::vector<std::string>& names) {
    names = tempra::BuildLogFileList(events_, IsFile);
    return !names.empty();
}

void Tempra::CmViewLogFile() {
    std::vector<std::string> names;
    if (!BuildLogFileList(names)) {
        ::MessageBoxA(MainHandle(), "No log file to view", "Tempra", MB_OK | MB_ICONSTOP);
        return;
    }
    const std::string viewer = settings_.sLogFileViewer;
    if (IsBlank(viewer)) {
        Effects().ErrorBox("No log file viewer is set.\nChoose one in Options, System Options.");
        return;
    }
    std::string name = names.front();
    if (names.size() > 1) {
        DlgViewLog dialog(MainHandle(), names);
        if (dialog.Execute() != IDOK)
            return;
        name = dialog.Chosen();
    }
    StartHelperProgram(Effects(), viewer + " " + Argument(name));
}

} // namespace tempra
