#pragma once

#include "platform/ui/panel.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>

class QHBoxLayout;

namespace ph {

// A row of tool items, left to right in the order they are added, vertically
// centred in the bar. Buttons take the bar's button height; a button without
// a fixed width of its own takes the default button width.
class ToolBar : public Panel {
    Q_OBJECT
public:
    explicit ToolBar(QWidget* parent = nullptr);

    int buttonHeight() const { return buttonHeight_; }
    void setButtonHeight(int height);
    int buttonWidth() const { return buttonWidth_; }
    void setButtonWidth(int width);

    void addItem(QWidget* item);

    // On, the bar draws its own lower edge line inside its height.
    bool bottomEdge() const { return bottomEdge_; }
    void setBottomEdge(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sizeButtons();

    QHBoxLayout* row_;
    QList<QPointer<QAbstractButton>> buttons_;
    QList<QPointer<QAbstractButton>> defaultWidthButtons_;
    int buttonHeight_ = 22;
    int buttonWidth_ = 23;
    bool bottomEdge_ = false;
};

// Blank space of a fixed width between tool items.
class ToolSeparator : public QWidget {
    Q_OBJECT
public:
    explicit ToolSeparator(QWidget* parent = nullptr, int width = 8);
};

}  // namespace ph
