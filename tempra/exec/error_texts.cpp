/*
 * Maps numeric error codes to message texts through two switches: unknown system last-error codes
 * get a generic text carrying the number, while unknown WinExec results give an empty string.
 */
#include "error_texts.h"

namespace tempra {

std::string LastErrorText(uint32_t code) {
    switch (code) {
    case 2:
        return "File not found";
    case 3:
        return "Path not found";
    case 6:
        return "The handle is invalid";
    case 193:
        return "Not a valid Windows NT application";
    case 267:
        return "The directory name is invalid";
    default:
        // Code 5, for example, gives "Error occured\nError number: 5", split over two lines.
        return "Error occured\nError number: " + std::to_string(code);
    }
}

std::string WinExecErrorText(uint32_t result) {
    switch (result) {
    case 0:
        return "Out of memory";
    case 2:
        return "File not found";
    case 3:
        return "Path not found";
    case 6:
        return "Library requires serarate data segment for each task";
    case 8:
        return "Insufficient memory";
    case 10:
        return "Incorect windows version";
    default:
        return "";
    }
}

} // namespace tempra
