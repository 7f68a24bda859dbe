#include "platform/report/print_dialog.h"

#include "platform/report/output.h"

#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace ph::report {

namespace {

PrintDialog::Handler& installedHandler() {
    static PrintDialog::Handler handler;
    return handler;
}

// The file last printed to, for the next printer dialog of any window.
QString& lastFileName() {
    static QString name;
    return name;
}

bool showSystemDialog(QPrinter& printer, int firstPage, int lastPage, const QString& proposedFile, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (lastPage >= firstPage && lastPage > 0) dialog.setMinMax(firstPage, lastPage);
    // Qt proposes print.pdf in the current folder; its file box is the
    // dialog's "filename" edit.
    if (printer.outputFileName().isEmpty())
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) file->setText(proposedFile);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

PrintDialog::PrintDialog(QObject* parent) : QObject(parent) {}

PrintDialog::~PrintDialog() = default;

QPrinter& PrintDialog::printer() {
    // Made on first use: asking the system for its printers takes a while.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void PrintDialog::setMinMax(int firstPage, int lastPage) {
    firstPage_ = firstPage;
    lastPage_ = lastPage;
}

QString PrintDialog::proposedFileName() const {
    if (!lastFileName().isEmpty()) return lastFileName();
    return defaultPdfFileName(documentName_.isEmpty() ? QStringLiteral("Report") : documentName_);
}

bool PrintDialog::execute(QWidget* parent) {
    const Handler& handler = installedHandler();
    const bool accepted = handler ? handler(printer(), firstPage_, lastPage_)
                                  : showSystemDialog(printer(), firstPage_, lastPage_, proposedFileName(), parent);
    if (accepted && printer().outputFormat() == QPrinter::PdfFormat && !printer().outputFileName().isEmpty())
        lastFileName() = printer().outputFileName();
    return accepted;
}

PrintDialog::Handler PrintDialog::setHandler(Handler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

}  // namespace ph::report
