/*
 * Turns the bytes of a connection settings text into named values, and judges whether they can be
 * such a text at all. Bytes are decoded to a QString, cut into lines and looked up by name:
 * readConnectionSettings runs the last two steps, filesUsedBy the whole path.
 * requireEightBitSettingsText stands apart and works on the raw bytes. It belongs before
 * decodeSettingsText, which takes NUL-terminated text and would stop at the first NUL.
 */
#include "library/settings_text.h"

#include "platform/data/connection.h"
#include "platform/data/oracle_options.h"
#include "platform/errors.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace ph::library {

namespace {

// Windows-1252 (a Windows host's 8-bit code page): Latin-1 but for 0x80 to
// 0x9F; the five bytes it leaves undefined read as the same code points, as
// Windows reads them.
QString fromWindows1252(QByteArrayView bytes) {
    static constexpr char16_t k80to9F[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                             0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed, which would make 0x80 and above negative. Unsigned, 0x80 takes
        // entry 0 (U+20AC) and 0xE7 stays U+00E7.
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(b >= 0x80 && b <= 0x9F ? k80to9F[b - 0x80] : char16_t(b));
    }
    return text;
}

// Text in UTF-16 or UTF-32 without a byte-order mark: in most of its
// characters (the ASCII ones) one byte of each unit holds the character and
// the others are NUL.
bool looksLikeWideText(QByteArrayView bytes) {
    for (const qsizetype unit : {2, 4}) {
        if (bytes.size() < unit) continue;
        // The byte that holds the character comes first in little-endian units and last in
        // big-endian ones, so each place is tried.
        for (qsizetype kept = 0; kept < unit; ++kept) {
            qsizetype padding = 0;  // NUL where a wide text pads its characters
            qsizetype characters = 0;  // not NUL where it keeps them
            // A byte scores where it fits the pattern: non-NUL at the kept place, NUL elsewhere.
            // 20 bytes tried as UTF-16 are 10 units and need 9 of each, which leaves room for a
            // character outside the pattern.
            for (qsizetype i = 0; i < bytes.size(); ++i)
                (i % unit == kept ? characters : padding) += (bytes[i] == '\0') == (i % unit != kept);
            const qsizetype units = bytes.size() / unit;
            if (padding >= 9 * units * (unit - 1) / 10 && characters >= 9 * units / 10) return true;
        }
    }
    return false;
}

}  // namespace

QString decodeSettingsText(const char* text) {
    if (!text) return QString();
    const QByteArrayView bytes(text);
    // Stateless: a sequence cut short at the end is an error, not held back.
    QStringDecoder system(QStringDecoder::System, QStringDecoder::Flag::Stateless);
    // decode() does its work on the conversion to QString, so hasError() can be asked only after
    // this line.
    const QString decoded = system.decode(bytes);
    return system.hasError() ? fromWindows1252(bytes) : decoded;
}

void requireEightBitSettingsText(QByteArrayView bytes) {
    const bool utf16Mark = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    // The little-endian UTF-32 mark, FF FE 00 00, is already caught as the UTF-16 one. This mark
    // begins with NUL, hence the explicit length: without it the view would be empty and match any
    // text.
    const bool utf32Mark = bytes.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4));
    if (utf16Mark || utf32Mark || looksLikeWideText(bytes))
        throw Error(
            QStringLiteral("O texto de conexão não está em uma codificação aceita (parece UTF-16 ou UTF-32): "
                           "grave-o no código de página do sistema."));
    // Asked last, as wide text holds NULs too and has a message of its own.
    if (bytes.contains('\0'))
        throw Error(QStringLiteral(
            "O texto de conexão tem bytes nulos fora do padrão de UTF-16 ou UTF-32: não é um texto, "
            "parece um arquivo binário. Informe o arquivo com as linhas SERVER NAME=..., USER NAME=... ."));
}

QStringList settingsLines(const QString& text) {
    // CR LF comes first in the pattern: tried after CR, it would break twice and leave an empty
    // line between.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

QString settingValue(const QStringList& lines, const QString& name) {
    for (const QString& line : lines) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        // "PASSWORD=a=b" gives "a=b". The first match ends the search even when its value is
        // empty.
        if (line.left(eq).compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return QString();
}

ConnectionSettings readConnectionSettings(const QString& text) {
    const QStringList lines = settingsLines(text);
    // Filled by position: the order must be that of the fields, which are all QString, so the
    // compiler would not notice a swap.
    return ConnectionSettings{
        settingValue(lines, QStringLiteral("SERVER NAME")), settingValue(lines, QStringLiteral("USER NAME")),
        settingValue(lines, QStringLiteral("PASSWORD")), settingValue(lines, QStringLiteral("DEFAULT COMPANY")),
        settingValue(lines, QLatin1String(kPrefetchRowsParam))};
}

QString missingServerNameText(const QString& text) {
    QString said =
        QStringLiteral("Nenhum banco de dados foi informado: o texto de conexão não tem a linha SERVER NAME=<banco>.");
    for (const QString& line : settingsLines(text)) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        // simplified() trims the ends and joins inner runs of blanks, so "Server  Name = x" is
        // found here though settingValue passes over it.
        if (eq >= 0 && line.left(eq).simplified().compare(QStringLiteral("SERVER NAME"), Qt::CaseInsensitive) == 0)
            return said + QStringLiteral(
                              " A linha \"%1\" tem espaços em volta do nome ou do \"=\", que contam como parte "
                              "do nome: escreva SERVER NAME=<banco>, sem espaços.")
                              .arg(line);
    }
    return said;
}

std::vector<KeptFile> filesUsedBy(QByteArrayView settingsText) {
    // The text goes in as contents without a path, the database below as a path without contents.
    std::vector<KeptFile> files{{QString(), QStringLiteral("o texto de conexão"), settingsText.toByteArray()}};
    // A view need not end in NUL, which decodeSettingsText relies on; a QByteArray does.
    const QByteArray text = settingsText.toByteArray();
    const QString database =
        Connection::sqliteFilePath(readConnectionSettings(decodeSettingsText(text.constData())).serverName);
    if (!database.isEmpty()) files.push_back({database, QStringLiteral("o banco de dados"), {}});
    return files;
}

}  // namespace ph::library
