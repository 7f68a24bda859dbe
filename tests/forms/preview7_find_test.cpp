// Finding a text in the preview with the keyboard, through the X server as
// the user's keys come.
#include "forms/found_mark.h"
#include "forms/preview7.h"
#include "platform/core/fonts.h"
#include "platform/report/numbered_report.h"
#include "platform/report/report_test_support.h"
#include "support/x_input.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/keysym.h>

using ph::report::test::NumberedReport;

namespace {

using ph::test::FoundMark;

class Preview7Find : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ph::substituteFonts(); }

    void SetUp() override {
        if (!input.available()) GTEST_SKIP() << "needs the X server (the _xcb run)";
    }

    void show(NumberedReport& report) {
        preview->viewer->setReport(&report.report);
        preview->show();
    }
    void showLaidOut(NumberedReport& report) {
        show(report);
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !preview->viewer->generating() && preview->viewer->pageCount() > 0; }));
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    int page() const { return preview->viewer->AbsolutePageNo(); }
    static QPoint centreOf(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }
    // How "Linha" of the line "Linha n" of page n, in view, is marked.
    FoundMark markOfLine(int pageNo) const {
        const auto& line = ph::report::test::textOn(preview->viewer->pages()->page(pageNo - 1),
                                                    QStringLiteral("Linha %1").arg(pageNo));
        return ph::test::foundMarkOf(*preview->viewer, line, 5);
    }
    QString count() const { return preview->findBar->countLabel->text(); }
    // Clears the text box as the user does and types `text`.
    void retype(const char* text) {
        input.typeKey(XK_a, Qt::ControlModifier);
        input.typeKey(XK_BackSpace);
        input.typeText(text);
    }

    ph::test::XInput input;
    std::unique_ptr<TCF_Preview7> preview = ph::createForm<TCF_Preview7>();
};

TEST_F(Preview7Find, CtrlFFindsTheTextTypedAndTheKeysGoRoundTheMatches) {
    NumberedReport sample(4);
    showLaidOut(sample);
    ph::FindBar* bar = preview->findBar;
    EXPECT_FALSE(bar->isVisible());

    input.typeKey(XK_f, Qt::ControlModifier);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), bar->textBox);
    // Lower-case typing finds the upper-case text of every page.
    input.typeText("linha");
    EXPECT_EQ(count(), QStringLiteral("1 de 4"));
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(markOfLine(1), FoundMark::Current);

    const struct {
        const char* how;
        unsigned long key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } steps[] = {
        {"F3", XK_F3, Qt::NoModifier, 2},
        {"F3", XK_F3, Qt::NoModifier, 3},
        {"Enter", XK_Return, Qt::NoModifier, 4},
        {"F3 after the last", XK_F3, Qt::NoModifier, 1},
        {"Shift+F3 before the first", XK_F3, Qt::ShiftModifier, 4},
        {"Shift+Enter", XK_Return, Qt::ShiftModifier, 3},
        {"Enter", XK_Return, Qt::NoModifier, 4},
    };
    for (const auto& step : steps) {
        input.typeKey(step.key, step.modifiers);
        EXPECT_EQ(page(), step.page) << step.how;
        EXPECT_EQ(count(), QStringLiteral("%1 de 4").arg(step.page)) << step.how;
    }
    // The buttons do the same with the mouse, leaving the focus in the box.
    input.clickAt(centreOf(bar->nextButton));
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(count(), QStringLiteral("1 de 4"));
    input.clickAt(centreOf(bar->previousButton));
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(QApplication::focusWidget(), bar->textBox);
    EXPECT_EQ(preview->pageNumberEdit->Value(), 4);
    EXPECT_EQ(markOfLine(4), FoundMark::Current);
    // The other matches are marked too, in the lighter colour.
    input.typeKey(XK_F3, Qt::ShiftModifier);
    preview->viewer->NextPage();
    QCoreApplication::processEvents();
    EXPECT_EQ(markOfLine(4), FoundMark::Match);

    // Without accents: "pagina 2" is "Página 2 de 4".
    retype("pagina 2");
    EXPECT_EQ(count(), QStringLiteral("1 de 1"));
    EXPECT_EQ(page(), 2);
    retype("linha 9");
    EXPECT_EQ(count(), QStringLiteral("Nenhuma ocorrência"));
    EXPECT_EQ(page(), 2);
    // A cleared box finds nothing and marks nothing.
    retype("");
    EXPECT_EQ(count(), QString());
    EXPECT_EQ(markOfLine(2), FoundMark::None);

    // Esc closes the bar, with its marks; the preview stays, with the focus
    // in its page box. Esc again closes the preview.
    input.typeText("linha");
    EXPECT_EQ(markOfLine(2), FoundMark::Current);
    input.typeKey(XK_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), preview->pageNumberEdit);
    EXPECT_EQ(markOfLine(2), FoundMark::None);
    // Opened again, the bar finds its text again, selected so typing replaces it.
    input.typeKey(XK_f, Qt::ControlModifier);
    EXPECT_EQ(bar->textBox->selectedText(), QStringLiteral("linha"));
    EXPECT_EQ(count(), QStringLiteral("2 de 4"));
    input.typeText("linha 3");
    EXPECT_EQ(count(), QStringLiteral("1 de 1"));
    EXPECT_EQ(page(), 3);
    input.typeKey(XK_Escape);
    input.typeKey(XK_Escape);
    EXPECT_FALSE(preview->isVisible());
}

// Esc closes the bar first wherever the focus is in the window.
TEST_F(Preview7Find, EscClosesTheBarFirstAlsoFromThePageBox) {
    NumberedReport sample(2);
    showLaidOut(sample);
    input.typeKey(XK_f, Qt::ControlModifier);
    input.typeText("linha");
    input.clickAt(centreOf(preview->pageNumberEdit));
    ASSERT_EQ(QApplication::focusWidget(), preview->pageNumberEdit);
    input.typeKey(XK_Escape);
    EXPECT_FALSE(preview->findBar->isVisible());
    EXPECT_TRUE(preview->isVisible());
    // Its close button does the same.
    input.typeKey(XK_f, Qt::ControlModifier);
    ASSERT_TRUE(preview->findBar->isVisible());
    input.clickAt(centreOf(preview->findBar->closeButton));
    EXPECT_FALSE(preview->findBar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), preview->pageNumberEdit);
    input.typeKey(XK_Escape);
    EXPECT_FALSE(preview->isVisible());
}

// While the report is laid out the pages done are searched, and the count
// grows as more come; the current match stays current, and one found later
// is brought into view.
TEST_F(Preview7Find, FindsWhileTheReportIsLaidOut) {
    NumberedReport sample(12);
    // The page in view and the count, at the rows that typed.
    std::vector<std::pair<int, QString>> seen;
    int rows = 0;
    // Row n starts page n: pages 1 to n - 1 are done.
    sample.report.detail.BeforePrint = [&] {
        ++rows;
        if (rows == 4) {
            input.typeKey(XK_f, Qt::ControlModifier);
            input.typeText("linha 11");
        } else if (rows == 12) {
            seen.emplace_back(page(), count());
            retype("linha");
        } else if (rows == 8) {
            input.typeKey(XK_F3);
        } else {
            return;
        }
        seen.emplace_back(page(), count());
    };
    show(sample);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows == 12 && !preview->viewer->generating(); }, 20000));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].second, QStringLiteral("Nenhuma ocorrência até a página 3"));
    EXPECT_EQ(seen[0].first, 1);
    EXPECT_EQ(seen[1].second, QStringLiteral("Nenhuma ocorrência até a página 7"));
    // Page 11 is done: its line is found and shown.
    EXPECT_EQ(seen[2].second, QStringLiteral("1 de 1"));
    EXPECT_EQ(seen[2].first, 11);
    // Typed again, the first match from the page in view.
    EXPECT_EQ(seen[3].second, QStringLiteral("11 de 11"));
    EXPECT_EQ(seen[3].first, 11);
    // The end adds the last page and keeps the current match.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(count(), QStringLiteral("11 de 12"));
    EXPECT_EQ(page(), 11);
    EXPECT_EQ(markOfLine(11), FoundMark::Current);
    input.typeKey(XK_F3);
    EXPECT_EQ(count(), QStringLiteral("12 de 12"));
    EXPECT_EQ(page(), 12);
    input.typeKey(XK_F3);
    EXPECT_EQ(count(), QStringLiteral("1 de 12"));
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(sample.layouts, 1);
}

}  // namespace
