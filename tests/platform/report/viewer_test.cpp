#include "numbered_report.h"
#include "report_test_support.h"

#include "platform/core/fonts.h"
#include "platform/errors.h"
#include "platform/report/output.h"
#include "platform/report/print_dialog.h"
#include "platform/report/report_generator.h"
#include "platform/report/viewer.h"
#include "support/qt_printers.h"

#include <QListView>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace ph::report;
using ph::report::test::NumberedReport;
using ph::report::test::run;

namespace {

// Answers the printer dialog while it lives: prints to a PDF file, the pages
// from `first` to `last` (all with 0), and remembers the range offered.
class PrintToPdf {
public:
    PrintToPdf(QString fileName, int first = 0, int last = 0)
        : previous_(PrintDialog::setHandler([=, this](QPrinter& printer, int min, int max) {
              offered = {min, max};
              printer.setOutputFormat(QPrinter::PdfFormat);
              printer.setOutputFileName(fileName);
              printer.setPrintRange(first ? QPrinter::PageRange : QPrinter::AllPages);
              printer.setFromTo(first, last);
              return true;
          })) {}
    ~PrintToPdf() { PrintDialog::setHandler(std::move(previous_)); }

    std::pair<int, int> offered{-1, -1};

private:
    PrintDialog::Handler previous_;
};

class ViewerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ph::substituteFonts(); }

    void SetUp() override {
        viewer.resize(500, 400);
        viewer.OnPageChange = [this](QObject* Sender) {
            EXPECT_EQ(Sender, &viewer);
            pageChanges << viewer.AbsolutePageNo();
        };
        viewer.OnStatusChange = [this](QObject*) { statuses << viewer.Status(); };
        viewer.setReport(&sample.report);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    }

    void generate() {
        viewer.PrintToDevices();
        settle();
    }
    // Lets the scroll area show or hide its scroll bars and refit the page.
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    QSize room() const { return viewer.pageArea()->size(); }

    NumberedReport sample{3};
    Viewer viewer;
    QList<int> pageChanges;
    QStringList statuses;
};

}  // namespace

TEST_F(ViewerTest, LaysTheReportOutWhenToldAndShowsTheFirstPage) {
    settle();
    EXPECT_EQ(sample.layouts, 0);  // attaching lays nothing out
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_EQ(viewer.AbsolutePageNo(), 0);
    viewer.NextPage();  // nothing to show yet
    EXPECT_TRUE(pageChanges.isEmpty());

    generate();
    EXPECT_EQ(sample.layouts, 1);
    EXPECT_EQ(viewer.pageCount(), 3);
    EXPECT_EQ(viewer.AbsolutePageNo(), 1);
    EXPECT_EQ(pageChanges, QList<int>{1});
    EXPECT_EQ(statuses,
              QStringList({"Gerando o relatório...", "Gerando o relatório... página 1",
                           "Gerando o relatório... página 2", "Gerando o relatório... página 3", "Página 1 de 3"}));
    EXPECT_FALSE(viewer.generating());

    // Another report drops the pages.
    NumberedReport other(2);
    viewer.setReport(&other.report);
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_EQ(viewer.AbsolutePageNo(), 0);
}

TEST_F(ViewerTest, ShowsPageOneAtOnceAndPagesThroughThePagesLaidOutSoFar) {
    NumberedReport five(5);
    viewer.setReport(&five.report);
    QImage shownWhileLayingOut;
    int row = 0;
    five.report.detail.BeforePrint = [&] {
        if (++row != 3) return;
        // Pages 1 and 2 are done, page 3 is being laid out.
        EXPECT_TRUE(viewer.generating());
        EXPECT_EQ(viewer.pageCount(), 2);
        EXPECT_EQ(viewer.AbsolutePageNo(), 1);
        EXPECT_FALSE(viewer.pageRect().isEmpty());
        viewer.LastPage();
        EXPECT_EQ(viewer.AbsolutePageNo(), 2);
        viewer.GotoPage(5);
        EXPECT_EQ(viewer.AbsolutePageNo(), 2);
        viewer.PriorPage();
        EXPECT_EQ(viewer.AbsolutePageNo(), 1);
        EXPECT_EQ(viewer.Status(), QStringLiteral("Gerando o relatório... página 2"));
        // The foot of the page, where its number goes.
        viewer.verticalScrollBar()->setValue(viewer.pageBottomPosition(1));
        shownWhileLayingOut = viewer.pageArea()->grab().toImage();
    };
    generate();
    EXPECT_EQ(pageChanges, QList<int>({1, 2, 2, 1}));
    EXPECT_EQ(statuses.mid(0, 3), QStringList({"Gerando o relatório...", "Gerando o relatório... página 1",
                                               "Gerando o relatório... página 2"}));
    EXPECT_EQ(statuses.last(), QStringLiteral("Página 1 de 5"));
    EXPECT_EQ(viewer.pageCount(), 5);
    EXPECT_EQ(viewer.AbsolutePageNo(), 1);
    // The same page, now with its page number.
    EXPECT_EQ(viewer.verticalScrollBar()->value(), viewer.pageBottomPosition(1));
    EXPECT_NE(viewer.pageArea()->grab().toImage(), shownWhileLayingOut);
}

TEST_F(ViewerTest, PagesToTheNearestPageOfTheReport) {
    generate();
    pageChanges.clear();
    viewer.NextPage();
    viewer.NextPage();
    viewer.NextPage();  // stays on the last page
    viewer.PriorPage();
    viewer.FirstPage();
    viewer.PriorPage();  // stays on the first page
    viewer.LastPage();
    EXPECT_EQ(pageChanges, QList<int>({2, 3, 3, 2, 1, 1, 3}));
    EXPECT_EQ(viewer.Status(), QStringLiteral("Página 3 de 3"));

    const struct {
        int asked;
        int shown;
    } cases[] = {{2, 2}, {0, 1}, {-5, 1}, {4, 3}, {1000000, 3}, {1, 1}};
    for (const auto& c : cases) {
        viewer.GotoPage(c.asked);
        EXPECT_EQ(viewer.AbsolutePageNo(), c.shown) << c.asked;
        EXPECT_EQ(pageChanges.last(), c.shown) << c.asked;
    }
}

TEST_F(ViewerTest, ZoomsToThePageWidthTheWholePageOrAPercentage) {
    EXPECT_EQ(viewer.ZoomSetting(), zsPageWidth);
    EXPECT_EQ(viewer.ZoomPercentage(), 100);
    generate();

    // Page width: the page and the gaps fill the width; the page is taller
    // than the room, so only the vertical bar shows.
    QRect page = viewer.pageRect();
    EXPECT_NEAR(page.width(), room().width() - 60, 1);
    EXPECT_EQ(page.left(), 30);
    EXPECT_TRUE(viewer.verticalScrollBar()->isVisible());
    EXPECT_FALSE(viewer.horizontalScrollBar()->isVisible());
    EXPECT_EQ(viewer.horizontalScrollBar()->maximum(), 0);
    // The range is the three pages one under the other with a gap around
    // each; the maximum leaves the visible height.
    EXPECT_EQ(viewer.verticalScrollBar()->maximum(), 3 * (page.height() + 30) + 30 - room().height());
    EXPECT_EQ(viewer.verticalScrollBar()->pageStep(), room().height());
    EXPECT_GT(viewer.verticalScrollBar()->singleStep(), 0);

    viewer.SetZoomSetting(zsWholePage);
    settle();
    page = viewer.pageRect();
    EXPECT_NEAR(page.height(), room().height() - 60, 1);  // A4 portrait: the height limits it
    EXPECT_LE(page.width(), room().width() - 60);
    EXPECT_NEAR(page.center().x(), room().width() / 2, 1);
    EXPECT_EQ(page.top(), 30);
    EXPECT_EQ(viewer.horizontalScrollBar()->maximum(), 0);

    viewer.SetZoomPercentage(100);
    settle();
    EXPECT_EQ(viewer.ZoomSetting(), zsPercentage);
    const double pixelsPerMm = viewer.logicalDpiX() / 25.4;
    EXPECT_NEAR(viewer.pageRect().width(), 210 * pixelsPerMm, 1);
    EXPECT_NEAR(viewer.pageRect().height(), 297 * pixelsPerMm, 1);
    viewer.SetZoomPercentage(50);
    settle();
    EXPECT_NEAR(viewer.pageRect().width(), 105 * pixelsPerMm, 1);

    // The fitting zooms follow the room.
    viewer.SetZoomSetting(zsPageWidth);
    viewer.resize(700, 400);
    settle();
    EXPECT_NEAR(viewer.pageRect().width(), room().width() - 60, 1);
    EXPECT_EQ(viewer.AbsolutePageNo(), 1);
}

TEST_F(ViewerTest, PaintsThePageOnItsBackground) {
    generate();
    viewer.SetZoomSetting(zsWholePage);
    settle();
    const QImage shot = viewer.pageArea()->grab().toImage();
    const QRect page = viewer.pageRect();
    const double scale = page.width() / 210.0;
    const QPointF inBox = NumberedReport::kBlackBox.center() * scale + page.topLeft();
    const QPointF blank = QPointF(150, 150) * scale + page.topLeft();
    EXPECT_EQ(shot.pixel(inBox.toPoint()), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(blank.toPoint()), viewer.palette().color(QPalette::Base).rgb());
    EXPECT_EQ(shot.pixel(5, 5), viewer.palette().color(QPalette::Dark).rgb());
}

TEST_F(ViewerTest, ScrollBarsKeepTheirPositionsInRange) {
    generate();
    viewer.SetZoomPercentage(150);
    settle();
    QScrollBar* vertical = viewer.verticalScrollBar();
    QScrollBar* horizontal = viewer.horizontalScrollBar();
    ASSERT_GT(horizontal->maximum(), 0);  // 315 mm is wider than the room
    vertical->setValue(vertical->maximum() + 500);
    horizontal->setValue(-10);
    EXPECT_EQ(vertical->value(), vertical->maximum());
    EXPECT_EQ(horizontal->value(), 0);
    horizontal->setValue(40);
    EXPECT_EQ(viewer.pageRect().left(), 30 - 40);
    // A new page starts at its top.
    viewer.FirstPage();
    viewer.NextPage();
    EXPECT_EQ(vertical->value(), viewer.pageTopPosition(2));
    EXPECT_EQ(viewer.pageRect().top(), 30);
}

// An area of a page is brought into view: its page is shown, scrolled only
// along the ways the area is not whole in view already.
TEST_F(ViewerTest, ShowsAnAreaOfAPageInView) {
    generate();
    viewer.SetZoomPercentage(400);
    settle();
    const QRectF room(viewer.pageArea()->rect());
    const auto onScreen = [this](const QRectF& area) {
        const QRect page = viewer.pageRect();
        const double scale = page.width() / viewer.pages()->setup().paperSize().width();
        return QRectF(page.topLeft() + area.topLeft() * scale, area.size() * scale);
    };
    const QRectF corner(180, 270, 10, 5);  // near the bottom right of the sheet
    ASSERT_FALSE(room.intersects(onScreen(corner)));
    viewer.showArea(2, corner);
    EXPECT_EQ(viewer.AbsolutePageNo(), 2);
    EXPECT_TRUE(room.contains(onScreen(corner)));
    const int across = viewer.horizontalScrollBar()->value();
    const int down = viewer.verticalScrollBar()->value();
    // In view already: nothing moves.
    viewer.showArea(2, corner.translated(-1, -1));
    EXPECT_EQ(viewer.horizontalScrollBar()->value(), across);
    EXPECT_EQ(viewer.verticalScrollBar()->value(), down);
    // Out of view one way only: the other stays.
    const QRectF above = corner.translated(0, -100);
    viewer.showArea(2, above);
    EXPECT_TRUE(room.contains(onScreen(above)));
    EXPECT_EQ(viewer.horizontalScrollBar()->value(), across);
    EXPECT_NE(viewer.verticalScrollBar()->value(), down);
}

TEST_F(ViewerTest, PrintsThePagesChosenInThePrinterDialog) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("paginas.pdf"));
    PrintToPdf dialog(file, 2, 3);
    viewer.Print();  // lays the report out first
    EXPECT_EQ(sample.layouts, 1);
    EXPECT_EQ(viewer.AbsolutePageNo(), 1);
    EXPECT_EQ(dialog.offered, std::make_pair(1, 3));
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {file}).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_FALSE(text.contains(QStringLiteral("Linha 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Linha 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Página 3 de 3")));

    // Printing again uses the pages already laid out.
    viewer.Print();
    EXPECT_EQ(sample.layouts, 1);
}

TEST_F(ViewerTest, ACancelledPrinterDialogPrintsNothing) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nada.pdf"));
    const PrintDialog::Handler previous = PrintDialog::setHandler([&](QPrinter& printer, int, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return false;
    });
    generate();
    viewer.Print();
    PrintDialog::setHandler(previous);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ViewerTest, AnErrorOfTheReportEndsTheLayoutWithoutPages) {
    generate();
    int row = 0;
    sample.report.detail.BeforePrint = [&] {
        if (++row == 2) throw ph::Error(QStringLiteral("Falha na linha 2"));
    };
    try {
        viewer.PrintToDevices();
        ADD_FAILURE() << "the error did not reach the caller";
    } catch (const ph::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Falha na linha 2"));
    }
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_EQ(viewer.AbsolutePageNo(), 0);
    EXPECT_TRUE(viewer.Status().isEmpty());
    EXPECT_FALSE(viewer.generating());

    // The next layout runs.
    sample.report.detail.BeforePrint = nullptr;
    generate();
    EXPECT_EQ(viewer.pageCount(), 3);
}

TEST_F(ViewerTest, ALayoutRunningIsNotStartedAgain) {
    sample.report.detail.BeforePrint = [&] {
        EXPECT_TRUE(viewer.generating());
        viewer.PrintToDevices();  // as a focus change during the layout would
        viewer.Print();
    };
    generate();
    EXPECT_EQ(sample.layouts, 1);
    EXPECT_EQ(viewer.pageCount(), 3);
}

TEST_F(ViewerTest, HidingTheViewerCancelsTheLayout) {
    NumberedReport big(40);
    viewer.setReport(&big.report);
    viewer.OnStatusChange = [&](QObject*) {
        if (viewer.Status() == QStringLiteral("Gerando o relatório... página 2")) viewer.hide();
    };
    EXPECT_THROW(viewer.PrintToDevices(), GenerationCancelled);
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_FALSE(viewer.generating());
}

TEST_F(ViewerTest, ShowsThumbnailsWhenTheReportAsksForThem) {
    generate();
    EXPECT_FALSE(viewer.thumbnails()->isVisible());

    sample.report.previewThumbnails = true;
    generate();
    QListView* list = viewer.thumbnails();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);
    ASSERT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(list->currentIndex().row(), 0);
    const QModelIndex third = list->model()->index(2, 0);
    EXPECT_EQ(third.data(Qt::DisplayRole).toString(), QStringLiteral("3"));
    const QIcon picture = third.data(Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(picture.availableSizes().isEmpty());
    const QSize size = picture.availableSizes().first();
    EXPECT_EQ(size, list->iconSize());
    EXPECT_NEAR(double(size.height()) / size.width(), 297.0 / 210.0, 0.02);

    pageChanges.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(third).center());
    EXPECT_EQ(pageChanges, QList<int>{3});
    viewer.PriorPage();
    EXPECT_EQ(list->currentIndex().row(), 1);
    // The page area takes the rest of the width, beside the list.
    const QWidget* area = viewer.pageArea()->parentWidget();
    EXPECT_EQ(area->geometry(), QRect(list->width(), 0, viewer.width() - list->width(), viewer.height()));
}

namespace {

// The pages run one under the other with the gap between them; scrolling
// makes the page that takes the most of the area the page shown, and the
// page calls put a page's top at the top, also while scrolled elsewhere.
TEST_F(ViewerTest, ShowsThePagesOneUnderTheOtherAndFollowsTheScrolling) {
    generate();
    QScrollBar* vertical = viewer.verticalScrollBar();
    const QRect first = viewer.pageRect(1);
    EXPECT_EQ(viewer.pageRect(2), first.translated(0, first.height() + 30));
    EXPECT_EQ(viewer.pageRect(3), first.translated(0, 2 * (first.height() + 30)));
    EXPECT_TRUE(viewer.pageRect(4).isEmpty());

    pageChanges.clear();
    const struct {
        const char* what;
        int position;
        int page;
    } cases[] = {
        {"page 1's foot", viewer.pageBottomPosition(1), 1},
        {"more of page 1 than of page 2", viewer.pageTopPosition(2) - room().height() / 2 + 10, 1},
        {"more of page 2 than of page 1", viewer.pageTopPosition(2) - room().height() / 2 + 40, 2},
        {"page 3's top", viewer.pageTopPosition(3), 3},
        {"back to page 1's top", 0, 1},
    };
    for (const auto& c : cases) {
        vertical->setValue(c.position);
        EXPECT_EQ(viewer.AbsolutePageNo(), c.page) << c.what;
        EXPECT_EQ(viewer.Status(), QStringLiteral("Página %1 de 3").arg(c.page)) << c.what;
    }
    EXPECT_EQ(pageChanges, QList<int>({2, 3, 1}));

    // Scrolled to the foot of page 1, where page 2 shows too, page 3 is
    // asked for: its top comes to the top.
    vertical->setValue(viewer.pageBottomPosition(1) + 5);
    viewer.GotoPage(3);
    EXPECT_EQ(viewer.AbsolutePageNo(), 3);
    EXPECT_EQ(viewer.pageRect(3).top(), 30);
    viewer.PriorPage();
    EXPECT_EQ(viewer.pageRect(2).top(), 30);
    EXPECT_EQ(pageChanges.mid(3), QList<int>({3, 2}));

    // At 5 % every page fits in the area: the first of them is the one shown.
    viewer.FirstPage();
    viewer.SetZoomPercentage(5);
    settle();
    EXPECT_EQ(vertical->maximum(), 0);
    EXPECT_EQ(viewer.AbsolutePageNo(), 1);
    // A page asked for is the page shown even where it cannot come to the top.
    viewer.LastPage();
    EXPECT_EQ(viewer.AbsolutePageNo(), 3);
}

// While the report is laid out the pages done so far can be scrolled
// through, the scroll range growing by a page with each page done.
TEST_F(ViewerTest, ThePagesLaidOutSoFarCanBeScrolledThroughWhileMoreCome) {
    NumberedReport five(5);
    viewer.setReport(&five.report);
    QList<int> maxima;
    int row = 0;
    five.report.detail.BeforePrint = [&] {
        maxima << viewer.verticalScrollBar()->maximum();
        if (++row != 3) return;
        // Pages 1 and 2 are done: the wheel or the scroll bar reaches page 2.
        viewer.verticalScrollBar()->setValue(viewer.pageTopPosition(2));
        EXPECT_EQ(viewer.AbsolutePageNo(), 2);
        EXPECT_EQ(viewer.Status(), QStringLiteral("Gerando o relatório... página 2"));
    };
    generate();
    ASSERT_EQ(maxima.size(), 5);
    const int step = viewer.pageRect(2).top() - viewer.pageRect(1).top();
    for (int pagesDone = 2; pagesDone < 5; ++pagesDone)
        EXPECT_EQ(maxima[pagesDone] - maxima[pagesDone - 1], step) << pagesDone;
    // The end keeps the page where the user put it.
    EXPECT_EQ(viewer.AbsolutePageNo(), 2);
    EXPECT_EQ(viewer.pageRect(2).top(), 30);
    EXPECT_EQ(viewer.Status(), QStringLiteral("Página 2 de 5"));
}

// The pictures kept for the screen stay within their budget while every page
// of a long report is scrolled through, though the pictures of all the
// pages seen would take more than twice as much; far zoomed in, only what is in view of
// a page is drawn.
TEST_F(ViewerTest, KeepsThePicturesOfThePagesWithinABudget) {
    NumberedReport forty(40);
    viewer.setReport(&forty.report);
    generate();
    viewer.SetZoomPercentage(200);
    settle();
    QScrollBar* vertical = viewer.verticalScrollBar();
    const QSize seenOfAPage(std::min(room().width(), viewer.pageRect().width()), viewer.pageRect().height());
    ASSERT_GT(40 * 4 * qint64(seenOfAPage.width()) * seenOfAPage.height(), 2 * Viewer::pictureBudget())
        << "the pages seen must take more than twice the budget";
    qint64 most = 0;
    for (int position = 0;; position += vertical->pageStep()) {
        vertical->setValue(position);
        viewer.pageArea()->repaint();
        most = std::max(most, viewer.pictureBytes());
        if (position >= vertical->maximum()) break;
    }
    EXPECT_EQ(viewer.AbsolutePageNo(), 40);
    EXPECT_GT(most, 0);
    EXPECT_LE(most, Viewer::pictureBudget());

    viewer.SetZoomPercentage(400);
    viewer.setReport(&forty.report);  // a new layout starts with no pictures
    generate();
    viewer.pageArea()->repaint();
    const QSize whole = pagePixelSize(forty.report.page, 4 * viewer.logicalDpiX() * viewer.devicePixelRatioF());
    EXPECT_GT(viewer.pictureBytes(), 0);
    EXPECT_LT(viewer.pictureBytes(), 4 * qint64(whole.width()) * whole.height() / 4)
        << "at most a quarter of the page's picture";
}

}  // namespace
