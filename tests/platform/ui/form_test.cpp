/*
 * Covers the window base class with its events, the layout that docks widgets to the edges, and
 * the font substitutions. Handlers are assigned to a form as lambdas; the creation event is raised
 * by createForm once the constructor has ended, and errors in the creation and key handlers end in
 * a message box, read here from a recorder. The font tests change state shared by the whole
 * process, so the last one restores it.
 */
#include "platform/ui/form.h"
#include "platform/core/fonts.h"
#include "platform/errors.h"
#include "platform/ui/dock_layout.h"
#include "support/window_test.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A derived window whose creation handler depends on its own constructor.
class SampleForm : public ph::Form {
public:
    // The constructor only stores the handler. Run any earlier than the end of construction, it
    // could find the caption still empty and record something other than montada/self.
    SampleForm() {
        caption = QStringLiteral("montada");
        OnCreate = [this](QObject* Sender) { createdWith = caption + (Sender == this ? "/self" : "/other"); };
    }
    QString caption;
    QString createdWith;
};

}  // namespace

TEST(Form, TheCreationEventRunsOnceTheWholeWindowExists) {
    const auto form = ph::createForm<SampleForm>();
    EXPECT_EQ(form->createdWith, QStringLiteral("montada/self"));
}

TEST(Form, AFailingCreationHandlerShowsTheErrorBoxAndTheWindowExists) {
    ph::test::MessageBoxRecorder boxes;
    struct FailingForm : ph::Form {
        FailingForm() {
            OnCreate = [](QObject*) { throw ph::Error(QStringLiteral("Sem conexão")); };
        }
    };
    // The error stops at the box and does not reach this call, which still returns the window.
    const auto form = ph::createForm<FailingForm>();
    EXPECT_NE(form, nullptr);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("Sem conexão"));
}

TEST(Form, TheShowEventRunsEachTimeTheWindowIsShown) {
    ph::Form form;
    int shown = 0;
    form.OnShow = [&](QObject*) { ++shown; };
    form.show();
    form.hide();
    form.show();
    EXPECT_EQ(shown, 2);
}

TEST(Form, ACentredWindowOpensInTheMiddleOfTheScreen) {
    // The owner's centre is near (100, 50), so a form centred on its owner instead of the screen
    // would fail the check.
    QWidget owner;
    owner.setGeometry(0, 0, 200, 100);
    owner.show();
    ph::Form form(&owner);
    form.setFixedSize(300, 200);
    form.setPosition(ph::FormPosition::ScreenCenter);
    form.show();
    const QPoint screenCentre = form.screen()->availableGeometry().center();
    // A side with an even length has no middle pixel, so a difference of one in x or y is allowed.
    EXPECT_LE((form.frameGeometry().center() - screenCentre).manhattanLength(), 1);
}

TEST(Form, EscDoesNotCloseTheWindow) {
    ph::Form form;
    auto* edit = new QLineEdit(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    // The key goes to the edit, and Qt passes a key the edit does not use up to the window, where
    // a QDialog would close by default.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
}

class KeyPreview : public ::testing::Test {
protected:
    void SetUp() override {
        // The form owns the edit and deletes it with itself.
        edit = new QLineEdit(&form);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        edit->setFocus();
    }
    ph::Form form;
    QLineEdit* edit = nullptr;
};

TEST_F(KeyPreview, TheWindowSeesTypedCharactersFirstAndMaySwallowOrReplaceThem) {
    QString seen;
    form.setKeyPreview(true);
    // The key comes by reference, and what the handler leaves in it is what the edit receives; a
    // null character swallows it. Of bxa1 the x is dropped and the a becomes A, giving bA1, while
    // the handler has seen all four as typed.
    form.OnKeyPress = [&](QObject* Sender, QChar& Key) {
        EXPECT_EQ(Sender, &form);
        seen += Key;
        if (Key == QLatin1Char('x')) Key = QChar();
        if (Key == QLatin1Char('a')) Key = QLatin1Char('A');
    };
    QTest::keyClicks(edit, QStringLiteral("bxa1"));
    EXPECT_EQ(seen, QStringLiteral("bxa1"));
    EXPECT_EQ(edit->text(), QStringLiteral("bA1"));
    // Keys that type nothing are not offered.
    QTest::keyClick(edit, Qt::Key_Left);
    EXPECT_EQ(seen.size(), 4);
    // The edit still got the arrow key: the cursor moved from 3 to 2.
    EXPECT_EQ(edit->cursorPosition(), 2);
}

TEST_F(KeyPreview, WithoutKeyPreviewTheWindowSeesNothing) {
    int seen = 0;
    form.OnKeyPress = [&](QObject*, QChar&) { ++seen; };
    QTest::keyClicks(edit, QStringLiteral("ab"));
    // Switching the preview on and off again must leave it off, so the c goes straight to the edit
    // too.
    form.setKeyPreview(true);
    form.setKeyPreview(false);
    QTest::keyClicks(edit, QStringLiteral("c"));
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
}

TEST_F(KeyPreview, AnErrorInTheHandlerShowsTheBoxAndTheKeyGoesNoFurther) {
    ph::test::MessageBoxRecorder boxes;
    form.setKeyPreview(true);
    form.OnKeyPress = [](QObject*, QChar& Key) {
        if (Key == QLatin1Char('9')) throw ph::ConversionError(QStringLiteral("'9' inválido"));
    };
    QTest::keyClicks(edit, QStringLiteral("19"));
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("'9' inválido"));
}

TEST(DockLayout, DocksTopThenBottomThenSidesAndFillsTheRest) {
    QWidget parent;
    parent.resize(300, 200);
    auto* top1 = new QWidget(&parent);
    top1->setFixedHeight(10);
    auto* client = new QWidget(&parent);
    auto* bottom = new QWidget(&parent);
    bottom->setFixedHeight(15);
    auto* left = new QWidget(&parent);
    // Only the width of a side widget counts; the layout replaces the height of 1.
    left->resize(40, 1);
    auto* hidden = new QWidget(&parent);
    hidden->setFixedHeight(50);
    // A hidden widget takes no room. If it did, its 50 pixels would push top2, added after it,
    // from y = 10 down to 60.
    hidden->hide();
    auto* top2 = new QWidget(&parent);
    top2->setFixedHeight(20);
    auto* right = new QWidget(&parent);
    right->resize(30, 1);
    auto* layout = new ph::DockLayout(&parent);
    layout->addWidget(top1, ph::Dock::Top);
    layout->addWidget(client, ph::Dock::Client);
    layout->addWidget(bottom, ph::Dock::Bottom);
    layout->addWidget(left, ph::Dock::Left);
    layout->addWidget(hidden, ph::Dock::Top);
    layout->addWidget(top2, ph::Dock::Top);
    layout->addWidget(right, ph::Dock::Right);
    parent.show();

    // The tops take 10 + 20 and the bottom 15, which leaves the sides 200 - 45 = 155 high. The
    // client gets 300 - 40 - 30 = 230 of the width, although it was added second.
    EXPECT_EQ(top1->geometry(), QRect(0, 0, 300, 10));
    EXPECT_EQ(top2->geometry(), QRect(0, 10, 300, 20));
    EXPECT_EQ(bottom->geometry(), QRect(0, 185, 300, 15));
    EXPECT_EQ(left->geometry(), QRect(0, 30, 40, 155));
    EXPECT_EQ(right->geometry(), QRect(270, 30, 30, 155));
    EXPECT_EQ(client->geometry(), QRect(40, 30, 230, 155));

    parent.resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(bottom->geometry(), QRect(0, 285, 400, 15));
    EXPECT_EQ(client->geometry(), QRect(40, 30, 330, 255));
}

TEST(Fonts, TheLayoutsFontsAreDrawnWithLiberationSans) {
    ph::substituteFonts();
    // The second call must not add the substitute again, hence the size of 1 below.
    ph::substituteFonts();
    EXPECT_EQ(QFont::substitutes(QStringLiteral("MS Sans Serif")).size(), 1);
    // QFontInfo names the font really used, where QFont would only repeat the family asked for.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));
}

TEST(Fonts, RemovingTheSubstitutionsLeavesTheHostsOwn) {
    // Stands for a substitution the host made itself, which must outlive the removal of the
    // platform's own.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"));
    ph::substituteFonts();
    ph::removeFontSubstitutes();
    EXPECT_EQ(QFont::substitutes(QStringLiteral("Arial")), QStringList{QStringLiteral("dejavu sans")});
    EXPECT_TRUE(QFont::substitutes(QStringLiteral("MS Sans Serif")).isEmpty());
    // Drops the entry made above and sets the platform's substitutions again for tests that run
    // later in the same process.
    QFont::removeSubstitutions(QStringLiteral("Arial"));
    ph::substituteFonts();
}
