/*
 * Exercises TCF_Global_Form7 from three sides: the tool band and window settings, the way Enter
 * becomes a move to the next control, and the static routines that set provider flags on fields.
 * The keyboard tests share a fixture that builds a fresh SampleWindow for each test, and they need
 * that window shown and active before keys are sent. The flag tests need no window: they run on an
 * in-memory field list, and once on a client data set opened on a test database. The last test
 * paints a small descendant and reads single pixels of the picture.
 */
#include "forms/global_form7.h"
#include "forms/num_edit.h"
#include "platform/core/fonts.h"
#include "platform/data/client_data_set.h"
#include "platform/data/connection.h"
#include "platform/errors.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/speed_button.h"
#include "support/test_database.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A parameter window as a descendant builds one: controls in tab order.
class SampleWindow : public TCF_Global_Form7 {
public:
    SampleWindow() {
        setWindowTitle(QStringLiteral("Amostra"));
        edtCodigo->setGeometry(10, 50, 100, 21);
        edtLista->setGeometry(10, 80, 100, 60);
        // The first item added to an empty combo box becomes current, so the tests start at index
        // 0, "Conformes", and one Down key reaches "Todas".
        cbxSituacao->addItems({QStringLiteral("Conformes"), QStringLiteral("Todas")});
        cbxSituacao->setGeometry(10, 150, 100, 21);
        edtFinal->setGeometry(10, 180, 100, 21);
    }
    // Members are constructed in declaration order and Qt chains the focus in order of
    // construction, so the order of these four lines is the tab order the Enter tests walk
    // through. The window is the parent of each control and deletes it.
    QLineEdit* edtCodigo = new QLineEdit(this);
    QPlainTextEdit* edtLista = new QPlainTextEdit(this);
    QComboBox* cbxSituacao = new QComboBox(this);
    QLineEdit* edtFinal = new QLineEdit(this);
};

class GlobalForm7 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ph::substituteFonts(); }

    // Focus and pop-up lists depend on an active window, so this waits for the activation before a
    // test sends keys. It returns void because ASSERT_TRUE can only be used in such a function.
    void showWindow() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    std::unique_ptr<SampleWindow> window = ph::createForm<SampleWindow>();
};

}  // namespace

TEST_F(GlobalForm7, HasTheWhiteToolBandAndTheWindowSettings) {
    TCF_Global_Form7 base;
    EXPECT_EQ(base.windowTitle(), QStringLiteral("<Inserir um Título>"));
    EXPECT_EQ(base.size(), QSize(615, 335));
    EXPECT_EQ(base.minimumSize(), base.maximumSize());  // the user cannot resize it
    EXPECT_EQ(base.position(), ph::FormPosition::ScreenCenter);
    EXPECT_TRUE(base.keyPreview());
    EXPECT_EQ(base.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(base.font().pixelSize(), 11);
    EXPECT_EQ(base.palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(base.palette().color(QPalette::Window), base.palette().color(QPalette::Button));

    base.show();
    // The band is 37 pixels high: the strip takes rows 0 to 4, the tool bar rows 5 to 34 and the
    // bevel rows 34 to 36, so the bevel covers the last row of the tool bar.
    EXPECT_EQ(base.Panel_ToolBar->geometry(), QRect(0, 0, 615, 37));
    EXPECT_EQ(base.Panel_TopToolBar->geometry(), QRect(0, 0, 615, 5));
    EXPECT_EQ(base.toolBar->geometry(), QRect(0, 5, 615, 30));
    EXPECT_EQ(base.Bevel_Panel->geometry(), QRect(0, 34, 615, 3));
    // The cast gives the list one element type, without which the braces could not be deduced: the
    // tool bar is of a class derived from ph::Panel.
    for (const ph::Panel* white :
         {base.Panel_ToolBar, base.Panel_TopToolBar, base.Panel_Separator_1, static_cast<ph::Panel*>(base.toolBar)})
        EXPECT_EQ(white->color(), QColor(Qt::white)) << white->objectName().toStdString();
    EXPECT_EQ(base.toolBar->buttonHeight(), 26);
    EXPECT_EQ(base.toolBar->buttonWidth(), 70);
    EXPECT_EQ(base.leadingSeparator->geometry().x(), 0);
    EXPECT_EQ(base.leadingSeparator->width(), 4);
    EXPECT_EQ(base.Panel_Separator_1->geometry(), QRect(4, 2, 1, 26));

    // The first tool button of a descendant follows the two separators.
    auto* button = new ph::SpeedButton(base.toolBar);
    // A width fixed on the button wins over the tool bar's buttonWidth of 70; the plain button
    // below sets none and gets the 70.
    button->setFixedWidth(65);
    base.toolBar->addItem(button);
    auto* plain = new QToolButton(base.toolBar);
    base.toolBar->addItem(plain);
    // Lets pending layout work run before the positions are read.
    QCoreApplication::processEvents();
    // The separators take 4 + 1 pixels, so the first button starts at x = 5; it ends at 5 + 65 =
    // 70, where the plain button follows without a gap.
    EXPECT_EQ(button->geometry(), QRect(5, 2, 65, 26));
    EXPECT_EQ(plain->geometry(), QRect(70, 2, 70, 26));
}

TEST_F(GlobalForm7, EnterMovesToTheNextControlAndInsertsNothing) {
    showWindow();
    SampleWindow& w = *window;
    w.edtCodigo->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    const std::vector<std::pair<QWidget*, QWidget*>> moves = {
        {w.edtCodigo, w.edtLista},
        {w.edtLista, w.cbxSituacao},
        {w.cbxSituacao, w.edtFinal},
        {w.edtFinal, w.edtCodigo},  // after the last control comes the first
    };
    // Each step starts where the one before ended, so a wrong focus stops the test at the ASSERT
    // instead of sending Enter to the wrong control.
    for (const auto& [from, to] : moves) {
        ASSERT_EQ(QApplication::focusWidget(), from);
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), to) << from->metaObject()->className();
    }
    EXPECT_EQ(w.edtCodigo->text(), QStringLiteral("12"));
    EXPECT_TRUE(w.edtLista->toPlainText().isEmpty());
    // Enter on the closed combo box must leave its choice alone as well as move on.
    EXPECT_EQ(w.cbxSituacao->currentIndex(), 0);

    // A multi-line box gets no line break either, and the keypad Enter acts the same.
    w.edtLista->setFocus();
    QTest::keyClicks(w.edtLista, QStringLiteral("7"));
    QTest::keyClick(w.edtLista, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w.edtLista->toPlainText(), QStringLiteral("7"));
    EXPECT_EQ(QApplication::focusWidget(), w.cbxSituacao);
}

TEST_F(GlobalForm7, EnterInAnOpenDropDownListChoosesTheItemAndMovesOn) {
    showWindow();
    SampleWindow& w = *window;
    w.cbxSituacao->setFocus();
    w.cbxSituacao->showPopup();
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr);
    // The pop-up is a container, and the list view inside it normally holds the focus. Keys sent
    // with QTest go straight to the widget named, so the inner one is looked up first.
    QWidget* typedInto = list->focusWidget() ? list->focusWidget() : list;
    QTest::keyClick(typedInto, Qt::Key_Down);
    QTest::keyClick(typedInto, Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(w.cbxSituacao->currentText(), QStringLiteral("Todas"));
    // A single Enter does three things here: it takes the item, closes the list and moves the
    // focus on. The empty text below shows that the key did not also reach the next control.
    EXPECT_EQ(QApplication::focusWidget(), w.edtFinal);
    EXPECT_TRUE(w.edtFinal->text().isEmpty());
}

TEST_F(GlobalForm7, OtherCharactersReachTheControlAsTyped) {
    showWindow();
    window->edtLista->setFocus();
    QTest::keyClicks(window->edtLista, QStringLiteral("a1,-"));
    // Removes the "-" just typed, so that the "x" follows the comma and the text ends as "a1,x".
    QTest::keyClick(window->edtLista, Qt::Key_Backspace);
    QTest::keyClicks(window->edtLista, QStringLiteral("x"));
    EXPECT_EQ(window->edtLista->toPlainText(), QStringLiteral("a1,x"));
    EXPECT_EQ(QApplication::focusWidget(), window->edtLista);
}

TEST_F(GlobalForm7, EnterInADataGridSelectsTheNextColumnAndReachesTheGrid) {
    auto* grid = new ph::DataGrid(window.get());
    grid->setGeometry(150, 50, 300, 150);
    QStandardItemModel model(2, 3);
    grid->setModel(&model);
    showWindow();
    grid->setFocus();
    // The view emits activated when it handles Enter itself. Counting the signal shows that the
    // form passes the key on to the grid besides changing the column.
    QSignalSpy gridSawEnter(grid, &QAbstractItemView::activated);

    // Starting in row 1 rather than row 0 lets the test notice a wrong row: over three columns the
    // selection goes 0, 1, 2, 0 while the row stays 1.
    grid->setCurrentIndex(model.index(1, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->selectedIndex(), 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->selectedIndex(), 2);
    QTest::keyClick(grid, Qt::Key_Return);  // from the last column back to the first
    EXPECT_EQ(grid->selectedIndex(), 0);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(gridSawEnter.count(), 3);
}

namespace {

// A data set's fields, as the flag routines see them.
class SampleFields : public ph::FieldList {
public:
    explicit SampleFields(const QStringList& names) {
        // Only the name is given; the fields start with the default flags InUpdate and InWhere, on
        // which the expectations below rely.
        for (const QString& n : names) fields_.emplace_back(ph::FieldDef{n, {}, {}});
    }
    int fieldCount() const override { return int(fields_.size()); }
    ph::Field& field(int index) override { return fields_.at(size_t(index)); }

private:
    std::vector<ph::Field> fields_;
};

using ph::ProviderFlag;
using ph::ProviderFlags;

}  // namespace

TEST(SetFlagKey, MarksTheKeyFieldsAndTakesTheOthersOutOfTheWhereClause) {
    SampleFields data({"CODIGO_EMPRESA", "SEQUENCIA", "NOME", "DATA_ABATE"});
    // Hidden and the required mark are there to show what survives on a field outside the key:
    // NOME loses InWhere and nothing else.
    data.fieldByName("NOME").setProviderFlags(ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::Hidden);
    data.fieldByName("NOME").setRequired(true);
    // A key field starts from odd flags here to show that its flags are replaced, not added to:
    // Hidden is gone afterwards.
    data.fieldByName("SEQUENCIA").setProviderFlags(ProviderFlag::Hidden);

    // The last name matches no field and is passed over without an error, unlike in SetFlagField.
    TCF_Global_Form7::SetFlagKey(data, {"CODIGO_EMPRESA", "SEQUENCIA", "INEXISTENTE"});

    const ProviderFlags key = ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey;
    EXPECT_EQ(data.fieldByName("CODIGO_EMPRESA").providerFlags(), key);
    EXPECT_EQ(data.fieldByName("SEQUENCIA").providerFlags(), key);
    EXPECT_EQ(data.fieldByName("NOME").providerFlags(), ProviderFlag::InUpdate | ProviderFlag::Hidden);
    EXPECT_TRUE(data.fieldByName("NOME").required());
    EXPECT_EQ(data.fieldByName("DATA_ABATE").providerFlags(), ProviderFlags(ProviderFlag::InUpdate));
}

TEST(SetFlagKey, ComparesNamesExactly) {
    SampleFields data({"CODIGO", "NOME"});
    // "codigo" does not match "CODIGO", so no field becomes a key and both lose InWhere like
    // fields outside the key.
    TCF_Global_Form7::SetFlagKey(data, {"codigo"});
    EXPECT_EQ(data.field(0).providerFlags(), ProviderFlags(ProviderFlag::InUpdate));
    EXPECT_EQ(data.field(1).providerFlags(), ProviderFlags(ProviderFlag::InUpdate));
}

TEST(SetFlagField, SetsExactlyTheFlagsAndClearsTheRequiredMark) {
    SampleFields data({"CODIGO", "NOME", "DATA"});
    for (int i = 0; i < data.fieldCount(); ++i) data.field(i).setRequired(true);

    // An empty list of names touches nothing: flags and required marks stay as they were.
    TCF_Global_Form7::SetFlagField(data, {}, ProviderFlag::Hidden);
    for (int i = 0; i < data.fieldCount(); ++i) {
        EXPECT_EQ(data.field(i).providerFlags(), ProviderFlag::InUpdate | ProviderFlag::InWhere);
        EXPECT_TRUE(data.field(i).required());
    }

    // The names come in another order than the fields, so the match must go by name and not by
    // position.
    TCF_Global_Form7::SetFlagField(data, {"DATA", "CODIGO"}, ProviderFlag::Hidden);
    EXPECT_EQ(data.field(0).providerFlags(), ProviderFlags(ProviderFlag::Hidden));
    EXPECT_FALSE(data.field(0).required());
    EXPECT_EQ(data.field(1).providerFlags(), ProviderFlag::InUpdate | ProviderFlag::InWhere);
    EXPECT_TRUE(data.field(1).required());
    EXPECT_EQ(data.field(2).providerFlags(), ProviderFlags(ProviderFlag::Hidden));
    EXPECT_FALSE(data.field(2).required());
}

TEST(SetFlagField, StopsAtAnUnknownNameKeepingWhatItDidBefore) {
    SampleFields data({"CODIGO", "NOME", "DATA"});
    // The names are worked through in order: NOME already has its empty flags when VALOR throws,
    // and DATA, which comes later, keeps its defaults. Nothing is rolled back.
    EXPECT_THROW(TCF_Global_Form7::SetFlagField(data, {"NOME", "VALOR", "DATA"}, {}), ph::Error);
    EXPECT_EQ(data.fieldByName("NOME").providerFlags(), ProviderFlags());
    EXPECT_EQ(data.fieldByName("DATA").providerFlags(), ProviderFlag::InUpdate | ProviderFlag::InWhere);
}

TEST(SetFlagKey, PreparesAnOpenClientDataSet) {
    ph::test::TestDatabase db;
    db.exec(
        QStringLiteral("CREATE TABLE LOTE (CODIGO_EMPRESA NUMBER(4,0), SEQUENCIA NUMBER(10,0), NOME VARCHAR2(40))"));
    db.exec(QStringLiteral("INSERT INTO LOTE VALUES (1, 10, 'Fazenda Boa Vista')"));
    ph::Connection connection(QStringLiteral("FlagConnection"));
    db.configure(connection);
    ph::ClientDataSet lots(connection);
    lots.sql() << QStringLiteral("SELECT CODIGO_EMPRESA, SEQUENCIA, NOME FROM LOTE");
    // The data set is opened before the flags are set, as its fields are looked up by name right
    // after.
    lots.open();

    TCF_Global_Form7::SetFlagKey(lots, {"CODIGO_EMPRESA", "SEQUENCIA"});
    // Runs after SetFlagKey, which has already taken InWhere from NOME; this call also clears the
    // required mark, which SetFlagKey leaves alone.
    TCF_Global_Form7::SetFlagField(lots, {"NOME"}, ProviderFlag::InUpdate);

    const ProviderFlags key = ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey;
    EXPECT_EQ(lots.fieldByName("CODIGO_EMPRESA").providerFlags(), key);
    EXPECT_EQ(lots.fieldByName("SEQUENCIA").providerFlags(), key);
    EXPECT_EQ(lots.fieldByName("NOME").providerFlags(), ProviderFlags(ProviderFlag::InUpdate));
    EXPECT_FALSE(lots.fieldByName("NOME").required());
}

namespace {

// A small descendant with a tool button, a label, a numeric box and an edit.
class ScreenshotWindow : public TCF_Global_Form7 {
public:
    ScreenshotWindow() {
        setWindowTitle(QStringLiteral("Registro de pH"));
        setFixedSize(300, 120);
        B_Visualiza->setText(QStringLiteral("&Visualiza"));
        B_Visualiza->setFixedWidth(65);
        toolBar->addItem(B_Visualiza);
        lblValor->setGeometry(10, 55, 60, 16);
        NumEdit1->setGeometry(80, 52, 100, 21);
        NumEdit1->SetValue(1234.5);
        edtObs->setGeometry(80, 82, 100, 21);
    }
    // The tool bar can serve as parent here because the base class, which owns it, is constructed
    // before these members.
    ph::SpeedButton* B_Visualiza = new ph::SpeedButton(toolBar);
    QLabel* lblValor = new QLabel(QStringLiteral("Valor:"), this);
    TNumEdit* NumEdit1 = new TNumEdit(this);
    QLineEdit* edtObs = new QLineEdit(this);
};

}  // namespace

TEST(GlobalForm7Screenshot, ShowsTheBandTheRuleAndTheFormattedBox) {
    ph::substituteFonts();
    ScreenshotWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Takes the focus away from the numeric box, so that the saved picture shows its formatted
    // face.
    w.edtObs->setFocus();
    QCoreApplication::processEvents();
    const QImage shot = w.grab().toImage();
    shot.save(QDir::temp().filePath(QStringLiteral("ph_global_form7.png")));

    // Column 200 lies clear of the controls: the button ends at x = 70 and the boxes at x = 180.
    // Rows 2, 20 and 35 fall in the strip, the tool bar and the bevel, and row 60 in the body
    // below the 37-pixel band.
    EXPECT_EQ(shot.pixel(200, 2), qRgb(255, 255, 255));  // top strip
    EXPECT_EQ(shot.pixel(200, 20), qRgb(255, 255, 255));  // tool bar
    EXPECT_EQ(shot.pixel(200, 35), w.palette().color(QPalette::Dark).rgb());  // the rule under the band
    EXPECT_EQ(shot.pixel(200, 60), w.palette().color(QPalette::Button).rgb());  // window body
}
