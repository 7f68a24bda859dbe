#pragma once

#include <QColor>
#include <QFrame>

namespace ph {

// A plain container filled with its own colour, without a frame unless one is
// set.
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);

    QColor color() const;
    void setColor(const QColor& color);
};

}  // namespace ph
