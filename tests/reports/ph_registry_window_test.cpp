/*
 * Drives the register's report window with clicks and keys, and checks what comes out: the filter
 * lists, the scratch rows, the report datasets, the message boxes, the preview and the PDF. The
 * tests share the fixture's window, database and temporary folder. Where a click opens a lookup or
 * a preview, the object that answers it is made before the click, and answered() is checked
 * afterwards, so a dialog that did not open fails the test instead of passing unseen. Expectations
 * on the dialog's contents either run inside the answer or read what was noted there.
 */
#include "forms/preview_answer.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "report_window_fixture.h"
#include "support/x_input.h"

#include <QAbstractItemView>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace {

using ph::test::MessageBoxRecorder;
using ph::test::ModalAnswer;

using ReportWindowTest = ph::test::ReportWindowFixture;

// The lot button without a date: the warning, and no lookup.
void pressTheLotButtonExpectingTheDateWarning(TF_RMapaRegistroPHV6& window) {
    MessageBoxRecorder boxes;
    // Set up to catch a lookup that opens by mistake: it would be closed again, and answered()
    // would report it below.
    ModalAnswer unexpected([](QWidget* w) { w->close(); }, 300);
    QTest::mouseClick(window.btnLote, Qt::LeftButton);
    // Kept longer than the 300 given to the answer above, so a lookup that opens a little late is
    // still noticed; the two numbers belong together.
    QTest::qWait(350);
    EXPECT_FALSE(unexpected.answered());
    // Guards the indexing below. An ASSERT returns from this helper only, so the calling test goes
    // on with its own checks after a failure here.
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.requests()[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("Atenção! Informe a Data do Abate antes de informar o Lote. "));
}

TEST_F(ReportWindowTest, ShowingPicksTodayTheSessionCompanysFirstLineAndAllSituations) {
    auto fresh = ph::createForm<TF_RMapaRegistroPHV6>(nullptr, module.DBXConnection);
    fresh->show();
    EXPECT_EQ(fresh->cxDateEditDataAbate->date(), QDate::currentDate());
    EXPECT_EQ(fresh->DBLookupComboBoxLinha->keyValue(), 10.0);
    EXPECT_EQ(fresh->DBLookupComboBoxLinha->currentText(), QStringLiteral("Abate Bovinos"));
    EXPECT_EQ(fresh->rgSituacao->itemIndex(), 2);
    EXPECT_TRUE(fresh->ImprimiDataEmissao);  // company 1 asks for the emission date
    for (QLabel* label : {fresh->lblDestinos, fresh->txtLote, fresh->txtCamara})
        EXPECT_EQ(label->text(), QStringLiteral("<Todas>"));
}

// Goes through the real popup, because setting the key from code would not close a list, and the
// closing is what has to recompute the flag.
TEST_F(ReportWindowTest, ClosingTheLineListRecomputesTheEmissionFlagEvenWithoutAChange) {
    ph::DBLookupComboBox* box = window->DBLookupComboBoxLinha;
    const auto choose = [box](const QString& line) {
        box->showPopup();
        // The popup has to be open by now: the item's rectangle, and so the point to click, comes
        // from the view as laid out on the screen.
        QAbstractItemView* view = box->view();
        const QModelIndex item = view->model()->index(box->findText(line), 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
        QCoreApplication::processEvents();
    };
    choose(QStringLiteral("Abate Filial"));
    EXPECT_EQ(box->keyValue(), 20.0);
    EXPECT_FALSE(window->ImprimiDataEmissao);  // company 2 does not

    // Set wrong by hand before the same line is chosen again. The key stays 20, so the flag can
    // only return to false if closing the list recomputes it without a change.
    window->ImprimiDataEmissao = true;
    choose(QStringLiteral("Abate Filial"));
    EXPECT_FALSE(window->ImprimiDataEmissao);
    choose(QStringLiteral("Abate Bovinos - Linha 2"));
    EXPECT_TRUE(window->ImprimiDataEmissao);
    // The dataset's current row must follow the box as well, not just the key the box holds.
    EXPECT_EQ(window->cds_LinhaProducao.value(QStringLiteral("ID_LINHA_PRODUCAO")).toDouble(), 11.0);
}

// Two companies' lines with one description are told apart in the list and
// in the closed box.
TEST_F(ReportWindowTest, TheLineListShowsTheCompanyBesideARepeatedDescription) {
    exec(QStringLiteral("INSERT INTO LINHA_PRODUCAO VALUES (21, 2, 'Abate Bovinos', 1, 'M', NULL, NULL)"));
    // Closed and opened again so that the row just inserted is read.
    window->cds_LinhaProducao.close();
    window->Dados.openLinhaProducao();
    ph::DBLookupComboBox* box = window->DBLookupComboBoxLinha;
    QStringList listed;
    for (int row = 0; row < box->count(); ++row) listed << box->itemText(row);
    // Only the repeated description gets its company added; the two descriptions that occur once
    // stay as they are.
    EXPECT_EQ(listed, QStringList({"Abate Bovinos (empresa 1)", "Abate Bovinos - Linha 2", "Abate Bovinos (empresa 2)",
                                   "Abate Filial"}));
    EXPECT_EQ(box->currentText(), QStringLiteral("Abate Bovinos (empresa 1)"));
    box->setKeyValue(21);
    EXPECT_EQ(box->currentText(), QStringLiteral("Abate Bovinos (empresa 2)"));
}

// Runs each list through its lookup twice: first cancelled, to see the text kept, then with picks,
// to see them appended. The second run starts from the text the first one left.
TEST_F(ReportWindowTest, EachLookupLeavesOutTheListedCodesAndAppendsThePicks) {
    const struct {
        ph::Memo* list;
        ph::SpeedButton* button;
        QLabel* label;
        // The key the list's codes are stored under in the scratch rows: 3 for the destinations, 4
        // for the lots, 1 for the chambers.
        qint32 key;
        // Untidy on purpose, with blank lines or a leading blank: the list must keep the text as
        // typed while the scratch rows get the bare codes, so " 8\n" stays in the list and gives
        // the row "8".
        QString typed;
        QStringList rows;
        QStringList offered;  // active rows only, as the dialog opens
        // The destinations are named here in the reverse of the dialog's order, so that the test
        // can tell that order from the order of picking.
        QStringList picked;
        // The text after the picks. "CHN\n\n" followed by HIL and LG gives "CHN", "", "HIL", "LG":
        // the empty line in the middle stays, and the last line break does not add a second one.
        QStringList lines;
    } cases[] = {
        {window->edtDestinos,
         window->b_pesquisaDestino,
         window->lblDestinos,
         3,
         "CHN\n\n",
         {"CHN"},
         {"HIL", "CHL", "MI", "LG"},
         {"LG", "HIL"},
         {"CHN", "", "HIL", "LG"}},
        {window->edtLote, window->btnLote, window->txtLote, 4, " 8\n", {"8"}, {"3", "7"}, {"7"}, {" 8", "7"}},
        {window->edtCamara,
         window->btnCamara,
         window->txtCamara,
         1,
         "104",
         {"104"},
         {"101", "102"},
         {"102"},
         {"104", "102"}},
    };
    exec(QStringLiteral("UPDATE CAMARA SET ATIVO = 1 WHERE ID_CAMARA = 2"));  // two chambers to choose from
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list->objectName().toStdString());
        c.list->setPlainText(c.typed);
        {
            // No picks means the lookup is cancelled. The scratch rows are written all the same,
            // as the check on them below shows; only the list's text must be left alone.
            const auto answer = answerLookup({});
            click(c.button);
            ASSERT_TRUE(answer->answered());
        }
        EXPECT_EQ(c.list->toPlainText(), c.typed);  // cancelled: as it was
        EXPECT_EQ(scratchRows(c.key), c.rows);
        EXPECT_EQ(offered, c.offered);

        const auto answer = answerLookup(c.picked);
        click(c.button);
        ASSERT_TRUE(answer->answered());
        EXPECT_EQ(c.list->lines(), c.lines);  // in the dialog's order, after what was there
        EXPECT_EQ(window->focusWidget(), c.list);
        // With codes in the list the label no longer says "<Todas>", as it does while the list is
        // empty.
        EXPECT_EQ(c.label->text(), QString());
    }
}

// The shared lookup opens over the window it was opened from, and a search
// typed for one list is not there when another list's lookup opens.
TEST_F(ReportWindowTest, EachLookupOpensCentredOverTheWindowWithoutAnotherListsSearch) {
    // One dialog serves all the lists, so a search left in it by one lookup could show up in the
    // next; both blocks below look at this same object.
    TF_PesquisaGlobal7Report& dialog = lookup();
    window->move(0, 0);  // away from the middle of the screen
    // A window manager may keep it off the corner: anywhere away from the middle will do.
    static_cast<void>(QTest::qWaitFor([&] { return window->frameGeometry().topLeft() == QPoint(0, 0); }, 1000));
    const auto centredOverTheWindow = [&] {
        // The horizontal and vertical distances between the centres are added, and up to 40 pixels
        // in all pass as centred.
        return (dialog.frameGeometry().center() - window->frameGeometry().center()).manhattanLength() <= 40;
    };
    {
        ModalAnswer answer([&](QWidget*) {
            EXPECT_TRUE(centredOverTheWindow()) << dialog.x() << "," << dialog.y();
            // A search that matches nothing leaves both a text and an empty dataset behind, the
            // two things the second lookup must not inherit.
            dialog.Word_Search->setText(QStringLiteral("ZZZ"));
            click(dialog.B_Localiza);
            EXPECT_EQ(dialog.cdsMain->recordCount(), 0);
            click(dialog.B_Cancela);
        });
        click(window->b_pesquisaDestino);
        ASSERT_TRUE(answer.answered());
    }
    // The next lookup is opened only once the window is active again after the first one has
    // closed.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    {
        ModalAnswer answer([&](QWidget*) {
            EXPECT_TRUE(centredOverTheWindow()) << dialog.x() << "," << dialog.y();
            EXPECT_EQ(dialog.Word_Search->text(), QString());
            // The full count shows that the search is gone from the rows too, not just from the
            // edit box.
            EXPECT_EQ(dialog.cdsMain->recordCount(), 3);  // lots 3, 7 and 8
            click(dialog.B_Cancela);
        });
        click(window->btnLote);
        ASSERT_TRUE(answer.answered());
    }
}

// The key sent is F3 together with Shift, straight to the list that has the focus.
TEST_F(ReportWindowTest, F3InEachListOpensItsLookup) {
    for (ph::Memo* list : {window->edtDestinos, window->edtLote, window->edtCamara}) {
        list->setFocus();
        const auto answer = answerLookup({});
        QTest::keyClick(list, Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_TRUE(answer->answered()) << list->objectName().toStdString();
    }
}

// Without a date the chamber lookup could only offer nothing: it asks for
// the date instead (see the choices test).
TEST_F(ReportWindowTest, WithoutADateTheLotLookupWarnsAndLeavesTheScratchRows) {
    window->cxDateEditDataAbate->clear();
    // A marker row: had the lookup gone ahead, rewriting the rows from the lot list would have
    // removed the 99.
    scratch(4, ph::Variant(std::int32_t(99)));
    pressTheLotButtonExpectingTheDateWarning(*window);
    EXPECT_EQ(scratchRows(4), QStringList({"99"}));  // untouched
    EXPECT_TRUE(window->cxDateEditDataAbate->hasFocus());
}

// The date still being typed, the focus in its box, is what the lookups read.
TEST_F(ReportWindowTest, TheLookupsReadTheDateAsTypedBeforeTheFocusLeavesItsBox) {
    ph::DateEdit* date = window->cxDateEditDataAbate;
    // Replaces the date by keys alone and checks that the focus is still in the box, so nothing
    // that happens on leaving it has run yet. With no keys the box is left empty.
    const auto typeOver = [this, date](const QString& keys) {
        window->activateWindow();  // back from the lookup
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        date->setFocus();
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        QTest::keyClicks(date, keys);
        ASSERT_TRUE(date->hasFocus());
    };
    // The chambers offered depend on the day, so an empty offer shows that the typed date was read
    // and not the one the window had before.
    typeOver(kDay.addDays(1).toString(QStringLiteral("ddMMyyyy")));  // a day without openings
    {
        const auto answer = answerLookup({});
        click(window->btnCamara);
        ASSERT_TRUE(answer->answered());
        EXPECT_TRUE(offered.isEmpty()) << offered.join(u',').toStdString();
    }
    typeOver(QString());
    // An emptied box counts as no date, also while the focus is still in it.
    pressTheLotButtonExpectingTheDateWarning(*window);
}

TEST_F(ReportWindowTest, CtrlEnterStartsALineInEachListAndEnterMovesOn) {
    // Each list with the widget Enter leads to. After the chambers that is button 2 of the
    // situation, the item chosen when the window is shown.
    const std::pair<ph::Memo*, QWidget*> lists[] = {{window->edtDestinos, window->edtLote},
                                                    {window->edtLote, window->edtCamara},
                                                    {window->edtCamara, window->rgSituacao->button(2)}};
    for (const auto& [list, next] : lists) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->setFocus();
        QTest::keyClicks(list, QStringLiteral("7"));
        QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(list, QStringLiteral("3"));
        EXPECT_EQ(list->lines(), QStringList({"7", "3"}));
        EXPECT_TRUE(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Return);
        // Enter without Ctrl moves the focus and must not leave a line break behind in the list.
        EXPECT_EQ(list->lines(), QStringList({"7", "3"}));
        EXPECT_TRUE(next->hasFocus());
    }
}

// Tab into the situation lands on the chosen item, whichever it is, so that
// Space does not change the choice; Shift+Tab comes back to it too.
TEST_F(ReportWindowTest, TabIntoTheSituationFocusesTheChosenItem) {
    // Begins with 2, chosen from the start, and goes on to the others, so that a focus fixed on
    // one button would fail in some round.
    for (const int chosen : {2, 0, 1}) {
        QAbstractButton* choice = window->rgSituacao->button(chosen);
        // Clicked 8 pixels from the left edge, over the indicator: in a button wider than its
        // caption the middle may lie where a click does not count.
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
        window->edtCamara->setFocus();
        QTest::keyClick(window->edtCamara, Qt::Key_Tab);
        EXPECT_TRUE(choice->hasFocus()) << chosen;
        // Space presses the button that has the focus, so the index stays the same only if the
        // focus came to the chosen one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(window->rgSituacao->itemIndex(), chosen);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_FALSE(window->rgSituacao->isAncestorOf(QApplication::focusWidget())) << "one stop in the tab order";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_TRUE(choice->hasFocus()) << chosen;
    }
}

TEST_F(ReportWindowTest, TheFiltersWriteTheNonBlankLinesAndTheHeaderTexts) {
    // Four lines, of which one is empty and one holds only blanks: the rows and the header text
    // keep 7 and 3, in the order typed.
    window->edtLote->setPlainText(QStringLiteral("7\n\n   \n3"));
    // A line break alone is no code: the chamber filter must stay off, with flag 0 and "<Todas>"
    // in the header.
    window->edtCamara->setPlainText(QStringLiteral("\n"));
    ASSERT_TRUE(printToPdf());
    EXPECT_EQ(scratchRows(4), QStringList({"7", "3"}));
    EXPECT_EQ(window->Relatorio.listaLoteFiltro(), QStringLiteral("7, 3"));
    EXPECT_EQ(window->Relatorio.selection().filtrarLote, 1);
    EXPECT_EQ(window->Relatorio.listaCamaraFiltro(), QStringLiteral("<Todas>"));
    EXPECT_EQ(window->Relatorio.selection().filtrarCamara, 0);
    EXPECT_EQ(window->Relatorio.listaProcedenciaFiltro(), QStringLiteral("<Todas>"));
    EXPECT_EQ(window->cds_Relatorio.recordCount(), 1);

    // A code typed with a blank before it is trimmed, as lots and chambers are.
    window->edtDestinos->setPlainText(QStringLiteral(" HIL"));
    ASSERT_TRUE(printToPdf());
    EXPECT_EQ(scratchRows(3), QStringList({"HIL"}));
    EXPECT_EQ(window->Relatorio.listaProcedenciaFiltro(), QStringLiteral("HIL"));
    EXPECT_EQ(window->Relatorio.selection().filtrarProcedencia, 1);
    EXPECT_EQ(window->cds_Relatorio.recordCount(), 1);
}

TEST_F(ReportWindowTest, TheSituationChoosesTheReadingsOfTheReport) {
    const struct {
        int index;
        const char* caption;
    } cases[] = {{0, "Conforme"}, {1, "Não Conforme"}, {2, "Todas"}};
    for (const auto& c : cases) {
        QAbstractButton* choice = window->rgSituacao->button(c.index);
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
        ASSERT_TRUE(printToPdf());
        ASSERT_EQ(window->cds_Relatorio.recordCount(), 1);
        EXPECT_EQ(window->cds_Relatorio.value(QStringLiteral("SITUACAO_FILTRO")).toString(),
                  QString::fromUtf8(c.caption));
        // Opens the readings for the opening of the current report row, under the selection the
        // run has just used. There are four in all, two that conform and two that do not, hence 4
        // for "Todas" and 2 for either of the others.
        window->Dados.openRelatorioItem(window->Dados.currentOpening(window->Relatorio.selection()));
        EXPECT_EQ(rowCount(window->Dados.cds_RelatorioItem), c.index == 2 ? 4 : 2);
    }
}

TEST_F(ReportWindowTest, ALotOrChamberLineThatIsNoIntegerStopsTheRunWithAClearMessage) {
    const std::pair<ph::Memo*, QString> lines[] = {{window->edtLote, "7"}, {window->edtCamara, "101"}};
    for (const auto& [list, offered] : lines) {
        // A valid code comes first, so the run has to get past it and then name and select the
        // second line, "7a", rather than the list as a whole.
        list->setPlainText(offered + QStringLiteral("\n7a"));
        MessageBoxRecorder boxes;
        EXPECT_FALSE(printToPdf());
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.requests()[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(boxes.requests()[0].text.contains(QStringLiteral("'7a' não é um valor inteiro válido")))
            << boxes.requests()[0].text.toStdString();
        EXPECT_EQ(boxes.requests()[0].title, QStringLiteral("Erro"));
        EXPECT_EQ(window->focusWidget(), list);  // at the line to correct
        EXPECT_EQ(list->textCursor().selectedText(), QStringLiteral("7a"));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("r10.pdf"))));
        // Emptied so that the next round's message can only come from the other list, and so that
        // the last run below has no bad line left.
        list->clear();
    }
    // The guard was reset: the next run goes through.
    EXPECT_TRUE(printToPdf());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("r10.pdf"))));
}

// Notes each progress box shown while printing and, when asked, presses its
// Cancelar as soon as the printing looks at it.
class ProgressBoxWatcher : public QObject {
public:
    // Watches the whole application because the box is created inside the printing, where the test
    // has no pointer to it. Keep a watcher alive only around the run it is meant for.
    explicit ProgressBoxWatcher(bool cancel) : cancel_(cancel) { qApp->installEventFilter(this); }
    ~ProgressBoxWatcher() override { qApp->removeEventFilter(this); }

    // One entry for each time a box is shown, with the text it had at that moment; a later change
    // to the text, page by page, is not noted.
    QStringList labels;
    QStringList titles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QProgressDialog*>(watched);
        if (!box || event->type() != QEvent::Show) return false;
        labels << box->labelText();
        titles << box->windowTitle();
        if (cancel_) {
            // Takes the first push button found in the box; the check on its text makes sure that
            // it is Cancelar.
            QPushButton* cancel = box->findChild<QPushButton*>();
            EXPECT_EQ(cancel->text(), QStringLiteral("Cancelar"));
            // Queued rather than clicked here, since the box is still in the middle of being
            // shown. The click runs when the printing next processes events, and is dropped if the
            // button has been deleted by then.
            QMetaObject::invokeMethod(
                cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); }, Qt::QueuedConnection);
        }
        // The event goes on to the box: the watcher only looks.
        return false;
    }

private:
    bool cancel_;
};

TEST_F(ReportWindowTest, ImprimeLaysOutUnderTheWaitCursorAndPrintsPageByPageWithCancelar) {
    carcass({.id = 3, .opening = 104, .lot = 70, .sequencia = 14, .numeroDia = QStringLiteral("0014")});
    bool waitingWhileLaidOut = false;
    // Kept so that the replacement below can call it: without that call the report would not be
    // laid out. The cursor is read before the call, while the layout is still to come.
    const auto laidOut = window->ppRelatorio.BeforePrint.handler();
    window->ppRelatorio.BeforePrint = [&] {
        const QCursor* cursor = QApplication::overrideCursor();
        waitingWhileLaidOut = cursor && cursor->shape() == Qt::WaitCursor;
        laidOut();
    };
    const QString file = dir.filePath(QStringLiteral("r10.pdf"));
    {
        ProgressBoxWatcher watcher(false);
        ASSERT_TRUE(printToPdf());
        EXPECT_TRUE(waitingWhileLaidOut);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // A single label although there are two pages, because the watcher notes the box when it
        // is shown and not when its text moves on to page 2.
        EXPECT_EQ(watcher.labels, QStringList({QStringLiteral("Imprimindo página 1 de 2")}));
        EXPECT_EQ(watcher.titles, QStringList({window->windowTitle()}));
        EXPECT_TRUE(QFile::exists(file));
    }
    // Cancelled, the job leaves no half report: not over the file that was
    // there, and no new file where there was none.
    QFile previous(file);
    // Replaces the finished PDF with a text that is easy to recognise, so that any write by the
    // cancelled job would show in the comparison below.
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly | QIODevice::Truncate));
    previous.write("o relatório de ontem");
    previous.close();
    {
        ProgressBoxWatcher watcher(true);
        // A cancelled run still returns true here, so the return value cannot tell whether it
        // printed; the files have to.
        ASSERT_TRUE(printToPdf());
        EXPECT_EQ(watcher.labels.size(), 1);
    }
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
    EXPECT_EQ(previous.readAll(), QByteArray("o relatório de ontem"));
    previous.close();
    // Now the case without an earlier file: the cancelled job must not create one.
    QFile::remove(file);
    ProgressBoxWatcher watcher(true);
    ASSERT_TRUE(printToPdf());
    EXPECT_FALSE(QFile::exists(file)) << "cancelled, the job is aborted";
    // Hidden files are listed too, so a temporary file with a leading dot would not go unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no temporary file left";
}

// The R10's landscape page at "Largura da Página" in a restored preview of
// any size: no scroll bar sideways, also where the page just fits upright
// (there a vertical bar's width used to push the page out sideways, and the
// horizontal bar's height then kept the vertical one).
TEST_F(ReportWindowTest, ThePreviewAtPageWidthNeverScrollsSideways) {
    // Collects the sizes that fail instead of stopping at the first, so the message shows the
    // whole range affected.
    QStringList sideways;
    ph::test::PreviewAnswer answer([&](TCF_Preview7& preview) {
        // The preview has to leave the maximised state before the sizes set below can take hold.
        preview.showNormal();
        static_cast<void>(QTest::qWaitFor([&] { return !(preview.windowState() & Qt::WindowMaximized); }));
        QScrollBar* horizontal = preview.viewer->horizontalScrollBar();
        // Steps of 7 and 11 pixels give 49 widths and 24 heights, 1176 sizes in all: fine enough
        // to meet those where the page only just fits, without trying each pixel.
        for (int width = 760; width <= 1100; width += 7) {
            for (int height = 500; height <= 760; height += 11) {
                preview.resize(width, height);
                // A change of size can set off further layout through posted events, so several
                // rounds are run before the scroll bar is read.
                for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
                if (horizontal->maximum() > 0) sideways << QStringLiteral("%1x%2").arg(width).arg(height);
            }
        }
        preview.close();
    });
    click(window->B_Visualiza);
    ASSERT_TRUE(answer.answered());
    EXPECT_TRUE(sideways.isEmpty()) << sideways.join(u' ').toStdString();
}

TEST_F(ReportWindowTest, VisualizaShowsAPreviewOfTheWindowsAndReleasesItWhenClosed) {
    // Turns null by itself when the preview is deleted, which is how the release is seen without
    // touching a dead object.
    QPointer<TCF_Preview7> shown;
    ph::test::PreviewAnswer answer([&](TCF_Preview7& preview) {
        shown = &preview;
        EXPECT_EQ(preview.parentWidget(), window.get());
        preview.close();
    });
    click(window->B_Visualiza);
    ASSERT_TRUE(answer.answered());
    // Needed for the last check to mean anything: a pointer that was not set would be null as
    // well. It also shows that closing does not delete the preview at once.
    ASSERT_FALSE(shown.isNull());
    // The deferred deletion waits for an event loop, and the test is not running one at this
    // point; this call carries it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

// The preview's "Salvar PDF" proposes the register's name for the line and
// day shown.
TEST_F(ReportWindowTest, ThePreviewProposesTheRegistersFileName) {
    // The proposed name is made of the line's key and the day with the year first: 11 and 15
    // December 2026 give R10-11-2026-12-15.pdf.
    window->DBLookupComboBoxLinha->setKeyValue(11);
    window->cxDateEditDataAbate->setDate(QDate(2026, 12, 15));
    QString proposed;
    ph::test::PreviewAnswer answer([&](TCF_Preview7& preview) {
        // Copied while the preview is open, since it is released after closing.
        proposed = preview.PdfFileName;
        preview.close();
    });
    click(window->B_Visualiza);
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(proposed, QStringLiteral("R10-11-2026-12-15.pdf"));
}

// Without readings the page prints the window's own choices: the line as
// its list shows it, the day and the situation as captioned.
TEST_F(ReportWindowTest, ADayWithoutReadingsPrintsTheChoicesAsTheWindowShowsThem) {
    // The fixture's day is 15/12/2026, so the page has to show 16/12/2026, the day without
    // readings.
    window->cxDateEditDataAbate->setDate(kDay.addDays(1));
    QAbstractButton* choice = window->rgSituacao->button(1);
    QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
    ASSERT_TRUE(printToPdf());
    // Each text below must equal a whole text on the page: the list is searched for equal entries,
    // not for parts of them.
    const QStringList texts = ph::report::test::textsOf(window->Relatorio.document().page(0));
    for (const char* shown :
         {"Abate Bovinos", "16/12/2026", "Não Conforme", "Nenhuma leitura de pH para os filtros escolhidos."})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown;
}

TEST_F(ReportWindowTest, ADatabaseErrorWhileLayingOutEndsTheRunAndReleasesThePreview) {
    // Lives through both runs, so the count goes from 1 to 2 when the second one fails too.
    ph::test::MessageBoxRecorder boxes;
    // Both parameters are still named in the statement, so that it is the missing table that makes
    // it fail.
    window->Dados.Q_Legenda.setSql(
        QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE WHERE :ID_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA"));
    click(window->B_Visualiza);
    ASSERT_EQ(boxes.requests().size(), 1);  // raised while the preview laid the report out
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->findChildren<TCF_Preview7*>().isEmpty()) << "the preview window is released";
    EXPECT_EQ(boxes.requests()[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.requests()[0].text.contains(QStringLiteral("TABELA_QUE_NAO_EXISTE")))
        << boxes.requests()[0].text.toStdString();
    // The database's own words for the support, the database named, and
    // what the user does with them.
    const QString database = ph::Connection::sqliteFilePath(module.DBXConnection.databaseName());
    for (const QString& said :
         {QStringLiteral("no such table: TABELA_QUE_NAO_EXISTE"), database, QStringLiteral("Avise o suporte de TI")})
        EXPECT_TRUE(boxes.requests()[0].text.contains(said)) << boxes.requests()[0].text.toStdString();
    // The guard was reset: the next run is not dropped.
    EXPECT_FALSE(printToPdf());  // the same statement fails again, with its message
    EXPECT_EQ(boxes.requests().size(), 2);
}

// Reads the title from the output of the pdfinfo tool, which has to be installed. The six
// characters of "Title:" are cut off, then the blanks around the rest. If the tool does not start
// or the PDF has no title the result is empty, and the comparison in the test fails.
QString pdfTitle(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Title:"))) return line.mid(6).trimmed();
    return {};
}

// The register goes under its own name, from the preview and from the
// window: the PDF's title (also the print job's name) names the report, the
// line and the day, and printing to a file proposes what Salvar PDF
// proposes, in the folder last saved to.
TEST_F(ReportWindowTest, TheRegisterIsSavedAndPrintedUnderItsNameFromBothPaths) {
    carcass({.id = 3, .opening = 104, .lot = 70, .sequencia = 14, .numeroDia = QStringLiteral("0014")});
    window->DBLookupComboBoxLinha->setKeyValue(11);
    window->cxDateEditDataAbate->setDate(QDate(2026, 12, 15));
    const QString name = QStringLiteral("R10-11-2026-12-15.pdf");
    // The title shows the day as 15/12/2026, while the file name has it as 2026-12-15.
    const QString title = QStringLiteral("R10 - Registro de pH em Meias Carcaças - %1 - 15/12/2026")
                              .arg(window->DBLookupComboBoxLinha->currentText().trimmed());
    const QString saved = dir.filePath(QStringLiteral("salvo.pdf"));
    QString savePdfProposed;
    QString firstFolder;
    // Takes the place of the save dialog: notes the proposed path and answers with a fixed one in
    // the test's folder. The guard below puts the earlier chooser back even when an ASSERT leaves
    // the test early.
    const TCF_Preview7::SaveFileChooser previousChooser =
        TCF_Preview7::setSaveFileChooser([&](QWidget*, const QString& proposed) {
            savePdfProposed = proposed;
            return saved;
        });
    const auto restoreChooser = qScopeGuard([&] { TCF_Preview7::setSaveFileChooser(previousChooser); });
    QStringList printProposed;
    // The print handler is given the printer but not its dialog, so the dialog is passed through
    // here. It must be set before each print, as the handler reads the proposed name from it.
    ph::report::PrintDialog* shownDialog = nullptr;
    const auto printInto = [&](const QString& file) {
        // Sends the print to a PDF without showing a dialog and returns the earlier handler for
        // the caller to put back. The file name is captured by value because the handler is used
        // after printInto has returned.
        return ph::report::PrintDialog::setHandler([&, file](QPrinter& printer, int, int) {
            printProposed << shownDialog->proposedFileName();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        });
    };

    const QString fromPreview = dir.filePath(QStringLiteral("da-visualizacao.pdf"));
    ph::test::PreviewAnswer answer([&](TCF_Preview7& preview) {
        // Read before saving, because the save moves the folder: Salvar PDF proposes this one, and
        // the prints after it propose the folder of salvo.pdf.
        firstFolder = ph::report::pdfFolder();
        preview.B_SalvaPdf->OnClick(preview.B_SalvaPdf);
        shownDialog = preview.viewer->printDialog();
        const ph::report::PrintDialog::Handler previous = printInto(fromPreview);
        preview.B_Imprime->OnClick(preview.B_Imprime);
        ph::report::PrintDialog::setHandler(previous);
        preview.close();
    });
    click(window->B_Visualiza);
    ASSERT_TRUE(answer.answered());

    const QString fromWindow = dir.filePath(QStringLiteral("da-janela.pdf"));
    // The window prints through a dialog of its own, not the preview's, so the pointer is changed
    // before the second print.
    shownDialog = window->printDialog;
    const ph::report::PrintDialog::Handler previous = printInto(fromWindow);
    click(window->B_Imprime);
    ph::report::PrintDialog::setHandler(previous);

    EXPECT_EQ(savePdfProposed, QDir(firstFolder).filePath(name));
    // Two equal entries, first from the preview and then from the window: both prints propose the
    // register's name in the folder saved to.
    EXPECT_EQ(printProposed, QStringList({dir.filePath(name), dir.filePath(name)}));
    for (const QString& pdf : {saved, fromPreview, fromWindow}) EXPECT_EQ(pdfTitle(pdf), title) << pdf.toStdString();
}

// Esc, typed into the date or a list, leaves the window as Sair does.
TEST_F(ReportWindowTest, EscClosesTheWindowAsSairDoes) {
    ph::test::XInput keyboard;
    if (!keyboard.available()) GTEST_SKIP() << "needs the X server (the _xcb run)";
    for (QWidget* typedInto : std::initializer_list<QWidget*>{window->cxDateEditDataAbate, window->edtCamara}) {
        // The round before has closed the window, so it is shown again for the next one.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        typedInto->setFocus();
        // The key goes in through the X server rather than straight to the widget, so the window
        // has to be active first, and its effect has to be waited for.
        keyboard.typeKey(XK_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); })) << typedInto->objectName().toStdString();
    }
}

}  // namespace
