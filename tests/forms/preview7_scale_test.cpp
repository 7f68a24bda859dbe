// The preview on a scaled screen (QT_SCALE_FACTOR=1.25, as laptops often
// have): the pages are drawn at the screen's own pixels. CTest runs these
// tests once more at 125 %.
#include "forms/preview7.h"
#include "platform/core/fonts.h"
#include "platform/report/numbered_report.h"
#include "platform/report/output.h"
#include "platform/report/report_generator.h"
#include "support/page_pixels.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using ph::report::test::NumberedReport;

namespace {

TEST(Preview7Sharp, ThePageIsDrawnAtTheScreensOwnPixels) {
    ph::substituteFonts();
    NumberedReport sample(3);
    sample.report.previewThumbnails = true;
    auto preview = ph::createForm<TCF_Preview7>();
    preview->viewer->setReport(&sample.report);
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->viewer->generating() && preview->viewer->pageCount() == 3; }));
    preview->viewer->SetZoomPercentage(100);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();

    const qreal ratio = preview->devicePixelRatioF();
    const ph::report::Document pages = ph::report::ReportGenerator(sample.report).generate();
    QWidget* area = preview->viewer->pageArea();
    const QImage shot = area->grab().toImage();
    // At 100 % a page has the screen's logical dots per inch.
    const QImage expected =
        ph::report::renderPage(pages, 0, preview->viewer->logicalDpiX() * ratio, area->palette().color(QPalette::Base));
    const QPoint at = (QPointF(preview->viewer->pageRect().topLeft()) * ratio).toPoint();
    EXPECT_LT(ph::test::differingShare(shot, expected, at), 0.01) << "at a pixel ratio of " << ratio;

    // A thumbnail has as many pixels as it takes on the screen.
    const QIcon thumbnail = preview->viewer->thumbnails()->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    const QSize shown = preview->viewer->thumbnails()->iconSize();
    const QPixmap picture = thumbnail.pixmap(shown, ratio);
    EXPECT_GE(picture.width(), qRound(shown.width() * ratio) - 1) << "at a pixel ratio of " << ratio;

    // Where one page ends and the next begins (at 50 %, page 1's number and
    // page 2's header both in view), both are as sharp, drawn in pieces that
    // meet without a seam; the gap between them is the background's.
    ph::report::Viewer* viewer = preview->viewer;
    viewer->SetZoomPercentage(50);
    const auto toBoundary = [&] {
        viewer->verticalScrollBar()->setValue(viewer->pageTopPosition(2) - area->height() / 2);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    toBoundary();
    const QImage boundary = area->grab().toImage();
    for (const int pageNo : {1, 2}) {
        const QImage drawn = ph::report::renderPage(pages, pageNo - 1, viewer->logicalDpiX() * ratio / 2,
                                                    area->palette().color(QPalette::Base));
        const QPoint topLeft = (QPointF(viewer->pageRect(pageNo).topLeft()) * ratio).toPoint();
        EXPECT_LT(ph::test::differingShare(boundary, drawn, topLeft), 0.01) << "page " << pageNo;
    }
    const QPoint gap(viewer->pageRect(1).center().x(), viewer->pageRect(1).bottom() + 15);
    EXPECT_EQ(boundary.pixel((QPointF(gap) * ratio).toPoint()), area->palette().color(QPalette::Dark).rgb());

    const QString folder = qEnvironmentVariable("PH_SCREENSHOT_DIR");
    const auto save = [&](const char* name) {
        if (folder.isEmpty()) return;
        const QString file = QStringLiteral("%1_%2.png").arg(QLatin1String(name)).arg(int(qRound(ratio * 100)));
        EXPECT_TRUE(preview->grab().save(QDir(folder).filePath(file)));
    };
    preview->zoomList->setCurrentIndex(0);
    emit preview->zoomList->activated(0);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    viewer->FirstPage();
    save("preview_scale");
    toBoundary();
    save("preview_continuous");
}

}  // namespace
