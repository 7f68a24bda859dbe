// The preview driven through the X server, as the user's mouse and keyboard
// drive it: the events reach the window by Qt's own routing.
#include "forms/preview7.h"
#include "platform/core/fonts.h"
#include "platform/report/numbered_report.h"
#include "support/x_input.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/keysym.h>

using ph::report::test::NumberedReport;

namespace {

class Preview7Input : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ph::substituteFonts(); }

    void SetUp() override {
        if (!input.available()) GTEST_SKIP() << "needs the X server (the _xcb run)";
        preview->viewer->setReport(&sample.report);
        preview->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return !preview->viewer->generating() && preview->viewer->pageCount() == 4; }));
        settle();
    }

    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    int page() const { return preview->viewer->AbsolutePageNo(); }
    QPoint centreOf(const QWidget* widget) const { return widget->mapToGlobal(widget->rect().center()); }

    ph::test::XInput input;
    NumberedReport sample{4};
    std::unique_ptr<TCF_Preview7> preview = ph::createForm<TCF_Preview7>();
};

// The page box holds the page in view; a click, Tab or Ctrl+A selects that
// number, so a typed page replaces it instead of joining it ("3" never
// becomes "31", which would go to the last page).
TEST_F(Preview7Input, ThePageBoxSelectsItsNumberSoATypedPageReplacesIt) {
    const struct {
        const char* how;
        std::function<void()> select;
        const char* typed;
        int page;
    } cases[] = {
        {"a click", [&] { input.clickAt(centreOf(preview->pageNumberEdit)); }, "3", 3},
        {"Ctrl+A", [&] { input.typeKey(XK_a, Qt::ControlModifier); }, "2", 2},
        {"a click after another page", [&] { input.clickAt(centreOf(preview->pageNumberEdit)); }, "4", 4},
        {"Tab back from the zoom list",
         [&] {
             input.typeKey(XK_Tab);
             ASSERT_EQ(QApplication::focusWidget(), preview->zoomList);
             input.typeKey(XK_Tab, Qt::ShiftModifier);
         },
         "1", 1},
    };
    for (const auto& c : cases) {
        c.select();
        ASSERT_EQ(QApplication::focusWidget(), preview->pageNumberEdit) << c.how;
        input.typeText(c.typed);
        EXPECT_EQ(preview->pageNumberEdit->text(), QString::fromLatin1(c.typed)) << c.how;
        input.typeKey(XK_Return);
        EXPECT_EQ(page(), c.page) << c.how;
    }
}

// The wheel scrolls on through the pages one under the other, as in a PDF
// reader: from page 1 into page 2, the page box and the status following
// the page that takes the most of the area.
TEST_F(Preview7Input, TheWheelScrollsFromOnePageIntoTheNext) {
    ph::report::Viewer* viewer = preview->viewer;
    QScrollBar* vertical = viewer->verticalScrollBar();
    ASSERT_EQ(vertical->value(), 0);
    input.moveTo(centreOf(viewer->pageArea()));
    int last = vertical->value();
    for (int notches = 0; page() == 1 && notches < 200; ++notches) {
        input.turnWheel(-1);
        settle();
        ASSERT_GT(vertical->value(), last) << "the wheel stopped at " << last;
        last = vertical->value();
    }
    EXPECT_EQ(page(), 2);
    EXPECT_GT(vertical->value(), viewer->pageBottomPosition(1)) << "past the foot of page 1";
    EXPECT_EQ(preview->pageNumberEdit->text(), QStringLiteral("2"));
    EXPECT_EQ(preview->L_Status->text(), QStringLiteral("Página 2 de 4"));
    // Page 1's foot is still in view above page 2.
    EXPECT_GT(viewer->pageRect(1).bottom(), 0);
    EXPECT_GT(viewer->pageRect(2).top(), 30);

    // And back up into page 1.
    for (int notches = 0; page() == 2 && notches < 200; ++notches) input.turnWheel(1), settle();
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(preview->pageNumberEdit->text(), QStringLiteral("1"));
}

// Page Down scrolls on into the next page; the page buttons and a page typed
// in the box still go page by page, the page's top at the top of the area.
TEST_F(Preview7Input, PageDownScrollsOnAndThePageButtonsGoPageByPage) {
    ph::report::Viewer* viewer = preview->viewer;
    QScrollBar* vertical = viewer->verticalScrollBar();
    ASSERT_EQ(QApplication::focusWidget(), preview->pageNumberEdit);
    const int step = 10 * vertical->singleStep();
    for (int presses = 1; page() == 1 && presses < 100; ++presses) {
        input.typeKey(XK_Next);
        ASSERT_EQ(vertical->value(), std::min(presses * step, vertical->maximum()));
    }
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(preview->pageNumberEdit->text(), QStringLiteral("2"));

    const struct {
        const char* how;
        std::function<void()> go;
        int page;
    } cases[] = {
        {"the next page button", [&] { input.clickAt(centreOf(preview->nextPageButton)); }, 3},
        {"the prior page button", [&] { input.clickAt(centreOf(preview->priorPageButton)); }, 2},
        {"the last page button", [&] { input.clickAt(centreOf(preview->lastPageButton)); }, 4},
        {"the first page button", [&] { input.clickAt(centreOf(preview->firstPageButton)); }, 1},
        {"3 typed in the page box",
         [&] {
             input.clickAt(centreOf(preview->pageNumberEdit));
             input.typeText("3");
             input.typeKey(XK_Return);
         },
         3},
    };
    for (const auto& c : cases) {
        c.go();
        settle();
        EXPECT_EQ(page(), c.page) << c.how;
        EXPECT_EQ(preview->pageNumberEdit->text(), QString::number(c.page)) << c.how;
        EXPECT_EQ(viewer->pageRect(c.page).top(), 30) << c.how;
        EXPECT_EQ(vertical->value(), viewer->pageTopPosition(c.page)) << c.how;
    }
}

}  // namespace
