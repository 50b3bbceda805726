#pragma once
// Files dropped on a window from the shell (a window that called
// DragAcceptFiles gets WM_DROPFILES).
#include "windefs.h"

#include <string>
#include <vector>

namespace tempra {

// One file dropped on the window.
struct TFileDrop {
    std::string fileName;
    POINT point{};
    bool inClientArea = false;
    const std::string& WhoAmI() const { return fileName; }
};

// Reads every file of a drop and ends the drop (DragFinish).
std::vector<TFileDrop> TakeDroppedFiles(HDROP drop);

} // namespace tempra
