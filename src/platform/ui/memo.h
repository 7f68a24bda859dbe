#pragma once

#include "platform/core/event.h"

#include <QPlainTextEdit>
#include <QStringList>

namespace ph {

// A multi-line text box of plain lines, as a list that users type or paste
// into one value per line; Ctrl+Enter starts a new line.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget* parent = nullptr);

    // The lines as the box holds them: a final line break starts no line.
    QStringList lines() const;
    // Adds a line after the last one.
    void addLine(const QString& line);
    // Selects the text of a line (counted from 0).
    void selectLine(int index);

    // Raised when the focus moves to another control of the window (not when
    // another window or a pop-up takes it).
    Event<void(QObject* Sender)> OnExit;
    // Key is the Windows virtual-key code; a handler that sets it to 0 takes
    // the key.
    Event<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace ph
