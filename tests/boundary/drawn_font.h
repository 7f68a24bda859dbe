#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QString>

namespace ph::boundary {

// The family of a font file as the file names itself: Qt's own family name
// for a matched font may be the name it was asked for.
inline QString fileFamily(const QRawFont& raw) {
    const QByteArray table = raw.fontTable("name");
    const auto u16 = [&table](qsizetype at) {
        return at + 2 <= table.size() ? int((uchar(table[at]) << 8) | uchar(table[at + 1])) : 0;
    };
    const int records = u16(2);
    const int strings = u16(4);
    for (int i = 0; i < records; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        const bool windowsFamily = u16(record) == 3 && u16(record + 6) == 1;  // platform Windows, name ID family
        if (!windowsFamily) continue;
        const int length = u16(record + 8);
        const int offset = u16(record + 10);
        QString name;
        for (int c = 0; c + 1 < length; c += 2) name += QChar(char16_t(u16(strings + offset + c)));
        return name;
    }
    return QString();
}

// The family of the font file that Latin text in `font` is drawn with.
inline QString drawnFamily(const QFont& font) { return fileFamily(QRawFont::fromFont(font, QFontDatabase::Latin)); }

}  // namespace ph::boundary
