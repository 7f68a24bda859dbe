#pragma once

#include "platform/report/band_content.h"


namespace ph::report {

class DBCalc;
class TextElement;

// The sums of a report or sub-report: every DBCalc of its own bands.
class Totals {
public:
    explicit Totals(const std::vector<const Band*>& bands);
    void reset();
    void accumulate(Pipeline& rows);

private:
    std::vector<DBCalc*> calcs_;
};

// Prints bands: runs their before-print events and turns their elements into
// content, running sub-reports through their pipelines on the way.
class ContentGenerator {
public:
    explicit ContentGenerator(Document& document) : document_(document) {}

    Document& document() { return document_; }

    // Nothing when the band is hidden, also when its handler hides it.
    std::optional<BandContent> print(Band& band, Pipeline* reportPipeline);
    FlowContent printSubReport(SubReport& subReport);

private:
    Document& document_;
};

// What an element prints into: the content of the band being printed.
class BandWriter {
public:
    BandWriter(ContentGenerator& generator, Pipeline* reportPipeline, BandContent& content)
        : generator_(generator), reportPipeline_(reportPipeline), content_(content) {}

    // `own` when set, else the pipeline of the report printing the band.
    Pipeline& pipeline(Pipeline* own) const;
    const QDateTime& printTime() const { return generator_.document().printTime(); }

    void addText(const TextElement& element, const QString& text, PageVariable variable = PageVariable::None);
    void addBox(const QRectF& box, const QColor& fill, const QColor& outline, double outlineWidth, bool stretch);
    void addLine(const QLineF& line, const QColor& color, double width, bool stretch);
    void addImage(const QRectF& box, const QRectF& target, const QImage& image);
    void addSubReport(SubReport& subReport);

private:
    void add(Primitive item, bool stretch);

    ContentGenerator& generator_;
    Pipeline* reportPipeline_;
    BandContent& content_;
};

}  // namespace ph::report
