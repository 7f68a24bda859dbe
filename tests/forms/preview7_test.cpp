#include "forms/preview7.h"
#include "forms/preview_answer.h"
#include "platform/core/fonts.h"
#include "platform/errors.h"
#include "platform/report/numbered_report.h"
#include "platform/report/print_dialog.h"
#include "support/pdf_text.h"
#include "support/qt_printers.h"
#include "support/window_test.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QListView>
#include <QPrinter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

using ph::report::test::NumberedReport;
using ph::test::BeepCounter;
using ph::test::MessageBoxRecorder;

namespace {

// A preview of a four-page report, shown as Execute shows it but without
// its modal loop, so the test drives it.
class Preview7 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ph::substituteFonts(); }

    void SetUp() override {
        preview->viewer->setReport(&sample.report);
        preview->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
        settle();
    }

    // Lets the viewer fit the page to the room it was given.
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Picks an item of the zoom list as the user does.
    void chooseZoom(const QString& text) {
        QComboBox* zoom = preview->zoomList;
        const int index = zoom->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        zoom->setFocus();
        zoom->setCurrentIndex(index);
        emit zoom->activated(index);
        settle();
    }
    int page() const { return preview->viewer->AbsolutePageNo(); }
    QScrollBar* vertical() const { return preview->viewer->verticalScrollBar(); }
    QScrollBar* horizontal() const { return preview->viewer->horizontalScrollBar(); }

    NumberedReport sample{4};
    std::unique_ptr<TCF_Preview7> preview = ph::createForm<TCF_Preview7>();
};

}  // namespace

TEST(Preview7Layout, HasTheComponentsOfTheWindow) {
    TCF_Preview7 w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Visualização"));
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w.geometry().size(), QSize(941, 658));  // restored
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w.minimumSize(), QSize(0, 0));  // sizeable

    const struct {
        ph::SpeedButton* button;
        const char* caption;
        const char* hint;
    } buttons[] = {
        {w.B_Imprime, "&Imprime", "Imprimir o relatório"}, {w.B_Sair, "&Sair", "Fechar a janela"},
        {w.firstPageButton, "", "Primeira página"},        {w.priorPageButton, "", "Página anterior"},
        {w.nextPageButton, "", "Próxima página"},          {w.lastPageButton, "", "Última página"},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_FALSE(b.button->icon().isNull()) << b.hint;
        EXPECT_TRUE(b.button->autoRaise()) << b.hint;
    }
    EXPECT_EQ(w.pageNumberEdit->toolTip(), QStringLiteral("Ir para a página ..."));
    EXPECT_EQ(w.pageNumberEdit->Decimals(), 0);
    EXPECT_EQ(w.pageNumberEdit->Alignment(), Qt::AlignHCenter);
    EXPECT_EQ(w.pageNumberEdit->Value(), 1);
    EXPECT_EQ(w.zoomList->toolTip(), QStringLiteral("Zoom"));
    EXPECT_FALSE(w.zoomList->isEditable());
    EXPECT_EQ(w.pagingCaption->text(), QStringLiteral("Paginação"));
    EXPECT_EQ(w.zoomCaption->text(), QStringLiteral("Zoom"));
    EXPECT_EQ(w.L_Status->text(), QStringLiteral("..."));

    QStringList zoomItems;
    for (int i = 0; i < w.zoomList->count(); ++i) zoomItems << w.zoomList->itemText(i);
    EXPECT_EQ(zoomItems, QStringList({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%",
                                      "75%", "100%", "150%", "200%", "300%", "400%"}));
    QStringList menu;
    for (const QAction* item : w.contextMenu->actions())
        menu << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(menu,
              QStringList({"Imprime\tCtrl+P", "-", "Ir para página ...\tCtrl+G", "Zoom\tCtrl+Z", "-", "Sair\tEsc"}));

    // How the window is laid out, shown at its restored size: every control
    // whole inside its panel, side by side without overlapping, in reading order.
    w.setWindowState(Qt::WindowNoState);
    w.show();
    QCoreApplication::processEvents();
    const auto inside = [](const QWidget* control) {
        return control->isVisible() && QRect(QPoint(), control->parentWidget()->size()).contains(control->geometry());
    };
    const auto leftToRight = [](const QWidget* left, const QWidget* right) {
        return left->geometry().right() < right->geometry().left();
    };
    const auto sameRow = [](const QWidget* a, const QWidget* b) {
        return a->geometry().top() <= b->geometry().bottom() && b->geometry().top() <= a->geometry().bottom();
    };
    const auto above = [](const QWidget* upper, const QWidget* lower) {
        return upper->geometry().bottom() < lower->geometry().top();
    };
    const auto name = [](const QWidget* control) { return control->objectName().toStdString(); };

    // The tool band runs along the top, the status line along the bottom, and
    // the pages fill the room between them.
    EXPECT_EQ(w.toolBar->geometry(), QRect(0, 0, w.width(), w.toolBar->height()));
    EXPECT_EQ(w.statusPanel->geometry(),
              QRect(0, w.height() - w.statusPanel->height(), w.width(), w.statusPanel->height()));
    EXPECT_EQ(w.viewer->geometry(),
              QRect(QPoint(0, w.toolBar->geometry().bottom() + 1), QPoint(w.width() - 1, w.statusPanel->y() - 1)));
    // The status line shows its text whole.
    EXPECT_TRUE(inside(w.L_Status));
    EXPECT_GE(w.L_Status->height(), w.L_Status->sizeHint().height());

    // Sair, Imprime, Salvar PDF, the separator and the panel of the page and
    // zoom boxes follow one another from the left edge, the command buttons
    // of one size and high enough for their icon over their caption.
    const QWidget* band[] = {w.B_Sair, w.B_Imprime, w.B_SalvaPdf, w.toolSeparator, w.pagingAndZoomPanel};
    EXPECT_EQ(w.B_Sair->x(), 0);
    for (std::size_t i = 0; i < std::size(band); ++i) {
        EXPECT_TRUE(inside(band[i])) << name(band[i]);
        if (i > 0) {
            EXPECT_EQ(band[i]->x(), band[i - 1]->geometry().right() + 1) << name(band[i]);
        }
    }
    for (const ph::SpeedButton* button : {w.B_Imprime, w.B_SalvaPdf}) EXPECT_EQ(button->size(), w.B_Sair->size());
    for (const ph::SpeedButton* button : {w.B_Sair, w.B_Imprime, w.B_SalvaPdf})
        EXPECT_GE(button->height(), button->iconSize().height() + button->fontMetrics().height()) << name(button);

    // The page panel, then the zoom panel.
    EXPECT_TRUE(inside(w.pagingGroup));
    EXPECT_TRUE(inside(w.zoomGroup));
    EXPECT_TRUE(leftToRight(w.pagingGroup, w.zoomGroup));
    // In the page panel the page box stands between the buttons that page
    // back and those that page forward, all on one row under the caption.
    const QWidget* pageRow[] = {w.firstPageButton, w.priorPageButton, w.pageNumberEdit, w.nextPageButton,
                                w.lastPageButton};
    for (std::size_t i = 0; i < std::size(pageRow); ++i) {
        EXPECT_TRUE(inside(pageRow[i])) << name(pageRow[i]);
        EXPECT_TRUE(above(w.pagingCaption, pageRow[i])) << name(pageRow[i]);
        if (i > 0) {
            EXPECT_TRUE(leftToRight(pageRow[i - 1], pageRow[i])) << name(pageRow[i]);
            EXPECT_TRUE(sameRow(pageRow[i - 1], pageRow[i])) << name(pageRow[i]);
        }
    }
    // The captions and the zoom list lie whole in their panels, the list under its caption.
    for (const QWidget* control : std::initializer_list<const QWidget*>{w.pagingCaption, w.zoomCaption, w.zoomList})
        EXPECT_TRUE(inside(control)) << name(control);
    EXPECT_TRUE(above(w.zoomCaption, w.zoomList));
    // The captions show their text whole, the zoom list its longest choice.
    for (const QLabel* caption : {w.pagingCaption, w.zoomCaption})
        EXPECT_GE(caption->width(), caption->sizeHint().width());
    EXPECT_GE(w.zoomList->width(), w.zoomList->fontMetrics().horizontalAdvance(QStringLiteral("Largura da Página")));

    // The tool bar draws its own edge line along its bottom.
    const QImage bar = w.toolBar->grab().toImage();
    const QColor face = bar.pixelColor(bar.width() - 2, 20);
    for (const int x : {0, 300, bar.width() - 1}) {
        EXPECT_NE(bar.pixelColor(x, bar.height() - 2), face) << x;
        EXPECT_NE(bar.pixelColor(x, bar.height() - 1), bar.pixelColor(x, bar.height() - 2)) << x;
    }
}

TEST_F(Preview7, OpensMaximisedOnTheFirstPageAtPageWidth) {
    EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(sample.layouts, 1);  // the page box's first focus laid the report out
    EXPECT_EQ(QApplication::focusWidget(), preview->pageNumberEdit);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(preview->pageNumberEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(preview->pageNumberEdit->selectedText(), QStringLiteral("1"));
    EXPECT_EQ(preview->zoomList->currentText(), QStringLiteral("Largura da Página"));
    EXPECT_EQ(preview->viewer->ZoomSetting(), ph::report::zsPageWidth);
    EXPECT_EQ(preview->L_Status->text(), QStringLiteral("Página 1 de 4"));
    EXPECT_EQ(preview->viewer->Status(), preview->L_Status->text());
    const QRect pageRect = preview->viewer->pageRect();
    EXPECT_NEAR(pageRect.width(), preview->viewer->pageArea()->width() - 60, 1);

    // Leaving the page box and coming back lays nothing out again.
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), preview->zoomList);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), preview->pageNumberEdit);
    EXPECT_EQ(sample.layouts, 1);
}

TEST_F(Preview7, TheButtonsPageThroughTheReport) {
    const struct {
        ph::SpeedButton* button;
        int page;
    } clicks[] = {
        {preview->nextPageButton, 2},  {preview->lastPageButton, 4},  {preview->nextPageButton, 4},
        {preview->priorPageButton, 3}, {preview->firstPageButton, 1}, {preview->priorPageButton, 1},
    };
    for (const auto& c : clicks) {
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(page(), c.page) << c.button->toolTip().toStdString();
        EXPECT_EQ(preview->pageNumberEdit->Value(), c.page);
        EXPECT_EQ(preview->L_Status->text(), QStringLiteral("Página %1 de 4").arg(c.page));
        EXPECT_EQ(QApplication::focusWidget(), preview->pageNumberEdit);  // the buttons take no focus
    }
}

// The page box's keys scroll through the pages one under the other: Page
// Down and Page Up ten lines, on into the next page and back; Home and End
// to the top and the bottom of the page shown; Ctrl+Home and Ctrl+End to
// the first and the last page.
TEST_F(Preview7, ThePageBoxKeysScrollThroughThePages) {
    const int step = vertical()->singleStep();
    const auto top = [this](int pageNo) { return preview->viewer->pageTopPosition(pageNo); };
    const auto bottom = [this](int pageNo) { return preview->viewer->pageBottomPosition(pageNo); };
    ASSERT_GT(bottom(2) - top(2), 10 * step) << "the page must be taller than ten lines beyond the room";
    ASSERT_EQ(bottom(4), vertical()->maximum());
    const auto at = [&](int pageNo, int position) {
        preview->viewer->GotoPage(pageNo);
        vertical()->setValue(position);
        preview->pageNumberEdit->setFocus();
    };
    const struct {
        const char* what;
        int fromPage;
        int fromPosition;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
        int position;
    } cases[] = {
        {"Page Down scrolls ten lines", 2, top(2), Qt::Key_PageDown, {}, 2, top(2) + 10 * step},
        {"Page Down at the bottom of a page scrolls on", 2, bottom(2), Qt::Key_PageDown, {}, 2, bottom(2) + 10 * step},
        {"Page Down at the end of the last page stays", 4, bottom(4), Qt::Key_PageDown, {}, 4, bottom(4)},
        {"Page Up scrolls ten lines", 2, bottom(2), Qt::Key_PageUp, {}, 2, bottom(2) - 10 * step},
        {"Page Up at the top of a page scrolls back", 3, top(3), Qt::Key_PageUp, {}, 3, top(3) - 10 * step},
        {"Page Up near the top of the first page stops at it", 1, step, Qt::Key_PageUp, {}, 1, 0},
        {"Ctrl+End goes to the last page", 2, top(2), Qt::Key_End, Qt::ControlModifier, 4, top(4)},
        {"Ctrl+Home goes to the first page", 3, bottom(3), Qt::Key_Home, Qt::ControlModifier, 1, 0},
        {"End scrolls to the bottom of the page", 2, top(2), Qt::Key_End, {}, 2, bottom(2)},
        {"Home scrolls to the top of the page", 2, bottom(2), Qt::Key_Home, {}, 2, top(2)},
        {"Ctrl+Shift+End only scrolls", 2, top(2), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 2, bottom(2)},
        {"Ctrl+Shift+Home only scrolls", 2, bottom(2), Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 2,
         top(2)},
        {"Shift+End only scrolls", 2, top(2), Qt::Key_End, Qt::ShiftModifier, 2, bottom(2)},
        {"Down scrolls a line", 2, top(2), Qt::Key_Down, {}, 2, top(2) + step},
        {"Ctrl+Down scrolls a line", 2, top(2), Qt::Key_Down, Qt::ControlModifier, 2, top(2) + step},
        {"Up scrolls a line", 2, bottom(2), Qt::Key_Up, {}, 2, bottom(2) - step},
        {"Up at the top of the first page stays", 1, 0, Qt::Key_Up, {}, 1, 0},
    };
    for (const auto& c : cases) {
        at(c.fromPage, c.fromPosition);
        press(c.key, c.modifiers);
        EXPECT_EQ(page(), c.page) << c.what;
        EXPECT_EQ(vertical()->value(), c.position) << c.what;
        EXPECT_EQ(preview->pageNumberEdit->Value(), c.page) << c.what;
    }
    EXPECT_EQ(sample.layouts, 1);

    // Page Down after Page Down goes on from page 1 into page 2, and the
    // page box follows the page that takes the most of the area.
    at(1, 0);
    for (int presses = 0; page() == 1 && presses < 100; ++presses) press(Qt::Key_PageDown);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(preview->pageNumberEdit->Value(), 2);
    EXPECT_EQ(preview->L_Status->text(), QStringLiteral("Página 2 de 4"));
    const QRect second = preview->viewer->pageRect(2);
    EXPECT_GT(second.top(), 30) << "scrolled, not jumped to its top";
    EXPECT_LT(second.top(), preview->viewer->pageArea()->height() / 2 + 30);
}

// The status line shows its text whole, and the page at its width needs no
// scroll bar sideways, maximised or restored.
TEST_F(Preview7, TheStatusIsWholeAndThePageWidthFitsSidewaysMaximisedOrRestored) {
    const QRect status = preview->L_Status->geometry();
    EXPECT_GE(status.height(), preview->L_Status->sizeHint().height());
    EXPECT_GE(preview->statusPanel->height() - 1 - status.bottom(), status.top()) << "as much room below as above";
    EXPECT_EQ(horizontal()->maximum(), 0) << "maximised";
    preview->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(preview->windowState() & Qt::WindowMaximized); }));
    for (const QSize size : {QSize(941, 658), QSize(900, 620), QSize(1001, 700)}) {
        preview->resize(size);
        settle();
        EXPECT_EQ(horizontal()->maximum(), 0) << size.width() << "x" << size.height();
        EXPECT_GT(vertical()->maximum(), 0) << "the page is taller than the room";
    }
}

TEST_F(Preview7, TheArrowsScrollSideways) {
    // Maximised on a wide screen, the page at 150% fits; restored it never does.
    preview->showNormal();
    chooseZoom(QStringLiteral("150%"));
    const int step = horizontal()->singleStep();
    ASSERT_TRUE(QTest::qWaitFor([&] { return horizontal()->maximum() > 2 * step; }))
        << "the page must be wider than the room, by more than two steps";
    press(Qt::Key_Right);
    EXPECT_EQ(horizontal()->value(), step);
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(horizontal()->value(), 2 * step);
    press(Qt::Key_Left);
    EXPECT_EQ(horizontal()->value(), step);
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    EXPECT_EQ(horizontal()->value(), 0);
}

TEST_F(Preview7, ATypedPageIsShownOnEnterOrWhenTheBoxIsLeft) {
    BeepCounter beeps;
    QTest::keyClicks(preview->pageNumberEdit, QStringLiteral("3"));
    press(Qt::Key_Return);
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(beeps.take(), 1);  // the Enter character then reaches the box, which refuses it
    EXPECT_EQ(QApplication::focusWidget(), preview->pageNumberEdit);

    QTest::keyClicks(preview->pageNumberEdit, QStringLiteral("2"));
    press(Qt::Key_Tab);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(QApplication::focusWidget(), preview->zoomList);
    EXPECT_EQ(preview->pageNumberEdit->Value(), 2);

    // Pages beyond the report show the nearest one, and the box follows.
    preview->pageNumberEdit->setFocus();
    QTest::keyClicks(preview->pageNumberEdit, QStringLiteral("99"));
    press(Qt::Key_Return);
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(preview->pageNumberEdit->text(), QStringLiteral("4"));
    QTest::keyClicks(preview->pageNumberEdit, QStringLiteral("0"));
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(preview->pageNumberEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(sample.layouts, 1);
}

TEST_F(Preview7, LeavingThePageBoxForTheZoomListKeepsTheScrollPosition) {
    const int bottom = preview->viewer->pageBottomPosition(2);
    ASSERT_GT(bottom, preview->viewer->pageTopPosition(2));
    QTest::mouseClick(preview->nextPageButton, Qt::LeftButton);
    vertical()->setValue(bottom);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), preview->zoomList);
    press(Qt::Key_G, Qt::ControlModifier);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), preview->zoomList);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(vertical()->value(), bottom);

    // Another page typed in the box still starts at its top.
    preview->pageNumberEdit->setFocus();
    QTest::keyClicks(preview->pageNumberEdit, QStringLiteral("3"));
    press(Qt::Key_Tab);
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(vertical()->value(), preview->viewer->pageTopPosition(3));
}

TEST_F(Preview7, ARightClickOnTheZoomListOpensTheWindowsMenu) {
    QComboBox* zoom = preview->zoomList;
    const QPoint at = zoom->rect().center();
    QTest::mousePress(zoom, Qt::RightButton, {}, at);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, zoom->mapToGlobal(at));
    QApplication::sendEvent(zoom, &rightClick);
    QTest::mouseRelease(zoom, Qt::RightButton, {}, at);
    EXPECT_TRUE(preview->contextMenu->isVisible());
    EXPECT_FALSE(zoom->view()->isVisible());  // the list itself stays closed
    preview->contextMenu->close();
}

TEST_F(Preview7, APastedPageNumberTooLargeForADoubleLeavesTheWindowWorking) {
    MessageBoxRecorder boxes;
    QString lines;
    for (int line = 0; line < 80; ++line) lines += QStringLiteral("%1\n").arg(1000 + line);
    QGuiApplication::clipboard()->setText(lines);
    press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_GT(preview->pageNumberEdit->text().size(), 309);
    press(Qt::Key_Tab);  // the page box is left: a page number that is no whole number
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(page(), 1);
    preview->repaint();
    press(Qt::Key_G, Qt::ControlModifier);  // back into the box
    EXPECT_EQ(QApplication::focusWidget(), preview->pageNumberEdit);
    EXPECT_EQ(preview->pageNumberEdit->Value(), std::numeric_limits<double>::max());
    QTest::mouseClick(preview->nextPageButton, Qt::LeftButton);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(preview->pageNumberEdit->text(), QStringLiteral("2"));
}

TEST_F(Preview7, APastedFractionIsAConversionError) {
    MessageBoxRecorder boxes;
    preview->viewer->GotoPage(2);
    preview->pageNumberEdit->setText(QStringLiteral("3,5"));
    press(Qt::Key_Return);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("'3,5' não é um valor inteiro válido"));
    EXPECT_EQ(page(), 2);
}

TEST_F(Preview7, TheZoomListSetsTheViewerAndGivesTheFocusBack) {
    const struct {
        const char* item;
        ph::report::ZoomSettingType setting;
        int percentage;
    } choices[] = {
        {"Página Inteira", ph::report::zsWholePage, 100},
        {"10%", ph::report::zsPercentage, 10},
        {"25%", ph::report::zsPercentage, 25},
        {"50%", ph::report::zsPercentage, 50},
        {"75%", ph::report::zsPercentage, 75},
        {"100%", ph::report::zsPercentage, 100},
        {"150%", ph::report::zsPercentage, 150},
        {"Tamanho Normal", ph::report::zsPercentage, 100},
        {"Largura da Página", ph::report::zsPageWidth, 100},
    };
    for (const auto& c : choices) {
        chooseZoom(QString::fromUtf8(c.item));
        EXPECT_EQ(preview->viewer->ZoomSetting(), c.setting) << c.item;
        EXPECT_EQ(preview->viewer->ZoomPercentage(), c.percentage) << c.item;
        EXPECT_EQ(QApplication::focusWidget(), preview->pageNumberEdit) << c.item;
    }
    EXPECT_EQ(sample.layouts, 1);

    chooseZoom(QStringLiteral("100%"));
    const QRect hundred = preview->viewer->pageRect();
    chooseZoom(QStringLiteral("Tamanho Normal"));
    EXPECT_EQ(preview->viewer->pageRect(), hundred);
    chooseZoom(QStringLiteral("Página Inteira"));
    EXPECT_LT(preview->viewer->pageRect().height(), preview->viewer->pageArea()->height());
    EXPECT_EQ(page(), 1);
}

TEST_F(Preview7, TheMenuShortcutsActWhereverTheFocusIs) {
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), preview->zoomList);
    EXPECT_EQ(preview->zoomList->currentIndex(), 0);
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), preview->pageNumberEdit);
    EXPECT_EQ(preview->pageNumberEdit->text(), QStringLiteral("1"));  // Ctrl+Z undid nothing in the box

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("previa.pdf"));
    const ph::report::PrintDialog::Handler previous =
        ph::report::PrintDialog::setHandler([&](QPrinter& printer, int, int) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        });
    press(Qt::Key_P, Qt::ControlModifier);
    ph::report::PrintDialog::setHandler(previous);
    EXPECT_TRUE(QFile::exists(file));
    // The printing's progress box had the window; the window has it back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
    EXPECT_EQ(QApplication::focusWidget(), preview->pageNumberEdit);
    EXPECT_EQ(sample.layouts, 1);

    // A right click anywhere in the window pops the menu up.
    QWidget* area = preview->viewer->pageArea();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 20), area->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(area, &rightClick);
    EXPECT_TRUE(preview->contextMenu->isVisible());
    preview->contextMenu->close();

    press(Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(Preview7, EscClosesTheWindowFromTheZoomListToo) {
    preview->zoomList->setFocus();
    press(Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(Preview7, ShowsThumbnailsWhenTheReportAsksForThem) {
    EXPECT_FALSE(preview->viewer->thumbnails()->isVisible());
    NumberedReport withThumbnails(3);
    withThumbnails.report.previewThumbnails = true;
    auto other = ph::createForm<TCF_Preview7>();
    other->viewer->setReport(&withThumbnails.report);
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
    QListView* list = other->viewer->thumbnails();
    ASSERT_TRUE(list->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_EQ(other->viewer->AbsolutePageNo(), 3);
    EXPECT_EQ(other->pageNumberEdit->Value(), 3);
    EXPECT_EQ(QApplication::focusWidget(), other->pageNumberEdit);
}

TEST(Preview7Closing, EscDuringTheLayoutClosesTheWindowAndStopsTheLayoutSilently) {
    ph::substituteFonts();
    MessageBoxRecorder boxes;
    NumberedReport big(40);
    auto preview = ph::createForm<TCF_Preview7>();
    int rows = 0;
    big.report.detail.BeforePrint = [&] {
        if (++rows == 3) QTest::keyClick(preview->pageNumberEdit, Qt::Key_Escape);
    };
    preview->viewer->setReport(&big.report);
    preview->show();
    // The page box's first focus starts the layout; Esc comes in its third row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows >= 3 && !preview->viewer->generating(); }));
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(preview->viewer->pageCount(), 0);
    EXPECT_LT(rows, 40);  // stopped at the end of the page it was on
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST(Preview7Progress, ShowsPageOneAndPagesThroughTheLaidOutPagesBeforeTheLayoutEnds) {
    ph::substituteFonts();
    NumberedReport sample(6);
    auto preview = ph::createForm<TCF_Preview7>();
    struct Seen {
        int page;
        double box;
        QString status;
    };
    std::vector<Seen> seen;
    int rows = 0;
    sample.report.detail.BeforePrint = [&] {
        ++rows;
        seen.push_back(
            {preview->viewer->AbsolutePageNo(), preview->pageNumberEdit->Value(), preview->L_Status->text()});
        // Typed while page 2 is laid out: handled by the window's events
        // between two pages, when pages 1 and 2 exist.
        if (rows == 2) {
            QCoreApplication::postEvent(preview->pageNumberEdit,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier));
            QCoreApplication::postEvent(preview->pageNumberEdit,
                                        new QKeyEvent(QEvent::KeyRelease, Qt::Key_End, Qt::ControlModifier));
        }
    };
    preview->viewer->setReport(&sample.report);
    preview->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows == 6 && !preview->viewer->generating(); }));
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].page, 0);  // nothing laid out yet
    EXPECT_EQ(seen[1].page, 1);  // page 1 is shown as soon as it is done
    EXPECT_EQ(seen[1].box, 1);
    EXPECT_EQ(seen[1].status, QStringLiteral("Gerando o relatório... página 1"));
    // Ctrl+End went to the last page there was.
    EXPECT_EQ(seen[2].page, 2);
    EXPECT_EQ(seen[2].box, 2);
    EXPECT_EQ(seen[2].status, QStringLiteral("Gerando o relatório... página 2"));
    EXPECT_EQ(seen[5].page, 2);
    EXPECT_EQ(seen[5].status, QStringLiteral("Gerando o relatório... página 5"));
    // The end settles the count and keeps the page.
    EXPECT_EQ(preview->viewer->AbsolutePageNo(), 2);
    EXPECT_EQ(preview->pageNumberEdit->Value(), 2);
    EXPECT_EQ(preview->L_Status->text(), QStringLiteral("Página 2 de 6"));
    QTest::keyClick(preview->pageNumberEdit, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(preview->viewer->AbsolutePageNo(), 6);
    EXPECT_EQ(sample.layouts, 1);
}

TEST(Preview7Execute, ShowsTheReportModallyUntilTheUserCloses) {
    ph::substituteFonts();
    NumberedReport sample(2);
    auto preview = ph::createForm<TCF_Preview7>();
    int pageShown = 0;
    bool modal = false;
    ph::test::PreviewAnswer answer([&](TCF_Preview7& shown) {
        modal = &shown == preview.get() && QApplication::activeModalWidget() == &shown;
        pageShown = shown.viewer->AbsolutePageNo();
        QTest::mouseClick(shown.B_Sair, Qt::LeftButton);
    });
    preview->Execute(sample.report);
    EXPECT_TRUE(answer.answered());
    EXPECT_TRUE(modal);
    EXPECT_EQ(pageShown, 1);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(sample.layouts, 1);
}

// Pictures of the window for the eye: the page at page width and the whole
// page, with the thumbnails the pH registry report asks for. Written to the
// folder PH_SCREENSHOT_DIR names, when it names one.
TEST(Preview7Screenshots, ShowThePageAtPageWidthAndWhole) {
    ph::substituteFonts();
    NumberedReport sample(5);
    sample.report.previewThumbnails = true;
    auto preview = ph::createForm<TCF_Preview7>();
    preview->viewer->setReport(&sample.report);
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
    const QString folder = qEnvironmentVariable("PH_SCREENSHOT_DIR");
    const auto shoot = [&](const char* name) {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        const QImage shot = preview->grab().toImage();
        // The black box of the page header is on the screen where the page puts it.
        const QRect page = preview->viewer->pageRect();
        const QPointF box = NumberedReport::kBlackBox.center() * (page.width() / 210.0) + page.topLeft();
        const QPoint inWindow = preview->viewer->pageArea()->mapTo(preview.get(), box.toPoint());
        EXPECT_EQ(shot.pixel(inWindow), qRgb(0, 0, 0)) << name;
        if (!folder.isEmpty()) {
            EXPECT_TRUE(shot.save(QDir(folder).filePath(QString::fromUtf8(name)))) << name;
        }
    };
    shoot("preview_page_width.png");
    preview->zoomList->setCurrentIndex(1);
    emit preview->zoomList->activated(1);
    const QRect whole = preview->viewer->pageRect();
    EXPECT_TRUE(QRect(QPoint(), preview->viewer->pageArea()->size()).contains(whole));
    shoot("preview_whole_page.png");
}

namespace {

// Ctrl++ and Ctrl+- (wherever the focus is) and Ctrl with the wheel over the
// page step through the zoom list's percentages, stopping at its ends.
TEST_F(Preview7, CtrlPlusMinusAndTheWheelStepThroughTheZoomList) {
    const auto zoom = [this] {
        return preview->viewer->ZoomSetting() == ph::report::zsPercentage ? preview->viewer->ZoomPercentage() : -1;
    };
    const auto wheel = [this](int delta, Qt::KeyboardModifiers modifiers) {
        QWidget* area = preview->viewer->pageArea();
        const QPointF at(area->width() / 2.0, area->height() / 2.0);
        QWheelEvent event(at, area->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &event);
        settle();
    };
    ASSERT_EQ(zoom(), -1);  // page width, the last percentage 100
    press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 150);
    EXPECT_EQ(preview->zoomList->currentText(), QStringLiteral("150%"));
    for (const int next : {200, 300, 400, 400}) {
        press(Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_EQ(zoom(), next);
    }
    preview->zoomList->setFocus();
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 300);
    EXPECT_EQ(preview->zoomList->currentText(), QStringLiteral("300%"));
    press(Qt::Key_Minus, Qt::ControlModifier);
    press(Qt::Key_Minus, Qt::ControlModifier);
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 100);
    EXPECT_EQ(preview->zoomList->currentText(), QStringLiteral("100%"));
    press(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 150);

    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 100);
    wheel(-240, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 50);
    // A touchpad's small steps add up to a notch.
    wheel(-60, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 50);
    wheel(-60, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 25);
    wheel(-720, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 10);
    // Without Ctrl the wheel scrolls, as before.
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(zoom(), 10);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(sample.layouts, 1);
}

// Ctrl with the wheel zooms about the point under the pointer: what the
// user looks at stays there, up to 400 %. (Through the X server's test
// extension the wheel's buttons come without the held Ctrl, so the wheel is
// sent as Qt gets it from a mouse.)
TEST_F(Preview7, CtrlAndTheWheelZoomAboutThePointUnderThePointerUpTo400) {
    ph::report::Viewer* viewer = preview->viewer;
    QWidget* area = viewer->pageArea();
    // The page's point under a point of the area, in millimetres.
    const auto pageAt = [&](QPoint at) {
        return QPointF(at - viewer->pageRect().topLeft()) * (210.0 / viewer->pageRect().width());
    };
    // The right edge of the page header's black box, half way down it.
    const QPoint at = viewer->pageRect().topLeft() +
                      (QPointF(NumberedReport::kBlackBox.right(), NumberedReport::kBlackBox.center().y()) *
                       (viewer->pageRect().width() / 210.0))
                          .toPoint();
    const QPointF looked = pageAt(at);
    const QString folder = qEnvironmentVariable("PH_SCREENSHOT_DIR");
    for (const int percentage : {150, 200, 300, 400, 400}) {
        QWheelEvent event(at, area->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &event);
        settle();
        EXPECT_EQ(viewer->ZoomPercentage(), percentage);
        const QPointF now = pageAt(at);
        EXPECT_NEAR(now.x(), looked.x(), 0.5) << percentage;
        EXPECT_NEAR(now.y(), looked.y(), 0.5) << percentage;
        if (!folder.isEmpty())
            preview->grab().save(QDir(folder).filePath(QStringLiteral("preview_wheel_zoom_%1.png").arg(percentage)));
    }
    EXPECT_EQ(preview->zoomList->currentText(), QStringLiteral("400%"));
}

// With the pages one under the other the point under the pointer may lie on
// the page below the one shown: it stays under the pointer too.
TEST_F(Preview7, CtrlAndTheWheelZoomAboutAPointOfThePageBelow) {
    ph::report::Viewer* viewer = preview->viewer;
    QWidget* area = viewer->pageArea();
    // Page 1's foot above, page 2's top a quarter down the area.
    vertical()->setValue(viewer->pageTopPosition(2) + 30 - area->height() / 4);
    settle();
    ASSERT_EQ(page(), 2);
    const auto pageAt = [&](QPoint at) {
        const QRect second = viewer->pageRect(2);
        return QPointF(at - second.topLeft()) * (210.0 / second.width());
    };
    const QPoint at = viewer->pageRect(2).topLeft() +
                      (NumberedReport::kBlackBox.center() * (viewer->pageRect(2).width() / 210.0)).toPoint();
    ASSERT_TRUE(area->rect().contains(at));
    const QPointF looked = pageAt(at);
    for (const int percentage : {150, 200}) {
        QWheelEvent event(at, area->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &event);
        settle();
        EXPECT_EQ(viewer->ZoomPercentage(), percentage);
        EXPECT_NEAR(pageAt(at).x(), looked.x(), 0.5) << percentage;
        EXPECT_NEAR(pageAt(at).y(), looked.y(), 0.5) << percentage;
    }
}

}  // namespace

namespace {

// "Salvar PDF" and Ctrl+S write the pages shown, as printing lays them out,
// into the file picked; the dialog proposes the report's name in the folder
// saved to last. Cancelling writes nothing.
TEST_F(Preview7, SavePdfWritesThePagesShownWhereTheUserPicks) {
    QTemporaryDir dir;
    preview->PdfFileName = QStringLiteral("R10-10-2026-12-15.pdf");
    QStringList proposals;
    QString answer;
    const TCF_Preview7::SaveFileChooser previous =
        TCF_Preview7::setSaveFileChooser([&](QWidget*, const QString& proposed) {
            proposals << proposed;
            return answer;
        });
    const auto restore = qScopeGuard([&] { TCF_Preview7::setSaveFileChooser(previous); });

    answer = dir.filePath(QStringLiteral("salvo.pdf"));
    preview->B_SalvaPdf->OnClick(preview->B_SalvaPdf);
    ASSERT_EQ(proposals.size(), 1);
    EXPECT_TRUE(proposals[0].endsWith(QStringLiteral("/R10-10-2026-12-15.pdf"))) << proposals[0].toStdString();

    const QString printed = dir.filePath(QStringLiteral("impresso.pdf"));
    const ph::report::PrintDialog::Handler previousPrint =
        ph::report::PrintDialog::setHandler([&](QPrinter& printer, int, int) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        });
    preview->B_Imprime->OnClick(preview->B_Imprime);
    ph::report::PrintDialog::setHandler(previousPrint);
    const QString saved = ph::test::pdfText(answer);
    EXPECT_EQ(saved.count(QLatin1Char('\f')), 4);
    EXPECT_EQ(saved, ph::test::pdfText(printed));
    EXPECT_EQ(sample.layouts, 1);

    // Ctrl+S, from wherever the focus is; the folder saved to is proposed.
    // The printing progress box gave the window back its activation.
    answer.clear();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
    preview->zoomList->setFocus();
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(proposals.size(), 2);
    EXPECT_EQ(proposals[1], dir.filePath(QStringLiteral("R10-10-2026-12-15.pdf")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"impresso.pdf", "salvo.pdf"}));
}

// A command's button and shortcut are one: disabling the command stops both,
// enabling it brings them back.
TEST_F(Preview7, ADisabledCommandTakesNeitherItsButtonNorItsShortcut) {
    int chooserCalls = 0;
    const TCF_Preview7::SaveFileChooser previous = TCF_Preview7::setSaveFileChooser([&](QWidget*, const QString&) {
        ++chooserCalls;
        return QString();
    });
    const auto restore = qScopeGuard([&] { TCF_Preview7::setSaveFileChooser(previous); });
    struct Command {
        const char* name;
        QAction* command;
        ph::SpeedButton* button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> acted;
    };
    for (const Command& c : {Command{"Salvar PDF", preview->savePdfCommand, preview->B_SalvaPdf, Qt::Key_S,
                                     Qt::ControlModifier, [&] { return chooserCalls > 0; }},
                             Command{"Sair", preview->exitItem, preview->B_Sair, Qt::Key_Escape, Qt::NoModifier,
                                     [&] { return !preview->isVisible(); }}}) {
        SCOPED_TRACE(c.name);
        c.command->setEnabled(false);
        EXPECT_FALSE(c.button->isEnabled());
        QTest::mouseClick(c.button, Qt::LeftButton);
        settle();
        EXPECT_FALSE(c.acted()) << "the click";
        if (c.acted()) continue;  // a closed window takes no more keys
        preview->pageNumberEdit->setFocus();
        press(c.key, c.modifiers);
        settle();
        EXPECT_FALSE(c.acted()) << "the shortcut";
        if (c.acted()) continue;

        c.command->setEnabled(true);
        EXPECT_TRUE(c.button->isEnabled());
        press(c.key, c.modifiers);
        settle();
        EXPECT_TRUE(c.acted());
    }
}

// A file that cannot be written is an error; what was at the path stays.
TEST_F(Preview7, SavePdfIntoAMissingFolderIsAnErrorAndWritesNothing) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("falta/r10.pdf"));
    const TCF_Preview7::SaveFileChooser previous =
        TCF_Preview7::setSaveFileChooser([&](QWidget*, const QString&) { return missing; });
    const auto restore = qScopeGuard([&] { TCF_Preview7::setSaveFileChooser(previous); });
    try {
        preview->B_SalvaPdfClick(preview->B_SalvaPdf);
        ADD_FAILURE() << "no error";
    } catch (const ph::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Arquivo não encontrado"))) << e.message().toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
