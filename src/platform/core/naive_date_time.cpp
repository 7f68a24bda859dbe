/*
 * Relabels wall-clock fields as UTC without converting them: 14:30 local time becomes 14:30 UTC.
 */
#include "platform/core/naive_date_time.h"

namespace ph {

QDateTime naiveDateTime(QDate date, QTime time) { return QDateTime(date, time, Qt::UTC); }

QDateTime naiveDateTime(const QDateTime& value) {
    if (value.timeSpec() == Qt::UTC) return value;
    return naiveDateTime(value.date(), value.time());
}

}  // namespace ph
