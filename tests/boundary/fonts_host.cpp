// A host on a desktop whose font set holds more than the layouts' fonts (the
// URW fonts of Ghostscript among them): the report window's texts and the
// R10 printed through its Imprime button are set in Liberation Sans, the
// fonts the layouts' Arial and "MS Sans Serif" stand for, and no font
// request of any library window (report window, lookups, preview, message
// box) falls to the first font of the script. Run as "own", the host makes
// its QApplication; as "library", the library makes it.
//   boundary_fonts_host PLUGIN DATABASE own|library
#include "drawn_font.h"
#include "host_steps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

using namespace ph::boundary;

namespace {

const QString kIntended = QStringLiteral("Liberation Sans");

QWidget* reportWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("F_RMapaRegistroPHV6")) return window;
    }
    return nullptr;
}

void checkWindowTexts(QWidget& window) {
    int texts = 0;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(widget) && !qobject_cast<QAbstractButton*>(widget)) continue;
        ++texts;
        const QString drawn = drawnFamily(widget->font());
        check(drawn == kIntended, "the text of " + widget->objectName().toStdString() + " is set in " +
                                      drawn.toStdString() + ", not in " + kIntended.toStdString());
    }
    check(texts > 10, "the report window has its labels and buttons");
    // A text box lays its lines out through its document.
    const auto boxes = window.findChildren<QPlainTextEdit*>();
    check(!boxes.isEmpty(), "the report window has its list boxes");
    for (QPlainTextEdit* box : boxes) {
        box->setPlainText(QStringLiteral("101"));
        box->grab();  // painted, the box has laid its line out
        const auto runs = box->document()->firstBlock().layout()->lineAt(0).glyphRuns();
        check(!runs.isEmpty(), "the list box " + box->objectName().toStdString() + " shows its line");
        for (const QGlyphRun& run : runs) {
            const QString drawn = fileFamily(run.rawFont());
            check(drawn == kIntended, "the lines of " + box->objectName().toStdString() + " are set in " +
                                          drawn.toStdString() + ", not in " + kIntended.toStdString());
        }
        box->clear();
    }
}

// Answers the printer dialog the Imprime button opens: to a PDF file.
class PrintToFile {
public:
    explicit PrintToFile(QString fileName) : fileName_(std::move(fileName)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { answer(); });
        poll_.start(50);
    }

    bool answered() const { return answered_; }

private:
    // Any other window that waits for an answer (an error box, a dialog
    // without a file box) is closed after a while: the host never hangs.
    void answer() {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* file = dialog && dialog->inherits("QPrintDialog")
                         ? dialog->findChild<QLineEdit*>(QStringLiteral("filename"))
                         : nullptr;
        if (!file) {
            if (++polls_ < kPatience) return;
            poll_.stop();
            if (dialog) QMetaObject::invokeMethod(dialog, "reject");
            return;
        }
        poll_.stop();
        file->setText(fileName_);
        answered_ = QMetaObject::invokeMethod(dialog, "accept");
    }

    static constexpr int kPatience = 100;
    int polls_ = 0;

    QString fileName_;
    QTimer poll_;
    bool answered_ = false;
};

void checkPrintedFonts(QWidget& window) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r10.pdf"));
    auto* imprime = window.findChild<QAbstractButton*>(QStringLiteral("B_Imprime"));
    check(imprime != nullptr, "the report window has its Imprime button");
    if (!imprime) return;
    {
        PrintToFile answer(pdf);
        imprime->click();
        check(answer.answered(), "Imprime opened the printer dialog");
    }
    QProcess pdffonts;
    pdffonts.start(QStringLiteral("pdffonts"), {pdf});
    check(pdffonts.waitForFinished(30000) && pdffonts.exitCode() == 0, "pdffonts reads the printed report");
    const QStringList lines =
        QString::fromUtf8(pdffonts.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    check(lines.size() > 2, "the printed report has fonts");
    for (const QString& line : lines.mid(2)) {
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        check(name.startsWith(QStringLiteral("LiberationSans")), "the printed report uses " + name.toStdString());
    }
}

// Qt's font matching, logged: the requests that fell through to the first
// font of the script because no family of theirs was found.
QStringList fellThrough;
QtMessageHandler qtHandler = nullptr;

void noteFontMatching(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && qstrcmp(context.category, "qt.text.font.match") == 0) {
        if (message.contains(QStringLiteral("first in script"))) fellThrough << message;
        return;
    }
    qtHandler(type, context, message);
}

QWidget* libraryWindow(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name)) return window;
    }
    return nullptr;
}

void paintWhole(QWidget& window) {
    QCoreApplication::processEvents();
    for (QWidget* widget : window.findChildren<QWidget*>()) widget->grab();
    window.grab();
}

// Runs `open`; a modal window it shows is painted (every font it draws with
// is matched then) and closed. Returns whether one showed.
bool paintModal(const std::function<void()>& open) {
    bool seen = false;
    QTimer poll;
    int polls = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (++polls > 200) poll.stop();
            return;
        }
        poll.stop();
        seen = true;
        paintWhole(*modal);
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
    });
    poll.start(50);
    open();
    return seen;
}

// Every window of the library on screen, each painted whole: the report
// window, both lookups, the preview and a message box.
void checkFontMatching(QWidget& window) {
    paintWhole(window);
    // Shown without a search, a lookup says what it misses in an error box.
    for (const char* lookup : {"F_PesquisaGlobal7", "F_PesquisaGlobal7Report"}) {
        QWidget* dialog = libraryWindow(lookup);
        check(dialog != nullptr, std::string("the lookup ") + lookup + " exists");
        if (!dialog) continue;
        paintModal([&] { dialog->show(); });
        paintWhole(*dialog);
        dialog->hide();
    }
    auto* destinos = window.findChild<QAbstractButton*>(QStringLiteral("b_pesquisaDestino"));
    check(destinos && paintModal([&] { destinos->click(); }), "the qualification lookup opens");
    auto* visualiza = window.findChild<QAbstractButton*>(QStringLiteral("B_Visualiza"));
    check(visualiza && paintModal([&] { visualiza->click(); }), "the preview opens");
    // The lot lookup without a slaughter date says so in a message box.
    auto* date = window.findChild<QLineEdit*>(QStringLiteral("cxDateEditDataAbate"));
    auto* lotes = window.findChild<QAbstractButton*>(QStringLiteral("btnLote"));
    if (date) date->clear();
    check(date && lotes && paintModal([&] { lotes->click(); }), "the lot lookup's message box opens");
    check(fellThrough.isEmpty(), "no font request falls to the first font of the script: " +
                                     fellThrough.join(QStringLiteral(" / ")).toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PLUGIN DATABASE own|library\n", argv[0]);
        return 2;
    }
    const HostArguments args = hostArguments(3, argv);
    qtHandler = qInstallMessageHandler(noteFontMatching);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.text.font.match=true"));
    int qtArgc = 1;
    std::unique_ptr<QApplication> own;
    if (std::string(argv[3]) == "own") own = std::make_unique<QApplication>(qtArgc, argv);

    Plugin plugin(args.plugin);
    const std::string good = goodSettings(args);
    expectSuccess([&] { plugin.DBSyncXE(nullptr, nullptr, good.c_str()); }, "DBSyncXE");
    expectSuccess([&] { plugin.SetEmpresa(1); }, "SetEmpresa");
    openReportWithoutWaiting(plugin);
    check(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr, "a widgets application runs");
    // Only a font set with another first font of the script shows a fall-through.
    check(!QFontDatabase::families().filter(QStringLiteral("C059")).isEmpty(),
          "the desktop's fonts include Ghostscript's URW fonts (fonts-urw-base35)");
    if (QWidget* window = reportWindow()) {
        QCoreApplication::processEvents();
        checkWindowTexts(*window);
        checkPrintedFonts(*window);
        checkFontMatching(*window);
    } else {
        check(false, "the report window is open");
    }
    expectSuccess([&] { plugin.LibExit(); }, "LibExit");
    plugin.unload();
    return exitStatus();
}
