// A console host: a QCoreApplication and no widgets. The database entry
// points work; the report window is refused with a clear error.
#include "host_steps.h"

#include <QCoreApplication>

using namespace ph::boundary;

int main(int argc, char** argv) {
    const HostArguments args = hostArguments(argc, argv);
    QCoreApplication app(argc, argv);
    runHostSequence(
        args,
        [](Plugin& plugin) {
            for (unsigned int modal : {0u, 1u})
                expectError([&] { plugin.Ex_F_RMapaRegistroPHV6(nullptr, modal); }, "não tem interface gráfica",
                            "report window in a console host");
        },
        [] { QCoreApplication::processEvents(); });
    return exitStatus();
}
