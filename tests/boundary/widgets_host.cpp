// A Qt widgets host: its own QApplication and windows, the plug-in loaded,
// used and unloaded twice; the host keeps serving events afterwards. Then a
// host that destroys its QApplication before calling LibExit. Last, a host
// that loads and unloads the plug-in many times.
// Qt's test hook that reads how much the pixmap cache holds.
#define Q_TEST_QPIXMAPCACHE
#include "host_steps.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmapCache>
#include <memory>

using namespace ph::boundary;

namespace {

// What the host does next: its events go through its application's filters.
void serveEvents(QLineEdit& edit) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&edit, &press);
    QCoreApplication::processEvents();
}

// One use of the plug-in as a host makes it over and over: the report
// window shown and painted, then LibExit and the unload.
void reportCycle(const HostArguments& args) {
    Plugin plugin(args.plugin);
    const std::string good = goodSettings(args);
    expectSuccess([&] { plugin.DBSyncXE(nullptr, nullptr, good.c_str()); }, "DBSyncXE");
    openReportWithoutWaiting(plugin);
    QCoreApplication::processEvents();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) window->grab();
    expectSuccess([&] { plugin.LibExit(); }, "LibExit");
    plugin.unload();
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
    {
        // What the library's windows left in Qt's pixmap cache (icons in
        // each state, pieces of the style) goes with the library.
        QApplication app(argc, argv);
        reportCycle(args);
        const int settled = QPixmapCache::totalUsed();
        for (int cycle = 0; cycle < 20; ++cycle) reportCycle(args);
        check(QPixmapCache::totalUsed() <= settled,
              "the pixmap cache holds " + std::to_string(QPixmapCache::totalUsed()) + " KiB after 20 more cycles, " +
                  std::to_string(settled) + " KiB after the first");
    }
    return exitStatus();
}
