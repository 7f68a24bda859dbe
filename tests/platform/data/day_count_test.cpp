/*
 * Checks the conversions between a calendar date-time, its day count and its stored text, on days
 * when clocks change in Brazil or Europe. The first test takes each date-time to a day number and
 * back, directly and through Variant. The second parses stored text, both valid and malformed, and
 * writes one date back out. Both build their expected values with naiveDateTime.
 */
#include "platform/data/variant.h"

#include <gtest/gtest.h>

namespace {

using ph::naiveDateTime;

// Day counts and stored dates are the calendar's, never moved by a time
// zone: these run under several time zones, on days the clocks changed.
TEST(DaylightSavingDayCounts, AreCalendarDaysWithTheTimeAsFraction) {
    const struct {
        QDate date;
        QTime time;
        // Days since 1899-12-30 with the time as a fraction of 24 hours: 02:30 adds 2.5 / 24 and
        // 23:59:59 adds 86399 / 86400.
        double days;
    } cases[] = {
        {QDate(1899, 12, 30), QTime(0, 0), 0},
        {QDate(2026, 1, 15), QTime(0, 0), 46037},
        {QDate(2018, 11, 4), QTime(0, 0), 43408},  // midnight skipped in Brazil
        {QDate(2018, 11, 4), QTime(0, 30), 43408 + 0.5 / 24},
        {QDate(2026, 3, 29), QTime(2, 30), 46110 + 2.5 / 24},  // the hour Europe skips
        {QDate(2026, 10, 25), QTime(2, 30), 46320 + 2.5 / 24},  // the hour Europe repeats
        {QDate(2026, 10, 25), QTime(23, 59, 59), 46320 + 86399.0 / 86400},
    };
    for (const auto& c : cases) {
        const QDateTime value = naiveDateTime(c.date, c.time);
        EXPECT_DOUBLE_EQ(ph::dateTimeToDays(value), c.days) << value.toString().toStdString();
        // Most fractions have no exact binary form, so the way back has to round: cutting off
        // could turn 23:59:59 into 23:59:58.
        const QDateTime back = ph::daysToDateTime(c.days);
        EXPECT_EQ(back.date(), c.date) << c.days;
        EXPECT_EQ(back.time(), c.time) << c.days;
        EXPECT_DOUBLE_EQ(ph::Variant(value).toDouble(), c.days);
    }
    // Noon to noon over the night Europe loses an hour is still 86400 seconds; local times in such
    // a zone would give 82800.
    EXPECT_EQ(naiveDateTime(QDate(2026, 3, 28), QTime(12, 0)).secsTo(naiveDateTime(QDate(2026, 3, 29), QTime(12, 0))),
              86400);
}

TEST(DaylightSavingDayCounts, StoredDatesReadAsWritten) {
    const struct {
        const char* text;
        QDateTime value;  // invalid: not a stored date
    } cases[] = {
        {"2018-11-04 00:00:00", naiveDateTime(QDate(2018, 11, 4))},
        {"2018-11-04", naiveDateTime(QDate(2018, 11, 4))},
        {"2026-03-29T02:30:00", naiveDateTime(QDate(2026, 3, 29), QTime(2, 30))},
        {"2026-03-29 02:30:00.250", naiveDateTime(QDate(2026, 3, 29), QTime(2, 30))},
        {"2018-13-04 00:00:00", QDateTime()},
        {"2018-11-04 24:00:00", QDateTime()},
        {"04/11/2018", QDateTime()},
        {"2018-11-04 00:00", QDateTime()},
        {"", QDateTime()},
    };
    // A date alone reads as midnight and the .250 row must read as exactly 02:30:00, while hour 24
    // and a time without seconds are refused.
    for (const auto& c : cases) {
        const QDateTime read = ph::parseStoredDateTime(QString::fromLatin1(c.text));
        EXPECT_EQ(read.isValid(), c.value.isValid()) << c.text;
        if (!c.value.isValid()) continue;
        EXPECT_EQ(read.date(), c.value.date()) << c.text;
        EXPECT_EQ(read.time(), c.value.time()) << c.text;
    }
    EXPECT_EQ(ph::storedDateText(naiveDateTime(QDate(2018, 11, 4))), QStringLiteral("2018-11-04 00:00:00"));
}

}  // namespace
