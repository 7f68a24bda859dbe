#include "platform/report/output.h"
#include "platform/report/renderer.h"
#include "platform/report/text_metrics.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace ph::report;

namespace {

constexpr double kDotsPerInch = 150;

// Two pages with the same texts in two fonts and colours, clipped and not,
// and a text with a tab, which is shaped as the painter shapes it.
Document repeatedTexts() {
    Document document(PageSetup{}, QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
    FontSpec bold;
    bold.bold = true;
    FontSpec large;
    large.pointSize = 14;
    const int fonts[] = {document.fontIndex(FontSpec{}), document.fontIndex(bold), document.fontIndex(large)};
    const QString texts[] = {QStringLiteral("Conforme"), QStringLiteral("Não Conforme"), QStringLiteral("5,62"),
                             QStringLiteral("Câmara\t01")};
    for (int page = 0; page < 2; ++page) {
        Page& items = document.addPage();
        double y = 10 + page * 3;
        for (const int font : fonts) {
            for (const QString& text : texts) {
                TextItem item;
                item.text = text;
                item.font = (font + page) % 3;
                item.color = page ? QColor(200, 0, 0) : QColor(Qt::black);
                item.box = QRectF(10 + page * 5, y - 4, 12, 6);
                item.clipped = text.size() > 8;
                item.textLeft = item.box.left();
                item.baseline = y;
                items.append(item);
                y += 7;
            }
        }
    }
    return document;
}

QImage blankPage(const Document& document) {
    QImage image(pagePixelSize(document.setup(), kDotsPerInch), QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMetre = qRound(kDotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    return image;
}

// The page as QPainter::drawText draws each text, shaping it every time.
QImage drawnText(const Document& document, int pageIndex) {
    QImage image = blankPage(document);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(image.logicalDpiX() / kReferenceDpi, image.logicalDpiY() / kReferenceDpi);
    const double units = kReferenceDpi / 25.4;
    for (const Primitive& primitive : document.page(pageIndex)) {
        const auto& text = std::get<TextItem>(primitive);
        painter.save();
        painter.setFont(makeFont(document.fonts()[size_t(text.font)], image.logicalDpiY()));
        painter.setPen(text.color);
        if (text.clipped)
            painter.setClipRect(QRectF(text.box.topLeft() * units, text.box.bottomRight() * units), Qt::IntersectClip);
        painter.drawText(QPointF(text.textLeft, text.baseline) * units, text.text);
        painter.restore();
    }
    return image;
}

// Texts painted from the glyphs kept by one painter for its pages look as
// drawText draws them, also on a page after another one.
TEST(PagePainter, PaintsKeptTextsAsTheyWereDrawn) {
    const Document document = repeatedTexts();
    QImage first = blankPage(document);
    QImage second = blankPage(document);
    PagePainter pages(document, first);
    for (QImage* image : {&first, &second}) {
        QPainter painter(image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        pages.paint(painter, image == &first ? 0 : 1);
    }
    EXPECT_TRUE(first == drawnText(document, 0));
    EXPECT_TRUE(second == drawnText(document, 1));
    EXPECT_FALSE(first == second);
}

}  // namespace
