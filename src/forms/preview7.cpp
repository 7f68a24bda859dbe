/*
 * Shows a report in a maximised modal window with paging, zoom, search, printing and saving as
 * PDF. Execute hands the report to the viewer and runs the window; the report is generated when
 * the page box is first entered, and Executed keeps later entries from generating it again.
 * Buttons, keys, wheel and menu act on the one viewer, whose page and status events write back to
 * the page box and the status line. Print and exit menu items go through their buttons' handlers,
 * and zoom steps go through the zoom list, so that what the list shows and what the viewer does
 * stay together.
 */
#include "forms/preview7.h"

#include "platform/core/fonts.h"
#include "platform/core/format_settings.h"
#include "platform/errors.h"
#include "platform/report/output.h"
#include "platform/report/print_dialog.h"
#include "platform/ui/dispatcher.h"
#include "platform/ui/dock_layout.h"

#include <QFileDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>
#include <utility>
#include <vector>

// A QPointer turns null by itself when the window is destroyed, so test it before use.
QPointer<TCF_Preview7> CF_Preview7;

namespace {

using ph::report::ZoomSettingType;

// An item of the zoom list and the viewer setting it selects.
struct ZoomChoice {
    // Also the key by which zoomListChange finds the row, so no two rows may share a text.
    const char* text;
    ZoomSettingType setting;
    // Read only with zsPercentage; the fitted settings carry 0.
    int percentage;
};

// The list is filled in this order, so a row's index here is also its index in the list. The
// percentage rows must stay in rising order, because StepZoom takes the first one that is not
// below the current zoom. The first row is the one selected whenever the window is shown.
constexpr ZoomChoice kZoomChoices[] = {
    {"Largura da Página", ph::report::zsPageWidth, 0},
    {"Página Inteira", ph::report::zsWholePage, 0},
    {"Tamanho Normal", ph::report::zsPercentage, 100},
    {"10%", ph::report::zsPercentage, 10},
    {"25%", ph::report::zsPercentage, 25},
    {"50%", ph::report::zsPercentage, 50},
    {"75%", ph::report::zsPercentage, 75},
    {"100%", ph::report::zsPercentage, 100},
    {"150%", ph::report::zsPercentage, 150},
    {"200%", ph::report::zsPercentage, 200},
    {"300%", ph::report::zsPercentage, 300},
    {"400%", ph::report::zsPercentage, 400},
};

// A turn of the wheel with Ctrl held over the pages zooms instead of
// scrolling: one step of the zoom list per notch (120 eighths of a degree,
// gathered from the smaller steps of a touchpad).
class CtrlWheelZoom : public QObject {
public:
    CtrlWheelZoom(QWidget* watched, TCF_Preview7& preview) : QObject(&preview), preview_(preview) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // A plain turn is passed on, so the pages scroll as usual.
        if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
        gathered_ += wheel->angleDelta().y();
        // Division truncates toward zero and the rest keeps its sign, so both directions gather
        // alike: two steps of 80 make 160, which is one notch with 40 kept, and -150 is one notch
        // back with -30 kept.
        const int notches = gathered_ / kNotch;
        gathered_ -= notches * kNotch;
        // About the point under the pointer, as the user looks there.
        if (notches != 0) preview_.viewer->ZoomAbout(wheel->position().toPoint(), [&] { preview_.StepZoom(notches); });
        // Used up even when no full notch has gathered yet, or the pages would scroll between the
        // zoom steps of a touchpad.
        return true;
    }

private:
    static constexpr int kNotch = 120;
    TCF_Preview7& preview_;
    int gathered_ = 0;
};

// The page box shows the page in view: a click selects that number, so the
// number typed next replaces it. Once the user has typed, a click places the
// caret as in any box.
class PageBoxClickSelects : public QObject {
public:
    PageBoxClickSelects(TNumEdit* box, const ph::report::Viewer& viewer) : QObject(box), box_(box), viewer_(viewer) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A box value equal to the viewer's page is taken to mean that nothing was typed: on page
        // 3 a click on "3" selects it, while a typed "12" keeps the caret. Waiting for the release
        // lets a selection made by dragging stand, since text already selected is left alone.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !box_->hasSelectedText() &&
            box_->Value() == viewer_.AbsolutePageNo())
            box_->selectAll();
        // The release still reaches the box, which needs it to finish its own mouse handling.
        return QObject::eventFilter(watched, event);
    }

private:
    TNumEdit* box_;
    const ph::report::Viewer& viewer_;
};

// How many lines Page Up and Page Down scroll.
constexpr int kPageScrollLines = 10;

// Virtual-key codes of the keys the page box pages and scrolls with.
constexpr int kKeyEnter = 13;
// Serves as the shortcut of the exit menu item; the page box's key handler has no case for it.
constexpr int kKeyEscape = 27;
constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr int kKeyEnd = 35;
constexpr int kKeyHome = 36;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;

const QColor kNavy(0, 0, 128);

// Sized in pixels, not points, to match the fixed pixel geometry given to the controls.
QFont sansSerif(int pixelSize, bool bold) {
    QFont font = ph::fontOfFamily(u"MS Sans Serif");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void setTextColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    // Works on a copy of the widget's palette, so the other colour roles keep their values.
    QPalette colours = widget->palette();
    colours.setColor(role, color);
    widget->setPalette(colours);
}

// The pictures of the buttons, drawn here so they look the same everywhere.
QPixmap canvas(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents; without the fill, stray pixels could show around the
    // drawing.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A triangle pointing back or forward; to the end, with a bar before its point.
QIcon navigationIcon(bool forward, bool toEnd) {
    QPixmap pixmap = canvas(16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (!forward) {
        // Only the forward shape is drawn below; for the other direction x becomes 16 - x, so a
        // tip at 12.5 lands at 3.5. The shift must come before the flip, or the picture would fall
        // outside the canvas.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    // With a bar the triangle moves one pixel to the left, so its tip at 11.5 stays clear of the
    // bar, which starts at 12.
    const double tip = toEnd ? 11.5 : 12.5;
    const double back = toEnd ? 3.5 : 4.5;
    p.drawPolygon(QPolygonF({QPointF(back, 2.5), QPointF(tip, 8), QPointF(back, 13.5)}));
    if (toEnd) p.drawRect(QRectF(12, 2.5, 2, 11));
    return QIcon(pixmap);
}

QIcon printerIcon() {
    QPixmap pixmap = canvas(28);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The outlines lie on half pixels because a one-pixel pen is centred on its line: at 8.5 it
    // covers exactly 8 to 9, where at 8 antialiasing would smear it over two pixels. Later shapes
    // cover earlier ones, so the body hides the foot of the upper sheet and the printed sheet lies
    // over the body.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 2.5, 11, 9));  // the sheet going in
    p.setBrush(QColor(160, 160, 160));
    p.drawRoundedRect(QRectF(3.5, 10.5, 21, 10), 2, 2);  // the body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 17.5, 13, 8));  // the printed sheet
    p.setPen(QPen(kNavy, 1));
    p.drawLine(QPointF(10, 20.5), QPointF(18, 20.5));
    p.drawLine(QPointF(10, 22.5), QPointF(16, 22.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 160, 0));
    p.drawEllipse(QPointF(20.5, 13.5), 1.2, 1.2);
    return QIcon(pixmap);
}

// A sheet with a folded corner and a red band: a PDF file.
QIcon pdfIcon() {
    QPixmap pixmap = canvas(28);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF(
        {QPointF(5.5, 1.5), QPointF(17.5, 1.5), QPointF(23.5, 7.5), QPointF(23.5, 26.5), QPointF(5.5, 26.5)}));
    p.drawPolyline(QPolygonF({QPointF(17.5, 1.5), QPointF(17.5, 7.5), QPointF(23.5, 7.5)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    p.drawRect(QRectF(2, 13, 19, 8));
    p.setPen(Qt::white);
    QFont font = sansSerif(7, true);
    p.setFont(font);
    p.drawText(QRectF(2, 13, 19, 8), Qt::AlignCenter, QStringLiteral("PDF"));
    return QIcon(pixmap);
}

// One chooser shared by all preview windows, created empty on first use. The reference lets
// setSaveFileChooser replace it in place; while it is empty, saving asks with Qt's file dialog.
TCF_Preview7::SaveFileChooser& saveFileChooser() {
    static TCF_Preview7::SaveFileChooser chooser;
    return chooser;
}

// An open door with an arrow going out of it.
QIcon exitIcon() {
    QPixmap pixmap = canvas(28);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(230, 230, 230));
    p.drawRect(QRectF(4.5, 2.5, 13, 23));  // the frame
    p.setBrush(QColor(150, 90, 40));
    p.drawPolygon(QPolygonF({QPointF(4.5, 2.5), QPointF(11.5, 5.5), QPointF(11.5, 27.5), QPointF(4.5, 25.5)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    QPainterPath arrow;
    arrow.addPolygon(QPolygonF({QPointF(14, 12), QPointF(20, 12), QPointF(20, 8.5), QPointF(26.5, 14),
                                QPointF(20, 19.5), QPointF(20, 16), QPointF(14, 16)}));
    p.drawPath(arrow);
    return QIcon(pixmap);
}

void setUpToolButton(ph::SpeedButton* button, const QString& caption, const QString& hint, const QIcon& icon) {
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(28, 28));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFont(sansSerif(11, true));
    setTextColor(button, QPalette::ButtonText, kNavy);
    button->setFixedWidth(65);
}

// The buttons share one row and size and differ only in their left edge, which is relative to the
// parent.
void setUpPageButton(ph::SpeedButton* button, int left, const QString& hint, const QIcon& icon) {
    button->setGeometry(left, 20, 25, 25);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
}

void setUpGroup(ph::Panel* group, const QRect& geometry) {
    group->setGeometry(geometry);
    group->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    group->setLineWidth(1);
}

void setUpCaption(QLabel* label, const QPoint& at, const QString& text) {
    label->setText(text);
    setTextColor(label, QPalette::WindowText, kNavy);
    label->move(at);
    // Comes after the text is set, because the label takes its size from it.
    label->adjustSize();
}

}  // namespace

// Sets up the window, its layout and its controls first and connects the events afterwards, so the
// values set on the way, such as the page number 1, run none of the preview's handlers. No report
// is needed here; it arrives with Execute.
TCF_Preview7::TCF_Preview7(QWidget* AOwner) : ph::Form(AOwner) {
    setObjectName(QStringLiteral("CF_Preview7"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setFont(sansSerif(11, false));
    // Restored, the window is this size in the middle of the screen; it opens maximised.
    QRect restored(QPoint(), QSize(941, 658));
    // Without a screen the rectangle stays at the origin instead of being centred.
    if (const QScreen* s = screen()) restored.moveCenter(s->availableGeometry().center());
    setGeometry(restored);
    // Set after the geometry, so that the size above is the one the window goes back to when it is
    // restored.
    setWindowState(Qt::WindowMaximized);

    viewer->setObjectName(QStringLiteral("ppViewer1"));
    statusPanel->setObjectName(QStringLiteral("Panel1"));
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setFont(sansSerif(11, true));
    setTextColor(L_Status, QPalette::WindowText, Qt::black);
    L_Status->move(11, 2);
    L_Status->setText(QStringLiteral("..."));
    // The label must have its final height before the panel's is worked out from it: at y 2, a
    // label 14 high needs 2 * 2 + 14 = 18, so the panel grows past 15.
    L_Status->adjustSize();
    // The line is 15 px high for the original font; a taller substitute
    // would lose the bottom of its letters (the tail of "g").
    statusPanel->setFixedHeight(std::max(15, 2 * L_Status->y() + L_Status->height()));

    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setFixedHeight(55);
    toolBar->setButtonHeight(50);
    toolBar->setButtonWidth(87);
    toolBar->setBottomEdge(true);
    auto* dock = new ph::DockLayout(this);
    dock->addWidget(toolBar, ph::Dock::Top);
    dock->addWidget(findBar, ph::Dock::Top);
    dock->addWidget(statusPanel, ph::Dock::Bottom);
    // The viewer takes the room that the docked bars leave.
    dock->addWidget(viewer, ph::Dock::Client);

    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    setUpToolButton(B_Sair, QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), exitIcon());
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    setUpToolButton(B_Imprime, QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"), printerIcon());
    B_SalvaPdf->setObjectName(QStringLiteral("B_SalvaPdf"));
    setUpToolButton(B_SalvaPdf, QStringLiteral("Salvar PDF"), QStringLiteral("Salvar o relatório em PDF (Ctrl+S)"),
                    pdfIcon());
    toolSeparator->setObjectName(QStringLiteral("ToolButton7"));
    pagingAndZoomPanel->setObjectName(QStringLiteral("Panel4"));
    pagingAndZoomPanel->setFixedSize(543, 50);
    toolBar->addItem(B_Sair);
    toolBar->addItem(B_Imprime);
    toolBar->addItem(B_SalvaPdf);
    toolBar->addItem(toolSeparator);
    toolBar->addItem(pagingAndZoomPanel);

    pagingGroup->setObjectName(QStringLiteral("Panel2"));
    setUpGroup(pagingGroup, QRect(0, 0, 155, 49));
    firstPageButton->setObjectName(QStringLiteral("SpeedButton3"));
    setUpPageButton(firstPageButton, 7, QStringLiteral("Primeira página"), navigationIcon(false, true));
    priorPageButton->setObjectName(QStringLiteral("SpeedButton4"));
    setUpPageButton(priorPageButton, 34, QStringLiteral("Página anterior"), navigationIcon(false, false));
    nextPageButton->setObjectName(QStringLiteral("SpeedButton5"));
    setUpPageButton(nextPageButton, 98, QStringLiteral("Próxima página"), navigationIcon(true, false));
    lastPageButton->setObjectName(QStringLiteral("SpeedButton6"));
    setUpPageButton(lastPageButton, 125, QStringLiteral("Última página"), navigationIcon(true, true));
    pageNumberEdit->setObjectName(QStringLiteral("NumEdit1"));
    // Fits between the neighbours: the prior button ends at 34 + 25 = 59, the box runs from 61 to
    // 95, and the next button starts at 98.
    pageNumberEdit->setGeometry(61, 19, 34, 24);
    pageNumberEdit->setToolTip(QStringLiteral("Ir para a página ..."));
    pageNumberEdit->SetAlignment(Qt::AlignHCenter);
    // With no decimals the box refuses the decimal separator key, so a fraction cannot be typed;
    // pasted text does not pass that key check.
    pageNumberEdit->SetDecimals(0);
    pageNumberEdit->SetShowSeparator(true);
    pageNumberEdit->SetValue(1);
    pageNumberEdit->setFont(sansSerif(13, true));
    pagingCaption->setObjectName(QStringLiteral("Label2"));
    setUpCaption(pagingCaption, QPoint(53, 2), QStringLiteral("Paginação"));

    zoomGroup->setObjectName(QStringLiteral("Panel3"));
    setUpGroup(zoomGroup, QRect(158, 0, 138, 49));
    zoomCaption->setObjectName(QStringLiteral("Label3"));
    setUpCaption(zoomCaption, QPoint(51, 3), QStringLiteral("Zoom"));
    zoomList->setObjectName(QStringLiteral("AdrockComboBox1"));
    zoomList->setGeometry(7, 21, 124, 22);
    zoomList->setToolTip(QStringLiteral("Zoom"));
    for (const ZoomChoice& choice : kZoomChoices) zoomList->addItem(QString::fromUtf8(choice.text));
    setTabOrder(pageNumberEdit, zoomList);

    contextMenu->setObjectName(QStringLiteral("PopupMenu1"));
    printItem = contextMenu->addItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), {'P', Qt::ControlModifier});
    printSeparator = contextMenu->addItem(QStringLiteral("N1"), QStringLiteral("-"));
    goToPageItem = contextMenu->addItem(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                                        {'G', Qt::ControlModifier});
    zoomItem = contextMenu->addItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), {'Z', Qt::ControlModifier});
    exitSeparator = contextMenu->addItem(QStringLiteral("N3"), QStringLiteral("-"));
    exitItem = contextMenu->addItem(QStringLiteral("Sair1"), QStringLiteral("Sair"), {kKeyEscape});
    contextMenu->attachTo(this);
    // A drop-down keeps a right click to itself: the menu is attached there too.
    contextMenu->attachTo(zoomList);

    OnShow = [this](QObject* Sender) { FormShow(Sender); };
    // Entering the box does more than move the focus: the first entry after showing generates the
    // report.
    pageNumberEdit->OnEnter = [this](QObject* Sender) { pageNumberEditEnter(Sender); };
    pageNumberEdit->OnExit = [this](QObject* Sender) { pageNumberEditExit(Sender); };
    pageNumberEdit->OnKeyDown = [this](QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
        pageNumberEditKeyDown(Sender, Key, Shift);
    };
    firstPageButton->OnClick = [this](QObject* Sender) { firstPageButtonClick(Sender); };
    priorPageButton->OnClick = [this](QObject* Sender) { priorPageButtonClick(Sender); };
    nextPageButton->OnClick = [this](QObject* Sender) { nextPageButtonClick(Sender); };
    lastPageButton->OnClick = [this](QObject* Sender) { lastPageButtonClick(Sender); };
    // Only a choice of the user, not a selection made from code.
    connect(zoomList, &QComboBox::activated, this, [this] { ph::dispatch([this] { zoomListChange(zoomList); }); });
    B_Imprime->OnClick = [this](QObject* Sender) { B_ImprimeClick(Sender); };
    B_Sair->OnClick = [this](QObject* Sender) { B_SairClick(Sender); };
    B_SalvaPdf->OnClick = [this](QObject* Sender) { B_SalvaPdfClick(Sender); };
    // Through the dispatcher, as a click is: a refused or failed save is an
    // error box, never an exception inside Qt's event loop.
    savePdfCommand->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // The shortcut of an action works only once the action has been added to a widget.
    addAction(savePdfCommand);
    connect(savePdfCommand, &QAction::triggered, this, [this] { ph::raiseEvent(B_SalvaPdf->OnClick, B_SalvaPdf); });
    // Each command's button, menu item and shortcut are enabled together.
    B_Imprime->followCommand(*printItem);
    B_Sair->followCommand(*exitItem);
    B_SalvaPdf->followCommand(*savePdfCommand);
    printItem->OnClick = [this](QObject* Sender) { printItemClick(Sender); };
    exitItem->OnClick = [this](QObject* Sender) { exitItemClick(Sender); };
    goToPageItem->OnClick = [this](QObject* Sender) { goToPageItemClick(Sender); };
    zoomItem->OnClick = [this](QObject* Sender) { zoomItemClick(Sender); };
    // Both filters are deleted by their parents, the preview for this one and the page box for the
    // next, so no pointer to them is kept.
    new CtrlWheelZoom(viewer->pageArea(), *this);
    new PageBoxClickSelects(pageNumberEdit, *viewer);
    // Ctrl and the equals key is bound as well, because on many keyboards plus shares that key and
    // would need Shift. Each lambda holds its own copy of steps, as it runs long after the loop
    // has ended.
    for (const auto& [keys, steps] :
         {std::pair{QKeySequence(QKeySequence::ZoomIn), 1}, std::pair{QKeySequence(Qt::CTRL | Qt::Key_Equal), 1},
          std::pair{QKeySequence(QKeySequence::ZoomOut), -1}})
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [this, steps = steps] { ph::dispatch([this, steps] { StepZoom(steps); }); });
    connect(new QShortcut(QKeySequence(QKeySequence::Find), this), &QShortcut::activated, this,
            [this] { ph::dispatch([this] { findBar->open(); }); });
    findBar->OnClose = [this](QObject* Sender) { findBarClose(Sender); };
    viewer->OnStatusChange = [this](QObject* Sender) { viewerStatusChange(Sender); };
    viewer->OnPageChange = [this](QObject* Sender) { viewerPageChange(Sender); };
}

// Only the report's address is handed over, so the report must live at least until exec returns.
// It has to be set before exec, since showing the window and generating the report both happen
// inside that call.
void TCF_Preview7::Execute(ph::report::Report& Report) {
    viewer->setReport(&Report);
    exec();
}

void TCF_Preview7::FormShow(QObject*) {
    // Reset at each showing, so that a window used again generates its report anew.
    Executed = false;
    // A selection made from code does not raise activated, so this changes only what the list
    // shows and does not call zoomListChange.
    zoomList->setCurrentIndex(0);
}

// Generates the report on the first entry after showing and returns at once on later ones, such as
// when the focus comes back from the zoom list.
void TCF_Preview7::pageNumberEditEnter(QObject*) {
    if (Executed) return;
    try {
        viewer->PrintToDevices();
    } catch (const ph::AbortError&) {
        // An abort leaves the window open, unlike the other errors. Executed is still false then,
        // so entering the box again starts the report again.
        throw;
    } catch (...) {
        // A report that failed has nothing to show: the window goes, and the
        // error goes on to the error box.
        reject();
        throw;
    }
    // Reached only when generation succeeded.
    Executed = true;
}

void TCF_Preview7::pageNumberEditExit(QObject*) {
    // Through its text, as a whole number: a fraction is a conversion error.
    const ph::FormatSettings& format = ph::FormatSettings::process();
    // Runs on Enter and whenever the box loses the focus to another control. A value of 3 becomes
    // "3" and then page 3, while 2.5 fails in strToInt before the viewer is asked to move. The box
    // is given no minimum or maximum, so a whole number is passed to GotoPage as typed.
    viewer->GotoPage(format.strToInt(format.floatToStr(pageNumberEdit->Value())));
}

// Key is never set to 0 here, so the box still handles the key itself: Left scrolls the pages and
// moves the caret too.
void TCF_Preview7::pageNumberEditKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
    QScrollBar* vertical = viewer->verticalScrollBar();
    QScrollBar* horizontal = viewer->horizontalScrollBar();
    const int page = viewer->AbsolutePageNo();
    // Ctrl must be the only modifier; with Ctrl and Shift held, Home and End stay on the current
    // page.
    const bool ctrlOnly = Shift == Qt::ControlModifier;
    switch (Key) {
    case kKeyEnter: pageNumberEditExit(Sender); break;
    // The pages run on one under the other: Page Up and Page Down scroll
    // through them as the wheel does, into the next page and back.
    case kKeyPageUp: vertical->setValue(vertical->value() - kPageScrollLines * vertical->singleStep()); break;
    // A scroll bar keeps its value within its range, so none of these moves needs a check at the
    // ends. With a single step of 20, this goes 10 * 20 = 200 further.
    case kKeyPageDown: vertical->setValue(vertical->value() + kPageScrollLines * vertical->singleStep()); break;
    // Home and End stay on the page shown, which may be shorter than the room.
    case kKeyEnd:
        // On a page shorter than the view, the bottom position lies above the top one, and the
        // larger wins: with top 1000 and bottom 800 the view stays at 1000, so the start of the
        // page remains in sight.
        if (ctrlOnly) viewer->LastPage();
        else vertical->setValue(std::max(viewer->pageTopPosition(page), viewer->pageBottomPosition(page)));
        break;
    case kKeyHome:
        if (ctrlOnly) viewer->FirstPage();
        else vertical->setValue(viewer->pageTopPosition(page));
        break;
    case kKeyLeft: horizontal->setValue(horizontal->value() - horizontal->singleStep()); break;
    case kKeyUp: vertical->setValue(vertical->value() - vertical->singleStep()); break;
    case kKeyRight: horizontal->setValue(horizontal->value() + horizontal->singleStep()); break;
    case kKeyDown: vertical->setValue(vertical->value() + vertical->singleStep()); break;
    default: break;
    }
}

void TCF_Preview7::firstPageButtonClick(QObject*) { viewer->FirstPage(); }

void TCF_Preview7::priorPageButtonClick(QObject*) { viewer->PriorPage(); }

void TCF_Preview7::nextPageButtonClick(QObject*) { viewer->NextPage(); }

void TCF_Preview7::lastPageButtonClick(QObject*) { viewer->LastPage(); }

// Applies the row whose text is selected. It runs for a choice of the user and is called directly
// by StepZoom.
void TCF_Preview7::zoomListChange(QObject*) {
    const QString chosen = zoomList->currentText();
    for (const ZoomChoice& choice : kZoomChoices) {
        // Both sides come from the same UTF-8 text, so the accented names match exactly.
        if (chosen != QString::fromUtf8(choice.text)) continue;
        if (choice.setting == ph::report::zsPercentage) viewer->SetZoomPercentage(choice.percentage);
        else viewer->SetZoomSetting(choice.setting);
        break;
    }
    // Gives the focus back to the page box, where the arrow and page keys scroll the report; in
    // the list they would change the selection.
    pageNumberEdit->setFocus();
}

// Moves the zoom by the given number of percentage rows, up for positive steps and down for
// negative ones, and stops at 10% and 400%.
void TCF_Preview7::StepZoom(int steps) {
    // The list's own percentages in rising order; "Tamanho Normal" is its 100%.
    std::vector<int> items;
    for (int index = 0; index < int(std::size(kZoomChoices)); ++index) {
        // Keeps the row's index, not its percentage, because the index is what selects the row in
        // the list. The rows kept are 3 to 11.
        if (QString::fromUtf8(kZoomChoices[index].text).endsWith(QLatin1Char('%'))) items.push_back(index);
    }
    // A fitted page steps from the last percentage chosen; a percentage
    // between two items steps to the neighbour on that side first.
    const int current = viewer->ZoomPercentage();
    // Finds the first percentage not below the current one; a zoom above 400% gives the end.
    const auto at =
        std::find_if(items.begin(), items.end(), [&](int index) { return kZoomChoices[index].percentage >= current; });
    // The test against the end must come first, as the end cannot be dereferenced.
    const bool onItem = at != items.end() && kZoomChoices[*at].percentage == current;
    // Between two rows the search has already landed on the upper neighbour, so a step up counts
    // one less. At 60% it lands on 75%: one step up stays there, one step down gives 50%. On 75%
    // itself, one step up gives 100%. The clamp keeps 400% at 400% when stepping up.
    const int position =
        std::clamp(int(at - items.begin()) + (steps > 0 && !onItem ? steps - 1 : steps), 0, int(items.size()) - 1);
    zoomList->setCurrentIndex(items[std::size_t(position)]);
    // Selecting the row from code does not apply it, so the handler is called here.
    zoomListChange(zoomList);
}

void TCF_Preview7::B_ImprimeClick(QObject*) {
    // Given before Print runs, so that the print dialog already has the file name.
    viewer->printDialog()->setFileName(PdfFileName);
    viewer->Print();
}

// Closing the window also ends the modal run that Execute waits in.
void TCF_Preview7::B_SairClick(QObject*) { close(); }

TCF_Preview7::SaveFileChooser TCF_Preview7::setSaveFileChooser(SaveFileChooser chooser) {
    // Returns the previous chooser, so a caller can put it back later; passing an empty one brings
    // back the file dialog.
    return std::exchange(saveFileChooser(), std::move(chooser));
}

void TCF_Preview7::B_SalvaPdfClick(QObject*) {
    const QString proposed = ph::report::proposedPdfPath(PdfFileName);
    const QString chosen = saveFileChooser()
                               ? saveFileChooser()(this, proposed)
                               : QFileDialog::getSaveFileName(this, QStringLiteral("Salvar PDF"), proposed,
                                                              QStringLiteral("Arquivos PDF (*.pdf)"));
    // An empty path means the choice was cancelled: nothing is saved and the remembered folder
    // stays.
    if (chosen.isEmpty()) return;
    // Done before saving, so the folder is remembered even when the save fails.
    ph::report::rememberPdfFolder(chosen);
    viewer->SavePdf(chosen);
}

// Calls whatever handler the button holds at that moment, so a handler replaced on the button
// takes effect in the menu too.
void TCF_Preview7::printItemClick(QObject*) { B_Imprime->OnClick(B_Imprime); }

void TCF_Preview7::exitItemClick(QObject*) { B_Sair->OnClick(B_Sair); }

// Gaining the focus selects the whole number, so the page typed next replaces it; Enter or leaving
// the box then goes there.
void TCF_Preview7::goToPageItemClick(QObject*) { pageNumberEdit->setFocus(); }

void TCF_Preview7::zoomItemClick(QObject*) { zoomList->setFocus(); }

void TCF_Preview7::viewerStatusChange(QObject*) {
    L_Status->setText(viewer->Status());
    // Fits the label to the new text; at its old width a longer status would be cut off.
    L_Status->adjustSize();
}

// Returns the keyboard to the page box, so its scrolling keys work again once the search is
// closed.
void TCF_Preview7::findBarClose(QObject*) { pageNumberEdit->setFocus(); }

// Setting the value does not raise the box's OnExit, so no GotoPage comes back from here. It
// replaces any number still being typed and keeps the box equal to the viewer's page, which
// PageBoxClickSelects relies on.
void TCF_Preview7::viewerPageChange(QObject*) { pageNumberEdit->SetValue(viewer->AbsolutePageNo()); }
