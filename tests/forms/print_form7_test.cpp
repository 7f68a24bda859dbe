/*
 * Drives a report window with simulated clicks, key presses and context menu events and checks
 * which of them start a run of its report handler. The window keeps a list of its runs, and a test
 * can plant code in `work` that acts in the middle of a run, when the base class's guard is held.
 * The guard is then seen from outside: a click during a run adds no entry, and the next click
 * after it does. The fixture opens a new window for each test and waits until it is active,
 * because focus and shortcuts depend on that.
 */
#include "forms/print_form7.h"
#include "forms/preview7.h"
#include "forms/preview_answer.h"
#include "platform/core/fonts.h"
#include "platform/errors.h"
#include "platform/report/numbered_report.h"
#include "support/qt_printers.h"
#include "support/window_test.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using ph::report::test::NumberedReport;
using ph::test::MessageBoxRecorder;

namespace {

// A report window as the pH registry builds one: one handler for both
// buttons, bound in its layout, and a list box that takes over what was
// typed in it when the focus leaves it.
class ReportWindow : public TCF_Print_Form7 {
public:
    ReportWindow() {
        edtLista->setGeometry(10, 60, 120, 21);
        connect(edtLista, &QLineEdit::editingFinished, this, [this] { listaTomada = edtLista->text(); });
        B_Visualiza->OnClick = [this](QObject* Sender) { B_VisualizaClick(Sender); };
        B_Imprime->OnClick = [this](QObject* Sender) { B_VisualizaClick(Sender); };
    }

    // The run is recorded before `work` is called, so it counts even if `work` throws or closes
    // the window. The list text is read here too, so it holds what was typed only if the focus had
    // left the box by then.
    void B_VisualizaClick(QObject* Sender) {
        TCF_Print_Form7::B_VisualizaClick(Sender);
        runs.push_back({Sender, listaTomada});
        if (work) work(Sender);
    }

    struct Run {
        QObject* sender;
        QString lista;  // what the list held when the run started
    };

    // The window owns the box as its Qt parent. The initializer runs after the base constructor
    // and before this class's constructor body, which already uses the pointer.
    QLineEdit* edtLista = new QLineEdit(this);
    // Changes only on editingFinished; text still being typed is not in it yet.
    QString listaTomada;
    // Empty by default. Calling an empty std::function throws, hence the check in the handler.
    std::function<void(QObject*)> work;
    std::vector<Run> runs;
};

// The same window with the base's pop-up menu attached to it.
class ReportWindowWithMenu : public ReportWindow {
public:
    ReportWindowWithMenu() { Print_PopupMenu->attachTo(this); }
};

// Fixture for either kind of window, so that both suites share the same set-up and input helpers.
template <typename Window>
class Shown : public ::testing::Test {
protected:
    // Runs once per suite, before the first fixture object and so before the first window is
    // built. A plain TEST has to make this call itself.
    static void SetUpTestSuite() { ph::substituteFonts(); }

    void SetUp() override {
        window->show();
        // A failed assertion in SetUp keeps the test body from running, so no test sends keys to a
        // window that never became active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Keys go to the focused widget, as from a real keyboard. After a run no control has the
    // focus, so the window itself takes the key then, as happens with the second shortcut in the
    // attached menu test.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : window.get(), key, modifiers);
    }
    // Sends the context menu event directly and synchronously, so the caller can check the menu's
    // visibility as soon as this returns.
    void rightClick(QWidget* where) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), where->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(where, &event);
    }

    std::unique_ptr<Window> window = ph::createForm<Window>();
};

using PrintForm7 = Shown<ReportWindow>;
using PrintForm7WithMenu = Shown<ReportWindowWithMenu>;

}  // namespace

TEST(PrintForm7Layout, HasTheReportButtonsInTheToolBand) {
    ph::substituteFonts();
    auto w = ph::createForm<TCF_Print_Form7>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Relatorio"));
    EXPECT_EQ(w->size(), QSize(481, 199));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_NE(w->printDialog, nullptr);

    // The geometry checks below need the window shown and its pending layout events handled.
    w->show();
    QCoreApplication::processEvents();
    const struct {
        ph::SpeedButton* button;
        int left;
        const char* caption;
        const char* hint;
    } buttons[] = {
        {w->B_Visualiza, 5, "&Visualiza", "Exibir o relatório em vídeo"},
        {w->B_Imprime, 70, "&Imprime", "Imprimir o relatório"},
        {w->B_Sair, 143, "&Sair", "Fechar a janela"},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->geometry(), QRect(b.left, 2, 65, 26)) << b.caption;
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_TRUE(b.button->font().bold());
        EXPECT_EQ(b.button->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
        EXPECT_EQ(b.button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_TRUE(b.button->autoRaise());
    }
    // The band leaves no gaps: the buttons start at 5 and 70 and are 65 wide, so the second ends
    // at 135, where the separator begins. Its 8 pixels lead to 143, the left edge of B_Sair.
    EXPECT_EQ(w->exitSeparator->geometry().x(), 135);
    EXPECT_EQ(w->exitSeparator->width(), 8);

    // The two handlers no layout binds.
    int dialogs = 0;
    // Counts dialog requests in place of the current handler, which is kept to be put back.
    const auto previous = ph::report::PrintDialog::setHandler([&](QPrinter&, int, int) {
        ++dialogs;
        return true;
    });
    w->B_ConfiguraClick(w.get());
    // The handler is static and the lambda refers to the local `dialogs`, so it must be replaced
    // before this test returns.
    ph::report::PrintDialog::setHandler(previous);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(w->isVisible());
    w->ToolButton6Click(w.get());
    EXPECT_FALSE(w->isVisible());

    QStringList menu;
    for (const QAction* item : w->Print_PopupMenu->actions())
        menu << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(menu, QStringList({"&Visualiza\tCtrl+I", "&Imprime\tCtrl+P", "-", "&Sair\tCtrl+F4"}));
}

TEST_F(PrintForm7, RunsTheDerivedHandlerAfterTheFocusedBoxTookItsText) {
    window->edtLista->setFocus();
    // Typing alone does not fill listaTomada. The run can only see "3, 7" if the click made the
    // box give up the focus before the handler recorded it.
    QTest::keyClicks(window->edtLista, QStringLiteral("3, 7"));
    QTest::mouseClick(window->B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(window->runs.size(), 1u);
    EXPECT_EQ(window->runs[0].sender, window->B_Visualiza);
    EXPECT_EQ(window->runs[0].lista, QStringLiteral("3, 7"));
    EXPECT_EQ(window->activeControl(), nullptr);  // no control has the focus after a run

    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
    ASSERT_EQ(window->runs.size(), 2u);
    EXPECT_EQ(window->runs[1].sender, window->B_Imprime);
}

TEST_F(PrintForm7, DropsAClickQueuedDuringARunAndTakesTheNextOne) {
    MessageBoxRecorder boxes;
    window->work = [this](QObject*) {
        // Clicks that arrive while the run processes window events.
        QTimer::singleShot(0, window->B_Imprime, [this] { window->B_Imprime->click(); });
        QTimer::singleShot(0, window->B_Visualiza, [this] { window->B_Visualiza->click(); });
        // Handles events inside the run, so both zero timers fire while the guard is held. Without
        // this wait they would fire after the run and count as ordinary clicks.
        QTest::qWait(20);
        // Keeps the later click from queuing more clicks. It has to stay the last statement, since
        // the assignment destroys the lambda that is running.
        window->work = nullptr;
    };
    QTest::mouseClick(window->B_Visualiza, Qt::LeftButton);
    // Time for a click that was postponed instead of dropped to show up as a second run.
    QTest::qWait(20);
    EXPECT_EQ(window->runs.size(), 1u);
    EXPECT_TRUE(boxes.requests().isEmpty());  // dropped without a word

    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
    ASSERT_EQ(window->runs.size(), 2u);
    EXPECT_EQ(window->runs[1].sender, window->B_Imprime);
}

TEST_F(PrintForm7, AnErrorOfTheHandlerShowsTheErrorBoxAndLeavesTheGuardReset) {
    MessageBoxRecorder boxes;
    window->work = [](QObject*) { throw ph::DatabaseError(QStringLiteral("ORA-00942: tabela inexistente")); };
    QTest::mouseClick(window->B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.requests()[0].text.startsWith(QStringLiteral("ORA-00942: tabela inexistente")));
    EXPECT_TRUE(boxes.requests()[0].text.contains(QStringLiteral("Avise o suporte de TI")));

    // The second click proves that the guard was released despite the exception. The count reaches
    // 2 because the failed run was recorded before it threw, and the box count stays at 1.
    window->work = nullptr;
    QTest::mouseClick(window->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(window->runs.size(), 2u);
    EXPECT_EQ(boxes.requests().size(), 1);
}

TEST_F(PrintForm7, SairClosesAtOnceEvenDuringARun) {
    // The click comes from within the handler, when a report button's click would be dropped.
    window->work = [this](QObject*) { QTest::mouseClick(window->B_Sair, Qt::LeftButton); };
    QTest::mouseClick(window->B_Visualiza, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PrintForm7, TheUnattachedMenuNeitherPopsUpNorTakesItsShortcuts) {
    window->edtLista->setFocus();
    press(Qt::Key_I, Qt::ControlModifier);
    press(Qt::Key_P, Qt::ControlModifier);
    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(window->runs.empty());
    EXPECT_TRUE(window->isVisible());
    rightClick(window.get());
    EXPECT_FALSE(window->Print_PopupMenu->isVisible());
}

TEST_F(PrintForm7, AWindowWithoutItsOwnHandlerGetsGuardedButtonsThatDoNothing) {
    MessageBoxRecorder boxes;
    auto plain = ph::createForm<TCF_Print_Form7>();
    auto* box = new QLineEdit(plain.get());
    box->setGeometry(10, 60, 100, 21);
    plain->show();
    // The fixture's window is open as well, so this one has to become active before focus can be
    // checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(plain.get()));
    // B_Visualiza comes round again to show that earlier runs left the guard released. Each round
    // sets the focus anew, because the run before it took it away.
    for (ph::SpeedButton* button : {plain->B_Visualiza, plain->B_Imprime, plain->B_Visualiza}) {
        box->setFocus();
        ASSERT_EQ(plain->activeControl(), box);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(plain->activeControl(), nullptr);  // the guarded run took the focus away
        EXPECT_TRUE(plain->isVisible());
    }
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(PrintForm7WithMenu, AnAttachedMenuActsLikeTheButtons) {
    window->edtLista->setFocus();
    press(Qt::Key_I, Qt::ControlModifier);
    press(Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(window->runs.size(), 2u);
    // The sender is the button even when the shortcut started the run, so a handler can tell
    // preview from print by comparing with the buttons alone.
    EXPECT_EQ(window->runs[0].sender, window->B_Visualiza);
    EXPECT_EQ(window->runs[1].sender, window->B_Imprime);

    // The guard holds for the menu items too.
    window->work = [this](QObject*) {
        // Both triggers arrive during the run and must be dropped: the count goes from 2 to 3, not
        // further. If they were let through, each new run would call `work` again.
        window->previewItem->trigger();
        window->printItem->trigger();
    };
    window->printItem->trigger();
    EXPECT_EQ(window->runs.size(), 3u);
    EXPECT_EQ(window->runs[2].sender, window->B_Imprime);

    rightClick(window.get());
    EXPECT_TRUE(window->Print_PopupMenu->isVisible());
    window->Print_PopupMenu->close();

    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

// A command's button, menu item and shortcut are one: disabling the command
// stops all three, enabling it brings them back.
TEST_F(PrintForm7WithMenu, ADisabledCommandTakesNeitherItsButtonNorItsShortcut) {
    struct Command {
        const char* name;
        // The items and buttons are inherited members; a pointer to a base class member converts
        // to one of the derived class.
        ph::ContextMenuItem* ReportWindow::*item;
        ph::SpeedButton* ReportWindow::*button;
        Qt::Key key;
    };
    for (const Command& c : {Command{"Visualiza", &ReportWindow::previewItem, &ReportWindow::B_Visualiza, Qt::Key_I},
                             Command{"Imprime", &ReportWindow::printItem, &ReportWindow::B_Imprime, Qt::Key_P},
                             Command{"Sair", &ReportWindow::exitItem, &ReportWindow::B_Sair, Qt::Key_F4}}) {
        SCOPED_TRACE(c.name);
        ph::ContextMenuItem* item = window.get()->*c.item;
        ph::SpeedButton* button = window.get()->*c.button;
        // The previous round left two runs and no focused control, so both are reset.
        window->runs.clear();
        window->edtLista->setFocus();

        item->setEnabled(false);
        EXPECT_FALSE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        press(c.key, Qt::ControlModifier);
        item->trigger();
        EXPECT_TRUE(window->runs.empty());
        // For Sair this is the check that matters, since closing adds no run.
        EXPECT_TRUE(window->isVisible());

        item->setEnabled(true);
        EXPECT_TRUE(button->isEnabled());
        if (item == window->exitItem) continue;  // it closes the window, as the test above shows
        QTest::mouseClick(button, Qt::LeftButton);
        // The click's run took the focus away. One run from the button and one from the shortcut
        // make the two expected below.
        window->edtLista->setFocus();
        press(c.key, Qt::ControlModifier);
        EXPECT_EQ(window->runs.size(), 2u);
    }
}

TEST_F(PrintForm7, PreviewShowsTheReportInAPreviewWindowAndReleasesIt) {
    NumberedReport sample(3);
    window->work = [&](QObject* Sender) { window->Preview(Sender, sample.report); };
    // Becomes null when the preview is deleted, which is how its release is seen later.
    QPointer<TCF_Preview7> shown;
    int pageShown = 0;
    // Has to exist before the click, which returns only after the modal preview has closed. The
    // answer is called from a timer while the click is still being handled.
    ph::test::PreviewAnswer answer([&](TCF_Preview7& preview) {
        shown = &preview;
        EXPECT_EQ(&preview, CF_Preview7.data());
        EXPECT_EQ(QApplication::activeModalWidget(), &preview);
        pageShown = preview.viewer->AbsolutePageNo();
        // A click on the report window meanwhile is dropped.
        window->B_Imprime->click();
        // Escape closes the preview and so lets the blocked click return.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QTest::mouseClick(window->B_Visualiza, Qt::LeftButton);
    // False if the preview was closed by the time limit, without the checks above having run.
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(pageShown, 1);
    EXPECT_EQ(sample.layouts, 1);
    EXPECT_EQ(window->runs.size(), 1u);

    // Released once the events queued for it are handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(CF_Preview7.isNull());

    // The report window is ready for another run.
    window->work = nullptr;
    QTest::mouseClick(window->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(window->runs.size(), 2u);
}
