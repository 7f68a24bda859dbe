#include "platform/report/print_dialog.h"
#include "platform/report/output.h"
#include "support/qt_printers.h"
#include "support/window_test.h"

#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ph::report::PrintDialog;

// Before any PDF is saved the documents folder is proposed, when there is
// one: a folder that does not exist would be refused as not writable.
TEST(PrintDialog, TheFirstFolderProposedExists) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        if (oldConfig.isNull()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ph::report::firstPdfFolder(), home.path());
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    EXPECT_EQ(ph::report::firstPdfFolder(), QDir(home.path()).filePath(QStringLiteral("Documents")));
}

// The folder of the file chosen in one window's dialog is where the next
// dialog, of any window, proposes its own file name; Qt's own proposal is
// print.pdf in the current folder, or the last file printed to.
TEST(PrintDialog, TheNextDialogProposesItsFileInTheLastFolderChosen) {
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("registro.pdf"));
    {
        PrintDialog first;
        first.setDocumentName(QStringLiteral("Report"));
        const PrintDialog::Handler previous = PrintDialog::setHandler([&](QPrinter& printer, int, int) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(chosen);
            return true;
        });
        EXPECT_TRUE(first.execute());
        PrintDialog::setHandler(previous);
    }
    PrintDialog next;
    next.setDocumentName(QStringLiteral("Report"));
    next.setFileName(QStringLiteral("R10-10-2026-12-15.pdf"));
    const QString expected = dir.filePath(QStringLiteral("R10-10-2026-12-15.pdf"));
    EXPECT_EQ(next.proposedFileName(), expected);
    EXPECT_EQ(ph::report::proposedPdfPath(QStringLiteral("x.pdf")), dir.filePath(QStringLiteral("x.pdf")));

    QString proposed;
    ph::test::ModalAnswer answer([&](QWidget* dialog) {
        if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) proposed = file->text();
        dialog->close();
    });
    EXPECT_FALSE(next.execute());
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(proposed, expected);
}

}  // namespace
