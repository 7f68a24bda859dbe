#pragma once

#include "platform/core/event.h"

#include <QToolButton>

namespace ph {

// A flat button that never takes the focus (a click leaves the focus where it
// was) and raises OnClick, through the dispatcher, when it is clicked.
// Performing a click from code is raising OnClick directly.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);

    Event<void(QObject* Sender)> OnClick;
};

}  // namespace ph
