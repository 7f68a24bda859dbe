#pragma once

#include "platform/report/elements.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"

#include <QColor>

namespace ph::report::test {

// A portrait A4 report of one row a page: a black box in the page header at
// (20, 20) mm, 40 × 20 mm, the row "Linha n" and "Página n de m" in the
// footer. Counts its layouts.
class NumberedReport {
public:
    static constexpr QRectF kBlackBox{20, 20, 40, 20};

    explicit NumberedReport(int pageCount) : rows_({QStringLiteral("LINHA")}) {
        std::vector<MemoryPipeline::Row> rows;
        for (int n = 1; n <= pageCount; ++n) rows.push_back({Variant(QStringLiteral("Linha %1").arg(n))});
        rows_.open(std::move(rows));
        report.pipeline = &rows_;
        report.detailLimitPerPage = 1;
        report.pageHeader.height = 50;
        Shape& box =
            report.pageHeader.add<Shape>(kBlackBox.translated(-report.page.margins.left(), -report.page.margins.top()));
        box.fill = Qt::black;
        report.detail.height = 10;
        report.detail.add<DBText>(QRectF(0, 0, 80, 5), QStringLiteral("LINHA"));
        report.pageFooter.height = 10;
        report.pageFooter.add<SystemVariable>(QRectF(150, 2, 40, 5), SystemVariableKind::PageNofM);
        report.BeforePrint = [this] { ++layouts; };
    }

    Report report;
    int layouts = 0;

private:
    MemoryPipeline rows_;
};

}  // namespace ph::report::test
