#include "platform/report/output.h"
#include "platform/report/print_dialog.h"
#include "support/qt_printers.h"
#include "support/window_test.h"

#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ph::report::PrintDialog;

TEST(PrintDialog, PrintingToAFileProposesTheDocumentNameInTheDocumentsFolder) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(ph::report::defaultPdfFileName(QStringLiteral("R10")), QDir(documents).filePath(QStringLiteral("R10.pdf")));
}

// The file chosen in one window's dialog is what the next dialog, of any
// window, proposes; Qt's own proposal is print.pdf in the current folder.
TEST(PrintDialog, TheNextDialogProposesTheLastFileChosen) {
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
    EXPECT_EQ(next.proposedFileName(), chosen);

    QString proposed;
    ph::test::ModalAnswer answer([&](QWidget* dialog) {
        if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) proposed = file->text();
        dialog->close();
    });
    EXPECT_FALSE(next.execute());
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(proposed, chosen);
}

}  // namespace
