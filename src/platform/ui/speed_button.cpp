/*
 * Passes Qt's clicked signal on as OnClick; followCommand first copies the command's present
 * state, because enabledChanged reports only later changes.
 */
#include "platform/ui/speed_button.h"

#include "platform/ui/dispatcher.h"

#include <QAction>

namespace ph {

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, [this] { raiseEvent(OnClick, this); });
}

void SpeedButton::followCommand(const QAction& command) {
    setEnabled(command.isEnabled());
    connect(&command, &QAction::enabledChanged, this, &QWidget::setEnabled);
}

}  // namespace ph
