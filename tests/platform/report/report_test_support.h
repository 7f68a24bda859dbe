#pragma once

#include "platform/report/elements.h"
#include "platform/report/page_model.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/report_generator.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace ph::report::test {

// The standard output of a checking tool (pdftotext, pdffonts...); a tool
// that fails fails the test.
inline QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Texts of a page in painting order.
inline QStringList textsOf(const Page& page) {
    QStringList out;
    for (const Primitive& item : page) {
        if (const auto* text = std::get_if<TextItem>(&item)) out << text->text;
    }
    return out;
}

// Every item of a page of one kind, in painting order.
template <typename T>
std::vector<T> itemsOf(const Page& page) {
    std::vector<T> out;
    for (const Primitive& item : page) {
        if (const auto* p = std::get_if<T>(&item)) out.push_back(*p);
    }
    return out;
}

// Every text item of a page that reads `text`.
inline std::vector<TextItem> findTexts(const Page& page, const QString& text) {
    std::vector<TextItem> out;
    for (const TextItem& item : itemsOf<TextItem>(page)) {
        if (item.text == text) out.push_back(item);
    }
    return out;
}

// The only text item of a page that reads `text`; fails the test otherwise.
inline TextItem textOn(const Page& page, const QString& text) {
    const auto found = findTexts(page, text);
    if (found.size() != 1) {
        ADD_FAILURE() << "expected one \"" << text.toStdString() << "\", found " << found.size() << " among "
                      << textsOf(page).join(QStringLiteral(" | ")).toStdString();
        return TextItem();
    }
    return found.front();
}

// A portrait A4 report with 10 mm margins: 277 mm of height for the bands.
inline void setPlainPage(Report& report) {
    report.page.orientation = QPageLayout::Portrait;
    report.page.margins = QMarginsF(10, 10, 10, 10);
}

inline Document generate(Report& report) { return ReportGenerator(report).generate(); }

// Rows of one integer field N: 1..count.
inline std::vector<MemoryPipeline::Row> numbered(int count) {
    std::vector<MemoryPipeline::Row> rows;
    for (int n = 1; n <= count; ++n) rows.push_back({Variant(n)});
    return rows;
}

}  // namespace ph::report::test
