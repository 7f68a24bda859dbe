// The choices of the report window that must not come out wrong by ordinary
// use: the line (one key or one wheel notch away), typed codes, the date.

#include "forms/preview_answer.h"
#include "report_window_fixture.h"
#include "support/x_input.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using ph::test::MessageBoxRecorder;

// Lines 10 and 11 of company 1, 21 of company 2 with line 10's description,
// and 20 of company 2; company 1 prints the emission date, company 2 not.
class ReportChoicesTest : public ph::test::ReportWindowFixture {
protected:
    void SetUp() override {
        ReportWindowFixture::SetUp();
        exec(QStringLiteral("INSERT INTO LINHA_PRODUCAO VALUES (21, 2, 'Abate Bovinos', 1, 'M', NULL, NULL)"));
        window->cds_LinhaProducao.close();
        window->Dados.openLinhaProducao();
        ASSERT_EQ(box()->keyValue(), 10.0);
        ASSERT_TRUE(window->ImprimiDataEmissao);
    }

    ph::DBLookupComboBox* box() const { return window->DBLookupComboBoxLinha; }

    // Pixels of the closed box drawn in the palette's selection colour.
    int selectionPixels() {
        QCoreApplication::processEvents();
        const QImage image = box()->grab().toImage();
        const QRgb selection = box()->palette().color(QPalette::Highlight).rgb();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == selection;
        return count;
    }

    // Clicks into the date box, as a user about to change the day.
    void clickTheDate() {
        QTest::mouseClick(window->cxDateEditDataAbate, Qt::LeftButton, {}, QPoint(20, 10));
        ASSERT_TRUE(window->cxDateEditDataAbate->hasFocus());
    }
};

// The closed box tells apart the lines that share a description, as the
// open list does, and shows the focus by drawing its text selected.
TEST_F(ReportChoicesTest, TheClosedLineBoxTellsSharedDescriptionsApartAndShowsTheFocus) {
    EXPECT_EQ(box()->currentText(), QStringLiteral("Abate Bovinos (empresa 1)"));
    box()->setKeyValue(21);
    EXPECT_EQ(box()->currentText(), QStringLiteral("Abate Bovinos (empresa 2)"));
    box()->setKeyValue(11);
    EXPECT_EQ(box()->currentText(), QStringLiteral("Abate Bovinos - Linha 2"));

    box()->setFocus();
    ASSERT_TRUE(box()->hasFocus());
    const int focused = selectionPixels();
    EXPECT_GT(focused, box()->width() * box()->height() / 3);
    clickTheDate();
    EXPECT_EQ(selectionPixels(), 0);
}

// However the line changes (arrow keys, Home and End, a typed letter, the
// list), the footer's emission rule is that of the line's company.
TEST_F(ReportChoicesTest, EveryChangeOfLineRecomputesTheEmissionFlag) {
    box()->setFocus();
    const struct {
        Qt::Key key;
        double line;
        bool emission;
    } steps[] = {
        {Qt::Key_Down, 11, true}, {Qt::Key_Down, 21, false}, {Qt::Key_Up, 11, true},
        {Qt::Key_End, 20, false}, {Qt::Key_Home, 10, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        QTest::keyClick(box(), step.key);
        EXPECT_EQ(box()->keyValue(), step.line);
        EXPECT_EQ(window->cds_LinhaProducao.value(QStringLiteral("ID_LINHA_PRODUCAO")).toDouble(), step.line);
        EXPECT_EQ(window->ImprimiDataEmissao, step.emission);
    }
}

// A turn of the wheel over the line box after clicking the date, through the
// X server as a mouse makes it, leaves the line and the focus alone; with
// the focus in the box, the wheel does choose, and the flag follows.
TEST_F(ReportChoicesTest, TheWheelOverTheLineBoxWithoutTheFocusLeavesTheLine) {
    ph::test::XInput mouse;
    if (!mouse.available()) GTEST_SKIP() << "needs the X server (the _xcb run)";
    clickTheDate();
    mouse.moveTo(box()->mapToGlobal(box()->rect().center()));
    mouse.turnWheel(-2);
    EXPECT_EQ(box()->keyValue(), 10.0);
    EXPECT_TRUE(window->cxDateEditDataAbate->hasFocus());
    EXPECT_TRUE(window->ImprimiDataEmissao);

    box()->setFocus();
    mouse.turnWheel(-2);
    EXPECT_EQ(box()->keyValue(), 21.0);
    EXPECT_FALSE(window->ImprimiDataEmissao);
}

// After a run the focus is on no control: the next typed key or arrow
// changes no line. Alt with a letter that names no button beeps and types
// nothing; Alt+V still runs Visualiza.
TEST_F(ReportChoicesTest, AfterARunNoControlHasTheFocusAndAnUnclaimedAltLetterChangesNothing) {
    const auto noControlAfter = [this](const std::function<void()>& run) {
        clickTheDate();
        run();
        window->activateWindow();  // as the window manager does once the preview goes
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        EXPECT_EQ(window->activeControl(), nullptr);
        EXPECT_FALSE(box()->hasFocus());
        QWidget* typedInto = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(typedInto, Qt::Key_Down);
        QTest::keyClicks(typedInto, QStringLiteral("a"));
        EXPECT_EQ(box()->keyValue(), 10.0);
    };
    noControlAfter([this] {
        ph::test::PreviewAnswer answer([](TCF_Preview7& preview) { preview.close(); });
        click(window->B_Visualiza);
        EXPECT_TRUE(answer.answered());
    });
    noControlAfter([this] { EXPECT_TRUE(printToPdf()); });

    window->edtDestinos->setFocus();
    ph::test::BeepCounter beeps;
    QTest::keyClick(window->edtDestinos, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(window->edtDestinos->toPlainText(), QString());
    EXPECT_EQ(beeps.count(), 1);
    box()->setFocus();
    QTest::keyClick(box(), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(box()->keyValue(), 10.0);
    EXPECT_EQ(beeps.count(), 2);
    ph::test::PreviewAnswer answer([](TCF_Preview7& preview) { preview.close(); });
    QTest::keyClick(box(), Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.answered(); }));
    EXPECT_EQ(beeps.count(), 2);
}

// Qualification codes match whatever the case and the blanks around them;
// the list takes the database's spelling when the focus leaves it.
TEST_F(ReportChoicesTest, QualificationCodesMatchWhateverTheCaseAndTheBlanks) {
    window->edtDestinos->setFocus();
    QTest::keyClicks(window->edtDestinos, QStringLiteral(" chn"));
    QTest::keyClick(window->edtDestinos, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(window->edtDestinos, QStringLiteral("Hil "));
    QTest::keyClick(window->edtDestinos, Qt::Key_Tab);
    EXPECT_EQ(window->edtDestinos->lines(), QStringList({"CHN", "HIL"}));

    window->edtDestinos->setPlainText(QStringLiteral("chn"));
    ASSERT_TRUE(printToPdf());
    EXPECT_EQ(scratchRows(3), QStringList({"CHN"}));
    EXPECT_EQ(window->Relatorio.listaProcedenciaFiltro(), QStringLiteral("CHN"));
    EXPECT_EQ(window->cds_Relatorio.recordCount(), 1);  // lot 3's carcass
}

// A value its lookup would not offer for the line and day stops the run
// with a warning that names it, at that line of its list.
TEST_F(ReportChoicesTest, AValueTheLookupWouldNotOfferStopsTheRunAtItsLine) {
    const struct {
        ph::Memo* list;
        QString typed;
        QString selected;
        QString message;
    } cases[] = {
        {window->edtDestinos, "HIL\nXYZ", "XYZ", "Habilitação 'XYZ' não encontrada entre as habilitações de abate."},
        {window->edtDestinos, "grx", "grx", "Habilitação 'grx' não encontrada entre as habilitações de abate."},
        {window->edtLote, "7\n\n 9 ", " 9 ",
         "Lote '9' não encontrado entre os lotes abatidos em 15/12/2026 pela empresa da linha escolhida."},
        {window->edtLote, "1", "1",
         "Lote '1' não encontrado entre os lotes abatidos em 15/12/2026 pela empresa da linha escolhida."},
        {window->edtCamara, "101\n103", "103",
         "Câmara '103' não encontrada entre as câmaras com abertura em 15/12/2026 na empresa da linha escolhida."},
        {window->edtCamara, "201", "201",
         "Câmara '201' não encontrada entre as câmaras com abertura em 15/12/2026 na empresa da linha escolhida."},
        {window->edtCamara, "105", "105",
         "Câmara '105' não encontrada entre as câmaras com abertura em 15/12/2026 na empresa da linha escolhida."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        c.list->setPlainText(c.typed);
        {
            MessageBoxRecorder boxes;
            EXPECT_FALSE(printToPdf());
            ASSERT_EQ(boxes.requests().size(), 1);
            EXPECT_EQ(boxes.requests()[0].icon, QMessageBox::Warning);
            EXPECT_EQ(boxes.requests()[0].text, c.message);
        }
        EXPECT_EQ(window->focusWidget(), c.list);
        EXPECT_EQ(c.list->textCursor().selectedText(), c.selected);
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("r10.pdf"))));
        c.list->clear();
    }
    // What the lookups do offer runs: an inactive chamber too.
    window->edtCamara->setPlainText(QStringLiteral("102"));
    window->edtLote->setPlainText(QStringLiteral("8"));
    EXPECT_TRUE(printToPdf());
}

// An emptied date stops Visualiza, Imprime and the date's lookups; a typed
// text that is no date is named, stays, and keeps the focus: the previous
// day is never printed in its place.
TEST_F(ReportChoicesTest, AnEmptyOrMistypedDateStopsTheRunAtTheDate) {
    ph::DateEdit* date = window->cxDateEditDataAbate;
    const std::pair<const char*, ph::SpeedButton*> actions[] = {
        {"Visualiza", window->B_Visualiza}, {"Imprime", window->B_Imprime}, {"Câmara", window->btnCamara}};
    for (const auto& [name, button] : actions) {
        SCOPED_TRACE(name);
        date->setFocus();
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        window->edtDestinos->setFocus();
        MessageBoxRecorder boxes;
        ph::test::ModalAnswer unexpected([](QWidget* w) { w->close(); }, 300);
        ph::test::PdfPrinter printer(dir.filePath(QStringLiteral("r10.pdf")));
        click(button);
        QTest::qWait(350);
        EXPECT_FALSE(unexpected.answered());
        EXPECT_EQ(printer.shown(), 0);
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.requests()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("Informe a data do abate."));
        EXPECT_TRUE(date->hasFocus());
    }

    date->setDate(kDay);
    for (ph::SpeedButton* button : {window->B_Visualiza, window->B_Imprime}) {
        date->setFocus();
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        QTest::keyClicks(date, QStringLiteral("151326"));
        MessageBoxRecorder boxes;
        ph::test::PdfPrinter printer(dir.filePath(QStringLiteral("r10.pdf")));
        click(button);
        EXPECT_EQ(printer.shown(), 0);
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("'15/13/26' não é uma data válida"));
        EXPECT_TRUE(date->hasFocus());
        EXPECT_EQ(date->text(), QStringLiteral("15/13/26"));
    }
}

}  // namespace
