// Start-up and release of the plug-in on Windows. The system runs a DLL's
// initialisation inside DllMain, under the loader lock, where loading other
// libraries, making windows or starting COM (all of which the application
// object does) may deadlock the host: the library starts at its first entry
// point instead and releases everything at LibExit.
#include "library/library.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    switch (reason) {
    case DLL_PROCESS_ATTACH: ph::library::deferLoadToFirstCall(); break;
    case DLL_PROCESS_DETACH:
        // Unloaded without LibExit. When the process is ending (reserved set)
        // its other threads are already gone: the system frees what is left.
        if (!reserved) {
            try {
                ph::library::unload();
            } catch (...) {}
        }
        break;
    default: break;
    }
    return TRUE;
}
