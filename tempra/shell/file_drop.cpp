/*
 * Copies each file of a shell drop into a TFileDrop, with its name and the point of the drop, then
 * releases the drop with DragFinish.
 */
#include "file_drop.h"

namespace tempra {

std::vector<TFileDrop> TakeDroppedFiles(HDROP drop) {
    std::vector<TFileDrop> files;
    UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = ::DragQueryFileA(drop, i, nullptr, 0);
        // The queried length leaves out the NUL, so room for it is added here and trimmed by
        // resize.
        std::string name(length + 1, '\0');
        length = ::DragQueryFileA(drop, i, &name[0], length + 1);
        name.resize(length);
        TFileDrop file;
        file.fileName = name;
        file.inClientArea = ::DragQueryPoint(drop, &file.point) != FALSE;
        files.push_back(std::move(file));
    }
    ::DragFinish(drop);
    return files;
}

} // namespace tempra
