#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "platform/report/text_metrics.h"
#include "report_run_fixture.h"

#include <optional>

namespace {

using namespace ph::report;

const QString kSisbov = QStringLiteral("105350012345678");
const QString kLots = QStringLiteral("3, 7, 8, 21, 22, 23");
const QString kChambers = QStringLiteral("101, 102, 104");
constexpr double kDotsPerInch = 200;

// The R10 with long filter lists, a 15-digit SISBOV and a reading with
// twelve reason codes, as a run prints it.
class ReportFitTest : public ph::test::ReportRunFixture {
protected:
    void SetUp() override {
        ReportRunFixture::SetUp();
        for (const int sequencia : {21, 22, 23}) lot(100 + sequencia, sequencia, 1);  // lots the list names
        carcass({.id = 3, .opening = 101, .lot = 70, .sequencia = 14, .brinco = kSisbov});
        for (int code = 1; code <= 12; ++code) anomaly(3, "A", QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')));
        choices.lists.lots = kLots.split(QStringLiteral(", "));
        choices.lists.chambers = kChambers.split(QStringLiteral(", "));
    }

    // The report as a second preview lays it out again after a print.
    Document printed() {
        print();
        EXPECT_GT(run->data().cds_Relatorio.recordCount(), 0);
        return run->document();
    }

    // The page's ink: as laid out, or with every text painted whole, as if
    // no frame clipped it.
    static QImage ink(Document document, int index, bool whole) {
        if (whole) {
            Page& page = document.page(index);
            for (size_t at = 0; at < page.size(); ++at) {
                Primitive item = page.at(at);
                if (auto* text = std::get_if<TextItem>(&item)) text->clipped = false;
                page.replace(at, item);
            }
        }
        return renderPage(document, index, kDotsPerInch);
    }

    // The one text item of the page that starts with `start`.
    static TextItem startingWith(const Page& page, const QString& start) {
        std::optional<TextItem> found;
        for (const TextItem& text : ph::report::test::itemsOf<TextItem>(page)) {
            if (text.text.startsWith(start)) {
                EXPECT_FALSE(found) << start.toStdString();
                found = text;
            }
        }
        if (!found) ADD_FAILURE() << "no text starting with " << start.toStdString();
        return found.value_or(TextItem());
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

// Every place of the page where lines, one under the other in one frame,
// spell `value`: the lines of each.
std::vector<std::vector<TextItem>> spellings(const Page& page, const QString& value) {
    const std::vector<TextItem> texts = ph::report::test::itemsOf<TextItem>(page);
    std::vector<std::vector<TextItem>> found;
    for (const TextItem& first : texts) {
        if (first.text.isEmpty() || !value.startsWith(first.text)) continue;
        std::vector<TextItem> lines{first};
        QString rest = value.mid(first.text.size());
        while (!rest.isEmpty()) {
            const TextItem* below = nullptr;
            for (const TextItem& text : texts) {
                if (qAbs(text.box.left() - first.box.left()) > 1e-6 || text.box.top() <= lines.back().box.top() + 1e-6)
                    continue;
                if (!below || text.box.top() < below->box.top()) below = &text;
            }
            if (!below || below->text.isEmpty() || !rest.startsWith(below->text)) break;
            lines.push_back(*below);
            rest = rest.mid(below->text.size());
        }
        if (rest.isEmpty()) found.push_back(lines);
    }
    return found;
}

// The lines of a text each inside its frame, set at the smallest size when
// more than one; every box around the first line reaches below the last.
void expectWholeInItsBoxes(const Document& doc, const Page& page, const std::vector<TextItem>& lines,
                           const std::string& what) {
    for (const TextItem& line : lines) {
        EXPECT_FALSE(line.clipped) << what;
        EXPECT_GE(line.textLeft, line.box.left() - 1e-9) << what;
        EXPECT_LE(line.textRect().right(), line.box.right() + 1e-9) << what;
        if (lines.size() > 1) {
            EXPECT_EQ(doc.fonts()[size_t(line.font)].pointSize, kSmallestFittedPoints) << what;
        }
    }
    const TextItem& top = lines.front();
    const TextItem& bottom = lines.back();
    for (const BoxItem& box : ph::report::test::itemsOf<BoxItem>(page)) {
        if (box.box.left() > top.textLeft || box.box.right() < top.textRect().right() ||
            box.box.top() > top.box.top() || box.box.bottom() < top.baseline)
            continue;
        EXPECT_GE(box.box.bottom(), bottom.baseline) << what << " runs out of a box";
    }
}

// The SISBOV prints whole inside its cell, set smaller.
TEST_F(ReportFitTest, TheSisbovPrintsWholeSetSmaller) {
    const Document doc = printed();
    const Page& page = doc.page(0);
    const auto sisbovs = ph::report::test::findTexts(page, kSisbov);
    ASSERT_EQ(sisbovs.size(), 2u);  // one per half carcass
    for (const TextItem& sisbov : sisbovs) {
        EXPECT_FALSE(sisbov.clipped);
        EXPECT_GE(doc.fonts()[size_t(sisbov.font)].pointSize, kSmallestFittedPoints);
        EXPECT_LT(doc.fonts()[size_t(sisbov.font)].pointSize, 7);
        EXPECT_GE(sisbov.textLeft, sisbov.box.left());
        EXPECT_LE(sisbov.textRect().right(), sisbov.box.right() + 1e-9);
    }
}

// A chamber's number and name (60 letters at most) print whole, at their
// size, along the title bar.
TEST_F(ReportFitTest, AChamberWithTheLongestNamePrintsWholeAlongItsTitleBar) {
    const QString name = QString(60, QLatin1Char('W'));
    exec(QStringLiteral("UPDATE CAMARA SET DESCRICAO = '%1' WHERE ID_CAMARA = 1").arg(name));
    const Document doc = printed();
    const TextItem& title = ph::report::test::textOn(doc.page(0), QStringLiteral("1 - ") + name);
    EXPECT_EQ(doc.fonts()[size_t(title.font)].pointSize, 9);
    EXPECT_FALSE(title.clipped);
    EXPECT_LE(title.textRect().right(), 6.35 + 243.682);
}

// Codes and lots are what the inspector looks up: one that does not fit its
// frame at the smallest size is never cut but wraps, each line inside the
// frame, and every box around it grows to hold the lines: a lot past 99,999
// in the chamber header and the readings, the twelve reason codes of a
// reading, a reason code longer than its column in the reason table.
TEST_F(ReportFitTest, CodesAndLotsThatDoNotFitWrapAndTheirRowGrows) {
    const QString longCode = QStringLiteral("CONTUSAOGR");
    exec(QStringLiteral("INSERT INTO MOTIVO_DESCLASSIFICACAO VALUES ('%1', 'Contusão grave')").arg(longCode));
    anomaly(3, "B", longCode);
    lot(71, 123456, 1);
    carcass({.id = 4, .opening = 101, .lot = 71, .sequencia = 15});
    choices.lists.lots << QStringLiteral("123456");

    const Document doc = printed();
    const struct {
        QString value;
        size_t printed;  // times, whole
        size_t wrapped;  // of them on more than one line
    } identifiers[] = {
        {QStringLiteral("01,02,03,04,05,06,07,08,09,10,11,12"), 1, 1},
        {QStringLiteral("123456"), 3, 3},  // the lot list, bands A and B
        {longCode, 2, 1},  // the reading's reason fits; the reason table's column does not
    };
    for (const auto& identifier : identifiers) {
        const std::string what = identifier.value.toStdString();
        size_t printed = 0;
        size_t wrapped = 0;
        for (int index = 0; index < doc.pageCount(); ++index) {
            for (const std::vector<TextItem>& lines : spellings(doc.page(index), identifier.value)) {
                ++printed;
                wrapped += lines.size() > 1;
                expectWholeInItsBoxes(doc, doc.page(index), lines, what);
            }
        }
        EXPECT_EQ(printed, identifier.printed) << what;
        EXPECT_EQ(wrapped, identifier.wrapped) << what;
    }
    for (int index = 0; index < doc.pageCount(); ++index) {
        for (const Primitive& item : doc.page(index)) {
            const auto* text = std::get_if<TextItem>(&item);
            if (text) {
                EXPECT_FALSE(text->text.contains(QChar(0x2026))) << text->text.toStdString();
            }
        }
    }
}

}  // namespace
