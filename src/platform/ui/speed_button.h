#pragma once

#include "platform/core/event.h"

#include <QToolButton>

class QAction;

namespace ph {

// A flat button that never takes the focus (a click leaves the focus where it
// was) and raises OnClick, through the dispatcher, when it is clicked.
// Performing a click from code is raising OnClick directly.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);

    // Makes the button one face of a command whose menu item or shortcut is
    // `command`: the button is enabled exactly while the command is, so that
    // disabling the command stops its button, menu item and shortcut at once.
    void followCommand(const QAction& command);

    Event<void(QObject* Sender)> OnClick;
};

}  // namespace ph
