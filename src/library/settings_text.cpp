#include "library/settings_text.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace ph::library {

QString decodeSettingsText(const char* text) {
    if (!text) return QString();
    QStringDecoder decoder(QStringDecoder::System);
    return decoder.decode(QByteArrayView(text));
}

QStringList settingsLines(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

QString settingValue(const QStringList& lines, const QString& name) {
    for (const QString& line : lines) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        if (line.left(eq).compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return QString();
}

ConnectionSettings readConnectionSettings(const QString& text) {
    const QStringList lines = settingsLines(text);
    return ConnectionSettings{settingValue(lines, QStringLiteral("SERVER NAME")),
                              settingValue(lines, QStringLiteral("USER NAME")),
                              settingValue(lines, QStringLiteral("PASSWORD")),
                              settingValue(lines, QStringLiteral("DEFAULT COMPANY"))};
}

}  // namespace ph::library
