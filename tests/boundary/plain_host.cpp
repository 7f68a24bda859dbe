// A plain C++ host without Qt objects of its own and without a screen: the
// library makes the application itself. It also exits once leaving the
// plug-in loaded, as a host may. (It asks Qt only which texts the process's
// standard dialogs show.)
#include "host_steps.h"

#include <QCoreApplication>
#include <cstdlib>

namespace {

QString printCaption() { return QCoreApplication::translate("QPrintDialog", "Print"); }

}  // namespace

using namespace ph::boundary;

int main(int argc, char** argv) {
    const HostArguments args = hostArguments(argc, argv);
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(variable);
    runHostSequence(
        args,
        [](Plugin& plugin) {
            // Nobody could see or close a modal window here.
            expectError([&] { plugin.Ex_F_RMapaRegistroPHV6(nullptr, 1); }, "Não há tela disponível",
                        "modal report without a screen");
            openReportWithoutWaiting(plugin);
            check(printCaption() == QStringLiteral("Imprimir"), "Qt's dialogs speak Portuguese");
        },
        [] {});
    check(std::getenv("QT_QPA_PLATFORM") == nullptr, "the host's environment is left as it was");
    {
        // The window's own error (no connection) cannot wait for an answer
        // nobody can give: the call returns.
        Plugin plugin(args.plugin);
        const std::string refused = wrongPasswordSettings(args);
        expectError([&] { plugin.DBSyncXE(nullptr, nullptr, refused.c_str()); }, "ORA-01017", "failing DBSyncXE");
        openReportWithoutWaiting(plugin);
        expectSuccess([&] { plugin.LibExit(); }, "LibExit");
        plugin.unload();
    }

    Plugin leftLoaded(args.plugin);
    const std::string good = goodSettings(args);
    expectSuccess([&] { leftLoaded.DBSyncXE(nullptr, nullptr, good.c_str()); }, "DBSyncXE");
    expectSuccess([&] { leftLoaded.LibExit(); }, "LibExit");
    check(printCaption() == QStringLiteral("Print"), "LibExit takes Qt's Portuguese texts out");
    leftLoaded.leaveLoaded();
    return exitStatus();
}
