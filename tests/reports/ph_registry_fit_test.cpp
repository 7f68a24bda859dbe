#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "platform/report/report_generator.h"
#include "platform/report/text_metrics.h"
#include "report_window_fixture.h"

namespace {

using namespace ph::report;

const QString kSisbov = QStringLiteral("105350012345678");
const QString kLots = QStringLiteral("3, 7, 8, 21, 22, 23");
const QString kChambers = QStringLiteral("101, 102, 104");
constexpr double kDotsPerInch = 200;

// The report window's R10 with long filter lists, a 15-digit SISBOV and a
// reading with twelve reason codes, as the window prints it.
class ReportFitTest : public ph::test::ReportWindowFixture {
protected:
    void SetUp() override {
        ReportWindowFixture::SetUp();
        for (const int sequencia : {21, 22, 23}) lot(100 + sequencia, sequencia, 1);  // lots the list names
        carcass({.id = 3, .opening = 101, .lot = 70, .sequencia = 14, .brinco = kSisbov});
        for (int code = 1; code <= 12; ++code) anomaly(3, "A", QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')));
        window->edtLote->setPlainText(QString(kLots).replace(QStringLiteral(", "), QStringLiteral("\n")));
        window->edtCamara->setPlainText(QString(kChambers).replace(QStringLiteral(", "), QStringLiteral("\n")));
    }

    // The report as the window laid it out for its last print.
    Document printed() {
        EXPECT_TRUE(printToPdf());
        EXPECT_GT(window->cds_Relatorio.recordCount(), 0);
        return ReportGenerator(window->ppRelatorio).generate();
    }

    // The page's ink: as laid out, or with every text painted whole, as if
    // no frame clipped it.
    static QImage ink(Document document, int index, bool whole) {
        if (whole) {
            for (Primitive& item : document.page(index).items) {
                if (auto* text = std::get_if<TextItem>(&item)) text->clipped = false;
            }
        }
        return renderPage(document, index, kDotsPerInch);
    }

    // The one text item of the page that starts with `start`.
    static const TextItem& startingWith(const Page& page, const QString& start) {
        const TextItem* found = nullptr;
        for (const Primitive& item : page.items) {
            const auto* text = std::get_if<TextItem>(&item);
            if (text && text->text.startsWith(start)) {
                EXPECT_EQ(found, nullptr) << start.toStdString();
                found = text;
            }
        }
        if (!found) {
            ADD_FAILURE() << "no text starting with " << start.toStdString();
            static const TextItem none;
            return none;
        }
        return *found;
    }
};

// Every text on the page shows all the ink it has: painted as laid out, the
// page is the same as with no frame clipping any text. The text layer would
// not tell, since a clipped text keeps its whole text there.
TEST_F(ReportFitTest, NothingOnThePagesIsClippedAway) {
    const Document doc = printed();
    ASSERT_GE(doc.pageCount(), 1);
    for (int index = 0; index < doc.pageCount(); ++index) {
        const QImage laidOut = ink(doc, index, false);
        const QImage whole = ink(doc, index, true);
        ASSERT_EQ(laidOut.size(), whole.size());
        int differing = 0;
        for (int y = 0; y < laidOut.height(); ++y) {
            for (int x = 0; x < laidOut.width(); ++x) differing += laidOut.pixel(x, y) != whole.pixel(x, y);
        }
        EXPECT_EQ(differing, 0) << "page " << index + 1;
    }
}

// The filter echo prints the whole lists at their size, growing to the right
// inside the parameter block.
TEST_F(ReportFitTest, TheFilterEchoPrintsTheWholeLists) {
    const Document doc = printed();
    const Page& page = doc.page(0);
    for (const QString& list : {kLots, kChambers, QStringLiteral("<Todas>")}) {
        const TextItem& text = ph::report::test::textOn(page, list);
        const FontSpec& font = doc.fonts()[size_t(text.font)];
        EXPECT_EQ(font.pointSize, 8) << list.toStdString();
        EXPECT_FALSE(text.clipped) << list.toStdString();
        EXPECT_NEAR(text.textLeft, 6.35 + 28.046, 1e-6) << list.toStdString();
        EXPECT_LE(text.textRect().right(), 6.35 + 284.3) << list.toStdString();
    }
}

// The SISBOV prints whole inside its cell, set smaller; the reason codes
// print from the first, as many as fit at 5 points, and end in "…".
TEST_F(ReportFitTest, TheSisbovAndTheReasonCodesShowWhatTheyHold) {
    const Document doc = printed();
    const Page& page = doc.page(0);
    const auto sisbovs = ph::report::test::findTexts(page, kSisbov);
    ASSERT_EQ(sisbovs.size(), 2u);  // one per half carcass
    for (const TextItem* sisbov : sisbovs) {
        EXPECT_FALSE(sisbov->clipped);
        EXPECT_GE(doc.fonts()[size_t(sisbov->font)].pointSize, kSmallestFittedPoints);
        EXPECT_LT(doc.fonts()[size_t(sisbov->font)].pointSize, 7);
        EXPECT_GE(sisbov->textLeft, sisbov->box.left());
        EXPECT_LE(sisbov->textRect().right(), sisbov->box.right() + 1e-9);
    }

    const TextItem& reasons = startingWith(page, QStringLiteral("01,02,03"));
    EXPECT_TRUE(reasons.text.endsWith(QChar(0x2026))) << reasons.text.toStdString();
    EXPECT_FALSE(reasons.clipped);
    EXPECT_EQ(doc.fonts()[size_t(reasons.font)].pointSize, kSmallestFittedPoints);
    EXPECT_LE(reasons.textRect().right(), reasons.box.right() + 0.01);
}

}  // namespace
