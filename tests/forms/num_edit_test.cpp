/*
 * Pins down the numeric edit box TNumEdit: how text is read as a number, how a number is written
 * as text, and how the box answers keys, clicks, paste and focus changes. The value tests work
 * without a shown window. The others share a fixture with the box, a plain second edit to take the
 * focus, and a beep counter; most set a starting text with editing(), send input and compare text,
 * caret, focus or beeps. The box shows fixed text while focused and paints a formatted value
 * otherwise, so the order of focus and text changes matters.
 */
#include "forms/num_edit.h"
#include "platform/core/fonts.h"
#include "platform/errors.h"
#include "support/window_test.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using ph::test::BeepCounter;

TEST(NumEditValue, IsReadFromTheTextByTheTolerantRule) {
    // Full stops and other characters are skipped, the first comma starts the fraction and later
    // commas are ignored, so "1,2,3" gives 1.23. A minus counts only as the very first character:
    // "-1.000" is -1000, but "R$ -3" is 3 and "5-" is 5.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.234,56", 1234.56}, {"", 0},           {"abc", 0},        {"-", 0},    {"-0,5", -0.5}, {"5-", 5},
        {"1,2,3", 1.23},       {"-1.000", -1000}, {" 12", 12},       {",5", 0.5}, {"R$ -3", 3},   {"-abc", 0},
        {"0012", 12},          {"NumEdit1", 0},   {"NumEdit12", 12},
    };
    TNumEdit edit;
    // A text equal to the control's own name reads as 0, while "NumEdit12" is an ordinary text
    // whose digits give 12.
    edit.setObjectName(QStringLiteral("NumEdit1"));
    for (const auto& c : cases) {
        edit.setText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(edit.Value(), c.value) << c.text;
    }
}

TEST(NumEditValue, ReadsEveryTextSaturatingWhatDoesNotFitADouble) {
    constexpr double kLargest = std::numeric_limits<double>::max();
    const QString zeros400(400, QLatin1Char('0'));
    QString pastedLines;
    // 80 lines of 4 digits make 320 digits once the line breaks are skipped, more than the 309
    // digits of the largest double.
    for (int line = 0; line < 80; ++line) pastedLines += QStringLiteral("%1\n").arg(1000 + line);
    // The limit is on the size of the number, not on the length of the text: 400 leading zeros
    // before "7,5" still give 7.5. Too large a number becomes the largest double with its sign,
    // and too small a fraction becomes 0.
    const struct {
        const char* what;
        QString text;
        double value;
    } cases[] = {
        {"the control's own name", QStringLiteral("NumEdit1"), 0},
        {"another name", QStringLiteral("NumEdit2"), 2},
        {"310 digits", QString(310, QLatin1Char('9')), kLargest},
        {"310 digits, negative", QLatin1Char('-') + QString(310, QLatin1Char('9')), -kLargest},
        {"80 pasted lines of 4 digits", pastedLines, kLargest},
        {"400 zeros after the separator", QStringLiteral("0,") + zeros400 + QLatin1Char('1'), 0},
        {"400 leading zeros", zeros400 + QStringLiteral("7,5"), 7.5},
        {"a whole part of zeros, too small a fraction", QStringLiteral("-000,") + zeros400 + QLatin1Char('3'), 0},
        {"the largest double written out", QStringLiteral("179769313486231570") + QString(291, QLatin1Char('0')),
         kLargest},
        {"just below the smallest double", QStringLiteral("0,") + QString(330, QLatin1Char('0')) + QLatin1Char('1'), 0},
    };
    for (const auto& c : cases) {
        // No case expects -1, so a call that throws also fails the comparison below instead of
        // passing on a leftover value.
        double value = -1;
        EXPECT_NO_THROW(value = ph::numEditTextToValue(c.text, QStringLiteral("NumEdit1"), QLatin1Char(','))) << c.what;
        EXPECT_DOUBLE_EQ(value, c.value) << c.what;
    }
}

TEST(NumEditValue, IsWrittenAsFixedTextWithTheDecimals) {
    TNumEdit edit;
    EXPECT_EQ(edit.Decimals(), 2);
    EXPECT_EQ(edit.Alignment(), Qt::AlignRight);
    EXPECT_TRUE(edit.ShowSeparator());
    edit.SetValue(1234.5);
    EXPECT_EQ(edit.text(), QStringLiteral("1234,50"));
    // Rounding to two decimals leaves zero, and the sign goes with it: the text is not "-0,00".
    edit.SetValue(-0.004);
    EXPECT_EQ(edit.text(), QStringLiteral("0,00"));
    // Halves round away from zero, so -2.5 becomes -3. The rounding is lasting: going to three
    // decimals afterwards gives "-3,000" and not "-2,500".
    edit.SetValue(-2.5);
    edit.SetDecimals(0);  // the value is re-rounded
    EXPECT_EQ(edit.text(), QStringLiteral("-3"));
    edit.SetDecimals(3);
    EXPECT_EQ(edit.text(), QStringLiteral("-3,000"));
}

namespace {

class NumEdit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ph::substituteFonts(); }

    void SetUp() override {
        window.resize(300, 120);
        edit->setGeometry(10, 10, 120, 24);
        other->setGeometry(10, 50, 120, 24);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Focus in the box, holding `text` with the caret at `caret`, nothing selected.
    void editing(const QString& text, int caret) {
        // The focus comes first, because gaining it rewrites the text as a fixed number and
        // selects it; a text set afterwards stays as given. Placing the caret then drops any
        // selection, and taking the beeps starts the count afresh.
        edit->setFocus();
        edit->setText(text);
        edit->setCursorPosition(caret);
        beeps.take();
    }
    void type(const QString& keys) { QTest::keyClicks(edit, keys); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(edit, key, modifiers); }

    QWidget window;
    // The box is created before the plain edit, so it gets the focus when the window opens and Tab
    // leads from it to the other. Both belong to the window, which deletes them.
    TNumEdit* edit = new TNumEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    BeepCounter beeps;
};

}  // namespace

TEST_F(NumEdit, TheFocusedFaceIsTheFixedTextAllSelected) {
    // The focus has to be elsewhere first: the rewriting from "1.234,5" to "1234,50" happens on
    // the way in.
    other->setFocus();
    edit->setText(QStringLiteral("1.234,5"));
    edit->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(edit->selectedText(), edit->text());
    // Writing the value while focused selects it too.
    edit->setCursorPosition(0);
    edit->SetValue(7);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("7,00"));
}

TEST_F(NumEdit, WithoutTheFocusTheBoxPaintsTheFormattedValue) {
    // The reference is a plain edit box showing the expected text where the
    // box would put it.
    auto* reference = new QLineEdit(&window);
    // Same size as the box, since the two are compared pixel by pixel, and placed below both edits
    // so that nothing overlaps.
    reference->setGeometry(10, 80, 120, 24);
    reference->show();
    const struct {
        bool separator;
        Qt::Alignment alignment;
        const char* face;
    } cases[] = {
        {true, Qt::AlignRight, "1.234,50"},
        {false, Qt::AlignRight, "1234,50"},
        {true, Qt::AlignLeft, "1.234,50"},
        {true, Qt::AlignHCenter, "1.234,50"},
    };
    for (const auto& c : cases) {
        edit->SetShowSeparator(c.separator);
        edit->SetAlignment(c.alignment);
        edit->SetValue(1234.5);
        // The formatted face is painted only without the focus, so the focus is moved away before
        // the picture is taken.
        other->setFocus();
        // The box takes a horizontal alignment only, while the plain edit needs the vertical
        // centre named as well to put the text on the same line.
        reference->setAlignment(c.alignment | Qt::AlignVCenter);
        reference->setText(QString::fromUtf8(c.face));
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->text(), QStringLiteral("1234,50"));  // the text itself is not rewritten
        EXPECT_EQ(edit->grab().toImage(), reference->grab().toImage()) << c.face << " " << int(c.alignment);
    }
    // A disabled box paints in the disabled text colour.
    edit->setEnabled(false);
    reference->setEnabled(false);
    EXPECT_EQ(edit->grab().toImage(), reference->grab().toImage());
}

// Keys typed into the box with the focus: what the text becomes, where the
// caret ends and how many keys were refused with a beep.
TEST_F(NumEdit, TypedKeysFollowTheRulesOfTheBox) {
    constexpr int kAllSelected = -1;  // as caret: the whole text selected
    constexpr int kAnywhere = -1;  // as caret after: not checked
    // Two rows traced: in "12345" with the caret at 2 the comma gives "12,345", which is cut to
    // "12,34" with the caret behind the comma at 3. In "12,34" with the caret at 4 the fraction is
    // full, so "5" overwrites the "4" and the caret ends at 5.
    const struct {
        const char* what;
        const char* text;
        int caret;
        const char* keys;
        const char* after;
        int caretAfter;
        int beeps;
        // Rows that leave this out run with two decimals; the last row gives 0 to have the
        // separator refused.
        quint8 decimals = 2;
    } cases[] = {
        {"the minus key puts the sign in front, the caret staying at its digit", "12", 1, "-", "-12", 2, 0},
        {"the minus key again takes the sign away", "12", 1, "--", "12", 1, 0},
        {"zero takes no sign", "0,00", 2, "-", "0,00", kAnywhere, 0},
        {"a wholly selected text is replaced by the minus like by any key", "5,00", kAllSelected, "-", "-", kAnywhere,
         0},
        {"nothing goes in front of the minus sign", "-12", 0, "5", "-12", kAnywhere, 1},
        {"in front of the sign the minus key still takes it away", "-12", 0, "5-", "12", 0, 1},
        {"the decimal key cuts the text to the decimals", "12345", 2, ",", "12,34", 3, 0},
        {"the full stop types the decimal separator", "7", 1, ".5", "7,5", kAnywhere, 0},
        {"a full fraction takes no more digits at its end", "12,34", 5, "5", "12,34", kAnywhere, 1},
        {"a digit typed in a full fraction replaces the next one", "12,34", 4, "5", "12,35", 5, 0},
        {"digits in front of the separator are not limited", "12,34", 0, "9", "912,34", kAnywhere, 0},
        {"with no decimals the separator is refused", "12", 2, ",.", "12", kAnywhere, 2, 0},
    };
    for (const auto& c : cases) {
        // Set before the text, because a change of decimals rewrites what the box holds.
        edit->SetDecimals(c.decimals);
        // kAllSelected is no caret position, so it is raised to 0 here and the selection is made
        // on the next line.
        editing(QString::fromUtf8(c.text), std::max(c.caret, 0));
        if (c.caret == kAllSelected) edit->selectAll();
        type(QString::fromUtf8(c.keys));
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.after)) << c.what;
        if (c.caretAfter != kAnywhere) {
            EXPECT_EQ(edit->cursorPosition(), c.caretAfter) << c.what;
        }
        EXPECT_EQ(beeps.count(), c.beeps) << c.what;
    }
}

TEST_F(NumEdit, TheDecimalKeyJumpsToTheSeparator) {
    // Covers each caret position of the five characters, on both sides of the comma: the key
    // inserts no second separator and moves the caret to 3, just behind the existing one.
    for (int caret = 0; caret <= 5; ++caret) {
        for (const QString& key : {QStringLiteral(","), QStringLiteral(".")}) {
            editing(QStringLiteral("12,34"), caret);
            type(key);
            EXPECT_EQ(edit->text(), QStringLiteral("12,34"));
            EXPECT_EQ(edit->cursorPosition(), 3) << caret;
        }
    }
    EXPECT_EQ(beeps.count(), 0);
}

TEST_F(NumEdit, BackspaceIsNotLimitedByTheFraction) {
    // The caret at 3 stands just behind the comma, so Backspace removes the separator itself and
    // the fraction joins the whole part: "1234".
    const struct {
        int caret;
        const char* after;
    } backspaces[] = {{5, "12,3"}, {4, "12,4"}, {3, "1234"}, {1, "2,34"}};
    for (const auto& b : backspaces) {
        editing(QStringLiteral("12,34"), b.caret);
        press(Qt::Key_Backspace);
        EXPECT_EQ(edit->text(), QString::fromUtf8(b.after)) << b.caret;
        EXPECT_EQ(beeps.count(), 0) << b.caret;
    }
}

TEST_F(NumEdit, TheClipboardKeysAreNotLimitedByTheFraction) {
    // The "9" must still be there for the paste below, which shows that copy and cut without a
    // selection leave the clipboard alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    editing(QStringLiteral("12,34"), 4);
    press(Qt::Key_C, Qt::ControlModifier);
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("12,34"));  // nothing selected: nothing copied or cut
    // At the end of a full fraction a typed digit would be refused with a beep; the pasted one
    // goes in as a third decimal, and Value() reads it too.
    editing(QStringLiteral("12,34"), 5);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("12,349"));  // pasted text is not filtered
    EXPECT_DOUBLE_EQ(edit->Value(), 12.349);

    // Selects the two characters from position 3, "34", so the cut leaves "12,9".
    edit->setSelection(3, 2);
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("12,9"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("34"));
    EXPECT_EQ(beeps.count(), 0);
}

TEST_F(NumEdit, LettersAndEnterAreRefusedWithABeep) {
    QList<int> keysDown;
    edit->OnKeyDown = [&](QObject*, int& Key, Qt::KeyboardModifiers) { keysDown << Key; };
    editing(QStringLiteral("12"), 2);
    type(QStringLiteral("a Z"));
    press(Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    // Three characters and Enter make four refusals; the space counts as one of them.
    EXPECT_EQ(beeps.count(), 4);
    // The key-down handler saw each key before the character was refused.
    EXPECT_EQ(keysDown, QList<int>({65, 32, 90, 13}));
}

TEST_F(NumEdit, TheKeyDownHandlerSeesVirtualKeysAndMayTakeCaretKeys) {
    QList<std::pair<int, Qt::KeyboardModifiers>> seen;
    edit->OnKeyDown = [&](QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
        EXPECT_EQ(Sender, edit);
        // QTest sends presses of Ctrl and Shift as events of their own; leaving them out keeps one
        // entry for each key pressed below.
        if (Key == 16 || Key == 17) return;  // the modifier keys themselves
        seen.append({Key, Shift});
        // Key is passed by reference, and setting it to 0 takes the key away from the box. The
        // caret therefore stays at 3 after Home, while Left, which is left alone, moves it to 2.
        if (Key == 36) Key = 0;  // Home
    };
    editing(QStringLiteral("123"), 3);
    press(Qt::Key_PageUp);
    press(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_Home);
    EXPECT_EQ(edit->cursorPosition(), 3);
    press(Qt::Key_Left);
    EXPECT_EQ(edit->cursorPosition(), 2);
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0].first, 33);
    EXPECT_EQ(seen[1], std::make_pair(35, Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)));
    EXPECT_EQ(seen[3].first, 37);
}

TEST_F(NumEdit, TheFirstClickSelectsAllAndLaterClicksPlaceTheCaret) {
    edit->SetValue(1234.5);
    other->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(20, 12));
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1234,50"));
    // The text is right-aligned, so a click 8 pixels from the right edge falls near its end and
    // must give a caret position above 0.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 8, 12));
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_GT(edit->cursorPosition(), 0);
}

TEST_F(NumEdit, EnterAndExitEventsFollowTheFocus) {
    QStringList events;
    // Recording the text at the moment of entry shows that the box has already rewritten "3" as
    // "3,00" when the handler runs.
    edit->OnEnter = [&](QObject*) { events << "enter:" + edit->text(); };
    edit->OnExit = [&](QObject*) { events << "exit"; };
    EXPECT_TRUE(edit->hasFocus());
    other->setFocus();  // the box took the focus when the window opened
    events.clear();
    edit->setText(QStringLiteral("3"));
    edit->setFocus();
    other->setFocus();
    // Another window taking the focus does not make the box leave.
    edit->setFocus();
    // Qt reports a loss of focus here too, but the window keeps the box as its focus widget. The
    // expected list therefore has no "exit" and no further "enter" after the third event.
    QWidget popup;
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
    popup.close();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(events, QStringList({"enter:3,00", "exit", "enter:3,00"}));
}

TEST_F(NumEdit, AnErrorInTheExitHandlerShowsTheErrorBox) {
    // Records the message boxes asked for, so the test can read their texts.
    ph::test::MessageBoxRecorder boxes;
    edit->OnExit = [](QObject*) { throw ph::ConversionError(QStringLiteral("'2,5' não é um valor inteiro válido")); };
    editing(QStringLiteral("2,5"), 3);
    other->setFocus();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("'2,5' não é um valor inteiro válido"));
    // The error does not hold the focus back: the move to the other edit is still completed.
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(NumEdit, LeavingChecksTheRange) {
    // Both limits belong to the range. Limits of 0 and 0 switch the check off, so -99999 passes,
    // but a single 0 is a real limit: with -5 and 0 the value 1 is refused. With 1 and 0 no number
    // fits, as 0 is below the minimum and 1 above the maximum.
    const struct {
        double min, max;
        const char* text;
        bool passes;
    } cases[] = {
        {1, 10, "10", true},    {1, 10, "1", true}, {1, 10, "11", false}, {1, 10, "0", false}, {1, 10, "-5", false},
        {0, 0, "-99999", true}, {1, 0, "0", false}, {1, 0, "1", false},   {-5, 0, "0", true},  {-5, 0, "1", false},
    };
    // Runs the table twice, because an OnOutOfRange handler takes the place of the beep: a refusal
    // gives one or the other, not both.
    for (const bool withHandler : {false, true}) {
        for (const auto& c : cases) {
            int exits = 0;
            int outOfRange = 0;
            edit->OnExit = [&](QObject*) { ++exits; };
            // The lambda is wrapped as a Handler so that both arms of the choice have one type;
            // nullptr removes the handler.
            edit->OnOutOfRange = withHandler ? ph::Event<void(QObject*)>::Handler([&](QObject* Sender) {
                EXPECT_EQ(Sender, edit);
                ++outOfRange;
            })
                                             : nullptr;
            edit->SetMinValue(c.min);
            edit->SetMaxValue(c.max);
            editing(QString::fromUtf8(c.text), 0);
            press(Qt::Key_Tab);
            const std::string label = std::string(c.text) + (withHandler ? " with handler" : " beeping");
            if (c.passes) {
                EXPECT_TRUE(other->hasFocus()) << label;
                EXPECT_EQ(exits, 1) << label;
                EXPECT_EQ(beeps.count() + outOfRange, 0) << label;
            } else {
                // A refused value keeps the focus in the box with the whole text selected, ready
                // to be typed over, and OnExit is not raised.
                EXPECT_TRUE(edit->hasFocus()) << label;
                EXPECT_EQ(edit->selectedText(), edit->text()) << label;
                EXPECT_EQ(exits, 0) << label;
                EXPECT_EQ(withHandler ? outOfRange : beeps.count(), 1) << label;
                EXPECT_EQ(withHandler ? beeps.count() : outOfRange, 0) << label;
                // Put right, the box lets the focus go.
                edit->SetMinValue(0);
                edit->SetMaxValue(0);
                press(Qt::Key_Tab);
                EXPECT_TRUE(other->hasFocus()) << label;
                EXPECT_EQ(exits, 1) << label;
            }
        }
    }
}

TEST_F(NumEdit, TypingStopsWhenTheTextFillsTheBox) {
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPixelSize(13);
    bold.setBold(true);
    edit->setFont(bold);
    // At 34 pixels the box is too narrow for seven bold digits. How many fit depends on the font,
    // so the test asks only for a non-empty, shorter beginning of what was typed.
    edit->setGeometry(61, 19, 34, 24);
    edit->SetDecimals(0);
    edit->SetAlignment(Qt::AlignHCenter);
    editing(QString(), 0);
    type(QStringLiteral("1234567"));
    EXPECT_FALSE(edit->text().isEmpty());
    EXPECT_LT(edit->text().size(), 7);
    EXPECT_TRUE(QStringLiteral("1234567").startsWith(edit->text()));
    // A character that finds no room is dropped silently, unlike a refused letter or separator.
    EXPECT_EQ(beeps.count(), 0);

    // The same font in a wider box takes all seven digits, so it was the width that stopped the
    // typing.
    edit->setGeometry(10, 10, 120, 24);
    editing(QString(), 0);
    type(QStringLiteral("1234567"));
    EXPECT_EQ(edit->text(), QStringLiteral("1234567"));
}

// A text far wider than the box, as a paste leaves it, takes no more typed
// characters; replacing it by a selection still does.
TEST_F(NumEdit, ALongPastedTextTakesNoMoreTypedCharacters) {
    // 32767 characters is the default maximum length of a QLineEdit, the longest text the box
    // holds without being cut.
    const QString pasted = QString(32767, QLatin1Char('7'));
    editing(pasted, int(pasted.size()));
    type(QStringLiteral("5"));
    EXPECT_EQ(edit->text(), pasted);
    edit->setCursorPosition(3);
    type(QStringLiteral("5"));
    EXPECT_EQ(edit->text(), pasted);
    // With the whole text selected, the typed digit replaces it, so the room is judged by what
    // would be left and not by the old text.
    edit->selectAll();
    type(QStringLiteral("5"));
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
}

TEST_F(NumEdit, EveryTextChangeRaisesOnChange) {
    ph::test::MessageBoxRecorder boxes;
    QStringList texts;
    edit->OnChange = [&](QObject*) {
        texts << edit->text();
        // The text is recorded before the throw, so the list shows the change as well as the
        // error. The error ends in a message box, and the box goes on working: SetValue(5) still
        // raises its own change.
        if (edit->text() == QStringLiteral("-12")) throw ph::Error(QStringLiteral("Valor negativo"));
    };
    editing(QStringLiteral("12"), 2);
    type(QStringLiteral("-"));
    edit->SetValue(5);
    // One entry for each change: the text set by editing(), the sign put in by the minus key, and
    // the value written as fixed text.
    EXPECT_EQ(texts, QStringList({"12", "-12", "5,00"}));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("Valor negativo"));
}

TEST_F(NumEdit, APastedNumberTooLargeForADoubleIsShownAndLeftWithoutAnError) {
    ph::test::MessageBoxRecorder boxes;
    QString lines;
    for (int line = 0; line < 80; ++line) lines += QStringLiteral("%1\n").arg(1000 + line);
    QGuiApplication::clipboard()->setText(lines);
    editing(QString(), 0);
    press(Qt::Key_V, Qt::ControlModifier);
    // More than 309 digits are needed to pass the largest double; this makes sure that the paste
    // was not cut short of that.
    ASSERT_GT(edit->text().size(), 309);
    other->setFocus();
    // Taking the picture forces the formatted face to be painted, which has to format the
    // oversized value.
    EXPECT_FALSE(edit->grab().isNull());  // painted without the focus
    EXPECT_EQ(edit->Value(), std::numeric_limits<double>::max());
    // Coming back rewrites the text as a fixed number. Reading that text again must give the same
    // largest double, so the round trip neither overflows nor raises an error box.
    edit->setFocus();
    EXPECT_DOUBLE_EQ(ph::numEditTextToValue(edit->text(), QString(), QLatin1Char(',')),
                     std::numeric_limits<double>::max());
    EXPECT_TRUE(boxes.requests().isEmpty());
}
