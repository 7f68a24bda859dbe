// The host's connection settings text: decoding, lines and values.
#include "fuzz_input.h"
#include "library/settings_text.h"

#include <QStringEncoder>

using ph::fuzz::check;
using ph::fuzz::FuzzInput;
namespace settings = ph::library;

namespace {

// Some letters of `name` in the other case, as `bits` say.
QString caseVariant(const QString& name, std::uint32_t bits) {
    QString out = name;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // Bit i decides about character i, starting again after 32. With bits 5 (binary 101), USER
        // becomes uSeR. Characters without case, such as the space, come out the same.
        if ((bits >> (i % 32) & 1) == 0) continue;
        out[i] = out[i].isUpper() ? out[i].toLower() : out[i].toUpper();
    }
    return out;
}

// A break inside a value would end its line early and the rest would be read as another line, so
// the value could not come back whole.
QString withoutBreaks(QString value) { return value.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')); }

void checkDecoding(const QByteArray& bytes, const QString& decoded) {
    check(!decoded.contains(QChar(QChar::ReplacementCharacter)) || bytes.contains("\xEF\xBF\xBD"),
          "decoding yields no replacement character the text does not hold");
    QStringEncoder system(QStringEncoder::System, QStringEncoder::Flag::Stateless);
    // Encoding the result again tells which way the text was read: if the bytes come back, with or
    // without a leading UTF-8 mark, it was the system code page. Under UTF-8 a lone byte E9 does
    // not come back, so it must have been read as the one character U+00E9.
    const QByteArray encoded = system.encode(decoded);
    const QByteArray bom("\xEF\xBB\xBF");
    const bool systemText = encoded == bytes || (bytes.startsWith(bom) && encoded == bytes.mid(bom.size()));
    if (systemText) return;
    // Read as Windows-1252: one character per byte, Latin-1 outside 0x80 to 0x9F.
    check(decoded.size() == bytes.size(), "text outside the system code page keeps one character per byte");
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // char may be signed; without the cast, byte E9 would be negative and fail the comparisons
        // below.
        const auto b = static_cast<unsigned char>(bytes[i]);
        check(decoded[i].unicode() != 0, "no byte reads as NUL");
        if (b < 0x80 || b > 0x9F) check(decoded[i].unicode() == b, "Windows-1252 reads Latin-1 outside 0x80 to 0x9F");
    }
}

void checkLines(const QString& text) {
    const QStringList lines = settings::settingsLines(text);
    for (const QString& line : lines)
        check(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')), "no line holds CR or LF", line);
    QString normalised = text;
    // CR LF is replaced first; otherwise its CR would become a second LF and one break would count
    // as two.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Empty lines count as well: a text ending in a break needs a last empty line, or the joined
    // text would lack that break.
    check(lines.join(QLatin1Char('\n')) == normalised, "the lines give the text back with its breaks as LF", text);
}

// The four settings written in front of any text are the ones read, whatever
// the letter case of their names, their order and the line breaks.
void checkLeadingSettings(FuzzInput& in, const QString& text) {
    const QString names[4] = {QStringLiteral("SERVER NAME"), QStringLiteral("USER NAME"), QStringLiteral("PASSWORD"),
                              QStringLiteral("DEFAULT COMPANY")};
    QString values[4];
    for (QString& value : values) value = withoutBreaks(in.text(24));
    int order[4] = {0, 1, 2, 3};
    // Shuffles from the end by swapping only, so order stays a permutation of 0 to 3 and each
    // setting is written exactly once.
    for (int i = 3; i > 0; --i) std::swap(order[i], order[in.choice(i + 1)]);
    QString front;
    for (const int index : order) {
        // Sixteen bits cover the longest name, DEFAULT COMPANY, with its 15 characters.
        const std::uint32_t bits = std::uint32_t(in.byte()) << 8 | in.byte();
        front += caseVariant(names[index], bits) + QLatin1Char('=') + values[index];
        front += in.pick({QStringLiteral("\r\n"), QStringLiteral("\r"), QStringLiteral("\n")});
    }
    // The text follows the last break and may hold lines with the same names; the values in front
    // must still win.
    const settings::ConnectionSettings read = settings::readConnectionSettings(front + text);
    const QString got[4] = {read.serverName, read.userName, read.password, read.defaultCompany};
    for (int i = 0; i < 4; ++i)
        check(got[i] == values[i], "a setting in front is read with any letter case",
              names[i] + QLatin1Char('=') + got[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    FuzzInput front = in.split(in.choice(64));
    // The host hands a zero-terminated string: a NUL ends it.
    const QByteArray raw = in.restBytes();
    // The decoder gets only a pointer and stops at the first NUL, so the bytes it is compared with
    // are cut there too. Without a NUL, indexOf gives -1 and the whole array is kept.
    const QByteArray bytes = raw.left(raw.indexOf('\0') < 0 ? raw.size() : raw.indexOf('\0'));
    const QString decoded = settings::decodeSettingsText(raw.constData());
    checkDecoding(bytes, decoded);
    checkLines(decoded);
    checkLeadingSettings(front, decoded);
    return 0;
}
