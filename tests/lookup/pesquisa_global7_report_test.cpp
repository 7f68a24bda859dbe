/*
 * Drives the multi-selection lookup dialog with simulated clicks and keys and checks the rows
 * shown, the marks, the painting and the list handed back. Open() blocks in a modal loop, so each
 * interactive test first stores its steps with whenShown() and only then calls open(), during
 * which the steps run; expectations after open() see the finished use. One dialog serves all the
 * uses within a test, so state left by one use meets the next. Cancelling gives no value, while
 * confirming without a row gives an empty list.
 */
#include "lookup/pesquisa_global7_report.h"
#include "lookup_fixture.h"
#include "platform/ui/data_set_model.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QTimer>

namespace {

using ph::test::MessageBoxRecorder;

// ATIVO stands in this statement only inside another word; the flag column
// comes with C.*, last.
const QString kWithFlag = QStringLiteral("SELECT 0 SEL, C.* FROM CORTE C WHERE C.NOME <> 'INATIVO' ORDER BY C.CODIGO");
// With no ATIVO column the active filter does not apply, so inactive cuts are listed too. The row
// numbers used with this statement map to codes as row 0 = 10, row 1 = 20, up to row 7 = 80.
const QString kWithoutFlag =
    QStringLiteral("SELECT 0 SEL, CODIGO \"Código\", NOME \"Nome\" FROM CORTE ORDER BY CODIGO");

class MultiSelection : public ph::test::LookupFixture {
protected:
    // Fills in the parameters before each use because Open() puts them back to their defaults when
    // it ends. A parameter not set here, such as DefaultOperator, can be set by the test
    // beforehand and lasts for that one use.
    std::optional<QStringList> open(const QString& sql, bool multi = true) {
        dialog->parametrosPesquisa.Sql = sql;
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = multi;
        return dialog->Open();
    }

    ph::GridTableView* view() const { return dialog->rowsView; }

    // The first data column of the rows shown, in their order.
    QStringList shownCodes() const {
        // Column 0 is taken to be the mark, so this suits only statements that begin with SEL; in
        // the single-selection ones column 1 would be the name.
        QStringList codes;
        for (int row = 0; row < view()->model()->rowCount(); ++row)
            codes << view()->model()->index(row, 1).data().toString();
        return codes;
    }

    // Read from the data set rather than from the view, so a mark that is drawn but not stored
    // would not pass. The values come in row order, one for each record.
    QList<int> marks() const {
        QList<int> values;
        ph::ClientDataSet& data = *dialog->cdsMain;
        for (int row = 0; row < data.recordCount(); ++row)
            values << int(data.valueAt(row, data.fieldIndex(QStringLiteral("SEL"))).toInt64());
        return values;
    }

    // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and not
    // to the view itself.
    QRect cell(int row, int column) const { return view()->visualRect(view()->model()->index(row, column)); }

    // Besides toggling the mark, the click makes its row the current one; several tests below
    // depend on that.
    void clickMark(int row) { QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell(row, 0).center()); }

    QStringList visibleTitles() const {
        QStringList titles;
        for (int section = 0; section < view()->model()->columnCount(); ++section)
            if (!view()->isColumnHidden(section))
                titles << view()->model()->headerData(section, Qt::Horizontal).toString();
        return titles;
    }

    // Compares with a freshly constructed object instead of literal values, so a changed default
    // needs no edit here. A field added to the parameters must be added to this list, or its reset
    // goes unchecked.
    static bool isDefault(const TParametrosPesquisa& p) {
        const TParametrosPesquisa d;
        return p.Sql == d.Sql && p.ResultField == d.ResultField && p.DefaultField == d.DefaultField &&
               p.DefaultOperator == d.DefaultOperator && p.nomeCampoAtivo == d.nomeCampoAtivo && p.Style == d.Style &&
               p.utilizaMultiplasSelecao == d.utilizaMultiplasSelecao;
    }

    // Declared before the dialog, so it is built first and destroyed last and covers the dialog's
    // whole life.
    MessageBoxRecorder boxes;
    std::unique_ptr<TF_PesquisaGlobal7Report> dialog =
        ph::createForm<TF_PesquisaGlobal7Report>(nullptr, module.DBXConnection);
};

TEST_F(MultiSelection, AStatementWithAtivoInsideAnotherWordFiltersOnTheFlagAndDrawsInactiveRowsInRed) {
    const auto answer = whenShown(*dialog, [&] {
        ASSERT_FALSE(dialog->pnlAtivo->isHidden());
        EXPECT_EQ(dialog->parametrosPesquisa.nomeCampoAtivo, QStringLiteral("ATIVO"));
        EXPECT_TRUE(dialog->chkAtivos->isChecked());
        EXPECT_FALSE(dialog->chkInativos->isChecked());
        // Seven cuts are active, but 90 is left out: its name is NULL, so the comparison with
        // INATIVO in the statement is not true for it. The inactive 30 and 60 appear only once the
        // second box is ticked.
        EXPECT_EQ(shownCodes(), QStringList({"10", "20", "40", "50", "70", "80"}));
        EXPECT_EQ(visibleTitles(), QStringList({"", "CODIGO", "NOME", "GRUPO"}));  // the flag is hidden
        EXPECT_EQ(dialog->searchFieldBox->count(), 3);
        EXPECT_EQ(dialog->searchFieldBox->currentText(), QStringLiteral("NOME"));

        dialog->chkInativos->click();
        EXPECT_EQ(shownCodes(), QStringList({"10", "20", "30", "40", "50", "60", "70", "80"}));
        // Row 0 is current; row 2 (30) is inactive, row 1 active.
        view()->viewport()->repaint();
        const QImage image = view()->viewport()->grab().toImage();
        // Counts nearly pure red pixels in the name cell. The thresholds leave some play because
        // smoothed letter edges blend with the background, so the test asks only for some red or
        // none.
        const auto redPixels = [&](int row) {
            int count = 0;
            const QRect r = cell(row, 2);
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++count;
                }
            return count;
        };
        EXPECT_GT(redPixels(2), 0);
        EXPECT_EQ(redPixels(1), 0);
        // Two pixels in from the corner the sample hits the background, not the letters: the
        // highlight colour on the current row, plain white on the other.
        EXPECT_EQ(image.pixelColor(cell(0, 2).topLeft() + QPoint(2, 2)), QColor(10, 36, 106));
        EXPECT_EQ(image.pixelColor(cell(1, 2).topLeft() + QPoint(2, 2)), QColor(Qt::white));

        dialog->chkAtivos->click();
        EXPECT_EQ(shownCodes(), QStringList({"30", "60"}));
        dialog->chkInativos->click();  // neither: refused, the rows stay
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.requests().first().text,
                  QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        EXPECT_EQ(boxes.requests().first().icon, QMessageBox::Information);
        EXPECT_EQ(boxes.requests().first().buttons, QMessageBox::Ok);
        EXPECT_EQ(shownCodes(), QStringList({"30", "60"}));

        // A click on a box never confirms, even when one row is left; OK then
        // hands back that row though it is not marked.
        dialog->Word_Search->setText(QStringLiteral("d'"));
        // The refused click left this box unticked, so clicking now ticks it again and runs the
        // search with the new text. The apostrophe in the text has to reach the condition as data:
        // of the inactive cuts 30 and 60, only Pá d'água contains d'.
        dialog->chkInativos->click();
        EXPECT_EQ(shownCodes(), QStringList({"60"}));
        EXPECT_TRUE(dialog->isVisible());
        dialog->B_OK->click();
    });
    EXPECT_EQ(open(kWithFlag), QStringList({"60"}));
    EXPECT_TRUE(isDefault(dialog->parametrosPesquisa));
}

TEST_F(MultiSelection, AStatementWithoutTheFlagHidesTheBoxesAndNoMarkGivesAnEmptyList) {
    const auto answer = whenShown(*dialog, [&] {
        EXPECT_TRUE(dialog->pnlAtivo->isHidden());
        EXPECT_FALSE(dialog->pnlMultiplasSelecao->isHidden());
        EXPECT_EQ(visibleTitles(), QStringList({"", "Código", "Nome"}));
        EXPECT_TRUE(view()->columnAutoWidth());
        EXPECT_EQ(shownCodes().size(), 8);  // the empty search leaves out the cut without a name
        dialog->B_OK->click();
    });
    const auto picked = open(kWithoutFlag);
    // The value must be present though the list is empty; that is what tells OK with nothing
    // marked from a cancelled dialog.
    ASSERT_TRUE(picked.has_value());
    EXPECT_TRUE(picked->isEmpty());

    // Enter never confirms an empty choice: it picks the highlighted row.
    const auto entered = whenShown(*dialog, [&] {
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key_Return);
    });
    EXPECT_EQ(open(kWithoutFlag), QStringList({"10"}));
}

TEST_F(MultiSelection, TheFirstSearchFindingOneRowClosesAtOnceWithThatRow) {
    dialog->Word_Search->setText(QStringLiteral("miolo"));  // left by an earlier use
    // No steps are stored here because the dialog should close by itself. Should it stay open,
    // this timer ends the modal loop after three seconds, so the test fails instead of hanging.
    // With the dialog as context, the timer cannot fire after the dialog is gone.
    QTimer::singleShot(3000, dialog.get(), [&] {
        if (!dialog->isVisible()) return;
        ADD_FAILURE() << "the dialog stayed open";
        dialog->reject();
    });
    EXPECT_EQ(open(kWithoutFlag), QStringList({"20"}));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(MultiSelection, MarksGoWithEveryNewSearch) {
    const auto answer = whenShown(*dialog, [&] {
        clickMark(0);
        clickMark(3);
        EXPECT_EQ(marks(), QList<int>({1, 0, 0, 1, 0, 0}));
        // F3 searches again, and the reloaded rows carry the statement's 0 in SEL, which wipes the
        // marks. Ticking the inactive box further down does the same and brings the list from six
        // rows to eight.
        QTest::keyClick(view(), Qt::Key_F3);  // the grid has the focus now
        EXPECT_EQ(marks(), QList<int>(6, 0));
        clickMark(1);
        dialog->chkInativos->click();
        EXPECT_EQ(marks(), QList<int>(8, 0));
        QTest::keyClick(view(), Qt::Key_Escape);
    });
    EXPECT_FALSE(open(kWithFlag).has_value());
}

TEST_F(MultiSelection, TheListFollowsTheRowsOrderAndAMarkJustToggledCounts) {
    const auto answer = whenShown(*dialog, [&] {
        clickMark(5);
        clickMark(1);
        clickMark(4);
        clickMark(4);  // a second click takes the mark off
        view()->setFocus();
        // The clicks left row 4 current, so row 3 has to be made current before Space can toggle
        // it. The rows marked in the end are 5, 1 and 3, and the result lists them from the top:
        // 20, 40, 60.
        view()->setCurrentIndex(view()->model()->index(3, 0));
        QTest::keyClick(view(), Qt::Key_Space);
        QTest::keyClick(view(), Qt::Key_Return);  // confirmed right after the toggle
    });
    EXPECT_EQ(open(kWithoutFlag), QStringList({"20", "40", "60"}));
}

TEST_F(MultiSelection, ADoubleClickMarksTheRowAndConfirms) {
    const auto withOthers = whenShown(*dialog, [&] {
        clickMark(0);
        // Column 2 is the name, so these clicks do not toggle a mark by themselves; only the
        // double click marks row 2. The result is 10 from the earlier mark plus 30.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell(2, 2).center());
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cell(2, 2).center());
    });
    EXPECT_EQ(open(kWithoutFlag), QStringList({"10", "30"}));

    const auto alone = whenShown(*dialog, [&] {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell(6, 1).center());
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cell(6, 1).center());
    });
    EXPECT_EQ(open(kWithoutFlag), QStringList({"70"}));
}

TEST_F(MultiSelection, ATickRightAfterADoubleClickThatConfirmedCounts) {
    // This double click lands on the mark cell itself, where single clicks toggle, and the row
    // must still come back as chosen.
    const auto confirming = whenShown(*dialog, [&] { ph::test::doubleClick(view()->viewport(), cell(1, 0).center()); });
    EXPECT_EQ(open(kWithoutFlag), QStringList({"20"}));

    // The same dialog is opened again, so anything it remembered from the confirming double click
    // could swallow or double the first tick. That is why the marks are checked after each click
    // and not only at the end.
    const auto ticking = whenShown(*dialog, [&] {
        clickMark(0);
        EXPECT_EQ(marks(), QList<int>({1, 0, 0, 0, 0, 0, 0, 0}));
        clickMark(2);
        EXPECT_EQ(marks(), QList<int>({1, 0, 1, 0, 0, 0, 0, 0}));
        dialog->B_OK->click();
    });
    EXPECT_EQ(open(kWithoutFlag), QStringList({"10", "30"}));
}

TEST_F(MultiSelection, TheTickReadsOnTheCurrentRowAsOnAnyOther) {
    const auto answer = whenShown(*dialog, [&] {
        clickMark(1);
        clickMark(3);  // row 3 is now current
        ASSERT_EQ(view()->currentIndex().row(), 3);
        view()->viewport()->repaint();
        const QImage image = view()->viewport()->grab().toImage();
        // Cuts out the inside of the tick box, centred in the mark cell. Two pixels are trimmed
        // from each side so that the frame does not count as dark, nor the row's background as a
        // difference.
        const auto box = [&](int row) {
            const int side = view()->style()->pixelMetric(QStyle::PM_IndicatorWidth);
            const QRect indicator =
                QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(side, side), cell(row, 0));
            return image.copy(indicator.adjusted(2, 2, -2, -2));
        };
        const auto darkPixels = [](const QImage& picture) {
            int count = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) count += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
            return count;
        };
        EXPECT_GT(darkPixels(box(1)), 0);
        // Pixel for pixel the same, although row 3 is painted as the current row and row 1 is not:
        // the highlight must not tint the box or its tick.
        EXPECT_EQ(box(3), box(1));
        EXPECT_EQ(darkPixels(box(2)), 0);  // not ticked
        dialog->B_Cancela->click();
    });
    open(kWithoutFlag);
}

TEST_F(MultiSelection, AMarkThatIsNoNumberIsDrawnUnmarked) {
    const auto answer = whenShown(*dialog, [&] {
        view()->viewport()->repaint();  // painting reads every mark
        EXPECT_EQ(view()->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The unreadable mark counts as not set, so the first click turns it on instead of failing
        // on the text.
        clickMark(0);
        EXPECT_EQ(view()->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        dialog->B_Cancela->click();
    });
    EXPECT_FALSE(open(QStringLiteral("SELECT 'x' SEL, CODIGO, NOME FROM CORTE ORDER BY CODIGO")).has_value());
}

TEST_F(MultiSelection, SelectAllClearAllAndInvertKeepTheCurrentRow) {
    const auto answer = whenShown(*dialog, [&] {
        view()->setCurrentIndex(view()->model()->index(3, 1));
        dialog->b_SelecionarTodos->click();
        EXPECT_EQ(marks(), QList<int>(8, 1));
        dialog->b_InverterSelecao->click();
        EXPECT_EQ(marks(), QList<int>(8, 0));
        // This moves the current row from 3 to 2 and leaves one mark, so inverting gives seven
        // marks with a gap at row 2. The later bulk changes must leave row 2 current, both in the
        // data set, whose recNo() counts from zero here, and in the view.
        clickMark(2);
        dialog->b_InverterSelecao->click();
        EXPECT_EQ(marks(), QList<int>({1, 1, 0, 1, 1, 1, 1, 1}));
        dialog->b_DesmarcarTodos->click();
        EXPECT_EQ(marks(), QList<int>(8, 0));
        EXPECT_EQ(dialog->cdsMain->recNo(), 2);
        EXPECT_EQ(view()->currentIndex().row(), 2);
        dialog->B_Cancela->click();
    });
    EXPECT_FALSE(open(kWithoutFlag).has_value());
}

TEST_F(MultiSelection, SingleUseHandsBackTheCurrentRowWithoutMarks) {
    const auto answer = whenShown(*dialog, [&] {
        EXPECT_TRUE(dialog->pnlMultiplasSelecao->isHidden());
        EXPECT_EQ(visibleTitles(), QStringList({"CODIGO", "NOME"}));
        view()->setFocus();
        // Opening puts the highlight on row 0, so two steps down reach row 2, which is code 30.
        QTest::keyClick(view(), Qt::Key_Down);
        QTest::keyClick(view(), Qt::Key_Down);
        QTest::keyClick(view(), Qt::Key_Return);
    });
    EXPECT_EQ(open(QStringLiteral("SELECT CODIGO, NOME FROM CORTE ORDER BY CODIGO"), false), QStringList({"30"}));

    // OK on an empty grid: confirmed, with no row to hand back.
    const auto empty = whenShown(*dialog, [&] {
        EXPECT_EQ(view()->model()->rowCount(), 0);
        dialog->B_OK->click();
    });
    const auto nothing = open(QStringLiteral("SELECT CODIGO, NOME FROM CORTE WHERE CODIGO < 0"), false);
    ASSERT_TRUE(nothing.has_value());
    EXPECT_TRUE(nothing->isEmpty());
}

TEST_F(MultiSelection, AUseWithMoreColumnsShowsThemAllSizedToTheirContents) {
    // The first use leaves the grid set up for three columns. The second brings six, which shows
    // whether columns from the earlier layout stay hidden or keep their old widths.
    const auto narrow = whenShown(*dialog, [&] { dialog->B_Cancela->click(); });
    open(kWithoutFlag);

    const auto wide = whenShown(*dialog, [&] {
        EXPECT_EQ(visibleTitles(), QStringList({"", "CODIGO", "NOME", "GRUPO", "DOBRO", "Observação longa"}));
        // With five data columns the grid no longer stretches them to its width, unlike the
        // two-column statement above; each is sized to its contents, which makes the name wider
        // than the code.
        EXPECT_FALSE(view()->columnAutoWidth());
        const int nome = view()->columnWidth(2);
        const int codigo = view()->columnWidth(1);
        EXPECT_GT(nome, codigo);
        EXPECT_GE(codigo, 50);
        EXPECT_EQ(view()->columnWidth(0), 41);
        dialog->B_Cancela->click();
    });
    open(
        QStringLiteral("SELECT 0 SEL, CODIGO, NOME, GRUPO, CODIGO * 2 DOBRO, 'x' \"Observação longa\" "
                       "FROM CORTE ORDER BY CODIGO"));
}

TEST_F(MultiSelection, AFailingSearchShowsTheErrorAndTheParametersResetAfterEveryUse) {
    dialog->parametrosPesquisa.DefaultOperator = std::int32_t(12);  // no operator: the condition is not valid SQL
    const auto answer = whenShown(*dialog, [&] {
        ASSERT_EQ(boxes.requests().size(), 1);  // the search run at showing
        EXPECT_EQ(boxes.requests().first().icon, QMessageBox::Critical);
        EXPECT_EQ(view()->model()->rowCount(), 0);
        // A null override cursor means that no busy cursor was left on the application when the
        // search failed.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        QTest::keyClick(dialog->Word_Search, Qt::Key_Escape);
    });
    EXPECT_FALSE(open(kWithoutFlag).has_value());
    EXPECT_TRUE(isDefault(dialog->parametrosPesquisa));

    // Nothing filled in again: the empty statement fails, unseen, and gives none.
    EXPECT_FALSE(dialog->Open().has_value());
    // The count is still the one box from the first use, so the second failure was not shown to
    // the user.
    EXPECT_EQ(boxes.requests().size(), 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(isDefault(dialog->parametrosPesquisa));
}

}  // namespace

namespace {

// A lot lookup's columns: the short number fits its contents and the name
// takes the rest of the grid, whole, also after the dialog is resized.
TEST_F(MultiSelection, TheColumnsFitTheirContentsAndTheNameTakesTheRest) {
    const auto answer = whenShown(*dialog, [&] {
        ASSERT_TRUE(view()->columnAutoWidth());
        // Run after each change of size. The label in the messages tells which size failed, since
        // all three share these checks.
        const auto check = [&](const char* when) {
            // Resizing reaches the columns through queued events, so a few rounds are processed
            // before the widths are read.
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            const int number = view()->columnWidth(1);
            const int name = view()->columnWidth(2);
            // The widest name as drawn in the view's font, without cell margins, so it is the
            // least width at which no name is cut.
            int nameFit = 0;
            for (int row = 0; row < view()->model()->rowCount(); ++row)
                nameFit = std::max(
                    nameFit, view()->fontMetrics().horizontalAdvance(view()->model()->index(row, 2).data().toString()));
            EXPECT_GE(number, view()->horizontalHeader()->sectionSizeHint(1)) << when;
            EXPECT_LT(number, name) << when;
            EXPECT_GE(name, nameFit) << when << ": the name is cut";
            const int room = view()->viewport()->width();
            // Filling the grid exactly is asked only when the mark, the number and the widest name
            // fit in the viewport. In a narrower grid the columns may run past its edge, and only
            // the checks above apply.
            if (nameFit + number + view()->columnWidth(0) <= room) {
                EXPECT_EQ(view()->columnWidth(0) + number + name, room) << when << ": the grid is not filled";
            }
        };
        check("shown");
        // Pictures are saved only when this variable names a folder; without it the test writes no
        // files.
        const QString folder = qEnvironmentVariable("PH_SCREENSHOT_DIR");
        if (!folder.isEmpty()) dialog->grab().save(QDir(folder).filePath(QStringLiteral("lot_lookup_columns.png")));
        dialog->resize(dialog->width() + 200, dialog->height());
        check("wider");
        if (!folder.isEmpty())
            dialog->grab().save(QDir(folder).filePath(QStringLiteral("lot_lookup_columns_wider.png")));
        // Taken from the widened size, so the dialog ends up 200 pixels narrower than it was first
        // shown.
        dialog->resize(dialog->width() - 400, dialog->height());
        check("narrower");
        dialog->B_Cancela->click();
    });
    // The joined text makes the second data column much longer than the first: code 10 gives ( 10
    // )Alcatra - Fazenda Santa Maria do Rio Verde beside a two-digit number.
    open(
        QStringLiteral("SELECT 0 SEL, CODIGO \"Sequência\", '( ' || CODIGO || ' )' || NOME || ' - Fazenda Santa "
                       "Maria do Rio Verde' \"Propriedade Rural\" FROM CORTE ORDER BY CODIGO"));
}

}  // namespace
