/*
 * Lines up items from the left in a horizontal layout and keeps its buttons at the bar's sizes,
 * which are applied again whenever a size is set or a button is added.
 */
#include "platform/ui/tool_bar.h"

#include "platform/ui/bevel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace ph {

ToolBar::ToolBar(QWidget* parent) : Panel(parent), row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    row_->addStretch();
}

void ToolBar::setButtonHeight(int height) {
    buttonHeight_ = height;
    sizeButtons();
}

void ToolBar::setButtonWidth(int width) {
    buttonWidth_ = width;
    sizeButtons();
}

void ToolBar::setBottomEdge(bool on) {
    bottomEdge_ = on;
    update();
}

void ToolBar::paintEvent(QPaintEvent* event) {
    Panel::paintEvent(event);
    if (!bottomEdge_) return;
    QPainter p(this);
    drawBottomRule(p, *this);
}

void ToolBar::addItem(QWidget* item) {
    if (auto* button = qobject_cast<QAbstractButton*>(item)) {
        buttons_.append(button);
        // Must be tested before sizeButtons(), which makes minimum and maximum equal: a button
        // already fixed at 60 px keeps its width, a free one takes buttonWidth_.
        if (button->minimumWidth() != button->maximumWidth()) defaultWidthButtons_.append(button);
        sizeButtons();
    }
    // Before the closing stretch, which keeps the items packed to the left.
    row_->insertWidget(row_->count() - 1, item, 0, Qt::AlignVCenter);
}

void ToolBar::sizeButtons() {
    // A button destroyed elsewhere leaves a null QPointer in the list, which is skipped.
    for (const QPointer<QAbstractButton>& b : std::as_const(buttons_))
        if (b) b->setFixedHeight(buttonHeight_);
    for (const QPointer<QAbstractButton>& b : std::as_const(defaultWidthButtons_))
        if (b) b->setFixedWidth(buttonWidth_);
}

ToolSeparator::ToolSeparator(QWidget* parent, int width) : QWidget(parent) { setFixedWidth(width); }

}  // namespace ph
