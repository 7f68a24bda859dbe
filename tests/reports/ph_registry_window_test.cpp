#include "forms/preview_answer.h"
#include "report_window_fixture.h"

#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ph::test::MessageBoxRecorder;
using ph::test::ModalAnswer;

using ReportWindowTest = ph::test::ReportWindowFixture;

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

TEST_F(ReportWindowTest, ClosingTheLineListRecomputesTheEmissionFlagEvenWithoutAChange) {
    ph::DBLookupComboBox* box = window->DBLookupComboBoxLinha;
    const auto choose = [box](const QString& line) {
        box->showPopup();
        QAbstractItemView* view = box->view();
        const QModelIndex item = view->model()->index(box->findText(line), 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
        QCoreApplication::processEvents();
    };
    choose(QStringLiteral("Abate Filial"));
    EXPECT_EQ(box->keyValue(), 20.0);
    EXPECT_FALSE(window->ImprimiDataEmissao);  // company 2 does not

    window->ImprimiDataEmissao = true;
    choose(QStringLiteral("Abate Filial"));
    EXPECT_FALSE(window->ImprimiDataEmissao);
    choose(QStringLiteral("Abate Bovinos - Linha 2"));
    EXPECT_TRUE(window->ImprimiDataEmissao);
    EXPECT_EQ(window->cds_LinhaProducao.value(QStringLiteral("ID_LINHA_PRODUCAO")).toDouble(), 11.0);
}

TEST_F(ReportWindowTest, EachLookupLeavesOutTheListedCodesAndAppendsThePicks) {
    const struct {
        ph::Memo* list;
        ph::SpeedButton* button;
        QLabel* label;
        qint32 key;
        QString typed;
        QStringList rows;
        QStringList offered;  // active rows only, as the dialog opens
        QStringList picked;
        QStringList lines;
    } cases[] = {
        {window->edtDestinos, window->b_pesquisaDestino, window->lblDestinos, 3, "CHN\n\n", {"CHN"},
         {"HIL", "CHL", "MI", "LG"}, {"LG", "HIL"}, {"CHN", "", "HIL", "LG"}},
        {window->edtLote, window->btnLote, window->txtLote, 4, " 8\n", {"8"}, {"3", "7"}, {"7"}, {" 8", "7"}},
        {window->edtCamara, window->btnCamara, window->txtCamara, 1, "104", {"104"}, {"101", "102"}, {"102"},
         {"104", "102"}},
    };
    exec(QStringLiteral("UPDATE CAMARA SET ATIVO = 1 WHERE ID_CAMARA = 2"));  // two chambers to choose from
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list->objectName().toStdString());
        c.list->setPlainText(c.typed);
        {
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
        EXPECT_EQ(c.label->text(), QString());
    }
}

TEST_F(ReportWindowTest, F3InEachListOpensItsLookup) {
    for (ph::Memo* list : {window->edtDestinos, window->edtLote, window->edtCamara}) {
        list->setFocus();
        const auto answer = answerLookup({});
        QTest::keyClick(list, Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_TRUE(answer->answered()) << list->objectName().toStdString();
    }
}

TEST_F(ReportWindowTest, WithoutADateTheLotLookupWarnsAndTheChamberLookupOffersNothing) {
    window->cxDateEditDataAbate->clear();
    scratch(4, ph::Variant(std::int32_t(99)));
    {
        MessageBoxRecorder boxes;
        ModalAnswer unexpected([](QWidget* w) { w->close(); }, 300);
        click(window->btnLote);
        QTest::qWait(350);
        EXPECT_FALSE(unexpected.answered());
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.requests()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("Atenção! Informe a Data do Abate antes de informar o Lote. "));
    }
    EXPECT_EQ(scratchRows(4), QStringList({"99"}));  // untouched

    const auto answer = answerLookup({});
    click(window->btnCamara);
    ASSERT_TRUE(answer->answered());
    EXPECT_TRUE(offered.isEmpty());
}

TEST_F(ReportWindowTest, TheFiltersWriteTheNonBlankLinesAndTheHeaderTexts) {
    window->edtLote->setPlainText(QStringLiteral("7\n\n   \n3"));
    window->edtCamara->setPlainText(QStringLiteral("\n"));
    ASSERT_TRUE(printToPdf());
    EXPECT_EQ(scratchRows(4), QStringList({"7", "3"}));
    EXPECT_EQ(window->listaLoteFiltro, QStringLiteral("7, 3"));
    EXPECT_EQ(window->filtrarLote, 1);
    EXPECT_EQ(window->listaCamaraFiltro, QStringLiteral("<Todas>"));
    EXPECT_EQ(window->filtrarCamara, 0);
    EXPECT_EQ(window->listaProcedenciaFiltro, QStringLiteral("<Todas>"));
    EXPECT_EQ(window->cds_Relatorio.recordCount(), 1);

    // A code typed with a blank before it is used as typed and matches nothing.
    window->edtDestinos->setPlainText(QStringLiteral(" HIL"));
    ASSERT_TRUE(printToPdf());
    EXPECT_EQ(scratchRows(3), QStringList({" HIL"}));
    EXPECT_EQ(window->listaProcedenciaFiltro, QStringLiteral(" HIL"));
    EXPECT_EQ(window->filtrarProcedencia, 1);
    EXPECT_EQ(window->cds_Relatorio.recordCount(), 0);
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
        EXPECT_EQ(window->cds_Relatorio.value(QStringLiteral("SITUACAO_FILTRO")).toString(), QString::fromUtf8(c.caption));
        window->Dados.openRelatorioItem(window->Dados.currentOpening(window->selection()));
        EXPECT_EQ(window->Dados.cds_RelatorioItem.recordCount(), c.index == 2 ? 4 : 2);
    }
}

TEST_F(ReportWindowTest, ALotOrChamberLineThatIsNoIntegerStopsTheRunWithAClearMessage) {
    for (ph::Memo* list : {window->edtLote, window->edtCamara}) {
        list->setPlainText(QStringLiteral("7\n7a"));
        MessageBoxRecorder boxes;
        EXPECT_FALSE(printToPdf());
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.requests()[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(boxes.requests()[0].text.contains(QStringLiteral("'7a' não é um valor inteiro válido")))
            << boxes.requests()[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("r10.pdf"))));
        list->clear();
    }
    // The guard was reset: the next run goes through.
    EXPECT_TRUE(printToPdf());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("r10.pdf"))));
}

TEST_F(ReportWindowTest, VisualizaShowsAPreviewOfTheWindowsAndReleasesItWhenClosed) {
    QPointer<TCF_Preview7> shown;
    ph::test::PreviewAnswer answer([&](TCF_Preview7& preview) {
        shown = &preview;
        EXPECT_EQ(preview.parentWidget(), window.get());
        preview.close();
    });
    click(window->B_Visualiza);
    ASSERT_TRUE(answer.answered());
    ASSERT_FALSE(shown.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

}  // namespace

namespace {

// The preview's "Salvar PDF" proposes the register's name for the line and
// day shown.
TEST_F(ReportWindowTest, ThePreviewProposesTheRegistersFileName) {
    window->DBLookupComboBoxLinha->setKeyValue(11);
    window->cxDateEditDataAbate->setDate(QDate(2026, 12, 15));
    QString proposed;
    ph::test::PreviewAnswer answer([&](TCF_Preview7& preview) {
        proposed = preview.PdfFileName;
        preview.close();
    });
    click(window->B_Visualiza);
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(proposed, QStringLiteral("R10-11-2026-12-15.pdf"));
}

}  // namespace
