#include "platform/report/page_model.h"
#include "platform/report/placement.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

using namespace ph::report;

namespace {

Document emptyDocument() { return Document(PageSetup{}, QDateTime(QDate(2026, 12, 15), QTime(8, 0))); }

// A text with every value set apart from its default, at positions no float holds.
TextItem fullText() {
    TextItem text;
    text.box = QRectF(10.0 / 3, 0.1 + 0.2, 25.4 / 7, 4.233);
    text.text = QStringLiteral("Câmara de Maturação 01");
    text.font = 2;
    text.color = QColor(12, 34, 56, 78);
    text.alignment = Qt::AlignRight | Qt::AlignVCenter;
    text.autoSize = true;
    text.maxWidth = 41.7;
    text.pageVariable = PageVariable::PageNofM;
    text.textLeft = 3.5 + 1e-13;
    text.textWidth = 19.05;
    text.baseline = 3.1;
    text.clipped = true;
    text.wrappedFrom = WrappedFrom::AtBlank;
    return text;
}

QImage logo() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(200, 10, 10));
    return image;
}

std::vector<Primitive> everyKind() {
    return {fullText(),
            TextItem{},
            BoxItem{QRectF(6.35, 0.1 + 0.2, 284.3, 9.79), QColor(192, 192, 192), QColor(Qt::black), 0.265},
            BoxItem{QRectF(6.35, 0.3, 284.3, 9.79), QColor(), QColor(0, 0, 255), 0.5},
            LineItem{QLineF(1.0 / 3, 2, 200.5, 2.0 / 3), QColor(0, 128, 0, 100), 0.1},
            ImageItem{QRectF(10, 10, 40, 40), QRectF(12.5, 10, 35, 40), logo()}};
}

std::vector<Primitive> itemsOf(const Page& page) { return {page.begin(), page.end()}; }

// The exact coordinates, where comparing rectangles allows for rounding.
double top(const Primitive& item) { return std::get<BoxItem>(item).box.top(); }

// What a page gives back is what was put on it, in the same order: every
// kind of item, every value, positions to the last bit.
TEST(PageModel, ItemsReadBackAsTheyWereAppended) {
    Document document = emptyDocument();
    Page& page = document.addPage();
    const std::vector<Primitive> items = everyKind();
    for (const Primitive& item : items) page.append(item);
    ASSERT_EQ(page.size(), items.size());
    for (size_t index = 0; index < items.size(); ++index) EXPECT_EQ(page.at(index), items[index]) << index;
    EXPECT_EQ(itemsOf(page), items);
    // 0.1 + 0.2 is one bit away from 0.3: two positions, not one.
    EXPECT_EQ(top(page.at(2)), 0.1 + 0.2);
    EXPECT_EQ(top(page.at(3)), 0.3);
}

// Items that differ in a single value each keep their own, whatever they share.
TEST(PageModel, ItemsDifferingInOneValueEachKeepTheirOwn) {
    const std::vector<std::function<void(TextItem&)>> textChanges = {
        [](TextItem& t) { t.box.setTop(t.box.top() + 1e-12); },
        [](TextItem& t) { t.box.setWidth(t.box.width() * 2); },
        [](TextItem& t) { t.text = QStringLiteral("Câmara de Maturação 02"); },
        [](TextItem& t) { t.font = 0; },
        [](TextItem& t) { t.color = QColor(12, 34, 56); },
        [](TextItem& t) { t.alignment = Qt::AlignHCenter; },
        [](TextItem& t) { t.autoSize = false; },
        [](TextItem& t) { t.maxWidth = 0; },
        [](TextItem& t) { t.pageVariable = PageVariable::PageCount; },
        [](TextItem& t) { t.textLeft = 3.5; },
        [](TextItem& t) { t.textWidth = 0; },
        [](TextItem& t) { t.baseline = 4; },
        [](TextItem& t) { t.clipped = false; },
        [](TextItem& t) { t.wrappedFrom = WrappedFrom::WithinWord; },
    };
    const BoxItem box{QRectF(1, 2, 3, 4), QColor(Qt::white), QColor(Qt::black), 0.2};
    const std::vector<std::function<void(BoxItem&)>> boxChanges = {
        [](BoxItem& b) { std::swap(b.fill, b.outline); },
        [](BoxItem& b) { b.fill = QColor(); },
        [](BoxItem& b) { b.outline = QColor(); },
        [](BoxItem& b) { b.outlineWidth = 0.4; },
        [](BoxItem& b) { b.box.setHeight(40); },
        // Clear, and no fill at all: the same components, not the same paint.
        [](BoxItem& b) { b.fill = QColor(0, 0, 0, 0); },
    };
    std::vector<Primitive> items{fullText(), box};
    for (const auto& change : textChanges) {
        TextItem text = fullText();
        change(text);
        items.emplace_back(text);
    }
    for (const auto& change : boxChanges) {
        BoxItem changed = box;
        change(changed);
        items.emplace_back(changed);
    }
    Document document = emptyDocument();
    Page& page = document.addPage();
    for (const Primitive& item : items) page.append(item);
    EXPECT_EQ(itemsOf(page), items);
}

// An item put in another's place changes that item alone: not the others
// that share its text and style, on its page or on others, nor the items of
// the document it was copied from.
TEST(PageModel, ReplacingAnItemChangesThatItemAlone) {
    Document document = emptyDocument();
    for (int index = 0; index < 2; ++index) {
        Page& page = document.addPage();
        for (int item = 0; item < 3; ++item) page.append(fullText());
    }
    TextItem numbered = fullText();
    numbered.text = QStringLiteral("Página 2 de 2");
    numbered.box.translate(0, 5);
    document.page(1).replace(1, numbered);
    for (int index = 0; index < 2; ++index) {
        for (size_t item = 0; item < 3; ++item) {
            const bool replaced = index == 1 && item == 1;
            EXPECT_EQ(document.page(index).at(item), Primitive(replaced ? numbered : fullText())) << index << item;
        }
    }

    Document copy = document;
    copy.page(0).replace(0, TextItem{});
    EXPECT_EQ(copy.page(0).at(0), Primitive(TextItem{}));
    EXPECT_EQ(document.page(0).at(0), Primitive(fullText()));
}

// The body of a page of `document`, from 10 to 200 mm.
class PageFrame : public Frame {
public:
    explicit PageFrame(Document& document) : document_(document) {}

    Page& page() override { return document_.page(0); }
    double left() const override { return 10; }
    double top() const override { return 10; }
    double nextTop() const override { return 10; }
    double bottom() const override { return 200; }
    double advance() override {
        document_.addPage();
        return 10;
    }
    bool trial() const override { return false; }

private:
    Document& document_;
};

// Trying where a band would end places it nowhere: neither the page nor
// the values the document's pages share take anything from it.
TEST(PageModel, TryingABandLeavesTheDocumentAsItWas) {
    Document document = emptyDocument();
    document.addPage().append(fullText());
    PageFrame frame(document);
    BandContent band;
    band.height = 20;
    TextItem tried = fullText();
    tried.text = QStringLiteral("Só experimentado");
    band.items = {tried, BoxItem{QRectF(0, 0, 100, 20), QColor(), QColor(Qt::black), 0.3}};
    band.stretching = {1};
    const size_t bytes = document.bytes();

    EXPECT_EQ(endInPlace(frame, 50, band), 70);
    EXPECT_EQ(document.pageCount(), 1);
    EXPECT_EQ(document.page(0).size(), 1u);
    EXPECT_EQ(document.bytes(), bytes);
}

}  // namespace
