#include "platform/ui/date_edit.h"

#include "platform/data/variant.h"
#include "platform/ui/beep.h"
#include "platform/ui/dispatcher.h"
#include "platform/ui/format_settings.h"

#include <QAction>
#include <QCalendarWidget>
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
};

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
        else if (c == QLatin1Char('/')) {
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
    setInputMask(datePattern().mask + QStringLiteral(";_"));
    QAction* dropDown = addAction(dropDownArrow(), QLineEdit::TrailingPosition);
    dropDown->setObjectName(QStringLiteral("dropDown"));
    connect(dropDown, &QAction::triggered, this, [this] { dispatch([this] { showCalendar(); }); });
    connect(this, &QLineEdit::editingFinished, this, [this] { dispatch([this] { takeTypedText(); }); });
}

DateEdit::~DateEdit() = default;

void DateEdit::setDate(const QDate& date) {
    const bool changed = date != date_;
    date_ = date;
    showDate();
    if (changed) raiseEvent(OnChange, this);
}

void DateEdit::clear() { setDate(QDate()); }

double DateEdit::dateValue() const { return date_.isValid() ? dateTimeToDays(naiveDateTime(date_)) : 0.0; }

QString DateEdit::qtPattern() const { return datePattern().qt; }

void DateEdit::showDate() {
    setText(date_.isValid() ? date_.toString(qtPattern()) : QString());
}

void DateEdit::takeTypedText() {
    QString digits = text();
    digits.remove(QRegularExpression(QStringLiteral("\\D")));
    if (digits.isEmpty()) {
        setDate(QDate());
        return;
    }
    const QDate typed = QDate::fromString(text(), qtPattern());
    if (typed.isValid()) {
        setDate(typed);
        return;
    }
    beep();
    showDate();
}

QCalendarWidget* DateEdit::calendar() const { return popup_ ? popup_->findChild<QCalendarWidget*>() : nullptr; }

void DateEdit::showCalendar() {
    if (popup_) return;
    takeTypedText();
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
    connect(calendar, &QCalendarWidget::activated, this, [this](QDate d) { dispatch([&] { pick(d); }); });
    connect(calendar, &QCalendarWidget::clicked, this, [this](QDate d) { dispatch([&] { pick(d); }); });
    connect(today, &QPushButton::clicked, this, [this] { dispatch([this] { pick(QDate::currentDate()); }); });
    connect(empty, &QPushButton::clicked, this, [this] { dispatch([this] { pick(QDate()); }); });
    popup_ = frame;
    frame->adjustSize();
    frame->move(mapToGlobal(QPoint(0, height())));
    frame->show();
    calendar->setFocus();
}

void DateEdit::closeCalendar() {
    if (popup_) popup_->close();
}

void DateEdit::pick(const QDate& date) {
    closeCalendar();
    setDate(date);
    setFocus(Qt::PopupFocusReason);
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    const bool opens = event->key() == Qt::Key_F4 ||
                       (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier));
    if (opens) {
        dispatch([this] { showCalendar(); });
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace ph
