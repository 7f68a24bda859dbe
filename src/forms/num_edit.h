#pragma once

#include "platform/core/event.h"

#include <QLineEdit>

namespace ph {

// The number a numeric edit's text stands for. A text equal to the control's
// name (what a control named after its creation shows) is 0. Otherwise the
// digits and the first decimal separator make the number, whatever stands
// between them, and a minus in front of the text makes it negative. The rule
// is total: a number too large for a double reads as the largest double, one
// too small as 0.
double numEditTextToValue(const QString& text, const QString& controlName, QChar decimalSeparator);

}  // namespace ph

// A one-line box for one number. The text is the only store of the number:
// Value reads it back by a tolerant rule (digits and the first decimal
// separator count, a leading minus makes it negative, everything else is
// skipped). Keys let through only digits, the decimal separator, the sign
// toggle, Backspace and the clipboard keys, and keep at most Decimals digits
// after the separator. With the focus the box shows plain fixed text for
// editing; without it, it paints the value formatted, with thousands
// separators when ShowSeparator is on.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* AOwner = nullptr);

    double Value() const;
    void SetValue(double value);
    quint8 Decimals() const { return FDecimals; }
    void SetDecimals(quint8 value);
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment value);
    bool ShowSeparator() const { return FShowSeparator; }
    void SetShowSeparator(bool value);
    // Both 0: no range check when the focus leaves the box.
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value) { FMaxValue = value; }

    // Raised when the value is out of range as the focus leaves; without a
    // handler the box beeps.
    ph::Event<void(QObject* Sender)> OnOutOfRange;
    ph::Event<void(QObject* Sender)> OnEnter;
    ph::Event<void(QObject* Sender)> OnExit;
    ph::Event<void(QObject* Sender)> OnChange;
    // Key is the Windows virtual-key code; a handler that sets it to 0 keeps
    // the key from moving the caret, but not from typing its character.
    ph::Event<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    ph::Event<void(QObject* Sender, QChar& Key)> OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void KeyPress(QChar& Key);
    void FilterKey(QChar& Key);
    void ToggleSign(QChar& Key);
    void DecimalKey(QChar& Key);
    void LimitDecimals(QChar& Key);
    bool CheckRange();
    QPoint GetTextMargins(const QRect& textArea, const QString& text) const;
    void PaintFormattedFace();

    QString FixedText(double value) const;
    void ShowFixedText(double value);
    void TypeKey(QChar Key);
    QRect TextArea() const;
    bool FitsInBox(const QString& text) const;
    int SelStart() const;
    bool AllSelected() const;

    Qt::Alignment FAlignment = Qt::AlignRight;
    quint8 FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;
    // The box is the window's active control (between entering and leaving).
    bool FEntered = false;
    // The focus came with a click that has not reached the box yet.
    bool FFocusedByClick = false;
};
