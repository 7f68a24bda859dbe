#include "platform/ui/speed_button.h"

#include "platform/ui/dispatcher.h"

namespace ph {

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, [this] { raiseEvent(OnClick, this); });
}

}  // namespace ph
