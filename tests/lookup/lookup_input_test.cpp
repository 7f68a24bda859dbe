// The multi-selection lookup driven through the X server, as the user's
// keyboard and mouse drive it.
#include "lookup/pesquisa_global7_report.h"
#include "lookup_fixture.h"
#include "support/x_input.h"

#include <X11/keysym.h>

namespace {

const QString kCuts = QStringLiteral("SELECT 0 SEL, CODIGO \"Código\", NOME \"Nome\" FROM CORTE ORDER BY CODIGO");

class LookupInput : public ph::test::LookupFixture {
protected:
    void SetUp() override {
        if (!input.available()) GTEST_SKIP() << "needs the X server (the _xcb run)";
    }

    std::optional<QStringList> open() {
        dialog->parametrosPesquisa.Sql = kCuts;
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
        return dialog->Open();
    }

    ph::GridTableView* grid() const { return dialog->rowsView; }
    int rows() const { return grid()->model()->rowCount(); }
    void clickRow(int row) {
        const QRect cell = grid()->visualRect(grid()->model()->index(row, 2));
        input.clickAt(grid()->viewport()->mapToGlobal(cell.center()));
    }
    void search(const char* text) {
        input.typeKey(XK_a, Qt::ControlModifier);
        input.typeText(text);
        input.typeKey(XK_Return);
    }

    ph::test::XInput input;
    std::unique_ptr<TF_PesquisaGlobal7Report> dialog =
        ph::createForm<TF_PesquisaGlobal7Report>(nullptr, module.DBXConnection);
};

// Typed without accents or capitals, a search finds the names written with
// them.
TEST_F(LookupInput, ASearchWithoutAccentsFindsTheAccentedNames) {
    const auto answer = whenShown(*dialog, [&] {
        search("pa d");  // one row: confirmed at once
    });
    EXPECT_EQ(open(), QStringList({"60"}));
    // The text kept would find that row again and confirm it at once.
    dialog->Word_Search->clear();
    const auto again = whenShown(*dialog, [&] { search("ACEM"); });
    EXPECT_EQ(open(), QStringList({"30"}));
}

// In the grid, Space ticks the highlighted row whichever of its cells was
// clicked, and Enter confirms the ticks; with nothing ticked Enter picks the
// highlighted row; on an empty grid it does nothing.
TEST_F(LookupInput, SpaceTicksAndEnterNeverConfirmsAnEmptyChoice) {
    const auto ticked = whenShown(*dialog, [&] {
        search("cost");
        ASSERT_EQ(rows(), 2);
        clickRow(1);
        input.typeText("x");  // typing in the grid changes nothing
        input.typeKey(XK_space);
        input.typeKey(XK_Return);
    });
    EXPECT_EQ(open(), QStringList({"50"}));

    const auto highlighted = whenShown(*dialog, [&] {
        search("cost");
        clickRow(0);
        input.typeKey(XK_Down);
        input.typeKey(XK_Return);
    });
    EXPECT_EQ(open(), QStringList({"50"}));

    const auto empty = whenShown(*dialog, [&] {
        search("zzz");
        ASSERT_EQ(rows(), 0);
        input.clickAt(grid()->viewport()->mapToGlobal(grid()->viewport()->rect().center()));
        input.typeKey(XK_Return);
        EXPECT_TRUE(dialog->isVisible()) << "Enter on an empty grid confirmed nothing";
        input.typeKey(XK_Escape);
    });
    EXPECT_FALSE(open().has_value());
}

// Reopened after a search that found nothing, the lookup shows every row,
// the old text selected so that the next search replaces it.
TEST_F(LookupInput, AfterASearchThatFoundNothingTheLookupReopensWithEveryRow) {
    const auto nothing = whenShown(*dialog, [&] {
        search("zzz");
        EXPECT_EQ(rows(), 0);
        input.typeKey(XK_Escape);
    });
    EXPECT_FALSE(open().has_value());

    const auto reopened = whenShown(*dialog, [&] {
        EXPECT_EQ(rows(), 9);  // every row, the cut without a name too
        EXPECT_EQ(dialog->Word_Search->selectedText(), QStringLiteral("zzz"));
        EXPECT_TRUE(dialog->Word_Search->hasFocus());
        input.typeText("cupim");
        input.typeKey(XK_Return);
        EXPECT_EQ(rows(), 2);
        input.typeKey(XK_Escape);
    });
    EXPECT_FALSE(open().has_value());
}

}  // namespace
