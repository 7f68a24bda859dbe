#pragma once

#include "forms/preview7.h"
#include "lookup/pesquisa_global7_report.h"
#include "platform/report/print_dialog.h"
#include "report_fixture.h"
#include "reports/ph_registry/f_rmapa_registro_ph_v6.h"
#include "support/window_test.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace ph::test {

// Prints the report into a PDF file instead of asking for a printer.
class PdfPrinter {
public:
    explicit PdfPrinter(QString fileName)
        : fileName_(std::move(fileName)),
          previous_(ph::report::PrintDialog::setHandler([this](QPrinter& printer, int, int lastPage) {
              ++shown_;
              pages_ = lastPage;
              printer.setOutputFormat(QPrinter::PdfFormat);
              printer.setOutputFileName(fileName_);
              return true;
          })) {}
    ~PdfPrinter() { ph::report::PrintDialog::setHandler(std::move(previous_)); }

    int shown() const { return shown_; }
    int pages() const { return pages_; }

private:
    QString fileName_;
    ph::report::PrintDialog::Handler previous_;
    int shown_ = 0;
    int pages_ = 0;
};

// Makes the report window on a connection, shows it, waits until it is
// active and sets the slaughter day.
inline void showReportWindow(std::unique_ptr<TF_RMapaRegistroPHV6>& window, ph::Connection& connection,
                             const QDate& day) {
    window = ph::createForm<TF_RMapaRegistroPHV6>(nullptr, connection);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->cxDateEditDataAbate->setDate(day);
}

// The window on the lookup rows of the fixture (chambers 101 to 105 opened on
// the day, lots 3, 7 and 8 of company 1) and a shared lookup dialog; opening
// 101 of chamber 101 holds a conforming carcass of lot 7 and a non-conforming
// one of lot 3.
class ReportWindowFixture : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        reportDayRows();
        savedLookup_ = F_PesquisaGlobal7Report;
        lookup_ = ph::createForm<TF_PesquisaGlobal7Report>(nullptr, module.DBXConnection);
        F_PesquisaGlobal7Report = lookup_.get();
        showReportWindow(window, module.DBXConnection, kDay);
    }

    void TearDown() override {
        window.reset();
        F_PesquisaGlobal7Report = savedLookup_;
        lookup_.reset();
        ReportFixture::TearDown();
    }

    // Answers the next lookup: notes the codes it offers, ticks those named
    // and confirms, or cancels when `tick` is empty.
    std::unique_ptr<ModalAnswer> answerLookup(QStringList tick) {
        return std::make_unique<ModalAnswer>([this, tick](QWidget*) {
            ph::ClientDataSet& rows = *lookup_->cdsMain;
            offered.clear();
            for (int row = 0; row < rows.recordCount(); ++row) {
                rows.setRecNo(row);
                const QString code = rows.value(1).toString();
                offered << code;
                if (!tick.contains(code)) continue;
                rows.edit();
                rows.setValue(0, 1);
                rows.post();
            }
            QTest::mouseClick(tick.isEmpty() ? lookup_->B_Cancela : lookup_->B_OK, Qt::LeftButton);
        });
    }

    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    TF_PesquisaGlobal7Report& lookup() { return *lookup_; }

    // Runs the Imprime path into a PDF; true when the printer was reached.
    bool printToPdf() {
        PdfPrinter printer(dir.filePath(QStringLiteral("r10.pdf")));
        click(window->B_Imprime);
        return printer.shown() == 1;
    }

    std::unique_ptr<TF_RMapaRegistroPHV6> window;
    QStringList offered;
    QTemporaryDir dir;

private:
    TF_PesquisaGlobal7Report* savedLookup_ = nullptr;
    std::unique_ptr<TF_PesquisaGlobal7Report> lookup_;
};

}  // namespace ph::test
