#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QPrinter;
class QWidget;

namespace ph::report {

// The printer dialog: the user picks the printer, the copies and, when the
// dialog offers them, the pages. The printer keeps the choices from one
// showing to the next.
class PrintDialog : public QObject {
    Q_OBJECT
public:
    explicit PrintDialog(QObject* parent = nullptr);
    ~PrintDialog() override;

    // The printer the choices go to, the system's default one at first.
    QPrinter& printer();

    // Offers the page range, from the first page to the last.
    void setMinMax(int firstPage, int lastPage);
    // The name of the document printed next: the print job's name.
    void setDocumentName(const QString& name) { documentName_ = name; }
    // The file name printing to a file proposes, as saving a PDF does.
    void setFileName(const QString& name) { fileName_ = name; }
    // The file printing to a file proposes: the file name (else the document
    // name as a PDF) in the folder a PDF is proposed in (pdfFolder).
    QString proposedFileName() const;

    // Shows the dialog modally; false when the user cancels.
    bool execute(QWidget* parent = nullptr);

    // What a dialog shows and returns, replaceable so that printing runs
    // without a window: the handler makes its choices on the printer.
    using Handler = std::function<bool(QPrinter& printer, int firstPage, int lastPage)>;
    // An empty handler restores the system dialog. Returns the one it replaces.
    static Handler setHandler(Handler handler);

private:
    std::unique_ptr<QPrinter> printer_;
    int firstPage_ = 0;
    int lastPage_ = 0;
    QString documentName_;
    QString fileName_;
};

}  // namespace ph::report
