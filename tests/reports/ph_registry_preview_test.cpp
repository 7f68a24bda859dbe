// The register in its preview on a scaled screen: CTest runs these tests
// once more at 125 %, as laptops often are.
#include "forms/found_mark.h"
#include "forms/preview_answer.h"
#include "platform/report/output.h"
#include "platform/report/report_generator.h"
#include "platform/report/report_test_support.h"
#include "report_window_fixture.h"
#include "support/page_pixels.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using RegisterPreview = ph::test::ReportWindowFixture;

// The pH digits and the rules of the register are drawn at the screen's own
// pixels, as sharp at 125 % as at 100 %.
TEST_F(RegisterPreview, ThePagesAreDrawnAtTheScreensOwnPixels) {
    carcass({.id = 3, .opening = 104, .lot = 70, .sequencia = 14, .a = {5.57}, .b = {5.61}});
    carcass({.id = 4, .opening = 104, .lot = 70, .sequencia = 15, .a = {6.02}, .b = {5.88}});
    const QString folder = qEnvironmentVariable("PH_SCREENSHOT_DIR");
    double differing = 1;
    qreal ratio = 0;
    ph::test::PreviewAnswer answer([&](TCF_Preview7& preview) {
        ratio = preview.devicePixelRatioF();
        if (!folder.isEmpty()) {
            const QString name = QStringLiteral("register_page_width_%1.png").arg(int(qRound(ratio * 100)));
            EXPECT_TRUE(preview.grab().save(QDir(folder).filePath(name)));
        }
        preview.viewer->SetZoomPercentage(100);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QWidget* area = preview.viewer->pageArea();
        const QImage shot = area->grab().toImage();
        const ph::report::Document pages = ph::report::ReportGenerator(window->ppRelatorio).generate();
        const QImage expected = ph::report::renderPage(pages, 0, preview.viewer->logicalDpiX() * ratio,
                                                       area->palette().color(QPalette::Base));
        differing =
            ph::test::differingShare(shot, expected, (QPointF(preview.viewer->pageRect().topLeft()) * ratio).toPoint());
        preview.close();
    });
    click(window->B_Visualiza);
    ASSERT_TRUE(answer.answered());
    EXPECT_LT(differing, 0.01) << "at a pixel ratio of " << ratio;
}

// Ctrl+F with a pH value typed marks it where it prints, the current match
// in the stronger colour; the picture for the eye is written at the screen's
// pixel ratio.
TEST_F(RegisterPreview, FindMarksTheValueWhereItPrints) {
    carcass({.id = 3, .opening = 104, .lot = 70, .sequencia = 14, .a = {5.57}, .b = {5.61}});
    carcass({.id = 4, .opening = 104, .lot = 70, .sequencia = 15, .a = {6.02}, .b = {5.57}});
    const QString folder = qEnvironmentVariable("PH_SCREENSHOT_DIR");
    std::vector<ph::test::FoundMark> marks;
    QString count;
    ph::test::PreviewAnswer answer([&](TCF_Preview7& preview) {
        // Large enough to read the digits under the marks.
        preview.zoomList->setCurrentIndex(preview.zoomList->findText(QStringLiteral("200%")));
        emit preview.zoomList->activated(preview.zoomList->currentIndex());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5,57"));
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        count = preview.findBar->countLabel->text();
        const ph::report::Page& shown = preview.viewer->pages()->page(preview.viewer->AbsolutePageNo() - 1);
        for (const auto& text : ph::report::test::findTexts(shown, QStringLiteral("5,57")))
            marks.push_back(ph::test::foundMarkOf(*preview.viewer, text));
        if (!folder.isEmpty()) {
            const QString name =
                QStringLiteral("register_find_%1.png").arg(int(qRound(preview.devicePixelRatioF() * 100)));
            EXPECT_TRUE(preview.grab().save(QDir(folder).filePath(name)));
        }
        preview.close();
    });
    click(window->B_Visualiza);
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(count, QStringLiteral("1 de 2"));
    EXPECT_EQ(marks, (std::vector<ph::test::FoundMark>{ph::test::FoundMark::Current, ph::test::FoundMark::Match}));
}

}  // namespace
