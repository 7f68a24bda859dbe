#pragma once

#include "platform/files/output_target.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace ph::library {

// The values the host's connection settings text carries: the four the host
// writes, and the rows the Oracle client prefetches (optional).
struct ConnectionSettings {
    QString serverName;
    QString userName;
    QString password;
    QString defaultCompany;
    QString prefetchRows;
};

// The host's 8-bit text, decoded with the system's code page; text that is not
// valid there is read as Windows-1252, never with replacement characters.
QString decodeSettingsText(const char* text);

// Raises ph::Error for a text in an encoding the settings never come in:
// UTF-16 or UTF-32 (a byte-order mark, or NUL bytes in their pattern), which
// would otherwise read as a text that names no database; and for any other
// bytes with NULs, which are no text at all (a binary file).
void requireEightBitSettingsText(QByteArrayView bytes);

// Lines separated by CR LF, CR or LF.
QStringList settingsLines(const QString& text);

// The value of the first line whose text before its first "=" equals the
// name without regard to case (nothing trimmed): everything after that "=".
// A name no line carries gives an empty value.
QString settingValue(const QStringList& lines, const QString& name);

ConnectionSettings readConnectionSettings(const QString& text);

// Why a text names no database, and the line that was probably meant
// ("SERVER NAME = ..." with blanks around the name).
QString missingServerNameText(const QString& text);

// The files a connection with this text uses, which no report may replace:
// the embedded database it names and the text itself, wherever it is kept.
std::vector<KeptFile> filesUsedBy(QByteArrayView settingsText);

}  // namespace ph::library
