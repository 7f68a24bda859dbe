#pragma once

#include <QWidget>

class QPainter;

namespace ph {

// Draws the lowered rule along the bottom edge of a widget: a shadow line
// with a highlight line under it, in the widget's colours.
void drawBottomRule(QPainter& painter, const QWidget& widget);

// A lowered rule along the bottom edge of its area: a shadow line with a
// highlight line under it, as the tool bands draw their lower border.
class Bevel : public QWidget {
    Q_OBJECT
public:
    explicit Bevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ph
