/*
 * Translates Qt key events into character codes and numeric key codes, and characters back into
 * key strokes. keyChar and keyStrokeFor work as a pair: a form reads the typed character with the
 * first and, when a handler replaces it, builds the new key press with the second.
 */
#include "platform/ui/keys.h"

namespace ph {

namespace {

constexpr char16_t kEnter = 13;
constexpr char16_t kLineFeed = 10;  // Ctrl+Enter
constexpr char16_t kBackspace = 8;
constexpr char16_t kTab = 9;
constexpr char16_t kEscape = 27;

// AltGr can arrive as Ctrl+Alt and types characters, so Alt must be absent.
bool isControlOnly(Qt::KeyboardModifiers m) {
    return (m & (Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
}

}  // namespace

// Returns a null character for keys that type nothing. Ctrl with a letter gives its place in the
// alphabet: Ctrl+C gives 3.
QChar keyChar(const QKeyEvent& event) {
    const int key = event.key();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(isControlOnly(event.modifiers()) ? kLineFeed : kEnter);
    case Qt::Key_Backspace: return QChar(kBackspace);
    case Qt::Key_Tab: return QChar(kTab);
    case Qt::Key_Escape: return QChar(kEscape);
    default: break;
    }
    if (isControlOnly(event.modifiers()))
        return key >= Qt::Key_A && key <= Qt::Key_Z ? QChar(char16_t(key - Qt::Key_A + 1)) : QChar();
    const QString text = event.text();
    if (text.isEmpty() || !text.at(0).isPrint()) return QChar();
    return text.at(0);
}

int virtualKey(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    // The digit 5 gives 53 on the main row and 96 + 5 = 101 on the keypad.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? 96 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    // F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    default: return 0;
    }
}

// Drops the other modifiers, such as the keypad flag, so callers can compare the result directly.
Qt::KeyboardModifiers shiftState(const QKeyEvent& event) {
    return event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

KeyStroke keyStrokeFor(QChar ch) {
    const char16_t c = ch.unicode();
    switch (c) {
    case kEnter: return {Qt::Key_Return, Qt::NoModifier, QString(ch)};
    case kBackspace: return {Qt::Key_Backspace, Qt::NoModifier, QString(ch)};
    case kTab: return {Qt::Key_Tab, Qt::NoModifier, QString(ch)};
    case kEscape: return {Qt::Key_Escape, Qt::NoModifier, QString(ch)};
    default: break;
    }
    // Reverses the Ctrl+letter codes: 3 becomes Ctrl+C, with no text. Codes 8, 9 and 13 were
    // settled by the switch above.
    if (c >= 1 && c <= 26) return {Qt::Key_A + (c - 1), Qt::ControlModifier, QString()};
    // Qt's key codes for Latin-1 characters are their upper-case code points.
    const QChar upper = ch.toUpper();
    // Beyond Latin-1 the key is unknown, but the stroke's text still carries the character.
    const int key = upper.unicode() <= 0xff ? int(upper.unicode()) : int(Qt::Key_unknown);
    return {key, Qt::NoModifier, QString(ch)};
}

}  // namespace ph
