#include "platform/report/print_progress.h"

#include "platform/report/printing.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>

namespace ph::report {

bool printShowingProgress(const Document& document, QPrinter& printer, QWidget* parent) {
    // The box takes the focus while it is up; the control that had it gets it back.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const auto giveFocusBack = qScopeGuard([&focused] {
        if (!focused) return;
        focused->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    });
    QProgressDialog progress(parent);
    progress.setWindowTitle(parent ? parent->window()->windowTitle() : QStringLiteral("Impressão"));
    progress.setCancelButtonText(QStringLiteral("Cancelar"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    return print(document, printer, [&progress](int page, int pageCount) {
        progress.setMaximum(pageCount);
        progress.setLabelText(QStringLiteral("Imprimindo página %1 de %2").arg(page).arg(pageCount));
        progress.setValue(page - 1);
        // The box is painted and Cancelar is heard between pages.
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
}

}  // namespace ph::report
