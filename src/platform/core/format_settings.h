#pragma once

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace ph {

// The process-wide format settings: separators and date and time patterns.
// Every conversion between numbers or dates and text goes through them.
// Patterns use the platform's tokens: d dd ddd dddd m mm mmm mmmm yy yyyy
// h hh n nn s ss z zzz, "/" for the date separator and ":" for the time separator.
class FormatSettings {
public:
    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandSeparator = QLatin1Char(',');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");

    // The settings every conversion reads; a test may overwrite them.
    static FormatSettings& process();

    // The settings a locale gives: its separators and its short date pattern.
    static FormatSettings fromLocale(const QLocale& locale);
    static FormatSettings fromSystemLocale();
    // Decimal comma, thousands full stop, slash and colon.
    static FormatSettings brazilian();

    // Text to number: optional blanks around, optional sign, digits with at most
    // one decimal separator, optional exponent; no thousands separators.
    double strToFloat(const QString& text) const;  // throws ConversionError
    bool tryStrToFloat(const QString& text, double& value) const;
    int strToInt(const QString& text) const;  // throws ConversionError

    // Shortest text that reads back the same, at most 15 significant digits.
    QString floatToStr(double value) const;
    // Fixed-point text with exactly `decimals` fraction digits, optionally
    // grouped; rounded as the platform does, half away from zero on the
    // value's 15 significant digits.
    QString formatFixed(double value, int decimals, bool thousands) const;

    // A date-time that is not valid gives an empty text.
    QString formatDateTime(const QString& pattern, const QDateTime& value) const;
    QString dateToStr(const QDate& date) const;
    QString dateTimeToStr(const QDateTime& value) const;
};

}  // namespace ph
