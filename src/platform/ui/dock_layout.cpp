/*
 * Lays out widgets by cutting strips off a shrinking rectangle, using each widget's current height
 * or width and not its size hint. The kind of dock decides first who gets space, then the order of
 * adding. The layout owns its items until takeAt hands one over.
 */
#include "platform/ui/dock_layout.h"

#include <QWidget>

namespace ph {

DockLayout::DockLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

DockLayout::~DockLayout() {
    // Deletes the layout items only; a QWidgetItem doesn't own its widget.
    for (const Entry& e : entries_) delete e.item;
}

void DockLayout::addWidget(QWidget* widget, Dock dock) {
    addChildWidget(widget);
    entries_.append({new QWidgetItem(widget), dock});
    invalidate();
}

void DockLayout::addItem(QLayoutItem* item) { entries_.append({item, Dock::Top}); }

QLayoutItem* DockLayout::itemAt(int index) const {
    return index >= 0 && index < entries_.size() ? entries_[index].item : nullptr;
}

// The caller becomes the owner of the returned item.
QLayoutItem* DockLayout::takeAt(int index) {
    if (index < 0 || index >= entries_.size()) return nullptr;
    return entries_.takeAt(index).item;
}

int DockLayout::count() const { return int(entries_.size()); }

QSize DockLayout::sizeHint() const { return minimumSize(); }

// Sums the docked edges; client widgets add nothing. A top of 30, a bottom of 20 and a left of 100
// need 100 by 50, plus margins.
QSize DockLayout::minimumSize() const {
    int height = 0;
    int width = 0;
    for (const Entry& e : entries_) {
        if (e.item->isEmpty() || !e.item->widget()) continue;
        if (e.dock == Dock::Top || e.dock == Dock::Bottom) height += e.item->widget()->height();
        if (e.dock == Dock::Left || e.dock == Dock::Right) width += e.item->widget()->width();
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void DockLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // Must follow the base call, which stores the rectangle that contentsRect derives from.
    QRect free = contentsRect();
    // Each kind is placed in turn, in the order the controls were added.
    for (const Dock dock : {Dock::Top, Dock::Bottom, Dock::Left, Dock::Right, Dock::Client}) {
        for (const Entry& e : entries_) {
            if (e.dock != dock || e.item->isEmpty()) continue;
            const QWidget* w = e.item->widget();
            const int h = w ? w->height() : e.item->sizeHint().height();
            const int wd = w ? w->width() : e.item->sizeHint().width();
            switch (dock) {
            case Dock::Top:
                e.item->setGeometry({free.left(), free.top(), free.width(), h});
                free.setTop(free.top() + h);
                break;
            case Dock::Bottom:
                // QRect's bottom is its last row, hence the + 1: with rows 0 to 99 free and a
                // height of 20, the item starts at 80 and 79 becomes the new bottom.
                e.item->setGeometry({free.left(), free.bottom() + 1 - h, free.width(), h});
                free.setBottom(free.bottom() - h);
                break;
            case Dock::Left:
                e.item->setGeometry({free.left(), free.top(), wd, free.height()});
                free.setLeft(free.left() + wd);
                break;
            case Dock::Right:
                e.item->setGeometry({free.right() + 1 - wd, free.top(), wd, free.height()});
                free.setRight(free.right() - wd);
                break;
            // Nothing is cut off here, so several client items would share the same rectangle.
            case Dock::Client: e.item->setGeometry(free); break;
            }
        }
    }
}

}  // namespace ph
