#pragma once

#include "platform/report/band_content.h"

#include <QHash>

namespace ph::report {

class DBCalc;
class SubReportRows;
class TextElement;
struct FittedText;

// The running sums of one run of a report, per DBCalc.
using RunningSums = QHash<const DBCalc*, double>;

// The sums of a report or sub-report: every DBCalc of its own bands.
class Totals {
public:
    Totals(RunningSums& sums, const std::vector<const Band*>& bands);
    void reset();
    void accumulate(Pipeline& rows);

private:
    RunningSums& sums_;
    std::vector<const DBCalc*> calcs_;
};

// Prints bands: runs their before-print events and turns their elements into
// content, running sub-reports through their pipelines on the way.
//
// A sub-report in a band prints its title and column header with the band;
// its details print one by one as the placer comes to them, and its summary
// after the last, so before-print events of the details interleave with
// those of the page furniture of the pages they fill. A sub-report prints
// everything at once, in order (details, column footer, summary), when its
// column footer holds something or has a handler (that footer is placed at
// the foot of each column, so it must be known first), and when it prints
// within another sub-report (what holds it may print all its rows at once).
class ContentGenerator {
public:
    explicit ContentGenerator(Document& document) : document_(document) {}

    Document& document() { return document_; }
    RunningSums& sums() { return sums_; }

    // Nothing when the band is hidden, also when its handler hides it.
    std::optional<BandContent> print(Band& band, Pipeline* reportPipeline);
    FlowContent printSubReport(SubReport& subReport);
    // A band of a sub-report: the sub-reports it holds print whole.
    std::optional<BandContent> printWithin(Band& band, Pipeline* rows);
    // Prints what the band's sub-reports have left to print.
    static void printRest(BandContent& band);
    // Prints what every sub-report printing as it is placed has left to
    // print: another run is about to move their pipelines.
    void printPending();

private:
    friend class SubReportRows;

    Document& document_;
    RunningSums sums_;
    int subReportsPrinting_ = 0;
    std::vector<SubReportRows*> printingAsPlaced_;
};

// What an element prints into: the content of the band being printed.
class BandWriter {
public:
    BandWriter(ContentGenerator& generator, Pipeline* reportPipeline, BandContent& content)
        : generator_(generator), reportPipeline_(reportPipeline), content_(content), designHeight_(content.height) {}

    // `own` when set, else the pipeline of the report printing the band.
    Pipeline& pipeline(Pipeline* own) const;
    const QDateTime& printTime() const { return generator_.document().printTime(); }
    // The sum of `calc` so far in this run.
    double sum(const DBCalc& calc) const { return generator_.sums().value(&calc); }

    void addText(const TextElement& element, const QString& text, PageVariable variable = PageVariable::None);
    void addBox(const QRectF& box, const QColor& fill, const QColor& outline, double outlineWidth, bool stretch);
    void addLine(const QLineF& line, const QColor& color, double width, bool stretch);
    void addImage(const QRectF& box, const QRectF& target, const QImage& image);
    void addSubReport(SubReport& subReport);

private:
    // One line of a text element, `down` mm below the element's frame.
    void addTextLine(const TextElement& element, const FittedText& shown, PageVariable variable, double down,
                     WrappedFrom wrappedFrom = WrappedFrom::None);
    // The lines `text` was wrapped into, one under the other.
    void addWrapped(const TextElement& element, const QString& text, const QStringList& lines, const FontSpec& font);
    void add(Primitive item, bool stretch);

    ContentGenerator& generator_;
    Pipeline* reportPipeline_;
    BandContent& content_;
    double designHeight_;  // the band's own height, before a wrapped text grows it
};

}  // namespace ph::report
