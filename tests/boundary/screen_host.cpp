// A plain C++ host without Qt objects of its own, on a desktop: the library
// makes the application on the host's screen and shows the report window
// there; LibExit takes the application and its display connection down
// before each unload.
#include "host_steps.h"

#include <cstdlib>

using namespace ph::boundary;

int main(int argc, char** argv) {
    const HostArguments args = hostArguments(argc, argv);
    check(std::getenv("DISPLAY") != nullptr, "the host runs on a screen");
    runHostSequence(
        args, [](Plugin& plugin) { openReportWithoutWaiting(plugin); }, [] {});
    return exitStatus();
}
