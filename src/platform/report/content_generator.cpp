/*
 * Turns bands into content that a placer can lay out on pages. Printing a band runs its handler,
 * then lets its visible elements write through a BandWriter, which collects drawing items and, for
 * sub-reports, flows of rows. A flow's rows come from SubReportRows, which moves the sub-report's
 * pipeline forward as details are asked for. Pipeline cursors and running sums are shared state,
 * so the order matters: reset the sums, move to a row, add the row to the sums, then print it.
 * Sub-reports still printing must be finished before something else moves their pipelines.
 */
#include "platform/report/content_generator.h"

#include "platform/errors.h"
#include "platform/report/elements.h"
#include "platform/report/pipeline.h"
#include "platform/report/text_metrics.h"

#include <QScopeGuard>
#include <algorithm>
#include <deque>

namespace ph::report {

// Visibility is not looked at, so a hidden DBCalc is summed too and has the right total if a
// handler shows it later. The elements are kept by address and must outlive this object.
Totals::Totals(RunningSums& sums, const std::vector<const Band*>& bands) : sums_(sums) {
    for (const Band* band : bands) {
        for (const auto& element : band->elements()) {
            if (const auto* calc = dynamic_cast<const DBCalc*>(element.get())) calcs_.push_back(calc);
        }
    }
}

// Touches the sums of these bands alone; other reports of the same run keep theirs in the same
// hash.
void Totals::reset() {
    for (const DBCalc* calc : calcs_) sums_[calc] = 0;
}

// Call once per row, with `rows` already on it: a second call for the same row would count it
// twice.
void Totals::accumulate(Pipeline& rows) {
    for (const DBCalc* calc : calcs_) sums_[calc] += calc->addend(rows);
}

namespace {

// Whether the band holds sub-reports and nothing on it is visible.
bool nothingShows(const Band& band) {
    const auto& elements = band.elements();
    // The sub-report test comes first because a band without one keeps its height even when its
    // elements are all hidden, as a blank space on the page.
    return std::any_of(elements.begin(), elements.end(),
                       [](const auto& element) { return dynamic_cast<const SubReport*>(element.get()); }) &&
           std::none_of(elements.begin(), elements.end(), [](const auto& element) { return element->visible; });
}

// A column footer that holds something, or whose handler may change it,
// prints after the last detail, as it reads.
bool printsAfterRows(const Band& columnFooter) {
    return !columnFooter.elements().empty() || static_cast<bool>(columnFooter.BeforePrint);
}

}  // namespace

// One print of a sub-report from its details on: the details print as they
// are asked for and go when released, so a long sub-report holds about the
// rows of a page at a time.
class SubReportRows : public FlowRows {
public:
    // From the first row on; `rows` is null when the pipeline is closed:
    // nothing prints then.
    SubReportRows(ContentGenerator& generator, ChildReport& child, Pipeline* rows, Totals totals);
    // The generator may hold this object's address, so a copy would not be registered and could
    // not be told apart when it goes.
    SubReportRows(const SubReportRows&) = delete;
    SubReportRows& operator=(const SubReportRows&) = delete;
    // Leaves the generator's list so that printPending() does not reach a destroyed object. The
    // generator must therefore outlive its rows; erasing does nothing if they were not registered.
    ~SubReportRows() override { std::erase(generator_.printingAsPlaced_, this); }

    const BandContent* detail(size_t index) override;
    void release(size_t index) override;
    const std::optional<BandContent>& columnFooter() const override { return columnFooter_; }
    const std::optional<BandContent>& summary() override;
    void printAll() override;

    bool footerFollowsRows() const { return footerFollowsRows_; }

private:
    bool hasNextRow() { return rows_ && rows_->hasRow(nextRow_); }
    void printNextRow();

    ContentGenerator& generator_;
    ChildReport& child_;
    Pipeline* rows_;
    Totals totals_;
    const bool footerFollowsRows_;
    // Counts pipeline rows, not details: a row whose detail is hidden advances this but takes no
    // detail index.
    int nextRow_ = 0;
    // In a deque, adding at the back and removing at the front leave the other elements in place,
    // so a pointer from detail() holds until that detail is released.
    std::deque<BandContent> held_;
    size_t firstHeld_ = 0;  // the index of held_.front()
    std::optional<BandContent> columnFooter_;
    std::optional<BandContent> summary_;
    bool ended_ = false;  // the summary has printed
};

std::optional<BandContent> ContentGenerator::print(Band& band, Pipeline* reportPipeline) {
    // Runs before the visibility test so that the handler can hide or show the band for this
    // print.
    band.BeforePrint();
    if (!band.visible) return std::nullopt;
    BandContent content;
    // A band there for its sub-reports takes no room when nothing on it shows.
    content.height = nothingShows(band) ? 0 : band.height;
    content.repeatedTop = band.repeatedTop;
    content.items.reserve(band.elements().size());
    // The writer copies content.height as the design height when it is built, so the height has to
    // be set before this.
    BandWriter writer(*this, reportPipeline, content);
    for (const auto& element : band.elements()) {
        if (element->visible) element->print(writer);
    }
    return content;
}

// The title and column header print here, on the first row; the remaining bands are left to
// SubReportRows, which may print them now or later.
FlowContent ContentGenerator::printSubReport(SubReport& subReport) {
    ChildReport& child = subReport.report;
    FlowContent flow;
    flow.rect = subReport.rect;
    flow.columns = child.columns;
    flow.keepTogether = subReport.keepTogether;
    Totals totals(sums_, {&child.title, &child.columnHeader, &child.detail, &child.columnFooter, &child.summary});
    // Must come before the title prints, or a DBCalc in it would show what an earlier print of
    // this sub-report left behind.
    totals.reset();
    Pipeline* rows = child.pipeline && child.pipeline->isOpen() ? child.pipeline : nullptr;
    // Puts fields in the title and column header on the first record. An empty pipeline is not
    // moved.
    if (rows && rows->hasRow(0)) rows->moveTo(0);
    // Above zero while printWithin() is printing a band, meaning that this sub-report sits inside
    // another one.
    const bool nested = subReportsPrinting_ > 0;
    if (rows) {
        flow.title = printWithin(child.title, rows);
        flow.columnHeader = printWithin(child.columnHeader, rows);
    }
    auto details = std::make_unique<SubReportRows>(*this, child, rows, std::move(totals));
    if (nested || details->footerFollowsRows()) details->printAll();
    else printingAsPlaced_.push_back(details.get());
    flow.rows = std::move(details);
    return flow;
}

// Costs nothing for flows already finished, since printAll() returns at once for them.
void ContentGenerator::printRest(BandContent& band) {
    for (FlowContent& flow : band.flows) flow.rows->printAll();
}

void ContentGenerator::printPending() {
    for (SubReportRows* rows : printingAsPlaced_) rows->printAll();
}

std::optional<BandContent> ContentGenerator::printWithin(Band& band, Pipeline* rows) {
    ++subReportsPrinting_;
    // The guard lowers the count even if a handler throws; otherwise later top-level sub-reports
    // would be taken for nested ones and print whole.
    const auto printed = qScopeGuard([this] { --subReportsPrinting_; });
    return print(band, rows);
}

// Without a pipeline the object starts as ended, so printAll() does nothing and both the column
// footer and the summary stay empty.
SubReportRows::SubReportRows(ContentGenerator& generator, ChildReport& child, Pipeline* rows, Totals totals)
    : generator_(generator),
      child_(child),
      rows_(rows),
      totals_(std::move(totals)),
      footerFollowsRows_(printsAfterRows(child.columnFooter)),
      ended_(!rows) {
    // An empty footer without a handler has nothing that depends on the rows, so it can print now
    // and be known before the first detail is placed.
    if (rows_ && !footerFollowsRows_) columnFooter_ = generator_.printWithin(child_.columnFooter, rows_);
}

// Prints forward until the index is held or the rows run out, then returns null. With details 3
// and 4 held, asking for 6 prints until four are held, and the result is held_[3]. Rows with a
// hidden detail are passed over by the same loop.
const BandContent* SubReportRows::detail(size_t index) {
    if (index < firstHeld_) throw Error(QStringLiteral("Linha de sub-relatório pedida depois de liberada."));
    while (firstHeld_ + held_.size() <= index && hasNextRow()) printNextRow();
    return index < firstHeld_ + held_.size() ? &held_[index - firstHeld_] : nullptr;
}

// Drops the details before `index`. It stops when none are held, so firstHeld_ cannot run ahead of
// what has been printed.
void SubReportRows::release(size_t index) {
    while (firstHeld_ < index && !held_.empty()) {
        held_.pop_front();
        ++firstHeld_;
    }
}

// Asking for the summary prints the remaining details and holds them, so ask after the last detail
// to keep memory small.
const std::optional<BandContent>& SubReportRows::summary() {
    printAll();
    return summary_;
}

void SubReportRows::printAll() {
    if (ended_) return;
    while (hasNextRow()) printNextRow();
    // By now the sums cover the whole sub-report and the cursor is on the last row, which is what
    // fields in the footer and the summary read.
    if (footerFollowsRows_) columnFooter_ = generator_.printWithin(child_.columnFooter, rows_);
    summary_ = generator_.printWithin(child_.summary, rows_);
    ended_ = true;
}

// The row is added before its detail prints, so a DBCalc in the detail includes its own row:
// values 10 and 20 show 10, then 30. A hidden detail still counts in the sums.
void SubReportRows::printNextRow() {
    rows_->moveTo(nextRow_++);
    totals_.accumulate(*rows_);
    if (auto detail = generator_.printWithin(child_.detail, rows_)) held_.push_back(std::move(*detail));
}

Pipeline& BandWriter::pipeline(Pipeline* own) const {
    Pipeline* rows = own ? own : reportPipeline_;
    if (!rows) throw Error(QStringLiteral("Campo de dados sem fonte de dados no relatório."));
    return *rows;
}

void BandWriter::addText(const TextElement& element, const QString& text, PageVariable variable) {
    TextMetrics& metrics = TextMetrics::instance();
    // Auto-sizing wins over shrinking: a frame that grows without limit has nothing to fit into.
    const bool fitted = element.shrinkToFit && !element.autoSize;
    // A frame 40 mm wide with maxWidth 60 gives 60 mm of room; with maxWidth 0 it gives 40.
    const double room = std::max(element.rect.width(), element.maxWidth);
    const FittedText shown = fitted ? metrics.fit(element.font, text, room) : FittedText{element.font, text};
    // A changed text means that fit() had to cut it. The wrap starts again from the full text, in
    // the reduced font, so no characters of the identifier are lost.
    if (fitted && element.identifier && shown.text != text) {
        addWrapped(element, text, metrics.wrap(shown.font, text, room), shown.font);
        return;
    }
    addTextLine(element, shown, variable, 0);
}

void BandWriter::addTextLine(const TextElement& element, const FittedText& shown, PageVariable variable, double down,
                             WrappedFrom wrappedFrom) {
    TextMetrics& metrics = TextMetrics::instance();
    TextItem item;
    item.box = element.rect.translated(0, down);
    item.text = shown.text;
    item.font = generator_.document().fontIndex(shown.font);
    item.color = element.color;
    item.alignment = element.alignment;
    item.autoSize = element.autoSize;
    item.maxWidth = element.maxWidth;
    item.pageVariable = variable;
    item.wrappedFrom = wrappedFrom;
    metrics.layOut(item, shown.font);
    // Set smaller, the text keeps its line: it stands on the baseline its own
    // size had, beside the other texts of the row.
    if (shown.font != element.font) item.baseline = item.box.top() + metrics.ascent(element.font);
    add(std::move(item), false);
}

void BandWriter::addWrapped(const TextElement& element, const QString& text, const QStringList& lines,
                            const FontSpec& font) {
    const double spacing = TextMetrics::instance().lineSpacing(font);
    // The lines are the text's pieces in order, less the blanks they were
    // broken at: a line found past the end of the one before lost blanks.
    qsizetype end = 0;
    for (qsizetype line = 0; line < lines.size(); ++line) {
        // Searching from `end` keeps repeated pieces apart. "LOTE 123456" broken into "LOTE",
        // "1234" and "56" gives starts 0, 5 and 9 against ends 0, 4 and 9: the second line follows
        // a blank, the third continues a word.
        const qsizetype start = text.indexOf(lines[line], end);
        const WrappedFrom from =
            line == 0 ? WrappedFrom::None : (start > end ? WrappedFrom::AtBlank : WrappedFrom::WithinWord);
        end = start + lines[line].size();
        addTextLine(element, {font, lines[line]}, PageVariable::None, double(line) * spacing, from);
    }
    // The band grows by the lines added below the first.
    content_.height = std::max(content_.height, designHeight_ + double(lines.size() - 1) * spacing);
}

void BandWriter::addBox(const QRectF& box, const QColor& fill, const QColor& outline, double outlineWidth,
                        bool stretch) {
    add(BoxItem{box, fill, outline, outlineWidth}, stretch);
}

void BandWriter::addLine(const QLineF& line, const QColor& color, double width, bool stretch) {
    add(LineItem{line, color, width}, stretch);
}

void BandWriter::addImage(const QRectF& box, const QRectF& target, const QImage& image) {
    add(ImageItem{box, target, image}, false);
}

void BandWriter::addSubReport(SubReport& subReport) {
    FlowContent flow = generator_.printSubReport(subReport);
    // One sub-report that must stay together is enough to keep the whole band together.
    content_.keepTogether = content_.keepTogether || flow.keepTogether;
    // Keeps the flows ordered from top to bottom whatever the element order; flows with the same
    // top stay in the order they were printed.
    const auto below = std::upper_bound(content_.flows.begin(), content_.flows.end(), flow.rect.top(),
                                        [](double top, const FlowContent& f) { return top < f.rect.top(); });
    content_.flows.insert(below, std::move(flow));
}

void BandWriter::add(Primitive item, bool stretch) {
    // Records the index the item is about to get, so it must run before the push.
    if (stretch) content_.stretching.push_back(content_.items.size());
    content_.items.push_back(std::move(item));
}

}  // namespace ph::report
