#include "platform/report/report_generator.h"

#include "platform/report/content_generator.h"
#include "platform/report/pipeline.h"
#include "platform/report/placement.h"
#include "platform/report/text_metrics.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace ph::report {

namespace {

constexpr double kEpsilon = 1e-6;

QString pageVariableText(PageVariable variable, int number, int count) {
    switch (variable) {
    case PageVariable::PageNumber: return QString::number(number);
    case PageVariable::PageCount: return QString::number(count);
    case PageVariable::PageNofM: return pageNofMText(number, count);
    case PageVariable::None: break;
    }
    return QString();
}

// Fills in the page numbers once the page count is known.
void resolvePageVariables(Document& document) {
    TextMetrics& metrics = TextMetrics::instance();
    const int count = document.pageCount();
    for (int index = 0; index < count; ++index) {
        Page& page = document.page(index);
        for (const size_t at : page.pageVariableTexts()) {
            TextItem text = std::get<TextItem>(page.at(at));
            text.text = pageVariableText(text.pageVariable, index + 1, count);
            metrics.layOut(text, document.fonts()[size_t(text.font)]);
            page.replace(at, text);
        }
    }
}

class ReportRun;

// The run under way, while another starts inside it.
ReportRun* currentRun = nullptr;

// One run of a report: the page body is the frame the bands go into.
class ReportRun : public Frame {
public:
    ReportRun(Report& report, std::function<void(int)> pageDone)
        : report_(report),
          document_(report.page, QDateTime::currentDateTime()),
          content_(document_),
          totals_(content_.sums(), mainBands(report)),
          pageDone_(std::move(pageDone)),
          groupHeaderHeights_(report.groups().size(), 0.0) {}

    Document run() {
        // A run started inside another (from a handler, or while the other
        // reports its progress) moves the pipelines that the other still
        // prints rows from: those rows print first.
        if (currentRun) currentRun->content_.printPending();
        ReportRun* const enclosing = std::exchange(currentRun, this);
        const auto restore = qScopeGuard([enclosing] { currentRun = enclosing; });
        report_.BeforePrint();
        Pipeline* rows = report_.pipeline && report_.pipeline->isOpen() ? report_.pipeline : nullptr;
        if (rows && rows->hasRow(0)) rows->moveTo(0);
        totals_.reset();
        startPage();
        const size_t groupCount = report_.groups().size();
        size_t firstChanged = 0;
        for (int row = 0; rows && rows->hasRow(row); ++row) {
            rows->moveTo(row);
            for (size_t level = firstChanged; level + 1 < groupCount; ++level) openGroup(level);
            printDetail(*rows, firstChanged < groupCount);
            firstChanged = rows->hasRow(row + 1) ? firstGroupChanging(*rows, row) : 0;
            for (size_t level = groupCount; level-- > firstChanged;) closeGroup(level);
        }
        print(report_.summary);
        endPage();
        resolvePageVariables(document_);
        return std::move(document_);
    }

    const Document& document() const { return document_; }
    Page& page() override { return document_.page(document_.pageCount() - 1); }
    double left() const override { return report_.page.margins.left(); }
    double top() const override { return bodyTop_; }
    // The next page repeats the page header and the headers of the open
    // groups that reprint, each as tall as it last printed.
    double nextTop() const override {
        double top = report_.page.margins.top() + pageHeaderHeight_;
        for (size_t level = 0; level < openGroups_; ++level) {
            if (report_.groups()[level]->reprintHeader) top += groupHeaderHeights_[level];
        }
        return top;
    }
    double bottom() const override { return printingFurniture_ ? std::numeric_limits<double>::max() : footerTop(); }
    double advance() override {
        endPage();
        startPage();
        return bodyTop_;
    }
    bool trial() const override { return false; }

private:
    static std::vector<const Band*> mainBands(const Report& report) {
        std::vector<const Band*> bands{&report.pageHeader, &report.detail, &report.summary, &report.pageFooter};
        for (const auto& group : report.groups()) {
            bands.push_back(&group->header);
            bands.push_back(&group->footer);
        }
        return bands;
    }

    double footerTop() const {
        return report_.page.paperSize().height() - report_.page.margins.bottom() - report_.pageFooter.height;
    }

    // Page header and footer, and group headers printed again, never break.
    double printFurniture(Band& band, double y) {
        printingFurniture_ = true;
        const std::optional<BandContent> content = content_.print(band, report_.pipeline);
        const double end = content ? placeBand(*this, y, *content) : y;
        printingFurniture_ = false;
        return end;
    }

    void startPage() {
        document_.addPage();
        detailsOnPage_ = 0;
        double y = printFurniture(report_.pageHeader, report_.page.margins.top());
        pageHeaderHeight_ = y - report_.page.margins.top();
        for (size_t level = 0; level < openGroups_; ++level) {
            Group& group = *report_.groups()[level];
            if (!group.reprintHeader) continue;
            const double top = y;
            y = printFurniture(group.header, y);
            groupHeaderHeights_[level] = y - top;
        }
        bodyTop_ = y_ = y;
    }

    void endPage() {
        printFurniture(report_.pageFooter, footerTop());
        pageDone_(document_.pageCount());
    }

    void print(Band& band) {
        const std::optional<BandContent> content = content_.print(band, report_.pipeline);
        if (content) y_ = placeBand(*this, y_, *content);
    }

    void openGroup(size_t level) { placeGroupHeader(level, startGroup(level)); }

    // Runs the header's before-print event, on a new page when its group asks for one.
    std::optional<BandContent> startGroup(size_t level) {
        Group& group = *report_.groups()[level];
        if (group.newPage && y_ > bodyTop_ + kEpsilon) y_ = advance();
        return content_.print(group.header, report_.pipeline);
    }

    void placeGroupHeader(size_t level, const std::optional<BandContent>& header) {
        const int page = document_.pageCount();
        const double start = y_;
        if (header) y_ = placeBand(*this, y_, *header);
        // Moved to a new page, the header starts at the top of its body.
        groupHeaderHeights_[level] = y_ - (document_.pageCount() == page ? start : bodyTop_);
        openGroups_ = level + 1;
    }

    // Whether the header, placed here, would end the page alone: the detail
    // printed after it would move on to the next page.
    bool leftAlone(const BandContent& header, const BandContent& detail) const {
        if (y_ <= bodyTop_ + kEpsilon) return false;
        const std::optional<double> end = endInPlace(*this, y_, header);
        return end && movesOn(*this, *end, detail);
    }

    void closeGroup(size_t level) {
        print(report_.groups()[level]->footer);
        openGroups_ = level;
    }

    // The row's detail, after the header of the innermost group when that
    // group starts at the row: the header goes to the next page with the
    // detail rather than end a page alone.
    void printDetail(Pipeline& rows, bool innermostStarts) {
        if (report_.detailLimitPerPage > 0 && detailsOnPage_ >= report_.detailLimitPerPage) y_ = advance();
        const size_t innermost = report_.groups().size() - 1;
        std::optional<BandContent> header;
        if (innermostStarts) header = startGroup(innermost);
        // What the header's sub-reports print comes before the detail's
        // handler, which may refill their pipelines.
        if (header) ContentGenerator::printRest(*header);
        totals_.accumulate(rows);
        const std::optional<BandContent> detail = content_.print(report_.detail, report_.pipeline);
        if (innermostStarts) {
            if (header && detail && leftAlone(*header, *detail)) y_ = advance();
            placeGroupHeader(innermost, header);
        }
        if (!detail) return;
        y_ = placeBand(*this, y_, *detail);
        ++detailsOnPage_;
    }

    // The outermost group whose value changes from `row` to the next row, or
    // the group count when none does. Leaves `row` current.
    size_t firstGroupChanging(Pipeline& rows, int row) {
        const auto& groups = report_.groups();
        std::vector<Variant> current;
        current.reserve(groups.size());
        for (const auto& group : groups) current.push_back(rows.value(group->fieldName));
        rows.moveTo(row + 1);
        size_t level = 0;
        while (level < groups.size() && rows.value(groups[level]->fieldName) == current[level]) ++level;
        rows.moveTo(row);
        return level;
    }

    Report& report_;
    Document document_;
    ContentGenerator content_;
    Totals totals_;
    std::function<void(int)> pageDone_;
    std::vector<double> groupHeaderHeights_;  // per group, as its header last printed
    double pageHeaderHeight_ = 0;
    double bodyTop_ = 0;
    double y_ = 0;
    int detailsOnPage_ = 0;
    size_t openGroups_ = 0;  // groups whose header has printed and whose footer has not
    bool printingFurniture_ = false;
};

}  // namespace

Document ReportGenerator::generate() {
    cancelled_ = false;
    ReportRun run(report_, [this](int pagesDone) {
        OnProgress(pagesDone);
        QCoreApplication::processEvents();
        if (cancelled_) throw GenerationCancelled();
    });
    pages_ = &run.document();
    const auto finished = qScopeGuard([this] { pages_ = nullptr; });
    std::optional<Document> document;
    try {
        document.emplace(run.run());
    } catch (...) {
        // The run's own failure is the one to report.
        try {
            report_.AfterPrint();
        } catch (...) {  // NOLINT(bugprone-empty-catch)
        }
        throw;
    }
    report_.AfterPrint();
    return std::move(*document);
}

}  // namespace ph::report
