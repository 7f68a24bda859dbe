#pragma once

#include <QDateTime>

namespace ph {

// A date and time without a time zone, as the database keeps them: the wall
// clock's fields, never moved by daylight saving or a local-time offset.
QDateTime naiveDateTime(QDate date, QTime time = QTime(0, 0));
QDateTime naiveDateTime(const QDateTime& value);

}  // namespace ph
