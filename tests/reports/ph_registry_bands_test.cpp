#include "hostdb/host_database.h"
#include "platform/report/output.h"
#include "platform/report/report_generator.h"
#include "platform/report/report_test_support.h"
#include "report_run_fixture.h"
#include "reports/ph_registry/printed_readings.h"
#include "support/statement_trace.h"

#include <QApplication>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

using ph::report::BoxItem;
using ph::report::Document;
using ph::report::TextItem;
using ph::report::test::findTexts;
using ph::report::test::itemsOf;
using ph::report::test::textOn;
using ph::report::test::textsOf;

// The report as a run lays it out, with no window, with the statements traced. Chamber
// 101 (opening 101): lot 7's carcass has reasons 07, an empty code and 12 on
// its band A; lot 3's carcass has none. Chamber 104 (opening 104): one
// carcass of lot 3.
class ReportBandsTest : public ph::test::ReportRunFixture {
protected:
    void SetUp() override {
        ReportRunFixture::SetUp();
        carcass({.id = 3, .opening = 104, .lot = 30, .sequencia = 20});
        module.DBXConnection.close();
        module.DBXConnection.setSqliteSetup([this](QSqlDatabase& d, const ph::Connection& c) {
            ph::hostdb::openSession(d, c.userName(), c.password());
            trace.attach(d);
        });
    }

    void anomalies() {
        for (const char* code : {"07", "", "12"}) anomaly(1, "A", QString::fromLatin1(code));
    }

    // Prints, then lays the report out once more as a second preview would.
    Document pages() {
        print();
        return run->document();
    }

    int statementsLike(const QString& text) const { return int(trace.statements().filter(text).size()); }

    ph::test::StatementTrace trace;
};

TEST_F(ReportBandsTest, TheConformityCellIsRedWithWhiteTextExactlyOnReadingsWithReasons) {
    anomalies();
    const Document document = pages();
    const QRectF cell = run->layout().conformityCell.rect;
    int red = 0;
    int white = 0;
    for (const BoxItem& box : itemsOf<BoxItem>(document.page(0))) {
        if (qAbs(box.box.width() - cell.width()) > 0.01 || qAbs(box.box.height() - cell.height()) > 0.01) continue;
        const bool isRed = box.fill == QColor(255, 0, 0);
        EXPECT_TRUE(isRed || box.fill == QColor(255, 255, 255));
        (isRed ? red : white)++;
        // The conformity text on the same row prints white on red, black on white.
        for (const TextItem& text : itemsOf<TextItem>(document.page(0))) {
            if (qAbs(text.box.left() - box.box.left()) < 0.01 && text.box.top() > box.box.top() &&
                text.box.bottom() <= box.box.bottom() + 0.01) {
                EXPECT_EQ(text.color, isRed ? QColor(255, 255, 255) : QColor(0, 0, 0));
            }
        }
        if (isRed) {
            const QImage page = ph::report::renderPage(document, 0, 96);
            const QPointF inside = (box.box.topLeft() + QPointF(0.6, box.box.height() / 2)) * 96 / 25.4;
            EXPECT_EQ(page.pixelColor(inside.toPoint()), QColor(255, 0, 0));
        }
    }
    EXPECT_EQ(red, 1);  // band A of lot 7's carcass
    EXPECT_EQ(white, 3);  // its band B, and both bands of lot 3's carcass
}

TEST_F(ReportBandsTest, TheEmissionDateShowsOnEveryPageOrOnNone) {
    for (const bool wanted : {true, false}) {
        choices.printsEmissionDate = wanted;
        const Document document = pages();
        ASSERT_GE(document.pageCount(), 2);
        size_t legends = 0;
        for (int index = 0; index < document.pageCount(); ++index) {
            EXPECT_EQ(findTexts(document.page(index), QStringLiteral("Emissão:")).size(), wanted ? 1u : 0u)
                << "page " << index + 1;
            legends += findTexts(document.page(index), QStringLiteral("Legenda")).size();
        }
        // Each chamber's footer finds the legend rows, also after the first.
        EXPECT_EQ(legends, 2u);
    }
}

TEST_F(ReportBandsTest, TheReasonLegendPrintsOnlyWhenTheSelectionHasReasons) {
    Document document = pages();
    const auto legendTitle = [&] {
        return findTexts(document.page(document.pageCount() - 1), QStringLiteral("Motivo Desclassificações")).size();
    };
    EXPECT_EQ(legendTitle(), 0u);
    EXPECT_FALSE(run->layout().reasonLegendSubReport.visible);

    anomalies();
    document = pages();
    EXPECT_EQ(legendTitle(), 1u);
    // "07, , 12": the empty code is written and matches no reason.
    EXPECT_EQ(scratchRows(6, QStringLiteral("CARACTER")), QStringList({"07", "", "12"}));
    const QStringList last = textsOf(document.page(document.pageCount() - 1));
    EXPECT_TRUE(last.contains(QStringLiteral("Contusão grau 2")) && last.contains(QStringLiteral("Hematoma")));
}

// The texts of the reason table on the report's last page, from its title to
// its total; empty when no reason table printed.
QStringList reasonTable(const Document& document) {
    const QStringList texts = textsOf(document.page(document.pageCount() - 1));
    const qsizetype title = texts.indexOf(QStringLiteral("Motivo Desclassificações"));
    if (title < 0) return {};
    return texts.mid(title, texts.indexOf(QStringLiteral("Inspetor de Qualidade"), title) - title);
}

// The run needs no widget: it lays its pages out, legends and header lists
// included, with no window of any kind created.
TEST_F(ReportBandsTest, ARunPrintsItsDocumentWithNoWindowCreated) {
    anomalies();
    choices.lists.lots = {QStringLiteral("7"), QStringLiteral("3")};
    const Document document = print();
    EXPECT_TRUE(QApplication::allWidgets().isEmpty());
    ASSERT_GE(document.pageCount(), 2);
    const QStringList first = textsOf(document.page(0));
    for (const char* shown : {"1 - Resfriamento 01", "7, 3", "<Todas>", "Abate Bovinos"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_EQ(reasonTable(document).mid(4),
              QStringList({"07", "Contusão grau 2", "1", "12", "Hematoma", "1", "Total", "2"}));
}

TEST_F(ReportBandsTest, EachRunsReasonTableCountsTheReadingsOfThatRunOnly) {
    anomalies();  // chamber 101: 07, an empty code and 12
    anomaly(3, "A", QStringLiteral("12"));  // chamber 104
    anomaly(3, "B", QStringLiteral("12"));
    // Chamber 104's readings end with another final origin than their pH
    // origin, so the totals of a run restricted to CHN have no rows.
    exec(QStringLiteral("UPDATE REGISTRO_ABATE SET PROCEDENCIA_FINAL = 1 WHERE ID_REGISTRO_ABATE = 3"));
    const QStringList heading = {"Motivo Desclassificações", "Código", "Descrição", "Quantidade"};

    EXPECT_EQ(reasonTable(pages()),
              heading + QStringList({"07", "Contusão grau 2", "1", "12", "Hematoma", "3", "Total", "4"}));

    choices.dataAbate = kDay.addDays(1);  // a day without readings
    EXPECT_EQ(reasonTable(pages()), QStringList());
    EXPECT_EQ(scratchRows(5), QStringList());
    EXPECT_EQ(scratchRows(6), QStringList());

    choices.dataAbate = kDay;
    choices.lists.qualifications = {QStringLiteral("CHN")};
    choices.lists.chambers = {QStringLiteral("104")};
    EXPECT_EQ(reasonTable(pages()), heading + QStringList({"12", "Hematoma", "2", "Total", "2"}));
    EXPECT_EQ(scratchRows(5, QStringLiteral("CARACTER")), QStringList({"CHN", "CHN"}));
}

// What a section of a page (a chamber opening, from its chamber header to
// the next one) shows, read by where the layout puts each field.
struct Section {
    QString maturation;
    QString opened;
    QStringList lots;
    QString heads;
    QStringList readings;  // pH values, sorted
    QStringList totals;  // the quantities, then their sum
    QString phHeading;

    bool operator==(const Section&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Section& s) {
        return out << (QStringList{s.maturation, s.opened, s.lots.join(' '), s.heads, s.readings.join(' '),
                                   s.totals.join(' '), s.phHeading})
                          .join(QStringLiteral(" | "))
                          .toStdString();
    }
};

std::vector<Section> sectionsOf(const ph::report::Page& page, const QString& chamber) {
    constexpr double kLeft = 6.35;
    const auto at = [](const TextItem& text, double left) { return qAbs(text.box.left() - (kLeft + left)) < 1e-6; };
    std::vector<double> tops;
    for (const TextItem& name : findTexts(page, chamber)) tops.push_back(name.box.top());
    std::sort(tops.begin(), tops.end());
    std::vector<Section> sections(tops.size());
    for (const TextItem& text : itemsOf<TextItem>(page)) {
        const auto next = std::upper_bound(tops.begin(), tops.end(), text.box.top() + 1);
        if (next == tops.begin()) continue;
        const double top = *(next - 1);
        Section& s = sections[size_t(next - tops.begin() - 1)];
        const double row = text.box.top() - top;
        if (at(text, 244.475)) s.maturation = text.text;
        else if (at(text, 27.252) && qAbs(row - (9.79 - 0.794)) < 1e-6) s.opened = text.text;
        else if (qAbs(text.box.width() - 3.175) < 1e-6 && !text.text.isEmpty()) s.lots << text.text;
        else if (at(text, 245.798)) s.heads = text.text;
        else if ((at(text, 60.722) || at(text, 142.748 + 60.722)) && text.text.contains(',')) s.readings << text.text;
        else if (at(text, 46.302)) s.totals << text.text;
        else if (at(text, 74.613) && text.text.startsWith(QStringLiteral("pH"))) s.phHeading = text.text;
    }
    for (Section& s : sections) s.readings.sort();
    return sections;
}

TEST_F(ReportBandsTest, EachOpeningOfAChamberPrintsAsASectionOfItsOwn) {
    // A second opening of chamber 101 on the day, with maturation, two hours
    // later: lots 8 and 3, three carcasses.
    opening(107, 1, 1, std::nullopt, QStringLiteral("2026-12-15 09:00:00"), QStringLiteral("2026-12-17 09:30:00"));
    carcass({.id = 10, .opening = 107, .lot = 80, .sequencia = 30, .a = {5.71}, .b = {5.72}});
    carcass({.id = 11, .opening = 107, .lot = 30, .sequencia = 31, .a = {5.73}, .b = {5.74}});
    carcass({.id = 12, .opening = 107, .lot = 80, .sequencia = 32, .a = {5.75}, .b = {5.76}});

    const Document document = pages();
    // The second section does not fit below the first: it starts the next
    // page with its header; chamber 104 still starts a page of its own.
    ASSERT_EQ(document.pageCount(), 3);
    const std::vector<Section> expected = {
        {"SEM MATURAÇÃO",
         "15/12/2026 07:00:00",
         {"3", "7"},
         "2",
         {"5,60", "5,60", "6,20", "6,30"},
         {"2", "2", "4"},
         "pH Aceito"},
        {"MATURAÇÃO",
         "15/12/2026 09:00:00",
         {"3", "8"},
         "3",
         {"5,71", "5,72", "5,73", "5,74", "5,75", "5,76"},
         {"6", "6"},
         "pH Aceito Maturacao"},
    };
    const QString chamber = QStringLiteral("1 - Resfriamento 01");
    EXPECT_EQ(sectionsOf(document.page(0), chamber), std::vector<Section>({expected[0]}));
    EXPECT_EQ(sectionsOf(document.page(1), chamber), std::vector<Section>({expected[1]}));
    EXPECT_EQ(sectionsOf(document.page(2), QStringLiteral("4 - Resfriamento 04")).size(), 1u);
}

TEST_F(ReportBandsTest, TotalsWithoutRowsStillPrintTheirTableAndTheLegendsBelow) {
    // Chamber 104's carcass: pH origin CHN (its lot's), final origin HIL; the
    // totals statement filters on the final origin and finds nothing for CHN.
    anomaly(3, "A", QStringLiteral("12"));
    exec(QStringLiteral("UPDATE REGISTRO_ABATE SET PROCEDENCIA_FINAL = 1 WHERE ID_REGISTRO_ABATE = 3"));
    exec(QStringLiteral("UPDATE HISTORICO_ABERTURA_CAMARA_ITEM SET ID_DESTINO_ABATE = 2 WHERE ID_REGISTRO_ABATE = 3"));
    choices.lists.qualifications = {QStringLiteral("CHN")};
    choices.lists.chambers = {QStringLiteral("104")};

    const Document document = pages();
    ASSERT_EQ(document.pageCount(), 1);
    const std::vector<Section> sections = sectionsOf(document.page(0), QStringLiteral("4 - Resfriamento 04"));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].readings, QStringList({"5,60", "5,60"}));
    EXPECT_EQ(sections[0].totals, QStringList({"0"}));  // no quantity rows, a total of 0
    EXPECT_EQ(sections[0].phHeading, QStringLiteral("pH Aceito"));
    const QStringList texts = textsOf(document.page(0));
    for (const char* shown : {"Total de Meias Carcaças", "Status", "Quantidade", "Legenda", "CHN - China", "<= 6,00"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_EQ(reasonTable(document).mid(4), QStringList({"12", "Hematoma", "1", "Total", "1"}));
}

// The plant records readings while the register prints. Another connection
// writes a carcass into opening 101 once the run has read its openings: none
// of the run's statements sees it (the readings and totals agree with the
// head count read first), the writer is not held up, and the next run
// prints it.
TEST_F(ReportBandsTest, EveryStatementOfARunReadsTheDatabaseAsItsOpeningsWereRead) {
    {
        QSqlQuery wal(db.raw());
        ASSERT_TRUE(wal.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && wal.next());
        ASSERT_EQ(wal.value(0).toString(), QStringLiteral("wal"));
    }
    bool written = false;
    run->data().cds_Relatorio.afterOpen = [&](ph::ClientDataSet&) {
        if (written) return;
        carcass({.id = 9, .opening = 101, .lot = 70, .sequencia = 40, .a = {5.9}, .b = {5.9}});
        written = true;
    };
    QStringList totals;  // the sum of each opening's totals, as the run read them
    run->data().CDS_Total.afterOpen = [&](ph::ClientDataSet& t) {
        totals << t.value(QStringLiteral("QTDE_TOTAL")).toString();
    };
    const ph::PrintedReadingsRecorder printed(*run);
    const auto readingsOf = [&](const QString& chamber) {
        int rows = 0;
        for (const auto& row : printed.readings().rows) rows += row.front().text == chamber;
        return rows;
    };
    const QString chamber = QStringLiteral("1 - Resfriamento 01");

    print();
    ASSERT_TRUE(written);
    run->data().cds_Relatorio.first();
    ASSERT_EQ(run->data().cds_Relatorio.value(QStringLiteral("DESCRICAO_CAMARA")).toString(), chamber);
    EXPECT_EQ(run->data().cds_Relatorio.value(QStringLiteral("TOTAL_CABECAS_CAMARA")).toDouble(), 2);
    EXPECT_EQ(readingsOf(chamber), 4);
    EXPECT_EQ(totals.value(0), QStringLiteral("4"));

    totals.clear();
    print();
    EXPECT_EQ(readingsOf(chamber), 6);
    EXPECT_EQ(totals.value(0), QStringLiteral("6"));
}

// Opening 101's approved and rejected half carcasses share their (empty)
// conformity text: each of the two totals rows says which it counts, inside
// the table's Status column, above its count.
TEST_F(ReportBandsTest, EachTotalsRowSaysWhetherItCountsApprovedOrRejectedHalfCarcasses) {
    const Document document = pages();
    const ph::report::Page& page = document.page(0);
    constexpr double kLeft = 6.35;
    const QRectF status(kLeft, 0, 41.54, 297);
    for (const char* situation : {"Número de Carcaças Aprovadas:", "Número de Carcaças Reprovadas:"}) {
        const TextItem& text = textOn(page, QString::fromUtf8(situation));
        EXPECT_FALSE(text.clipped) << situation;
        EXPECT_GE(text.textLeft, status.left()) << situation;
        EXPECT_LE(text.textRect().right(), status.right()) << situation;
        int counts = 0;
        for (const TextItem& quantity : findTexts(page, QStringLiteral("2"))) {
            const bool sameRow = quantity.box.top() > text.box.top() && quantity.box.top() < text.box.top() + 6.35;
            counts += sameRow && qAbs(quantity.box.left() - (kLeft + 46.302)) < 1e-6;
        }
        EXPECT_EQ(counts, 1) << situation;
    }
}

TEST_F(ReportBandsTest, ADayWithoutReadingsSaysSoUnderTheUsersOwnChoices) {
    // The line, date and situation of the parameter block, as printed.
    const auto printedChoices = [](const ph::report::Page& page) {
        QStringList shown;
        for (const double top : {18.785, 22.754, 38.1}) {
            QStringList at;
            for (const TextItem& text : itemsOf<TextItem>(page))
                if (qAbs(text.box.left() - (6.35 + 28.046)) < 1e-6 && qAbs(text.box.top() - (6.35 + top)) < 1e-6)
                    at << text.text;
            shown << at.join(QStringLiteral(" + "));
        }
        return shown;
    };
    const QString noReadings = QStringLiteral("Nenhuma leitura de pH para os filtros escolhidos.");
    choices.situacao = 0;

    choices.dataAbate = kDay.addDays(1);
    Document document = pages();
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_EQ(printedChoices(document.page(0)), QStringList({"Abate Bovinos", "16/12/2026", "Conforme"}));
    const TextItem& line = textOn(document.page(0), noReadings);
    EXPECT_GT(line.box.top(), 6.35 + 47.625);  // in the page body, below the page header

    choices.dataAbate = kDay;
    document = pages();
    EXPECT_EQ(printedChoices(document.page(0)), QStringList({"Abate Bovinos", "15/12/2026", "Conforme"}));
    for (int page = 0; page < document.pageCount(); ++page)
        EXPECT_TRUE(findTexts(document.page(page), noReadings).empty());
}

// The top and bottom of what a primitive paints, in page millimetres.
std::pair<double, double> verticalExtent(const ph::report::Primitive& item) {
    if (const auto* line = std::get_if<ph::report::LineItem>(&item))
        return std::minmax(line->line.y1(), line->line.y2());
    const QRectF box = std::visit(
        [](const auto& p) {
            if constexpr (std::is_same_v<std::decay_t<decltype(p)>, ph::report::LineItem>) return QRectF();
            else return p.box;
        },
        item);
    return {box.top(), box.bottom()};
}

TEST_F(ReportBandsTest, AChamberOfManyLotsPrintsEachReadingOnceAndNothingOverTheFooter) {
    // 170 lots of one carcass each: the lot list runs 25 rows, taller than a page body.
    chamber(7, 106, 6, QStringLiteral("Resfriamento 06"));
    exec(QStringLiteral("INSERT INTO ENDERECO_ALMOXARIFADO VALUES (7, 1, 7, 'C06')"));
    opening(107, 7);
    for (int n = 0; n < 170; ++n) {
        lot(1000 + n, 10 + n, 1);
        carcass({.id = 1000 + n,
                 .opening = 107,
                 .lot = 1000 + n,
                 .sequencia = n + 1,
                 .numeroDia = QStringLiteral("D%1").arg(n + 1, 4, 10, QLatin1Char('0'))});
    }
    choices.lists.chambers = {QStringLiteral("106")};

    const Document document = pages();
    EXPECT_LT(document.pageCount(), 12);
    // Each half carcass once; the lot list once, not once per page.
    for (int n = 1; n <= 170; ++n) {
        size_t prints = 0;
        const QString dia = QStringLiteral("D%1").arg(n, 4, 10, QLatin1Char('0'));
        for (int page = 0; page < document.pageCount(); ++page) prints += findTexts(document.page(page), dia).size();
        EXPECT_EQ(prints, 2u) << dia.toStdString();
    }
    int lotNumbers = 0;
    const double footerTop = 210 - 6.35 - 22.49;
    for (int page = 0; page < document.pageCount(); ++page) {
        int lotNumbersOnPage = 0;
        for (const TextItem& text : itemsOf<TextItem>(document.page(page)))
            if (qAbs(text.box.width() - 3.175) < 1e-6 && !text.text.isEmpty()) ++lotNumbersOnPage;
        lotNumbers += lotNumbersOnPage;
        // Every page names its chamber: the lot list running onto a page goes
        // on under the chamber's title bar, and a page of readings has one too.
        EXPECT_EQ(findTexts(document.page(page), QStringLiteral("6 - Resfriamento 06")).size(), 1u) << page + 1;
        // Everything on the page ends above the footer or belongs to it.
        for (const ph::report::Primitive& item : document.page(page)) {
            const auto [top, bottom] = verticalExtent(item);
            EXPECT_TRUE(bottom <= footerTop + 1e-6 || top >= footerTop - 1e-6) << "page " << page + 1 << ": " << top;
        }
        // The header printed again on a later page says where the lots are.
        const bool reprinted = page > 0 && lotNumbersOnPage == 0;
        EXPECT_EQ(findTexts(document.page(page), QStringLiteral("170 lotes (ver início da abertura)")).size(),
                  reprinted ? 1u : 0u)
            << page + 1;
    }
    EXPECT_EQ(lotNumbers, 170);
    EXPECT_EQ(statementsLike(QStringLiteral("DISTINCT T.LOTE")), 2);  // once in each of the two runs
}

// An opening of 400 readings is read as its section prints. A run that ends
// inside it (here the preview is left while it lays the pages out) leaves
// no statement under way once the run's read of the database is over, and
// the next run prints the section whole.
TEST_F(ReportBandsTest, ARunEndedInsideALongSectionLeavesNoStatementUnderWay) {
    chamber(7, 106, 6, QStringLiteral("Resfriamento 06"));
    exec(QStringLiteral("INSERT INTO ENDERECO_ALMOXARIFADO VALUES (7, 1, 7, 'C06')"));
    opening(107, 7);
    lot(1000, 10, 1);
    for (int n = 0; n < 200; ++n) carcass({.id = 1000 + n, .opening = 107, .lot = 1000, .sequencia = n + 1});
    choices.lists.chambers = {QStringLiteral("106")};

    {
        ph::ReadSnapshot snapshot(module.DBXConnection);
        run->start(choices);
        ph::report::ReportGenerator generator(run->report());
        generator.OnProgress = [&](int pagesDone) {
            if (pagesDone == 2) {
                EXPECT_TRUE(ph::test::statementUnderWay(module.DBXConnection));
                generator.cancel();
            }
        };
        EXPECT_THROW(generator.generate(), ph::report::GenerationCancelled);
        snapshot.commit();
    }
    EXPECT_FALSE(ph::test::statementUnderWay(module.DBXConnection));

    const ph::PrintedReadingsRecorder printed(*run);
    const Document document = print();
    EXPECT_GT(document.pageCount(), 2);
    EXPECT_EQ(printed.readings().rows.size(), 400u);
}

TEST_F(ReportBandsTest, TheLotsOfAnOpeningAreReadOncePerRunAndAShortListPrintsOnEveryPage) {
    // Chamber 101 gets a second opening; each of its two openings runs over
    // two pages.
    opening(107, 1);
    for (int n = 0; n < 40; ++n) {
        carcass({.id = 100 + n, .opening = 101, .lot = n % 2 ? 70 : 30, .sequencia = 100 + n});
        carcass({.id = 200 + n, .opening = 107, .lot = 80, .sequencia = 200 + n});
    }
    choices.lists.chambers = {QStringLiteral("101")};
    print();
    trace.clear();
    const Document document = run->document();
    EXPECT_EQ(statementsLike(QStringLiteral("DISTINCT T.LOTE")), 2);
    int headers = 0;
    for (int page = 0; page < document.pageCount(); ++page) {
        for (const Section& section : sectionsOf(document.page(page), QStringLiteral("1 - Resfriamento 01"))) {
            ++headers;
            EXPECT_TRUE(section.lots == QStringList({"3", "7"}) || section.lots == QStringList({"8"})) << section;
        }
    }
    EXPECT_GT(headers, 4);  // printed again on the further pages of each opening
}

TEST_F(ReportBandsTest, TheLogoIsFetchedOncePerRun) {
    pages();
    pages();
    EXPECT_EQ(statementsLike(QStringLiteral("LOGOTIPO")), 1);
    EXPECT_EQ(run->layout().logo.tag, 1);
}

TEST_F(ReportBandsTest, TheHeaderShowsTheListsOfTheLastRun) {
    const auto lotText = [](const Document& document) {
        QStringList shown;
        for (const TextItem& text : itemsOf<TextItem>(document.page(0)))
            if (qAbs(text.box.top() - (6.35 + 30.692)) < 0.01 && qAbs(text.box.left() - (6.35 + 28.046)) < 0.01)
                shown << text.text;
        return shown;
    };
    EXPECT_EQ(lotText(pages()), QStringList({"<Todas>"}));
    choices.lists.lots = {QStringLiteral("7"), QStringLiteral("3")};
    EXPECT_EQ(lotText(pages()), QStringList({"7, 3"}));
    choices.lists.lots = {QStringLiteral("3")};
    EXPECT_EQ(lotText(pages()), QStringList({"3"}));
}

}  // namespace
