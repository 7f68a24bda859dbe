#pragma once

#include "platform/core/event.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>

class QCalendarWidget;
class QFrame;

namespace ph {

// A date box: the day, month and year are typed into a mask of the process
// short date format, or picked in a calendar that drops down from the button
// at its right edge (also with F4 or Alt+Down). The calendar can also empty
// the box. The typed text is taken when the focus leaves, on Enter, and
// whenever postEditValue is called: a two-digit year falls within 50 years
// of this one; text that is no date stays in the box, which keeps the focus,
// and a conversion error names it.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    ~DateEdit() override;

    // Invalid while the box is empty.
    QDate date() const { return date_; }
    void setDate(const QDate& date);
    void clear();
    // The date as a day count since 30/12/1899; 0 when the box is empty.
    double dateValue() const;
    // Takes the typed text as leaving the box does; code that reads the date
    // while the box may still have the focus calls it first. Text that is no
    // date raises a ConversionError and changes nothing.
    void postEditValue();

    // The drop-down calendar, while it is open.
    QCalendarWidget* calendar() const;
    void showCalendar();
    void closeCalendar();

    Event<void(QObject* Sender)> OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showDate();
    void pick(const QDate& date);
    QString qtPattern() const;

    QDate date_;
    QPointer<QFrame> popup_;
};

}  // namespace ph
