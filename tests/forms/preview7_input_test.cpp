// The preview driven through the X server, as the user's mouse and keyboard
// drive it: the events reach the window by Qt's own routing.
#include "forms/preview7.h"
#include "platform/core/fonts.h"
#include "platform/report/numbered_report.h"
#include "support/x_input.h"

#include <QApplication>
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

}  // namespace
