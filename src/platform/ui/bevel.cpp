/*
 * Paints a rule two pixels high in the colours of the widget it is drawn on.
 */
#include "platform/ui/bevel.h"

#include <QPainter>

namespace ph {

Bevel::Bevel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void drawBottomRule(QPainter& painter, const QWidget& widget) {
    // Rows count from 0: a widget 10 pixels high gets the dark line at 8 and the light one at 9.
    const int bottom = widget.height() - 1;
    const int right = widget.width() - 1;
    painter.setPen(widget.palette().color(QPalette::Dark));
    painter.drawLine(0, bottom - 1, right, bottom - 1);
    painter.setPen(widget.palette().color(QPalette::Light));
    painter.drawLine(0, bottom, right, bottom);
}

void Bevel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawBottomRule(p, *this);
}

}  // namespace ph
