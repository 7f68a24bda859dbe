#include "forms/num_edit.h"

#include "platform/core/format_settings.h"
#include "platform/ui/beep.h"
#include "platform/ui/dispatcher.h"
#include "platform/ui/keys.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <QtMath>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace {

constexpr char16_t kCopy = 3;
constexpr char16_t kBackspace = 8;
constexpr char16_t kPaste = 22;
constexpr char16_t kCut = 24;

// QLineEdit's own space between its text area and the text.
constexpr int kEditHorizontalMargin = 2;

const ph::FormatSettings& settings() { return ph::FormatSettings::process(); }

bool isClipboardKey(QChar key) { return key == QChar(kCopy) || key == QChar(kPaste) || key == QChar(kCut); }

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isAcceptedKey(QChar key) {
    return isDigit(key) || isClipboardKey(key) || key == QChar(kBackspace) || key == QLatin1Char(',') ||
           key == QLatin1Char('-') || key == QLatin1Char('.') || key == settings().decimalSeparator;
}

}  // namespace

namespace ph {

double numEditTextToValue(const QString& text, const QString& controlName, QChar decimalSeparator) {
    if (text == controlName) return 0;
    std::string whole;
    std::string fraction;
    bool separatorSeen = false;
    for (const QChar c : text) {
        if (isDigit(c)) (separatorSeen ? fraction : whole) += char(c.unicode());
        else if (c == decimalSeparator) separatorSeen = true;
    }
    const bool somethingRead = !whole.empty() || separatorSeen;
    const std::string number = (whole.empty() ? std::string("0") : whole) + (fraction.empty() ? "" : "." + fraction);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Only a whole part can be too large; a number without one is too small.
        const bool tooLarge = whole.find_first_not_of('0') != std::string::npos;
        value = tooLarge ? std::numeric_limits<double>::max() : 0;
    }
    return somethingRead && text.startsWith(QLatin1Char('-')) ? -value : value;
}

}  // namespace ph

TNumEdit::TNumEdit(QWidget* AOwner) : QLineEdit(AOwner) {
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, [this] { ph::raiseEvent(OnChange, this); });
}

double TNumEdit::Value() const { return ph::numEditTextToValue(text(), objectName(), settings().decimalSeparator); }

void TNumEdit::SetValue(double value) { ShowFixedText(value); }

void TNumEdit::SetDecimals(quint8 value) {
    const double current = Value();
    FDecimals = value;
    ShowFixedText(current);
}

void TNumEdit::SetAlignment(Qt::Alignment value) {
    value &= Qt::AlignHorizontal_Mask;
    if (value == FAlignment) return;
    FAlignment = value;
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
    if (hasFocus()) selectAll();
}

void TNumEdit::SetShowSeparator(bool value) {
    if (value == FShowSeparator) return;
    FShowSeparator = value;
    update();
}

QString TNumEdit::FixedText(double value) const { return settings().formatFixed(value, FDecimals, false); }

void TNumEdit::ShowFixedText(double value) {
    setText(FixedText(value));
    if (hasFocus()) selectAll();
    update();
}

int TNumEdit::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

bool TNumEdit::AllSelected() const { return selectedText().size() == text().size(); }

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    ph::dispatch([&] {
        const int virtualKey = ph::virtualKey(*event);
        int Key = virtualKey;
        OnKeyDown(this, Key, ph::shiftState(*event));
        // Ctrl+A selects the whole number, so the next key replaces it.
        if (Key != 0 && event->matches(QKeySequence::SelectAll)) {
            selectAll();
            return;
        }
        QChar typed = ph::keyChar(*event);
        if (typed.isNull()) {
            // Caret movement and Delete belong to the edit control, unless the
            // key-down handler took the key.
            if (virtualKey == 0 || Key != 0) QLineEdit::keyPressEvent(event);
            return;
        }
        KeyPress(typed);
        if (!typed.isNull()) TypeKey(typed);
    });
}

void TNumEdit::KeyPress(QChar& Key) {
    OnKeyPress(this, Key);
    if (!Key.isNull()) FilterKey(Key);
    if (Key == QLatin1Char('-')) ToggleSign(Key);
    if (!Key.isNull() && Key == settings().decimalSeparator) DecimalKey(Key);
    if (!Key.isNull()) LimitDecimals(Key);
}

void TNumEdit::FilterKey(QChar& Key) {
    const QChar separator = settings().decimalSeparator;
    if (Key == QLatin1Char(',') || Key == QLatin1Char('.')) Key = separator;
    bool accepted = isAcceptedKey(Key);
    // Nothing may be typed in front of the minus sign.
    if (accepted && Value() < 0 && SelStart() == 0 && !hasSelectedText()) accepted = Key == QLatin1Char('-');
    if (accepted && Key == separator && FDecimals == 0) accepted = false;
    if (!accepted) {
        ph::beep();
        Key = QChar();
    }
}

void TNumEdit::ToggleSign(QChar& Key) {
    // A wholly selected (or empty) text is replaced by the minus like by any key.
    if (AllSelected()) return;
    const int caret = SelStart();
    const int length = int(text().size());
    const double value = Value();
    if (value > 0) setText(QLatin1Char('-') + text());
    else if (value < 0) setText(text().mid(1));
    // The caret stays in front of the same digit.
    setCursorPosition(std::max(0, caret + int(text().size()) - length));
    Key = QChar();
}

void TNumEdit::DecimalKey(QChar& Key) {
    const QString current = text();
    const int separatorAt = int(current.indexOf(settings().decimalSeparator));
    if (separatorAt >= 0 && !AllSelected()) {
        setCursorPosition(separatorAt + 1);
        Key = QChar();
        return;
    }
    // The separator goes in at the caret: what would follow it beyond the
    // allowed decimals is cut first.
    const int caret = SelStart();
    if (!AllSelected() && caret + FDecimals < current.size()) {
        setText(current.left(caret + FDecimals));
        setCursorPosition(caret);
    }
}

void TNumEdit::LimitDecimals(QChar& Key) {
    // Backspace shortens the fraction; the clipboard keys act on the selection
    // or the clipboard, never as typed digits, so the limit leaves them alone.
    if (Key == QChar(kBackspace) || isClipboardKey(Key)) return;
    const QString current = text();
    const int separatorPosition = int(current.indexOf(settings().decimalSeparator)) + 1;  // 1-based, 0 if none
    const int caret = SelStart();
    if (separatorPosition == 0 || caret < separatorPosition || current.size() - separatorPosition < FDecimals ||
        hasSelectedText())
        return;
    if (caret < current.size()) {
        // Typing inside a full fraction overwrites towards its end.
        setText(current.left(current.size() - 1));
        setCursorPosition(caret);
    } else {
        ph::beep();
        Key = QChar();
    }
}

void TNumEdit::TypeKey(QChar Key) {
    if (Key.isPrint()) {
        // The box does not scroll: typing stops when the text fills its width.
        QString after = text();
        after.replace(SelStart(), selectedText().size(), Key);
        if (!FitsInBox(after)) return;
    }
    const ph::KeyStroke stroke = ph::keyStrokeFor(Key);
    QKeyEvent typed(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text);
    QLineEdit::keyPressEvent(&typed);
}

bool TNumEdit::CheckRange() {
    if (FMaxValue == 0 && FMinValue == 0) return true;
    const double value = Value();
    if (FMinValue <= value && value <= FMaxValue) return true;
    if (OnOutOfRange) OnOutOfRange(this);
    else ph::beep();
    setFocus();
    selectAll();
    FFocusedByClick = false;
    return false;
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    ph::dispatch([&] {
        if (FEntered) {
            // Back from another window or a pop-up: the box never stopped
            // being the window's active control.
            QLineEdit::focusInEvent(event);
            return;
        }
        FEntered = true;
        setText(FixedText(Value()));
        QLineEdit::focusInEvent(event);
        if (!ph::raiseEvent(OnEnter, this)) return;
        selectAll();
        FFocusedByClick = event->reason() == Qt::MouseFocusReason;
    });
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    FFocusedByClick = false;
    const bool toOtherWindow =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!FEntered || (toOtherWindow && window()->focusWidget() == this)) return;
    bool outOfRange = false;
    const bool checked = ph::dispatch([&] { outOfRange = !CheckRange(); });
    if (outOfRange && hasFocus()) return;
    FEntered = false;
    if (!checked) return;
    update();
    ph::raiseEvent(OnExit, this);
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    ph::dispatch([&] {
        QLineEdit::mousePressEvent(event);
        // The click that brought the focus selects everything; later clicks
        // place the caret.
        if (event->button() == Qt::LeftButton && FFocusedByClick) selectAll();
        FFocusedByClick = false;
    });
}

QRect TNumEdit::TextArea() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
}

// Where the edit control puts its own text inside the text area: X from the
// sides, Y from the top (the line is centred vertically).
QPoint TNumEdit::GetTextMargins(const QRect& textArea, const QString& text) const {
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = std::max(metrics.boundingRect(text).height(), metrics.height());
    return {kEditHorizontalMargin, (textArea.height() - lineHeight + 1) / 2};
}

bool TNumEdit::FitsInBox(const QString& text) const {
    // One pixel stays free for the caret.
    const QRect area = TextArea();
    const int lineWidth = area.width() - 2 * GetTextMargins(area, text).x();
    const QFontMetricsF metrics(font());
    // A text fits only if its start does: as many characters as the line has
    // pixels are measured first, so a long paste costs what the box shows.
    const qsizetype start = std::max(lineWidth, 1) + 1;
    if (text.size() > start && qCeil(metrics.horizontalAdvance(text.left(start))) >= lineWidth) return false;
    return qCeil(metrics.horizontalAdvance(text)) < lineWidth;
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    ph::dispatch([&] {
        if (hasFocus()) QLineEdit::paintEvent(event);
        else PaintFormattedFace();
    });
}

// Without the focus the box shows the value formatted, placed where the edit
// control would put the same text.
void TNumEdit::PaintFormattedFace() {
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QString face = settings().formatFixed(Value(), FDecimals, FShowSeparator);
    const QRect area = TextArea();
    const QPoint margins = GetTextMargins(area, face);
    const int lineWidth = area.width() - 2 * margins.x();
    const int used = qRound(QFontMetricsF(font()).horizontalAdvance(face)) + 1;
    int scroll = 0;
    if (FAlignment & Qt::AlignRight) scroll = used - lineWidth + 1;
    else if (FAlignment & Qt::AlignHCenter) scroll = (used - lineWidth) / 2;
    const int x = area.x() + margins.x() - scroll;

    painter.setClipRect(area);
    painter.setPen(panel.palette.color(QPalette::Text));
    painter.drawText(x, area.y() + margins.y() + fontMetrics().ascent(), face);
}
