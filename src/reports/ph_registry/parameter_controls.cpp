/*
 * Dresses the controls of a parameter window with fixed pixel positions, one small font and a
 * magnifier drawn in code. The helpers keep no state: each changes the control it is given, and
 * both label kinds are measured only after their text is set.
 */
#include "reports/ph_registry/parameter_controls.h"

#include "platform/core/fonts.h"

#include <QPainter>

namespace ph::parameter_controls {

namespace {

QFont windowFont(bool bold) {
    QFont font = fontOfFamily(u"MS Sans Serif");
    // A size in pixels keeps the text in step with the pixel coordinates passed to place().
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

QIcon searchGlyph() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 128), 2));
    painter.drawEllipse(QRectF(2, 2, 8, 8));
    painter.setPen(QPen(QColor(0, 0, 128), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    return QIcon(pixmap);
}

}  // namespace

void place(QWidget* control, const QString& name, int left, int top, int width, int height) {
    control->setObjectName(name);
    control->setGeometry(left, top, width, height);
}

void fieldLabel(QLabel* label, const QString& name, const QString& text, int left, int top, int width, int height,
                Qt::Alignment alignment) {
    label->setText(text);
    label->setAlignment(alignment | Qt::AlignTop);
    // The right edge stays put: with left 100, width 50 and a text needing 60, the label starts at
    // 90 and still ends at 150. A shorter text keeps the given width.
    const int needed = std::max(width, label->sizeHint().width());
    place(label, name, left + width - needed, top, needed, height);
}

void listLabel(QLabel* label, const QString& name, const QString& text, int left, int top) {
    label->setObjectName(name);
    // The bold font must be set before adjustSize(), which measures with the current font.
    label->setFont(windowFont(true));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(colours);
    label->move(left, top);
    label->setText(text);
    label->adjustSize();
}

// A list label keeps its top left corner and grows or shrinks to the right, so it needs no new
// position when the text changes.
void setListLabel(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

void lookupButton(SpeedButton* button, const QString& name, int left, int top, int width, int height) {
    place(button, name, left, top, width, height);
    button->setIcon(searchGlyph());
    button->setToolTip(QStringLiteral("Pesquisar"));
}

}  // namespace ph::parameter_controls
