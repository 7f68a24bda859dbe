/*
 * Keeps the panel's colour in the Window role of its palette, the role Qt's automatic background
 * fill paints with.
 */
#include "platform/ui/panel.h"

namespace ph {

Panel::Panel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
}

QColor Panel::color() const { return palette().color(QPalette::Window); }

void Panel::setColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

}  // namespace ph
