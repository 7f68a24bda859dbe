#include "numbered_report.h"
#include "report_test_support.h"

#include "platform/core/fonts.h"
#include "platform/report/text_finder.h"
#include "platform/report/text_metrics.h"

using namespace ph::report;
using namespace ph::report::test;

namespace {

// Positions on the page summed as doubles.
constexpr double kEpsilon = 1e-6;

class TextFinderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ph::substituteFonts(); }
};

// Adds a page holding `texts`, one under another in 8-point Arial, laid out
// as the report lays its texts out.
void addPage(Document& document, const QStringList& texts) {
    Page& page = document.addPage();
    const FontSpec font;
    double top = 10;
    for (const QString& text : texts) {
        TextItem item;
        item.box = QRectF(20, top, 150, 4);
        item.text = text;
        item.font = document.fontIndex(font);
        TextMetrics::instance().layOut(item, font);
        page.append(item);
        top += 5;
    }
}

Document documentOf(const std::vector<QStringList>& pages) {
    Document document(PageSetup{}, QDateTime());
    for (const QStringList& texts : pages) addPage(document, texts);
    return document;
}

TextItem textItem(const Document& document, int page, int item) {
    return std::get<TextItem>(document.page(page).at(size_t(item)));
}

double widthOf(const Document& document, const TextItem& item, const QString& text) {
    return TextMetrics::instance().width(document.fonts()[size_t(item.font)], text);
}

// Every match of a needle, in order: the page, the text item and the
// characters of its text found.
struct Found {
    int page;
    int item;
    int from;
    int length;
};

TEST_F(TextFinderTest, FindsEachOccurrenceWithoutCaseOrAccentsWhereItsCharactersShow) {
    const Document document = documentOf({
        {"Câmara de Maturação 01", "pH 5,57", "Lote 12 - 5,57 e 5,58"},
        {"MATURAÇÃO", "SISBOV 105350012345678"},
        {"Motivo 07"},
    });
    const struct {
        const char* needle;
        std::vector<Found> found;
    } cases[] = {
        {"maturacao", {{0, 0, 10, 9}, {1, 0, 0, 9}}},
        {"MATURAÇÃO", {{0, 0, 10, 9}, {1, 0, 0, 9}}},
        {"mAtUrAçAo", {{0, 0, 10, 9}, {1, 0, 0, 9}}},
        {"camara", {{0, 0, 0, 6}}},
        {"5,57", {{0, 1, 3, 4}, {0, 2, 10, 4}}},
        {"5,5", {{0, 1, 3, 3}, {0, 2, 10, 3}, {0, 2, 17, 3}}},
        {"12345678", {{1, 1, 14, 8}}},
        {"motivo 07", {{2, 0, 0, 9}}},
        {"55", {}},
        {"lote 13", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.needle);
        TextFinder finder;
        finder.setNeedle(QString::fromUtf8(c.needle));
        finder.searchPages(document, document.pageCount());
        EXPECT_EQ(finder.pagesSearched(), c.found.empty() && !*c.needle ? 0 : document.pageCount());
        ASSERT_EQ(finder.matches().size(), c.found.size());
        EXPECT_EQ(finder.current(), c.found.empty() ? -1 : 0);
        for (size_t i = 0; i < c.found.size(); ++i) {
            const Found& expected = c.found[i];
            const TextMatch& match = finder.matches()[i];
            const TextItem& item = textItem(document, expected.page, expected.item);
            SCOPED_TRACE(item.text.toStdString());
            EXPECT_EQ(match.page, expected.page);
            ASSERT_EQ(match.rects.size(), 1);
            const QRectF rect = match.rects.front();
            // On the item's line, as wide as the characters found, from where
            // the characters before them end.
            EXPECT_LT(rect.top(), item.baseline);
            EXPECT_GT(rect.bottom(), item.baseline);
            EXPECT_GE(rect.top(), item.box.top() - kEpsilon);
            const QString before = item.text.left(expected.from);
            const QString shown = item.text.mid(expected.from, expected.length);
            EXPECT_NEAR(rect.left(), item.textLeft + widthOf(document, item, before), 0.05);
            EXPECT_NEAR(rect.width(), widthOf(document, item, shown), 0.1);
            if (expected.from == 0) {
                EXPECT_NEAR(rect.left(), item.textLeft, kEpsilon);
            } else {
                EXPECT_GT(rect.left(), item.textLeft + 0.5);
            }
            if (expected.from + expected.length == item.text.size()) {
                EXPECT_NEAR(rect.right(), item.textRect().right(), kEpsilon);
            } else {
                EXPECT_LT(rect.right(), item.textRect().right() - 0.5);
            }
        }
    }
}

// A right-aligned or centred text is found where it shows.
TEST_F(TextFinderTest, FindsAnAlignedTextWhereItShows) {
    for (const Qt::Alignment alignment : {Qt::AlignRight, Qt::AlignHCenter}) {
        Document document(PageSetup{}, QDateTime());
        TextItem item;
        item.box = QRectF(20, 10, 80, 4);
        item.text = QStringLiteral("Lote 12");
        item.alignment = alignment;
        const FontSpec font;
        item.font = document.fontIndex(font);
        TextMetrics::instance().layOut(item, font);
        document.addPage().append(item);
        TextFinder finder;
        finder.setNeedle(QStringLiteral("12"));
        finder.searchPages(document, 1);
        ASSERT_EQ(finder.matches().size(), 1u);
        const QRectF rect = finder.matches().front().rects.front();
        if (alignment == Qt::AlignRight) {
            EXPECT_NEAR(rect.right(), item.box.right(), kEpsilon);
        } else {
            EXPECT_NEAR(rect.right(), item.box.center().x() + item.textWidth / 2, kEpsilon);
        }
        EXPECT_NEAR(rect.width(), TextMetrics::instance().width(font, QStringLiteral("12")), 0.05);
    }
}

// What a frame clips away does not show, so it is not found; a match cut
// by the frame is marked where it shows.
TEST_F(TextFinderTest, WhatAFrameClipsAwayIsNotFound) {
    Document document(PageSetup{}, QDateTime());
    TextItem item;
    item.box = QRectF(20, 10, 12, 4);
    item.text = QStringLiteral("Lote 12 - Propriedade Santa Fé");
    const FontSpec font;
    item.font = document.fontIndex(font);
    TextMetrics::instance().layOut(item, font);
    ASSERT_TRUE(item.clipped);
    document.addPage().append(item);
    const auto found = [&](const char* needle) {
        TextFinder finder;
        finder.setNeedle(QString::fromUtf8(needle));
        finder.searchPages(document, 1);
        return finder.matches();
    };
    EXPECT_EQ(found("lote").size(), 1u);
    EXPECT_TRUE(found("santa fe").empty());
    const auto cut = found("lote 12 - propriedade");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_NEAR(cut.front().rects.front().right(), item.box.right(), kEpsilon);
}

// Texts the layout wrapped onto several lines are found as the texts they
// were: a SISBOV broken between two digits, a chamber's name broken at a
// blank; a match across the break is marked on both lines.
TEST_F(TextFinderTest, FindsAWrappedTextAcrossItsLines) {
    const struct {
        const char* text;
        double width;  // of the frame, mm
        WrappedFrom break_;
        QString joint;  // what stands between two lines in the text
    } cases[] = {
        {"105350012345678", 8, WrappedFrom::WithinWord, QString()},
        {"Câmara de Maturação 01", 12, WrappedFrom::AtBlank, QStringLiteral(" ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        Report report;
        setPlainPage(report);
        report.pageHeader.height = 20;
        Label& label = report.pageHeader.add<Label>(QRectF(10, 0, c.width, 3), text);
        label.font = FontSpec{.pointSize = 7};
        label.shrinkToFit = true;
        label.identifier = true;
        const Document document = generate(report);
        const auto lines = itemsOf<TextItem>(document.page(0));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].wrappedFrom, WrappedFrom::None);
        QString joined = lines[0].text;
        for (size_t line = 1; line < lines.size(); ++line) {
            EXPECT_EQ(lines[line].wrappedFrom, c.break_) << line;
            joined += c.joint + lines[line].text;
        }
        ASSERT_EQ(joined, text);

        const auto find = [&](const QString& needle) {
            TextFinder finder;
            finder.setNeedle(needle);
            finder.searchPages(document, 1);
            return finder.matches();
        };
        // The whole text: a rectangle on each line, one under the other.
        const auto whole = find(text.toLower());
        ASSERT_EQ(whole.size(), 1u);
        ASSERT_EQ(whole.front().rects.size(), qsizetype(lines.size()));
        for (size_t line = 0; line < lines.size(); ++line) {
            const QRectF rect = whole.front().rects[qsizetype(line)];
            EXPECT_NEAR(rect.left(), lines[line].textLeft, kEpsilon);
            EXPECT_NEAR(rect.right(), lines[line].textRect().right(), kEpsilon);
            if (line > 0) {
                EXPECT_GT(rect.top(), whole.front().rects[qsizetype(line) - 1].top());
            }
        }
        // The end of the first line and the start of the second.
        const QString across = lines[0].text.right(2) + c.joint + lines[1].text.left(2);
        const auto split = find(across);
        ASSERT_EQ(split.size(), 1u);
        ASSERT_EQ(split.front().rects.size(), 2);
        EXPECT_NEAR(split.front().rects[0].right(), lines[0].textRect().right(), kEpsilon);
        EXPECT_NEAR(split.front().rects[1].left(), lines[1].textLeft, kEpsilon);
        // Lines of two texts do not join.
        EXPECT_TRUE(find(lines.back().text + lines[0].text).empty());
    }
}

// The pages of a report still being laid out are searched as they come:
// the matches found keep their places, the current one stays current, and
// next and previous go round the matches found so far.
TEST_F(TextFinderTest, SearchesThePagesAsTheyAreAdded) {
    Document document(PageSetup{}, QDateTime());
    addPage(document, {"Lote 1"});
    TextFinder finder;
    finder.setNeedle(QStringLiteral("lote"));
    finder.searchPages(document, 1);
    ASSERT_EQ(finder.matches().size(), 1u);
    EXPECT_EQ(finder.current(), 0);
    finder.next();
    EXPECT_EQ(finder.current(), 0);

    addPage(document, {"Lote 2", "lote 3"});
    addPage(document, {"LOTE 4"});
    // Only the pages done count: the third is still being laid out.
    finder.searchPages(document, 2);
    EXPECT_EQ(finder.pagesSearched(), 2);
    ASSERT_EQ(finder.matches().size(), 3u);
    EXPECT_EQ(finder.current(), 0);
    finder.next();
    EXPECT_EQ(finder.current(), 1);
    finder.searchPages(document, 3);
    ASSERT_EQ(finder.matches().size(), 4u);
    EXPECT_EQ(finder.current(), 1);
    EXPECT_EQ(finder.matches()[1].page, 1);
    EXPECT_EQ(finder.matches()[3].page, 2);
    // Asked for pages already searched or beyond the document, nothing changes.
    finder.searchPages(document, 2);
    finder.searchPages(document, 10);
    EXPECT_EQ(finder.matches().size(), 4u);
    EXPECT_EQ(finder.pagesSearched(), 3);
    // Round the matches, both ways.
    const std::vector<int> forward = {2, 3, 0, 1};
    for (const int expected : forward) {
        finder.next();
        EXPECT_EQ(finder.current(), expected);
    }
    const std::vector<int> backward = {0, 3, 2};
    for (const int expected : backward) {
        finder.previous();
        EXPECT_EQ(finder.current(), expected);
    }
}

// The first current match is the first on or after the page in view, else
// the first of all.
TEST_F(TextFinderTest, TheFirstCurrentMatchIsOnOrAfterThePageInView) {
    const Document document = documentOf({{"Lote 1"}, {"Câmara"}, {"Lote 3"}, {"Câmara"}});
    const struct {
        int fromPage;
        int page;
    } cases[] = {{0, 0}, {1, 2}, {2, 2}, {3, 0}};
    for (const auto& c : cases) {
        TextFinder finder;
        finder.setNeedle(QStringLiteral("lote"), c.fromPage);
        finder.searchPages(document, document.pageCount());
        ASSERT_GE(finder.current(), 0) << c.fromPage;
        EXPECT_EQ(finder.matches()[size_t(finder.current())].page, c.page) << c.fromPage;
    }
}

// Once the last page is laid out the page numbers are filled in: the pages
// are searched again and the current match stays the current one.
TEST_F(TextFinderTest, AfterTheLayoutThePagesAreSearchedAgainKeepingTheCurrentMatch) {
    NumberedReport sample(4);
    TextFinder finder;
    finder.setNeedle(QStringLiteral("PAGINA"));
    TextFinder lines;
    lines.setNeedle(QStringLiteral("linha"));
    std::vector<size_t> found;
    ReportGenerator generator(sample.report);
    generator.OnProgress = [&](int pagesDone) {
        finder.searchPages(*generator.pages(), pagesDone);
        lines.searchPages(*generator.pages(), pagesDone);
        found.push_back(lines.matches().size());
        if (pagesDone == 3) lines.next();
    };
    const Document document = generator.generate();
    EXPECT_EQ(found, (std::vector<size_t>{1, 2, 3, 4}));
    // "Página n de m" has no text until the page count is known.
    EXPECT_TRUE(finder.matches().empty());
    for (TextFinder* search : {&finder, &lines}) {
        search->restart();
        EXPECT_EQ(search->pagesSearched(), 0);
        search->searchPages(document, document.pageCount());
        EXPECT_EQ(search->matches().size(), 4u);
    }
    EXPECT_EQ(finder.current(), 0);
    EXPECT_EQ(lines.current(), 1);
    // A current match that is not found again gives way to the first on or
    // after its page.
    const Document before = documentOf({{"Lote 1"}, {"Lote 2"}, {"Lote 3"}});
    const Document after = documentOf({{"Lote 1"}, {"Câmara"}, {"Lote 3"}});
    finder.setNeedle(QStringLiteral("lote"), 1);
    finder.searchPages(before, before.pageCount());
    ASSERT_EQ(finder.current(), 1);
    finder.restart();
    finder.searchPages(after, after.pageCount());
    ASSERT_EQ(finder.matches().size(), 2u);
    EXPECT_EQ(finder.matches()[size_t(finder.current())].page, 2);
}

}  // namespace
