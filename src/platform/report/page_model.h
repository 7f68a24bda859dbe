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
#include <array>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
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
    bool operator==(const TextItem&) const = default;
};

// A rectangle; an invalid colour means no fill or no outline.
struct BoxItem {
    QRectF box;
    QColor fill;
    QColor outline;
    double outlineWidth = 0;

    bool operator==(const BoxItem&) const = default;
};

struct LineItem {
    QLineF line;
    QColor color = Qt::black;
    double width = 0;

    bool operator==(const LineItem&) const = default;
};

struct ImageItem {
    QRectF box;  // the element's frame, which clips the picture
    QRectF target;  // where the picture is drawn
    QImage image;

    bool operator==(const ImageItem&) const = default;
};

using Primitive = std::variant<TextItem, BoxItem, LineItem, ImageItem>;

void translate(Primitive& item, double dx, double dy);

class SharedValues;

// How a page keeps an item: what kind it is and where its values stand in the
// values its document shares among all pages.
struct StoredItem {
    enum class Kind : std::uint8_t { Text, Box, Line, Image };

    Kind kind = Kind::Text;
    std::array<std::uint32_t, 3> values{};
};

// The items of one page, in painting order. An item is read as its value and
// changed by putting another value in its place.
class Page {
public:
    explicit Page(std::shared_ptr<SharedValues> values) : values_(std::move(values)) {}

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    Primitive at(size_t index) const;

    // The texts whose value waits for the page count, by index.
    std::vector<size_t> pageVariableTexts() const;

    void append(const Primitive& item);
    void replace(size_t index, const Primitive& item);
    void reserve(size_t count) { items_.reserve(count); }

    // What the page itself takes in memory, without the values it shares.
    size_t bytes() const { return sizeof(Page) + items_.capacity() * sizeof(StoredItem); }

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Primitive;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Primitive;

        Iterator() = default;
        Iterator(const Page* page, size_t index) : page_(page), index_(index) {}

        Primitive operator*() const { return page_->at(index_); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const Page* page_ = nullptr;
        size_t index_ = 0;
    };

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, items_.size()}; }

private:
    std::shared_ptr<SharedValues> values_;
    std::vector<StoredItem> items_;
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

    // What the pages take in memory: every page's items, and each value they
    // share (text, style, position, picture) once.
    size_t bytes() const;

private:
    PageSetup setup_;
    QDateTime printTime_;
    // Only ever added to, so that copies of the document and their pages can share them.
    std::shared_ptr<SharedValues> values_;
    std::deque<Page> pages_;  // stable references while pages are added
    std::vector<FontSpec> fonts_;
    QHash<FontSpec, int> fontIndex_;
};

}  // namespace ph::report
