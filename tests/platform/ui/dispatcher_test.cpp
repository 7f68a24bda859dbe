/*
 * Checks what becomes of an exception that leaves an event handler. ph::dispatch runs a callable,
 * reports errors in a message box and returns whether the callable ended normally; a click on a
 * speed button reports errors the same way. Most tests read the box requests from a recorder
 * instead of showing anything. Two others depend on the platform: with a screen a real box is
 * answered, and on the offscreen platform the error must reach the log instead.
 */
#include "platform/ui/dispatcher.h"
#include "platform/errors.h"
#include "platform/ui/speed_button.h"
#include "support/window_test.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

using ph::test::MessageBoxRecorder;

TEST(Dispatcher, AnEscapingErrorShowsTheStandardErrorBoxAndEndsOnlyThatEvent) {
    MessageBoxRecorder boxes;
    bool after = false;
    // The false result tells the caller that the event was cut short; the statement after the
    // throw never runs, so the flag stays false until the third dispatch sets it.
    EXPECT_FALSE(ph::dispatch([&] {
        throw ph::DatabaseError(QStringLiteral("ORA-00942: a tabela ou view não existe"));
        after = true;
    }));
    EXPECT_FALSE(after);
    // Standard exceptions are caught as well as the platform's own, and their text is shown
    // unchanged.
    EXPECT_FALSE(ph::dispatch([] { throw std::runtime_error("falha interna"); }));
    EXPECT_TRUE(ph::dispatch([&] { after = true; }));
    EXPECT_TRUE(after);

    ASSERT_EQ(boxes.requests().size(), 2);
    EXPECT_EQ(boxes.requests()[0].icon, QMessageBox::Critical);
    // A database's words come first, kept for the support, then what to do.
    EXPECT_TRUE(boxes.requests()[0].text.startsWith(QStringLiteral("ORA-00942: a tabela ou view não existe\n\n")))
        << boxes.requests()[0].text.toStdString();
    EXPECT_TRUE(boxes.requests()[0].text.contains(QStringLiteral("Avise o suporte de TI")));
    EXPECT_EQ(boxes.requests()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(boxes.requests()[1].text, QStringLiteral("falha interna"));
}

TEST(Dispatcher, TheSilentAbortEndsTheEventWithoutABox) {
    MessageBoxRecorder boxes;
    // The result is still false, so a caller can tell an aborted event from a finished one
    // although no box was asked for.
    EXPECT_FALSE(ph::dispatch([] { throw ph::AbortError(); }));
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST(Dispatcher, TheErrorBoxIsAModalCriticalBoxWithTheText) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "nobody could answer a box here (see UnseenMessageBoxes); the run on a screen shows it";
    QString shownText;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    // The answer has to be in place before the dispatch, because the modal box holds up the
    // dispatch until its button is clicked.
    ph::test::ModalAnswer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        shownIcon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    ph::dispatch([] { throw ph::Error(QStringLiteral("Tipo de dado inválido!")); });
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(shownText, QStringLiteral("Tipo de dado inválido!"));
    EXPECT_EQ(shownIcon, QMessageBox::Critical);
}

TEST(SpeedButton, AClickRaisesTheOneHandlerThatCanBeSavedAndReplaced) {
    QWidget window;
    auto* button = new ph::SpeedButton(&window);
    button->resize(65, 26);
    window.show();
    QStringList calls;
    button->OnClick = [&](QObject* Sender) { calls << (Sender == button ? "own" : "other"); };

    // What a derived window does: keep the bound handler and wrap it.
    const auto saved = button->OnClick.handler();
    button->OnClick = [&](QObject* Sender) {
        calls << QStringLiteral("guard");
        saved(Sender);
    };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(calls, QStringList({"guard", "own"}));

    // With no handler a click does nothing and raises no error, so the list keeps its two entries
    // from the first click.
    button->OnClick = nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(calls.size(), 2);
}

TEST(SpeedButton, AnErrorInTheClickHandlerShowsTheErrorBox) {
    MessageBoxRecorder boxes;
    QWidget window;
    auto* button = new ph::SpeedButton(&window);
    button->resize(65, 26);
    window.show();
    button->OnClick = [](QObject*) { throw ph::Error(QStringLiteral("Falha ao abrir o relatório")); };
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("Falha ao abrir o relatório"));
    // Raised from code, the error goes to the caller instead.
    EXPECT_THROW(button->OnClick(button), ph::Error);
}

TEST(SpeedButton, AClickLeavesTheFocusWhereItWas) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* button = new ph::SpeedButton(&window);
    button->setGeometry(0, 30, 65, 26);
    window.show();
    // An edit has the focus only while its window is active, so without this wait the last check
    // could fail whatever the button does.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(edit->hasFocus());
}

namespace {

// Kept at namespace scope because Qt takes the message handler as a plain function pointer, which
// cannot capture a local list.
QStringList loggedWarnings;

// Other kinds of message are dropped while this handler is installed, so the count in the test
// covers warnings only.
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) loggedWarnings << message;
}

}  // namespace

// A host that runs on the offscreen platform gets the error in its log; a box
// there would wait for a click nobody can give.
TEST(UnseenMessageBoxes, OnAPlatformThatDrawsNowhereTheErrorIsLoggedNotWaitedOn) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "a screen shows the box";
    bool shown = false;
    // Closes a box that was shown anyway, so that the test ends.
    ph::test::ModalAnswer answer([&](QWidget* modal) {
        shown = true;
        modal->close();
    });
    loggedWarnings.clear();
    // The previous handler is put back before the checks, so the rest of the run logs as before.
    // That line is reached because the dispatch returns false instead of letting the error
    // through.
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    const bool ended = ph::dispatch([] { throw ph::DatabaseError(QStringLiteral("no such table: PARAMETROS")); });
    qInstallMessageHandler(previous);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(shown);
    ASSERT_EQ(loggedWarnings.size(), 1);
    EXPECT_TRUE(loggedWarnings[0].startsWith(QStringLiteral("no such table: PARAMETROS")))
        << loggedWarnings[0].toStdString();
}

// A lone button is its own answer, even without a default. Where Cancel or No is offered it wins
// over the default: Ok and Cancel with Ok as default gives Cancel. Retry and Ignore have neither,
// so the default, Retry, is the answer.
TEST(UnseenMessageBoxes, AnswerAsClosingTheBoxWould) {
    const struct {
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton answer;
    } cases[] = {
        {QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::Ok},
        {QMessageBox::Yes, QMessageBox::NoButton, QMessageBox::Yes},
        {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel},
        {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No},
        {QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Retry, QMessageBox::Retry},
    };
    for (const auto& c : cases) {
        ph::MessageBoxRequest request;
        request.text = QStringLiteral("Mensagem");
        request.buttons = c.buttons;
        request.defaultButton = c.defaultButton;
        EXPECT_EQ(ph::logInsteadOfShowing(request), c.answer) << int(c.buttons);
    }
}
