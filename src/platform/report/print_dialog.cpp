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

bool showSystemDialog(QPrinter& printer, int firstPage, int lastPage, const QString& proposedFile, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (lastPage >= firstPage && lastPage > 0) dialog.setMinMax(firstPage, lastPage);
    // Qt proposes print.pdf in the current folder, or the file of the last
    // print, named for another report; its file box is the dialog's
    // "filename" edit.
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
    if (!fileName_.isEmpty()) return proposedPdfPath(fileName_);
    return proposedPdfPath((documentName_.isEmpty() ? QStringLiteral("Report") : documentName_) +
                           QStringLiteral(".pdf"));
}

bool PrintDialog::execute(QWidget* parent) {
    const Handler& handler = installedHandler();
    const bool accepted = handler ? handler(printer(), firstPage_, lastPage_)
                                  : showSystemDialog(printer(), firstPage_, lastPage_, proposedFileName(), parent);
    if (accepted && printer().outputFormat() == QPrinter::PdfFormat && !printer().outputFileName().isEmpty())
        rememberPdfFolder(printer().outputFileName());
    return accepted;
}

PrintDialog::Handler PrintDialog::setHandler(Handler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

}  // namespace ph::report
