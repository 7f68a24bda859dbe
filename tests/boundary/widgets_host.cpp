// A Qt widgets host: its own QApplication and windows, the plug-in loaded,
// used and unloaded twice; the host keeps serving events afterwards. Then a
// host that destroys its QApplication before calling LibExit.
#include "host_steps.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>

using namespace ph::boundary;

namespace {

// What the host does next: its events go through its application's filters.
void serveEvents(QLineEdit& edit) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&edit, &press);
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    const HostArguments args = hostArguments(argc, argv);
    {
        QApplication app(argc, argv);
        QLineEdit edit;
        edit.show();
        runHostSequence(
            args,
            [](Plugin& plugin) {
                openReportWithoutWaiting(plugin);
                QCoreApplication::processEvents();
            },
            [&edit] { serveEvents(edit); });
        check(edit.text() == QStringLiteral("aaaa"), "the host's own window got every key");
    }
    {
        auto app = std::make_unique<QApplication>(argc, argv);
        Plugin plugin(args.plugin);
        const std::string good = goodSettings(args);
        expectSuccess([&] { plugin.DBSyncXE(nullptr, nullptr, good.c_str()); }, "DBSyncXE");
        app.reset();
        expectSuccess([&] { plugin.LibExit(); }, "LibExit after the host destroyed its QApplication");
        plugin.unload();
    }
    return exitStatus();
}
