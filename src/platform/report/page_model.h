#pragma once

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <deque>
#include <variant>
#include <vector>

// The page model: what a report looks like once laid out, page by page, as
// positioned primitives. Every position and size is in millimetres from the
// top left corner of the paper.
namespace ph::report {

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontSpec&) const = default;
};
size_t qHash(const FontSpec& font, size_t seed = 0) noexcept;

// Paper, orientation and margins of a report, and the name it prints under.
struct PageSetup {
    QString documentName = QStringLiteral("Report");
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{6.35, 6.35, 6.35, 6.35};

    // Width and height of the sheet as it is turned.
    QSizeF paperSize() const;
    QPageLayout pageLayout() const;
};

// Texts whose value is only known once the last page is laid out.
enum class PageVariable { None, PageNumber, PageCount, PageNofM };

// "Página n de m", as the report and its preview word it.
QString pageNofMText(int number, int count);

// The layout sets a text wrapped onto several lines as one text item a line,
// the lines one after another among the page's items. Each line after the
// first tells how it goes on from the line before.
enum class WrappedFrom : std::uint8_t {
    None,  // the first or only line of its text
    WithinWord,  // broken between two characters: the two lines join directly
    AtBlank,  // broken where blanks were dropped: the two lines join with a blank
};

struct TextItem {
    QRectF box;  // the element's frame (grown to the text as far as it may); text beyond it is clipped
    QString text;
    int font = 0;  // in Document::fonts()
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool autoSize = false;
    double maxWidth = 0;  // how wide a frame that does not auto-size may grow
    PageVariable pageVariable = PageVariable::None;
    // Where the text lands, measured at the reference resolution.
    double textLeft = 0;
    double textWidth = 0;
    double baseline = 0;
    bool clipped = false;
    WrappedFrom wrappedFrom = WrappedFrom::None;

    QRectF textRect() const { return {textLeft, box.top(), textWidth, box.height()}; }
};

// A rectangle; an invalid colour means no fill or no outline.
struct BoxItem {
    QRectF box;
    QColor fill;
    QColor outline;
    double outlineWidth = 0;
};

struct LineItem {
    QLineF line;
    QColor color = Qt::black;
    double width = 0;
};

struct ImageItem {
    QRectF box;  // the element's frame, which clips the picture
    QRectF target;  // where the picture is drawn
    QImage image;
};

using Primitive = std::variant<TextItem, BoxItem, LineItem, ImageItem>;

void translate(Primitive& item, double dx, double dy);

struct Page {
    std::vector<Primitive> items;  // in painting order
};

// The laid-out report: its pages and the fonts their texts use.
class Document {
public:
    Document(PageSetup setup, QDateTime printTime);

    const PageSetup& setup() const { return setup_; }
    // When the report was produced, as its date variables print it.
    const QDateTime& printTime() const { return printTime_; }

    int pageCount() const { return int(pages_.size()); }
    const Page& page(int index) const { return pages_.at(size_t(index)); }
    Page& page(int index) { return pages_.at(size_t(index)); }
    Page& addPage();

    int fontIndex(const FontSpec& font);
    const std::vector<FontSpec>& fonts() const { return fonts_; }

private:
    PageSetup setup_;
    QDateTime printTime_;
    std::deque<Page> pages_;  // stable references while pages are added
    std::vector<FontSpec> fonts_;
    QHash<FontSpec, int> fontIndex_;
};

}  // namespace ph::report
