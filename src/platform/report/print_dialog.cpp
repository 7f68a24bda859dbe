#include "platform/report/print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace ph::report {

namespace {

PrintDialog::Handler& installedHandler() {
    static PrintDialog::Handler handler;
    return handler;
}

bool showSystemDialog(QPrinter& printer, int firstPage, int lastPage, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (lastPage >= firstPage && lastPage > 0) dialog.setMinMax(firstPage, lastPage);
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

bool PrintDialog::execute(QWidget* parent) {
    if (const Handler& handler = installedHandler()) return handler(printer(), firstPage_, lastPage_);
    return showSystemDialog(printer(), firstPage_, lastPage_, parent);
}

PrintDialog::Handler PrintDialog::setHandler(Handler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

}  // namespace ph::report
