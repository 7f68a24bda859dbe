#include "reports/ph_registry/ph_registry_layout.h"
#include "platform/report/output.h"
#include "platform/report/report_generator.h"
#include "platform/report/report_test_support.h"
#include "report_fixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace ph::report;
using ph::report::test::findTexts;
using ph::report::test::run;
using ph::report::test::textOn;
using ph::report::test::textsOf;
using ph::test::Carcass;

// Where the bands land on an A4 landscape page with 6.35 mm margins.
constexpr double kLeft = 6.35;
constexpr double kBodyTop = 6.35 + 47.625;  // below the page header
// Below a chamber header with one row of lots: the row is 0.794 mm higher
// than the frame of its sub-report, and the header grows with it.
constexpr double kGroupBottom = kBodyTop + 21.696 + 0.794;
constexpr double kFirstReading = kGroupBottom + 7.144;  // below the readings' column header
constexpr double kReadingHeight = 3.175;
constexpr double kSecondColumn = 142.748;
constexpr double kFooterTop = 210 - 6.35 - 22.49;

// The R10 layout on the report's data sets, with small before-print handlers
// that open the detail data sets as the report window does, so that the
// report lays out with real rows.
class PhRegistryLayoutTest : public ph::test::ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        layout = std::make_unique<ph::PhRegistryLayout>(*data);
        layout->ppRelatorio.BeforePrint = [this] {
            layout->ppLblProcedencia.text = procedencias;
            layout->ppLblLote.text = QStringLiteral("<Todas>");
            layout->ppLblCamara.text = QStringLiteral("<Todas>");
        };
        layout->openingHeader.BeforePrint = [this] { data->openLotes(data->currentOpening(selection())); };
        layout->detailBand.BeforePrint = [this] {
            const ph::OpeningSelection opening = data->currentOpening(selection());
            data->openRelatorioItem(opening);
            data->openTotal(opening);
        };
        layout->totalsSummary.BeforePrint = [this] {
            const ph::OpeningSelection opening = data->currentOpening(selection());
            data->openLegenda(opening.idCamara, opening.idHistoricoAberturaCamara);
        };
        layout->summaryBand.BeforePrint = [this] {
            data->openLegendaAnomalias();
            layout->reasonLegendSubReport.visible = data->cdsLegendaAnomalias.recordCount() > 0;
        };
        data->insertLegendRow(5, QStringLiteral("HIL"), 1.0);
        lot(70, 7, 1);
    }

    // `count` carcasses of one lot in an opening, sequences from `first`.
    // Readings are numbered from 1 over the whole test, band A then B, and
    // reading n reads pH 4 + n/100.
    void carcasses(int opening, int count, int lotId = 70, int first = 1) {
        for (int n = 0; n < count; ++n) {
            const int reading = nextReading_;
            nextReading_ += 2;
            carcass({.id = nextCarcass_++,
                     .opening = opening,
                     .lot = lotId,
                     .sequencia = first + n,
                     .numeroDia = QStringLiteral("%1").arg(first + n, 4, 10, QLatin1Char('0')),
                     .a = {4 + reading / 100.0, "EX", 1},
                     .b = {4 + (reading + 1) / 100.0, "EX", 1}});
        }
    }

    // The pH text of reading n.
    static QString ph(int reading) {
        return QStringLiteral("%1,%2").arg(4 + reading / 100).arg(reading % 100, 2, 10, QLatin1Char('0'));
    }

    Document generate() {
        data->openRelatorio(selection());
        return ReportGenerator(layout->ppRelatorio).generate();
    }

    // The text items of a page whose frame starts at `topLeft` (page millimetres).
    static std::vector<TextItem> itemsAt(const Page& page, QPointF topLeft) {
        std::vector<TextItem> found;
        for (const TextItem& text : ph::report::test::itemsOf<TextItem>(page)) {
            if (std::abs(text.box.left() - topLeft.x()) < 1e-6 && std::abs(text.box.top() - topLeft.y()) < 1e-6)
                found.push_back(text);
        }
        return found;
    }

    static QStringList textsAt(const Page& page, QPointF topLeft) {
        QStringList found;
        for (const TextItem& text : itemsAt(page, topLeft)) found << text.text;
        return found;
    }

    QString procedencias = QStringLiteral("<Todas>");
    std::unique_ptr<ph::PhRegistryLayout> layout;

private:
    int nextCarcass_ = 1;
    int nextReading_ = 1;
};

// Chamber 1 with 100 readings in one opening, chamber 2 with 2.
class TwoChambers : public PhRegistryLayoutTest {
protected:
    void SetUp() override {
        PhRegistryLayoutTest::SetUp();
        chamber(1, 101, 1, QStringLiteral("Resfriamento 01"));
        chamber(2, 102, 2, QStringLiteral("Resfriamento 02"));
        opening(100, 1);
        opening(200, 2, 1);
        carcasses(100, 50);
        carcasses(200, 1, 70, 51);
    }
};

TEST_F(TwoChambers, EachChamberStartsAPageAndItsHeaderPrintsAgainOnItsFurtherPages) {
    const Document doc = generate();
    ASSERT_EQ(doc.pageCount(), 4);
    const QString first = QStringLiteral("1 - Resfriamento 01");
    // 60 readings on the first page, 40 on the second; the totals and the pH
    // legend stay together on a third page; the second chamber on the fourth.
    for (int page = 0; page < 3; ++page) {
        const TextItem& header = textOn(doc.page(page), first);
        EXPECT_DOUBLE_EQ(header.box.top(), kBodyTop + 0.794) << page;
        EXPECT_EQ(findTexts(doc.page(page), QStringLiteral("SEM MATURAÇÃO")).size(), 1u) << page;
    }
    EXPECT_EQ(findTexts(doc.page(0), ph(60)).size(), 1u);
    EXPECT_TRUE(findTexts(doc.page(0), ph(61)).empty());
    EXPECT_EQ(findTexts(doc.page(1), ph(61)).size(), 1u);
    EXPECT_EQ(findTexts(doc.page(1), ph(100)).size(), 1u);
    EXPECT_TRUE(findTexts(doc.page(1), QStringLiteral("Total de Meias Carcaças")).empty());
    const TextItem& totals = textOn(doc.page(2), QStringLiteral("Total de Meias Carcaças"));
    EXPECT_DOUBLE_EQ(totals.box.top(), kGroupBottom + 8.202);
    EXPECT_EQ(findTexts(doc.page(2), QStringLiteral("Legenda")).size(), 1u);
    EXPECT_EQ(findTexts(doc.page(2), QStringLiteral("HIL - Cota Hilton")).size(), 1u);

    EXPECT_TRUE(findTexts(doc.page(3), first).empty());
    const TextItem& second = textOn(doc.page(3), QStringLiteral("2 - Resfriamento 02"));
    EXPECT_DOUBLE_EQ(second.box.top(), kBodyTop + 0.794);
    EXPECT_EQ(findTexts(doc.page(3), QStringLiteral("MATURAÇÃO")).size(), 1u);
    // Every page has the parameter block and the footer.
    for (int page = 0; page < doc.pageCount(); ++page) {
        EXPECT_EQ(findTexts(doc.page(page), QStringLiteral("Registro de pH em Meias Carcaças")).size(), 1u);
        EXPECT_EQ(findTexts(doc.page(page), QStringLiteral("Página %1 de 4").arg(page + 1)).size(), 1u);
    }
}

TEST_F(TwoChambers, ReadingsFillTheFirstColumnDownThePageThenTheSecond) {
    const Document doc = generate();
    ASSERT_GE(doc.pageCount(), 2);
    const double phLeft = kLeft + 60.722;
    const struct {
        int page, reading, column, row;
    } expected[] = {{0, 1, 0, 0},  {0, 2, 0, 1},   {0, 30, 0, 29}, {0, 31, 1, 0}, {0, 60, 1, 29},
                    {1, 61, 0, 0}, {1, 90, 0, 29}, {1, 91, 1, 0},  {1, 100, 1, 9}};
    for (const auto& e : expected) {
        const TextItem& text = textOn(doc.page(e.page), ph(e.reading));
        EXPECT_NEAR(text.box.left(), phLeft + e.column * kSecondColumn, 1e-6) << e.reading;
        EXPECT_NEAR(text.box.top(), kFirstReading + e.row * kReadingHeight, 1e-6) << e.reading;
    }
    // Each column has its headings; the reading row has its eight cells.
    EXPECT_EQ(findTexts(doc.page(0), QStringLiteral("Conforme Para")).size(), 2u);
    EXPECT_EQ(findTexts(doc.page(1), QStringLiteral("Motivo")).size(), 2u);
    EXPECT_EQ(textsAt(doc.page(0), {kLeft + 7.144, kGroupBottom + 3.704}), QStringList({"Seq."}));
    EXPECT_EQ(textsAt(doc.page(0), {kLeft + kSecondColumn + 118.798, kGroupBottom + 1.058}), QStringList({"Motivo"}));
    // Reading 1: lot 7, sequence 1, band A, destination HIL, SISBOV 0001.
    const double rowTop = kFirstReading;
    EXPECT_EQ(textsAt(doc.page(0), {kLeft + 0.529, rowTop + 0.265}), QStringList({"7"}));
    EXPECT_EQ(textsAt(doc.page(0), {kLeft + 7.144, rowTop + 0.265}), QStringList({"1"}));
    EXPECT_EQ(textsAt(doc.page(0), {kLeft + 16.669, rowTop + 0.265}), QStringList({"A"}));
    EXPECT_EQ(textsAt(doc.page(0), {kLeft + 26.326, rowTop + 0.265}), QStringList({"HIL"}));
    EXPECT_EQ(textsAt(doc.page(0), {kLeft + 41.275, rowTop}), QStringList({"0001"}));
}

TEST_F(PhRegistryLayoutTest, ReadingsThatFitNoPageStartUnderTheirChamberHeader) {
    // 64 readings: more than the 60 a continuation page holds under the
    // reprinted chamber header, so they start on the chamber's first page.
    chamber(1, 101, 1, QStringLiteral("Resfriamento 01"));
    opening(100, 1);
    carcasses(100, 32);
    const Document doc = generate();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_NEAR(textOn(doc.page(0), ph(1)).box.top(), kFirstReading, 1e-6);
    EXPECT_NEAR(textOn(doc.page(0), ph(60)).box.top(), kFirstReading + 29 * kReadingHeight, 1e-6);
    EXPECT_NEAR(textOn(doc.page(1), ph(61)).box.top(), kFirstReading, 1e-6);
    EXPECT_EQ(findTexts(doc.page(1), ph(64)).size(), 1u);
    EXPECT_EQ(findTexts(doc.page(1), QStringLiteral("Total de Meias Carcaças")).size(), 1u);
}

TEST_F(PhRegistryLayoutTest, ThirtyOneOpeningsOfAChamberBreakThePageAndKeepTheirReadingsTogether) {
    chamber(1, 101, 1, QStringLiteral("Resfriamento 01"));
    for (int n = 0; n < 31; ++n) {
        opening(1000 + n, 1);
        carcasses(1000 + n, 1, 70, n + 1);
    }
    const Document doc = generate();
    ASSERT_GE(doc.pageCount(), 2);
    int openings = 0;
    int onFirstPage = 0;
    for (int page = 0; page < doc.pageCount(); ++page) {
        // Each opening prints its two readings under one column header.
        const int onPage = int(findTexts(doc.page(page), QStringLiteral("Conforme Para")).size());
        EXPECT_LE(onPage, 30) << page;
        if (page == 0) onFirstPage = onPage;
        openings += onPage;
        // Each opening under a chamber header of its own (a page may also
        // begin with the header of a section whose totals continue there),
        // and no page without one: the hidden reason legend takes no room.
        const int headers = int(findTexts(doc.page(page), QStringLiteral("1 - Resfriamento 01")).size());
        EXPECT_GE(headers, std::max(onPage, 1)) << page;
        EXPECT_LE(headers, onPage + 1) << page;
    }
    EXPECT_EQ(openings, 31);
    EXPECT_LT(onFirstPage, 31);
    for (int reading = 1; reading <= 62; ++reading) {
        int prints = 0;
        for (int page = 0; page < doc.pageCount(); ++page) prints += int(findTexts(doc.page(page), ph(reading)).size());
        EXPECT_EQ(prints, 1) << reading;
    }
    // Band A and band B of an opening are never split over two pages.
    for (int page = 0; page < doc.pageCount(); ++page) {
        for (int carcass = 0; carcass < 31; ++carcass)
            EXPECT_EQ(findTexts(doc.page(page), ph(2 * carcass + 1)).size(),
                      findTexts(doc.page(page), ph(2 * carcass + 2)).size());
    }
}

TEST_F(PhRegistryLayoutTest, LotNumbersGoSevenToARowAndZerosPrintBlank) {
    chamber(1, 101, 1, QStringLiteral("Resfriamento 01"));
    opening(100, 1);
    // Lots 0 to 8, one carcass each.
    for (int n = 0; n <= 8; ++n) {
        lot(200 + n, n, 1);
        carcasses(100, 1, 200 + n, n + 1);
    }
    data->openRelatorio(selection());
    data->cds_Relatorio.edit();
    data->cds_Relatorio.setValue(QStringLiteral("TOTAL_CABECAS_CAMARA"), ph::Variant(0));
    data->cds_Relatorio.post();
    const Document doc = ReportGenerator(layout->ppRelatorio).generate();
    ASSERT_GE(doc.pageCount(), 1);
    const Page& page = doc.page(0);

    const double lotsLeft = kLeft + 231.511 + 3.81 + 0.794;
    const double lotsTop = kBodyTop + 16.404 + 0.529;
    for (int n = 0; n <= 8; ++n) {
        const QPointF at(lotsLeft + (n % 7) * 5.588, lotsTop + (n / 7) * 4.763);
        EXPECT_EQ(textsAt(page, at), QStringList(n == 0 ? QString() : QString::number(n))) << n;
    }
    EXPECT_EQ(textsAt(page, {kLeft + 245.798, kBodyTop + 12.965}), QStringList({QString()}));
    // The second row of lots makes the chamber header grow, and its frame with it.
    const double headerBottom = lotsTop - 0.529 + 2 * 4.763 + (21.696 - 16.404 - 3.969);
    const auto boxes = ph::report::test::itemsOf<BoxItem>(page);
    const auto frame = std::find_if(boxes.begin(), boxes.end(), [](const BoxItem& b) {
        return std::abs(b.box.top() - kBodyTop) < 1e-6 && std::abs(b.box.width() - 284.3) < 1e-6;
    });
    ASSERT_NE(frame, boxes.end());
    EXPECT_NEAR(frame->box.bottom(), headerBottom, 1e-6);
    EXPECT_NEAR(textOn(page, QStringLiteral("Conforme Para")).box.top(), headerBottom + 3.704, 1e-6);
}

TEST_F(PhRegistryLayoutTest, TheParameterBlockAndTheFooterPrintWhole) {
    chamber(1, 101, 1, QStringLiteral("Resfriamento 01"));
    opening(100, 1);
    carcasses(100, 1);
    procedencias = QStringLiteral("HIL, CHN, CHL, MI, LG");
    const Document doc = generate();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page& page = doc.page(0);

    // Each text by its frame: a right-aligned one keeps the frame's right
    // edge, a left-aligned one its left edge; none clips.
    const struct {
        const char* text;
        double left, top, width;
        Qt::Alignment kept;
        bool clipped;
    } header[] = {
        {"Registro de pH em Meias Carcaças", 186.267, 11.113, 97.367, Qt::AlignRight, false},
        {"Linha Produção:", 2.117, 18.785, 24.871, Qt::AlignRight, false},
        {"Abate Bovinos", 28.046, 18.785, 105.304, Qt::AlignLeft, false},
        {"Data do Abate:", 5.292, 22.754, 21.696, Qt::AlignRight, false},
        {"15/12/2026", 28.046, 22.754, 26.988, Qt::AlignLeft, false},
        {"Habilitação:", 10.9, 26.723, 16.087, Qt::AlignRight, false},
        {"HIL, CHN, CHL, MI, LG", 28.046, 26.723, 18.711, Qt::AlignLeft, false},
        {"Lote:", 19.95, 30.692, 6.773, Qt::AlignRight, false},
        {"Câmara:", 15.896, 34.396, 11.091, Qt::AlignRight, false},
        {"Situação:", 14.288, 38.1, 12.7, Qt::AlignLeft, false},
        {"Todas", 28.046, 38.1, 26.988, Qt::AlignLeft, false},
        {"R10", 275.696, 41.804, 7.144, Qt::AlignRight, false},
    };
    for (const auto& h : header) {
        std::optional<TextItem> found;
        for (const TextItem& text : findTexts(page, QString::fromUtf8(h.text))) {
            if (std::abs(text.box.top() - (6.35 + h.top)) < 1e-6) found = text;
        }
        ASSERT_TRUE(found) << h.text;
        if (h.kept == Qt::AlignRight)
            EXPECT_NEAR(found->textLeft + found->textWidth, kLeft + h.left + h.width, 1e-6) << h.text;
        else EXPECT_NEAR(found->textLeft, kLeft + h.left, 1e-6) << h.text;
        EXPECT_EQ(found->clipped, h.clipped) << h.text;
    }
    // The list, wider than its frame, grows to the right at its size.
    const TextItem& list = textOn(page, QStringLiteral("HIL, CHN, CHL, MI, LG"));
    EXPECT_GT(list.box.width(), 18.711);
    EXPECT_NEAR(list.box.width(), list.textWidth, 1e-6);
    EXPECT_EQ(doc.fonts()[size_t(list.font)].pointSize, 8);
    // The inspection caption grows to the left of its frame's right edge.
    const TextItem& sif = textOn(page, QStringLiteral("Serviço de Inspeção Federal - 2583 - Barretos - SP"));
    EXPECT_FALSE(sif.clipped);
    EXPECT_NEAR(sif.textLeft + sif.textWidth, kLeft + 267.018 + 4.445, 1e-6);
    EXPECT_GT(sif.textLeft, kLeft);
    const TextItem& title = textOn(page, QStringLiteral("Registro de pH em Meias Carcaças"));
    EXPECT_TRUE(doc.fonts()[size_t(title.font)].bold);
    EXPECT_DOUBLE_EQ(doc.fonts()[size_t(title.font)].pointSize, 14);

    const double footerText = kFooterTop + 19.315;
    for (const char* signature : {"Inspetor de Qualidade", "Supervisor de Qualidade", "Garantia de Qualidade"}) {
        const TextItem& text = textOn(page, QString::fromUtf8(signature));
        EXPECT_NEAR(text.box.top(), kFooterTop + 13.494, 1e-6) << signature;
        EXPECT_FALSE(text.clipped) << signature;
    }
    // Wider than their frames, these print whole and stay on the paper: the
    // product name grows to the right, the page number to the left.
    const TextItem& product = textOn(page, QStringLiteral("KARVENTO Software"));
    const TextItem& pageNumber = textOn(page, QStringLiteral("Página 1 de 1"));
    EXPECT_GT(product.textWidth, 25.823);
    EXPECT_GT(pageNumber.textWidth, 11.113);
    for (const TextItem* text : {&product, &pageNumber}) {
        EXPECT_FALSE(text->clipped) << text->text.toStdString();
        EXPECT_NEAR(text->box.top(), footerText, 1e-6);
    }
    EXPECT_NEAR(product.textLeft, kLeft + 0.794, 1e-6);
    EXPECT_NEAR(pageNumber.textLeft + pageNumber.textWidth, kLeft + 268.553 + 11.113, 1e-6);
    EXPECT_NEAR(textOn(page, QStringLiteral("Usuario:")).box.left(), kLeft + 104.511, 1e-6);
    EXPECT_NEAR(textOn(page, QStringLiteral("TESTE")).box.left(), kLeft + 116.681, 1e-6);
    EXPECT_NEAR(textOn(page, QStringLiteral("Emissão:")).box.left(), kLeft + 221.986, 1e-6);
    const QString today = doc.printTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(textsAt(page, {kLeft + 234.421, footerText}), QStringList({today}));
    for (const TextItem& text : itemsAt(page, {kLeft + 234.421, footerText})) EXPECT_EQ(text.color, QColor(Qt::black));
    for (const QString& text : {QStringLiteral("KARVENTO Software"), QStringLiteral("Usuario:"),
                                QStringLiteral("TESTE"), QStringLiteral("Emissão:"), QStringLiteral("Página 1 de 1")})
        EXPECT_EQ(textOn(page, text).color, QColor(Qt::black)) << text.toStdString();
}

TEST_F(PhRegistryLayoutTest, PhValuesPrintWithTwoDecimalsAndThousandsUnderBrazilianSettings) {
    chamber(1, 101, 1, QStringLiteral("Resfriamento 01"));
    opening(100, 1);
    // More than VALOR_PH's NUMBER(4,2) holds: only to show the mask's
    // grouping. Too wide for its frame even at 5 points, it ends in "…".
    exec(QStringLiteral("DROP TRIGGER HACI_VALOR_PH_PRECISION_INSERT"));
    carcass({.id = 1, .opening = 100, .lot = 70, .sequencia = 1, .a = {5.6, "EX", 1}, .b = {1234.5, "EX", 1}});
    carcass({.id = 2, .opening = 100, .lot = 70, .sequencia = 2, .a = {-0.5, "EX", 1}, .b = {6, "EX", 1}});
    const Document doc = generate();
    const Page& page = doc.page(0);
    const struct {
        int row;
        const char* text;
    } cases[] = {{0, "5,60"}, {1, "1.23…"}, {2, "-0,50"}, {3, "6,00"}};
    for (const auto& c : cases)
        EXPECT_EQ(textsAt(page, {kLeft + 60.722, kFirstReading + c.row * kReadingHeight}),
                  QStringList({QString::fromUtf8(c.text)}))
            << c.text;
}

TEST_F(TwoChambers, ThePdfHasTheLandscapePagesAndTheirTexts) {
    const Document doc = generate();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Report.pdf"));
    writePdf(doc, file);

    const QString info = run(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Report\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts")))) << info.toStdString();

    const QString first = run(QStringLiteral("pdftotext"), {"-layout", "-f", "1", "-l", "1", file, "-"});
    for (const char* text : {"Registro de pH em Meias Carcaças", "Linha Produção:", "Abate Bovinos", "15/12/2026",
                             "Câmara:", "1 - Resfriamento 01", "SEM MATURAÇÃO",
                             "Identificação dos Lotes:", "Conforme Para", "Desclassificação", "4,01", "4,60",
                             "Inspetor de Qualidade", "KARVENTO Software", "Usuario:", "TESTE", "Página 1 de 4"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(text))) << text;
    const QString last = run(QStringLiteral("pdftotext"), {"-layout", "-f", "4", "-l", "4", file, "-"});
    EXPECT_TRUE(last.contains(QStringLiteral("2 - Resfriamento 02")));
    EXPECT_TRUE(last.contains(QStringLiteral("Página 4 de 4")));
}

}  // namespace
