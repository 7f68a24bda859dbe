#pragma once

#include <QChar>
#include <QKeyEvent>
#include <QString>

namespace ph {

// The character a key press types, as key-press events see it: Enter 13,
// Ctrl+Enter 10,
// Backspace 8, Tab 9, Esc 27, Ctrl with a letter 1 to 26, otherwise the
// printable text of the key; null for keys that type nothing (arrows, F keys).
QChar keyChar(const QKeyEvent& event);

// The Windows virtual-key code of a key, as key-down events see it (Enter 13,
// Page Up 33 ... Down 40, F3 114, letters and digits their upper-case code);
// 0 for a key without one.
int virtualKey(const QKeyEvent& event);

// The modifiers key-down events report: Shift, Ctrl and Alt only.
Qt::KeyboardModifiers shiftState(const QKeyEvent& event);

// The key press that types a given character (the reverse of keyChar).
struct KeyStroke {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
};
KeyStroke keyStrokeFor(QChar ch);

}  // namespace ph
