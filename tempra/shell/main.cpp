// The entry point: builds the application object with the first command-line
// argument as its start-up file and runs it.
#include "tempra.h"

#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCmd) {
    std::string startupFile;
    if (__argc > 1 && __argv[1])
        startupFile = __argv[1];
    tempra::Tempra app(startupFile, showCmd);
    return app.Run();
}
