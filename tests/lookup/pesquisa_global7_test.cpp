/*
 * Runs a lookup window through key presses, clicks and direct widget calls, and checks the value
 * its Open call gives back. Open does not return until the window closes, so a test first hands
 * its steps to whenShown, which carries them out while the window is up, and then calls open. The
 * steps search, sort, move or cancel; the answer is the first column of the picked row, or null
 * when nothing was picked. The data set cdsMain feeds the grid, so tests check a search through
 * the rows shown, the cursor position and the number of statements run.
 */
#include "lookup/pesquisa_global7.h"
#include "lookup_fixture.h"
#include "platform/errors.h"

#include <QHeaderView>

namespace {

using ph::test::MessageBoxRecorder;

// The quoted aliases do more than title the columns: the window sorts by them, as in ORDER BY
// "Nome". Their order also fixes the positions passed to open, so field 2 is Nome.
const QString kCuts =
    QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\", GRUPO \"Grupo\" FROM CORTE ORDER BY CODIGO");

// Keeps one window for the whole test, so a test can call open several times and see what survives
// a closing, such as the text in the search box.
class SingleSelection : public ph::test::LookupFixture {
protected:
    // Blocks until the window closes. The fixed 1 is the position of the column that gives the
    // answer. Positions count from 1: field 2 is Nome and operator 3 is Contendo, the third entry
    // of the list, while 10 lies past its nine entries and leaves none chosen.
    ph::Variant open(const QString& sql = kCuts, int defaultField = 2, pgStyle style = pgWordSearch,
                     const QString& orderField = QString(), int defaultOperator = 3) {
        return dialog->Open(sql, 1, defaultField, defaultOperator, style, orderField);
    }

    // The first column of the rows the grid shows, in its order.
    QStringList shownCodes() const {
        // Reads the grid's model instead of cdsMain, so a grid left stale after a search would
        // fail the test.
        QStringList codes;
        const QAbstractItemModel* model = dialog->rowsGrid->model();
        for (int row = 0; row < model->rowCount(); ++row) codes << model->index(row, 0).data().toString();
        return codes;
    }

    // The key event is handled before keyClick returns, so the search has run by then. If it found
    // one row, the window has already been confirmed and later steps would act on a closing
    // window.
    void search(const QString& text) {
        typeSearch(dialog->Word_Search, text);
        QTest::keyClick(dialog->Word_Search, Qt::Key_Return);
    }

    // visualRect answers in viewport coordinates, so clicks aimed with this rectangle must go to
    // the grid's viewport and not to the grid itself.
    QRect cell(int row, int column) const {
        return dialog->rowsGrid->visualRect(dialog->rowsGrid->model()->index(row, column));
    }

    MessageBoxRecorder boxes;
    // Declared after the recorder and therefore destroyed before it. The connection comes from the
    // base fixture, which is built before this member.
    std::unique_ptr<TF_PesquisaGlobal7> dialog = ph::createForm<TF_PesquisaGlobal7>(nullptr, module.DBXConnection);
};

// Checks the window without calling Open, so no statement has run and the texts, sizes and button
// states are those of a freshly created form.
TEST_F(SingleSelection, HasTheSearchPanelTheToolBandAndTheMenuShortcuts) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Pesquisa "));
    EXPECT_EQ(dialog->size(), QSize(506, 360));
    QStringList operators;
    for (int i = 0; i < dialog->searchOperatorBox->count(); ++i) operators << dialog->searchOperatorBox->itemText(i);
    EXPECT_EQ(operators, QStringList({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_TRUE(dialog->RadioMaiuscula->isChecked());
    EXPECT_EQ(dialog->searchMenuItem->text(), QStringLiteral("&Localizar\tF3"));
    EXPECT_EQ(dialog->okMenuItem->text(), QStringLiteral("OK\tEnter"));
    EXPECT_EQ(dialog->cancelMenuItem->text(), QStringLiteral("Cancela\tEsc"));
    EXPECT_EQ(dialog->searchBoxEnterItem->text(), QStringLiteral("Localizar\tEnter"));

    // Localizar is enabled exactly while the box holds text.
    EXPECT_FALSE(dialog->B_Localiza->isEnabled());
    dialog->Word_Search->setText(QStringLiteral("a"));
    EXPECT_TRUE(dialog->B_Localiza->isEnabled());
    dialog->Word_Search->clear();
    EXPECT_FALSE(dialog->B_Localiza->isEnabled());

    // Qt settles pending layouts and sizes when a window is shown, so the geometry and pixel
    // checks have to come after this call.
    dialog->show();
    // The case options fit their captions, right of the search box.
    for (const QRadioButton* option : {dialog->RadioMaiuscula, dialog->RadioMinuscula, dialog->RadioIdentico}) {
        EXPECT_GE(option->width(), option->sizeHint().width()) << option->text().toStdString();
        EXPECT_GT(option->x(), dialog->Word_Search->geometry().right()) << option->text().toStdString();
        // QRect::right is the last pixel inside the rectangle, so in a panel 506 wide the furthest
        // an option may reach is 505.
        EXPECT_LE(option->geometry().right(), dialog->searchPanel->width() - 1) << option->text().toStdString();
    }
    // Localizar looks disabled until there is text to search for.
    const auto navyPixels = [](QWidget* button) {
        const QImage image = button->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The conditional covers the whole chain of tests: a dark blue such as (0, 0, 128)
                // adds 1, while a grey such as (128, 128, 128) fails on red and adds 0.
                count += c.blue() > 90 && c.red() < 60 && c.green() < 60 ? 1 : 0;
            }
        return count;
    };
    EXPECT_EQ(navyPixels(dialog->B_Localiza), 0);
    EXPECT_GT(navyPixels(dialog->B_OK), 0);
    dialog->Word_Search->setText(QStringLiteral("a"));
    EXPECT_GT(navyPixels(dialog->B_Localiza), 0);
    dialog->Word_Search->clear();
    // The three bands stack without gaps: 37 for the tool bar plus 54 for the search panel puts
    // the grid at 91, and its 269 rows of pixels end at the window height of 360.
    EXPECT_EQ(dialog->Panel_ToolBar->geometry(), QRect(0, 0, 506, 37));
    EXPECT_EQ(dialog->searchPanel->geometry(), QRect(0, 37, 506, 54));
    EXPECT_EQ(dialog->rowsGrid->geometry(), QRect(0, 91, 506, 269));
    EXPECT_TRUE(dialog->rowsGrid->horizontalHeader()->font().bold());
}

// Only row 20 has a name containing "miolo", so the search itself closes the window and no OK is
// pressed.
TEST_F(SingleSelection, EnterInTheBoxConfirmsASearchThatFindsOneRow) {
    const auto answer = whenShown(*dialog, [&] {
        EXPECT_EQ(QApplication::focusWidget(), dialog->Word_Search);
        search(QStringLiteral("miolo"));
    });
    const ph::Variant picked = open();
    EXPECT_EQ(picked.toInt64(), 20);
    EXPECT_NE(picked.type(), ph::varUString);  // the column's own type
    // Confirming must also release what the search held: the data set is closed and no override
    // cursor is left on the application.
    EXPECT_FALSE(dialog->cdsMain->active());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Covers the two results that keep the window open. Several rows leave the focus in the box so the
// text can be refined; none sends it to the grid, where Enter closes the window with a null
// answer.
TEST_F(SingleSelection, TwoRowsStopTheSearchInTheBoxAndNoRowsMoveOnToTheGrid) {
    const auto answer = whenShown(*dialog, [&] {
        // Taken after opening, so the comparison counts just what the search runs and not the
        // statements needed to show the window.
        const int before = statementsRun();
        search(QStringLiteral("alcatra"));
        EXPECT_EQ(statementsRun(), before + 1);  // the box's menu takes Enter: one search
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->focusWidget(), dialog->Word_Search);
        EXPECT_EQ(shownCodes(), QStringList({"10", "20"}));
        EXPECT_EQ(dialog->cdsMain->recNo(), 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        search(QStringLiteral("nenhum"));
        EXPECT_EQ(dialog->focusWidget(), dialog->rowsGrid);
        EXPECT_EQ(shownCodes(), QStringList());
        EXPECT_TRUE(boxes.requests().isEmpty());
        QTest::keyClick(dialog->rowsGrid, Qt::Key_Return);  // OK on the empty grid
    });
    EXPECT_TRUE(open().isNull());
}

// Uses "=" so that case alone decides. Row 10 is stored as "Alcatra": typed in lower case under
// the exact option it finds nothing, while the lower-case option makes "ALCATRA MIOLO" match row
// 20.
TEST_F(SingleSelection, TheCaseOptionChosenInThePanelAppliesToTheSearch) {
    const auto answer = whenShown(*dialog, [&] {
        dialog->searchOperatorBox->setCurrentIndex(3);  // "="
        QTest::keyClick(dialog->Word_Search, Qt::Key_I, Qt::AltModifier);
        // qWaitFor keeps processing events, because a button triggered by its mnemonic may become
        // checked only after the key event is done. A failed ASSERT leaves this lambda, not the
        // whole test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->RadioIdentico->isChecked(); }));
        search(QStringLiteral("alcatra"));
        EXPECT_EQ(shownCodes(), QStringList());
        dialog->RadioMinuscula->setChecked(true);
        search(QStringLiteral("ALCATRA MIOLO"));  // one row: confirmed
    });
    EXPECT_EQ(open().toInt64(), 20);
}

TEST_F(SingleSelection, EveryWayOfCancellingGivesNull) {
    const std::function<void()> ways[] = {
        [&] { QTest::keyClick(dialog->Word_Search, Qt::Key_Escape); },
        [&] {
            dialog->rowsGrid->setFocus();
            QTest::keyClick(dialog->rowsGrid, Qt::Key_Escape);
        },
        [&] { dialog->B_Cancela->click(); },
        [&] { dialog->close(); },
    };
    for (const auto& cancel : ways) {
        const auto answer = whenShown(*dialog, [&] {
            // Puts the cursor on the third row, code 30, so that a cancel which wrongly returned
            // the current row would show up as 30 and not as null.
            dialog->cdsMain->setRecNo(2);
            cancel();
        });
        EXPECT_TRUE(open().isNull());
        EXPECT_TRUE(answer->answered());
    }
}

// The plain click goes first because a real double click also starts with a press and release on
// the same cell. The mouse is over the name column, yet the answer is the code, 30.
TEST_F(SingleSelection, ADoubleClickConfirmsTheRowUnderTheMouse) {
    const auto answer = whenShown(*dialog, [&] {
        QTest::mouseClick(dialog->rowsGrid->viewport(), Qt::LeftButton, {}, cell(2, 1).center());
        QTest::mouseDClick(dialog->rowsGrid->viewport(), Qt::LeftButton, {}, cell(2, 1).center());
    });
    EXPECT_EQ(open().toInt64(), 30);
}

TEST_F(SingleSelection, TheColumnsFitTheirContentsWithinTheGridAndTheCurrentRowIsMarked) {
    db.exec(QStringLiteral("CREATE TABLE CAMARA_TESTE (NUMERO NUMBER(4), DESCRICAO VARCHAR2(200))"));
    db.exec(QStringLiteral("INSERT INTO CAMARA_TESTE VALUES (101, 'Câmara de resfriamento 01 - meias carcaças'),"
                           "(102, 'Câmara de resfriamento 02'), (103, '%1')")
                .arg(QString(150, QLatin1Char('x'))));
    ph::DataGrid* grid = dialog->rowsGrid;
    const auto answer = whenShown(*dialog, [&] {
        // The viewport is the grid without its header, indicator band and scroll bars, which makes
        // its width the real limit for a column.
        const int room = grid->viewport()->width();
        const QFontMetrics metrics(grid->font());
        EXPECT_GE(grid->columnWidth(0), grid->horizontalHeader()->sectionSizeHint(0));
        EXPECT_LT(grid->columnWidth(0), 100);  // the number column stays narrow
        EXPECT_GT(grid->columnWidth(1),
                  metrics.horizontalAdvance(QStringLiteral("Câmara de resfriamento 01 - meias carcaças")));
        EXPECT_LE(grid->columnWidth(1), room);  // the long row does not push it beyond the grid

        // The indicator band marks the current row, and follows it.
        QHeaderView* indicator = grid->verticalHeader();
        const auto darkPixelsAt = [&](int row) {
            const QImage image = indicator->viewport()->grab().toImage();
            // The header is grabbed whole and then cut to one row's section. The loops skip a few
            // pixels at the left and right, so vertical border lines are not counted as the mark.
            const QRect section(0, indicator->sectionViewportPosition(row), indicator->width(),
                                indicator->sectionSize(row));
            int count = 0;
            for (int y = section.top(); y <= section.bottom(); ++y)
                for (int x = section.left() + 2; x < section.right() - 1; ++x)
                    count += qGray(image.pixel(x, y)) < 80 ? 1 : 0;
            return count;
        };
        EXPECT_GT(darkPixelsAt(0), 0);
        EXPECT_EQ(darkPixelsAt(1), 0);
        // Down moves from row 0 to row 1, so the mark has to leave the first section and appear in
        // the second. Enter then confirms that same row, which is 102.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(darkPixelsAt(0), 0);
        EXPECT_GT(darkPixelsAt(1), 0);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    const QString chambers =
        QStringLiteral("SELECT NUMERO \"Nº\", DESCRICAO \"Descrição\" FROM CAMARA_TESTE ORDER BY NUMERO");
    EXPECT_EQ(open(chambers).toInt64(), 102);
}

TEST_F(SingleSelection, OrderingByATitleKeepsTheConditionAndASearchKeepsTheOrdering) {
    const auto answer = whenShown(*dialog, [&] {
        search(QStringLiteral("a"));  // every named cut but the NULL one
        EXPECT_EQ(shownCodes(), QStringList({"80", "70", "60", "50", "40", "30", "20", "10"}));
        // Header clicks also go to a viewport. Section 1 is Nome, and 5 pixels past its left edge
        // lands inside the title.
        QTest::mouseClick(dialog->rowsGrid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(dialog->rowsGrid->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
        // Row 20 comes last because its name starts with a small letter, which this database sorts
        // after the capitals. Row 90 is still absent, so the condition survived the sorting.
        EXPECT_EQ(shownCodes(), QStringList({"30", "10", "50", "40", "80", "70", "60", "20"}));
        // The ordering is the last entry of the statement, so a new one takes the place of the old
        // and leaves the condition before it alone.
        EXPECT_EQ(dialog->cdsMain->sql().last(), QStringLiteral("ORDER BY \"Nome\""));

        search(QStringLiteral("cost"));
        EXPECT_EQ(shownCodes(), QStringList({"50", "40"}));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        dialog->B_Cancela->click();
    });
    open(QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\" FROM CORTE ORDER BY CODIGO DESC"));

    // An ordering given at opening, blanks around the name dropped.
    const auto ordered = whenShown(*dialog, [&] {
        // Row 90 has no name, and the test database sorts nulls first, so it leads the list ahead
        // of 30 and 10.
        EXPECT_EQ(shownCodes().mid(0, 3), QStringList({"90", "30", "10"}));
        dialog->B_Cancela->click();
    });
    open(kCuts, 2, pgWordSearch, QStringLiteral(" Nome "));
}

// The hidden column still takes up position 1, making Código 2 and Nome 3, although the field box
// lists two names. As the first column it also supplies the answer.
TEST_F(SingleSelection, ARowIdIsHiddenAndNotOfferedButCounted) {
    const QString sql = QStringLiteral("SELECT ROWID, CODIGO \"Código\", NOME \"Nome\" FROM CORTE ORDER BY CODIGO");
    const auto answer = whenShown(*dialog, [&] {
        EXPECT_TRUE(dialog->rowsGrid->isColumnHidden(0));
        EXPECT_FALSE(dialog->rowsGrid->isColumnHidden(1));
        EXPECT_EQ(dialog->searchFieldBox->count(), 2);
        EXPECT_EQ(dialog->searchFieldBox->currentText(), QStringLiteral("Nome"));  // position 3 counts ROWID
        dialog->rowsGrid->setFocus();
        QTest::keyClick(dialog->rowsGrid, Qt::Key_Down);
        QTest::keyClick(dialog->rowsGrid, Qt::Key_Return);
    });
    EXPECT_EQ(open(sql, 3).toInt64(), 2);  // the second row's identifier

    // A default pointing at the ROWID leaves no search field chosen.
    const auto none = whenShown(*dialog, [&] {
        EXPECT_EQ(dialog->searchFieldBox->currentIndex(), -1);
        QTest::keyClick(dialog->Word_Search, Qt::Key_Escape);
    });
    EXPECT_TRUE(open(sql, 1).isNull());
}

TEST_F(SingleSelection, ASearchTheDatabaseRejectsShowsTheErrorBoxAndEmptiesTheGrid) {
    const auto answer = whenShown(*dialog, [&] {
        EXPECT_EQ(dialog->searchOperatorBox->currentIndex(), -1);  // no operator: the condition is not valid SQL
        // F3 searches even with an empty box, so the invalid condition reaches the database
        // without any text being typed.
        QTest::keyClick(dialog->Word_Search, Qt::Key_F3);
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.requests().first().icon, QMessageBox::Critical);
        EXPECT_FALSE(boxes.requests().first().text.isEmpty());
        EXPECT_EQ(dialog->rowsGrid->model()->rowCount(), 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        dialog->rowsGrid->setFocus();
        QTest::keyClick(dialog->rowsGrid, Qt::Key_Return);  // OK on the empty grid
    });
    EXPECT_TRUE(open(kCuts, 2, pgWordSearch, QString(), 10).isNull());
}

// With pgSingle the grid takes the focus at once. F3 is pressed there to prove that the hidden
// search cannot be started by its shortcut, as the statement count stays the same.
TEST_F(SingleSelection, PickingOnlyHidesTheSearchAndLeavesF3Idle) {
    const auto answer = whenShown(*dialog, [&] {
        EXPECT_TRUE(dialog->searchPanel->isHidden());
        EXPECT_TRUE(dialog->B_Localiza->isHidden());
        EXPECT_EQ(QApplication::focusWidget(), dialog->rowsGrid);
        const int before = statementsRun();
        QTest::keyClick(dialog->rowsGrid, Qt::Key_F3);
        EXPECT_EQ(statementsRun(), before);
        QTest::keyClick(dialog->rowsGrid, Qt::Key_Down);
        QTest::keyClick(dialog->rowsGrid, Qt::Key_Return);
    });
    EXPECT_EQ(open(kCuts, 2, pgSingle).toInt64(), 20);
}

// Opens the same window twice. The first use ends with "costela" typed but not searched; the
// second must offer that text selected, so typing replaces it, over an unfiltered list of nine
// rows.
TEST_F(SingleSelection, F3SearchesWithAnEmptyBoxAndTheTextStaysForTheNextUse) {
    const auto first = whenShown(*dialog, [&] {
        dialog->rowsGrid->setFocus();
        dialog->Word_Search->setText(QStringLiteral("x"));
        dialog->Word_Search->clear();
        ASSERT_FALSE(dialog->B_Localiza->isEnabled());
        QTest::keyClick(dialog->rowsGrid, Qt::Key_F3);  // "Contendo" nothing: every name that is not null
        EXPECT_EQ(shownCodes().size(), 8);
        typeSearch(dialog->Word_Search, QStringLiteral("costela"));
        QTest::keyClick(dialog->Word_Search, Qt::Key_Escape);
    });
    open();
    const auto second = whenShown(*dialog, [&] {
        EXPECT_EQ(QApplication::focusWidget(), dialog->Word_Search);
        EXPECT_EQ(dialog->Word_Search->selectedText(), QStringLiteral("costela"));
        EXPECT_EQ(shownCodes().size(), 9);  // showing does not search
        QTest::keyClick(dialog->Word_Search, Qt::Key_Escape);
    });
    open();
}

// The statement is run before the window appears, so the error reaches the caller directly and no
// steps are registered with whenShown. The data set must not stay open after the failure.
TEST_F(SingleSelection, AStatementTheDatabaseRejectsRaisesWithoutShowingTheWindow) {
    EXPECT_THROW(open(QStringLiteral("SELECT NADA FROM TABELA_INEXISTENTE")), ph::DatabaseError);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->cdsMain->active());
}

}  // namespace
