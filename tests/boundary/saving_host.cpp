// A host on a desktop whose user saves the preview (Salvar PDF, Ctrl+S) and
// prints it to a file through the real dialogs, naming files no report may
// replace and saying "Sim" to every overwrite question: the open database,
// the settings text the host read, a read-only file, a FIFO. Each is refused
// with a message before anything is written, and stays as it was; a new
// file is written.
//   boundary_saving_host PLUGIN DATABASE
#include "host_steps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace ph::boundary;

namespace {

QWidget* topLevel(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name) && window->isVisible()) return window;
    }
    return nullptr;
}

// What a folder holds: names and contents (but the database's own files of
// the moment, which its readers change).
QStringList snapshot(const QString& folder) {
    QStringList entries;
    const QDir dir(folder);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.fileName().startsWith(QStringLiteral("planta.sqlite-"))) continue;
        QByteArray content;
        if (entry.isFile()) {
            QFile file(entry.filePath());
            if (file.open(QIODevice::ReadOnly))
                content = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        }
        entries << entry.fileName() + QLatin1Char(' ') + QString::fromLatin1(content);
    }
    return entries;
}

// How the user asks for a file.
enum class Way { SavePdf, PrintToFile };

// Answers, as the user would, every modal window that comes while the
// preview is open: the file dialogs get the file's name, every question
// "Sim", every error box "OK" (its text kept).
class User : public QObject {
public:
    User() {
        connect(&poll_, &QTimer::timeout, this, [this] { answer(); });
        poll_.start(20);
    }

    void ask(Way way, const QString& file) {
        way_ = way;
        file_ = file;
        errors_.clear();
        fileGiven_ = false;
        done_ = false;
        QWidget* preview = topLevel("CF_Preview7");
        if (!preview) return;
        // Posted: the dialog's own loop runs while the poll keeps answering.
        QTimer::singleShot(0, preview, [this, preview] {
            if (way_ == Way::SavePdf) {
                QTest::keyClick(preview, Qt::Key_S, Qt::ControlModifier);
            } else if (auto* imprime = preview->findChild<QAbstractButton*>(QStringLiteral("B_Imprime"))) {
                imprime->click();
            }
            done_ = true;
        });
    }

    // Serves events until the request is over; false after a minute.
    bool waitUntilDone() {
        for (int waited = 0; !done_ && waited < 60000; waited += 20) QTest::qWait(20);
        return done_;
    }

    const QStringList& errors() const { return errors_; }
    bool fileGiven() const { return fileGiven_; }

private:
    // Each answer is posted: one that opens a window (Return in the file
    // dialog asks the overwrite question) runs that window's loop outside
    // the poll, which keeps answering.
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || answering_) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                post([yes = QPointer<QAbstractButton>(yes)] {
                    if (yes) yes->click();
                });
                return;
            }
            errors_ << box->text();
            box->accept();
            return;
        }
        const bool fileDialog = qobject_cast<QFileDialog*>(modal) != nullptr;
        const bool printDialog = modal->inherits("QPrintDialog");
        if (!fileDialog && !printDialog) return;
        // A dialog back after its answer (Qt refused the file itself) is left.
        if (fileGiven_) {
            post([modal = QPointer<QWidget>(modal)] {
                if (modal && modal->isVisible()) QMetaObject::invokeMethod(modal, "reject");
            });
            return;
        }
        auto* name =
            modal->findChild<QLineEdit*>(fileDialog ? QStringLiteral("fileNameEdit") : QStringLiteral("filename"));
        if (!name) return;
        fileGiven_ = true;
        name->setText(file_);
        // As the dialog's Save or Print button does.
        post([modal = QPointer<QWidget>(modal)] {
            if (modal) QMetaObject::invokeMethod(modal, "accept");
        });
    }

    void post(std::function<void()> action) {
        answering_ = true;
        QTimer::singleShot(0, this, [this, action = std::move(action)] {
            answering_ = false;
            action();
        });
    }

    QTimer poll_;
    Way way_ = Way::SavePdf;
    QString file_;
    QStringList errors_;
    bool fileGiven_ = false;
    bool done_ = false;
    bool answering_ = false;
};

void checkRefusals(QWidget& report, const QString& folder, const QString& database, const QString& settingsFile) {
    const QString readOnly = QDir(folder).filePath(QStringLiteral("somente-leitura.pdf"));
    {
        QFile file(readOnly);
        check(file.open(QIODevice::WriteOnly) && file.write("%PDF- kept") == 10, "the read-only file is written");
    }
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString fifo = QDir(folder).filePath(QStringLiteral("fila.pdf"));
    check(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0, "the FIFO is made");

    User user;
    auto* visualiza = report.findChild<QAbstractButton*>(QStringLiteral("B_Visualiza"));
    check(visualiza != nullptr, "the report window has its Visualiza button");
    if (!visualiza) return;
    bool previewed = false;
    const auto drive = [&](QWidget* preview) {
        previewed = true;
        const struct {
            Way way;
            QString file;
            const char* message;
        } refused[] = {
            {Way::SavePdf, database, "é o banco de dados"},
            {Way::PrintToFile, database, "é o banco de dados"},
            {Way::SavePdf, settingsFile, "é o texto de conexão"},
            {Way::PrintToFile, settingsFile, "é o texto de conexão"},
            {Way::SavePdf, readOnly, "é somente leitura"},
            {Way::SavePdf, fifo, "não é um arquivo comum"},
        };
        for (const auto& c : refused) {
            const QStringList before = snapshot(folder);
            user.ask(c.way, c.file);
            check(user.waitUntilDone(), "the request ends: " + c.file.toStdString());
            check(user.fileGiven(), "the dialog took the name " + c.file.toStdString());
            check(user.errors().size() == 1 && user.errors().first().contains(QString::fromUtf8(c.message)),
                  std::string("the user is told \"") + c.message +
                      "\", not: " + user.errors().join(QLatin1Char('|')).toStdString());
            check(snapshot(folder) == before, "nothing changed in the folder for " + c.file.toStdString());
        }
        for (const Way way : {Way::SavePdf, Way::PrintToFile}) {
            const QString fresh = QDir(folder).filePath(way == Way::SavePdf ? QStringLiteral("salvo.pdf")
                                                                            : QStringLiteral("impresso.pdf"));
            user.ask(way, fresh);
            check(user.waitUntilDone() && user.errors().isEmpty(),
                  "a new file is written without a word: " + user.errors().join(QLatin1Char('|')).toStdString());
            QFile written(fresh);
            check(written.open(QIODevice::ReadOnly) && written.read(5) == "%PDF-",
                  "the new file holds the report: " + fresh.toStdString());
        }
        preview->close();
    };
    // The preview is modal: the steps run inside its loop, once it is up.
    QTimer waitForPreview;
    QObject::connect(&waitForPreview, &QTimer::timeout, [&] {
        QWidget* preview = topLevel("CF_Preview7");
        if (!preview || QApplication::activeModalWidget() != preview) return;
        // The pages are laid out (the status shows "Página N de M"): until
        // then saving and printing have nothing to take.
        auto* status = preview->findChild<QLabel*>(QStringLiteral("L_Status"));
        if (!status || !status->text().startsWith(QStringLiteral("Página"))) return;
        waitForPreview.stop();
        QTimer::singleShot(0, preview, [&, preview] { drive(preview); });
    });
    waitForPreview.start(20);
    visualiza->click();
    check(previewed, "the preview was driven");
}

}  // namespace

int main(int argc, char** argv) {
    const HostArguments given = hostArguments(argc, argv);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // On a copy: a save that went through would turn the database into a PDF.
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("planta.sqlite"));
    check(QFile::copy(QString::fromStdString(given.database), database), "the database is copied");
    const HostArguments args{given.plugin, database.toStdString()};
    const std::string good = goodSettings(args);
    const QString settingsFile = folder.filePath(QStringLiteral("conexao.txt"));
    {
        QFile file(settingsFile);
        check(file.open(QIODevice::WriteOnly) && file.write(good.c_str()) == qint64(good.size()),
              "the settings text is written");
    }

    Plugin plugin(args.plugin);
    expectSuccess([&] { plugin.DBSyncXE(nullptr, nullptr, good.c_str()); }, "DBSyncXE");
    expectSuccess([&] { plugin.SetEmpresa(1); }, "SetEmpresa");
    if (exitStatus() == 0) openReportWithoutWaiting(plugin);
    if (exitStatus() != 0) {
        // Nothing to drive without a connection.
    } else if (QWidget* report = topLevel("F_RMapaRegistroPHV6")) {
        check(QTest::qWaitForWindowActive(report), "the report window is active");
        checkRefusals(*report, folder.path(), database, settingsFile);
        report->close();
    } else {
        check(false, "the report window is open");
    }
    expectSuccess([&] { plugin.LibExit(); }, "LibExit");
    plugin.unload();
    return exitStatus();
}
