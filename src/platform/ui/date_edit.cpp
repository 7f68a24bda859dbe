/*
 * Keeps a date beside the masked text of a line edit and moves values between the two. Typed text
 * stays mere text until postEditValue parses it, which happens on Enter, on loss of focus and
 * before the calendar opens; parsing and calendar picks both end in setDate. That stores the date,
 * rewrites the text and then raises OnChange. Key, focus and click handling runs through dispatch,
 * so a ConversionError from the parsing is reported to the user and does not travel into Qt.
 */
#include "platform/ui/date_edit.h"

#include "platform/core/format_settings.h"
#include "platform/core/shown_value.h"
#include "platform/data/variant.h"
#include "platform/errors.h"
#include "platform/ui/dispatcher.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace ph {

namespace {

// The short date format with two-digit days and months and four-digit years,
// in Qt's tokens, and the input mask that matches it.
struct DatePattern {
    QString qt;
    QString mask;
    QString order;  // the parts as they come: "dmy", "mdy", "ymd"...
};

// Runs of one letter collapse into one part, so "d/M/yyyy" gives the Qt pattern dd'/'MM'/'yyyy, a
// mask of 00, 00 and 0000 with escaped separators between them, and the order "dmy".
DatePattern datePattern() {
    const FormatSettings& settings = FormatSettings::process();
    DatePattern pattern;
    QChar last;
    for (const QChar c : settings.shortDateFormat) {
        const QChar lc = c.toLower();
        if (lc == last) continue;
        last = lc;
        if (lc == QLatin1Char('d')) pattern.qt += QStringLiteral("dd"), pattern.mask += QStringLiteral("00");
        else if (lc == QLatin1Char('m')) pattern.qt += QStringLiteral("MM"), pattern.mask += QStringLiteral("00");
        else if (lc == QLatin1Char('y')) pattern.qt += QStringLiteral("yyyy"), pattern.mask += QStringLiteral("0000");
        if (lc == QLatin1Char('d') || lc == QLatin1Char('m') || lc == QLatin1Char('y')) pattern.order += lc;
        else if (c == QLatin1Char('/')) {
            // The separator is quoted for QDate and escaped for the mask, so that neither reads it
            // as a token of its own.
            pattern.qt += QLatin1Char('\'') + settings.dateSeparator + QLatin1Char('\'');
            pattern.mask += QLatin1Char('\\') + settings.dateSeparator;
        }
    }
    return pattern;
}

QIcon dropDownArrow() {
    QPixmap pixmap(9, 9);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygonF({QPointF(1, 3), QPointF(8, 3), QPointF(4.5, 7)}));
    return QIcon(pixmap);
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    // A mask 0 accepts a digit but does not require one, so a short day or year can be typed. The
    // mask is set once, here, while showDate and postEditValue read the format settings afresh:
    // the settings must stay the same during the box's life.
    setInputMask(datePattern().mask + QStringLiteral(";_"));
    QAction* dropDown = addAction(dropDownArrow(), QLineEdit::TrailingPosition);
    dropDown->setObjectName(QStringLiteral("dropDown"));
    connect(dropDown, &QAction::triggered, this, [this] { dispatch([this] { showCalendar(); }); });
}

DateEdit::~DateEdit() = default;

void DateEdit::setDate(const QDate& date) {
    // Compared before the assignment, and the text is rewritten even when the date is the same:
    // "5/3/24" typed over an equal date still turns into its full form, without an OnChange.
    const bool changed = date != date_;
    date_ = date;
    showDate();
    if (changed) raiseEvent(OnChange, this);
}

void DateEdit::clear() { setDate(QDate()); }

double DateEdit::dateValue() const { return date_.isValid() ? dateTimeToDays(naiveDateTime(date_)) : 0.0; }

QString DateEdit::qtPattern() const { return datePattern().qt; }

void DateEdit::showDate() { setText(date_.isValid() ? date_.toString(qtPattern()) : QString()); }

namespace {

int fullYear(int twoDigits, int currentYear) {
    // Within 50 years of this year either way, as the desktop's date boxes read them.
    const int centuryBase = currentYear - 50;
    // With a current year of 2024 the base is 1974: 74 gives 1974, while 73 first gives 1973,
    // falls below the base and becomes 2073.
    int year = centuryBase / 100 * 100 + twoDigits;
    if (year < centuryBase) year += 100;
    return year;
}

// Returns an invalid date for text that doesn't fit. With the order "dmy", "5/3/24" splits into
// day 5, month 3 and a two-digit year; a part left blank fails the conversion to a number.
QDate typedDate(const QString& text, const DatePattern& pattern, QChar separator) {
    const QStringList parts = text.split(separator);
    if (parts.size() != pattern.order.size()) return {};
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const QString digits = parts[i].trimmed();
        bool number = false;
        const int value = digits.toInt(&number);
        if (!number || digits.isEmpty()) return {};
        const QChar part = pattern.order[i];
        if (part == QLatin1Char('y')) {
            // Only two or four digits make a year, so a half-typed "202" is refused and not read
            // as the year 202.
            if (digits.size() == 2) year = fullYear(value, QDate::currentDate().year());
            else if (digits.size() == 4) year = value;
            else return {};
        } else if (digits.size() > 2) {
            return {};
        } else if (part == QLatin1Char('d')) {
            day = value;
        } else {
            month = value;
        }
    }
    // QDate itself rejects impossible combinations such as 31 February by being invalid.
    return QDate(year, month, day);
}

}  // namespace

void DateEdit::postEditValue() {
    QString digits = text();
    // An empty box still holds the mask's separators, so emptiness is judged by the digits alone.
    digits.remove(QRegularExpression(QStringLiteral("\\D")));
    if (digits.isEmpty()) {
        setDate(QDate());
        return;
    }
    const QDate typed = typedDate(text(), datePattern(), FormatSettings::process().dateSeparator);
    // Text that is no date stays as typed, to be corrected: put back to the
    // last date, it would look like a date the user chose.
    if (!typed.isValid()) throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(shownValue(text())));
    setDate(typed);
}

// The popup deletes itself on closing, which clears popup_, so this returns null again afterwards.
QCalendarWidget* DateEdit::calendar() const { return popup_ ? popup_->findChild<QCalendarWidget*>() : nullptr; }

void DateEdit::showCalendar() {
    if (popup_) return;
    // Posts first so the calendar opens on the date just typed. If the text is no date, the
    // exception leaves here and no calendar opens.
    postEditValue();
    auto* frame = new QFrame(this, Qt::Popup);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameShape(QFrame::Box);
    auto* calendar = new QCalendarWidget(frame);
    calendar->setObjectName(QStringLiteral("calendar"));
    // The windows speak Brazilian Portuguese, whatever the system's locale.
    calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Today is only highlighted for an empty box; the box stays empty until something is picked.
    calendar->setSelectedDate(date_.isValid() ? date_ : QDate::currentDate());
    auto* today = new QPushButton(QStringLiteral("Hoje"), frame);
    today->setObjectName(QStringLiteral("today"));
    auto* empty = new QPushButton(QStringLiteral("Limpar"), frame);
    empty->setObjectName(QStringLiteral("clear"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(today);
    buttons->addWidget(empty);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(calendar);
    layout->addLayout(buttons);
    // A day can be chosen by keyboard or by mouse, hence both signals. Should both arrive for one
    // choice, the second pick finds the date unchanged and raises no OnChange.
    connect(calendar, &QCalendarWidget::activated, this, [this](QDate d) { dispatch([&] { pick(d); }); });
    connect(calendar, &QCalendarWidget::clicked, this, [this](QDate d) { dispatch([&] { pick(d); }); });
    connect(today, &QPushButton::clicked, this, [this] { dispatch([this] { pick(QDate::currentDate()); }); });
    connect(empty, &QPushButton::clicked, this, [this] { dispatch([this] { pick(QDate()); }); });
    popup_ = frame;
    frame->adjustSize();
    // A popup is a window of its own, so the box's lower left corner is converted to screen
    // coordinates.
    frame->move(mapToGlobal(QPoint(0, height())));
    frame->show();
    calendar->setFocus();
}

void DateEdit::closeCalendar() {
    if (popup_) popup_->close();
}

// An invalid date empties the box. The calendar closes before OnChange is raised, so a handler
// that opens a window doesn't do so under an open popup.
void DateEdit::pick(const QDate& date) {
    closeCalendar();
    setDate(date);
    setFocus(Qt::PopupFocusReason);
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    const bool opens =
        event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier));
    if (opens) {
        dispatch([this] { showCalendar(); });
        return;
    }
    // The key goes on to QLineEdit even when posting fails, and after it, so QLineEdit's own Enter
    // handling finds the date already updated.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) dispatch([this] { postEditValue(); });
    QLineEdit::keyPressEvent(event);
}

// Only a failed conversion brings the focus back: an error in an OnChange handler is already
// reported inside setDate, and posting then counts as done.
void DateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Its own calendar, or another window, takes the focus for a while only.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    // The message names the text, and the focus stays here to correct it.
    if (!dispatch([this] { postEditValue(); })) setFocus(Qt::OtherFocusReason);
}

}  // namespace ph
