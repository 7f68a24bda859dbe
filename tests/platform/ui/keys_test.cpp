/*
 * Checks how a Qt key event becomes a typed character, a virtual key code and a shift state, and
 * how a character becomes a key stroke again. The events are built in memory by press, so no
 * widget has to receive them. The last test closes the circle: the key, modifiers and text chosen
 * by keyStrokeFor go through press, and keyChar must give back the character it started from.
 */
#include "platform/ui/keys.h"

#include <gtest/gtest.h>

namespace {

QKeyEvent press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
    return QKeyEvent(QEvent::KeyPress, key, modifiers, text);
}

}  // namespace

TEST(Keys, TypedCharactersAreThoseOfTheKeyPressEvents) {
    EXPECT_EQ(ph::keyChar(press(Qt::Key_Return)), QChar(13));
    EXPECT_EQ(ph::keyChar(press(Qt::Key_Enter, Qt::KeypadModifier)), QChar(13));
    // Ctrl turns 13 into 10 on both Enter keys, while Shift leaves it at 13.
    EXPECT_EQ(ph::keyChar(press(Qt::Key_Return, Qt::ControlModifier)), QChar(10));
    EXPECT_EQ(ph::keyChar(press(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier)), QChar(10));
    EXPECT_EQ(ph::keyChar(press(Qt::Key_Return, Qt::ShiftModifier)), QChar(13));
    EXPECT_EQ(ph::keyChar(press(Qt::Key_Backspace)), QChar(8));
    EXPECT_EQ(ph::keyChar(press(Qt::Key_Escape)), QChar(27));
    // Ctrl with a letter gives the letter's place in the alphabet, 3 for C and 22 for V, whether
    // the event carries the plain letter as its text or no text at all.
    EXPECT_EQ(ph::keyChar(press(Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"))), QChar(3));
    EXPECT_EQ(ph::keyChar(press(Qt::Key_V, Qt::ControlModifier)), QChar(22));
    EXPECT_EQ(ph::keyChar(press(Qt::Key_X, Qt::ControlModifier)), QChar(24));
    EXPECT_EQ(ph::keyChar(press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"))), QLatin1Char('a'));
    EXPECT_EQ(ph::keyChar(press(Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","))), QLatin1Char(','));
    // AltGr arrives as Ctrl with Alt on Windows, so this pair must keep the typed text. Treated as
    // plain Ctrl, the A key would give character 1 and the æ would be lost.
    EXPECT_EQ(ph::keyChar(press(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("æ"))),
              QStringLiteral("æ").at(0));
    EXPECT_TRUE(ph::keyChar(press(Qt::Key_Left)).isNull());
    EXPECT_TRUE(ph::keyChar(press(Qt::Key_F3)).isNull());
    // Delete brings the text 0x7F with it, yet it must count as a key without a character.
    EXPECT_TRUE(ph::keyChar(press(Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"))).isNull());
}

TEST(Keys, VirtualKeyCodesAreTheWindowsOnes) {
    EXPECT_EQ(ph::virtualKey(press(Qt::Key_Return)), 13);
    EXPECT_EQ(ph::virtualKey(press(Qt::Key_PageUp)), 33);
    EXPECT_EQ(ph::virtualKey(press(Qt::Key_PageDown)), 34);
    EXPECT_EQ(ph::virtualKey(press(Qt::Key_End)), 35);
    EXPECT_EQ(ph::virtualKey(press(Qt::Key_Home)), 36);
    EXPECT_EQ(ph::virtualKey(press(Qt::Key_Left)), 37);
    EXPECT_EQ(ph::virtualKey(press(Qt::Key_Down)), 40);
    EXPECT_EQ(ph::virtualKey(press(Qt::Key_F3)), 114);
    EXPECT_EQ(ph::virtualKey(press(Qt::Key_A)), 65);
    EXPECT_EQ(ph::virtualKey(press(Qt::Key_7)), 55);
    // Both sevens share one Qt key, and only the keypad modifier tells them apart: 55 without it,
    // 103 with it.
    EXPECT_EQ(ph::virtualKey(press(Qt::Key_7, Qt::KeypadModifier)), 103);
    // The key-down events see Shift, Ctrl and Alt only.
    EXPECT_EQ(ph::shiftState(press(Qt::Key_Home, Qt::ControlModifier | Qt::KeypadModifier)),
              Qt::KeyboardModifiers(Qt::ControlModifier));
}

TEST(Keys, AKeyStrokeTypesItsCharacter) {
    for (const char16_t c : {u'5', u',', u'.', u'-', u'a', u'Z', u'ç', char16_t(13), char16_t(8), char16_t(3),
                             char16_t(22), char16_t(24), char16_t(27)}) {
        const ph::KeyStroke s = ph::keyStrokeFor(QChar(c));
        EXPECT_EQ(ph::keyChar(press(s.key, s.modifiers, s.text)), QChar(c)) << int(c);
    }
}
