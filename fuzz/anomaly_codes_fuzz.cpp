// The reason codes of a reading's ANOMALIAS text.
#include "fuzz_input.h"
#include "reports/ph_registry/anomaly_codes.h"

using ph::splitAnomalyCodes;
using ph::fuzz::check;
using ph::fuzz::FuzzInput;

namespace {

// The low bit of the first input byte picks one of two checks on splitAnomalyCodes. One feeds it
// arbitrary text and asserts only what must hold whatever the text says; the other writes a list
// from codes it already knows and expects exactly those codes back, in order. Either way a broken
// property ends in fail(), with the text and usually the resulting items in the message.
bool isBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

QString shownList(const QStringList& items) {
    return QLatin1Char('[') + items.join(QStringLiteral("|")) + QLatin1Char(']');
}

// Any text: a NUL ends it; without quotes no item holds a comma, a blank or a control character.
void checkAnyText(const QString& text) {
    const QStringList items = splitAnomalyCodes(text);
    const QString shown = text.left(300);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) check(items == splitAnomalyCodes(text.left(nul)), "nothing after a NUL counts", shown);
    for (const QString& item : items) check(!item.contains(QChar(0)), "no item holds a NUL", shown);
    // With no NUL, nul is -1 and left(-1) gives the whole text. A quote that comes after a NUL
    // therefore does not excuse the items from the check below.
    if (text.left(nul).contains(QLatin1Char('"'))) return;
    for (const QString& item : items)
        if (std::any_of(item.begin(), item.end(), [](QChar c) { return isBlankOrControl(c) || c == QLatin1Char(','); }))
            ph::fuzz::fail("an unquoted item holds no comma, blank or control character",
                           shown + QStringLiteral(" -> ") + shownList(items));
}

// Codes written as a list, plain or quoted, with blanks around the commas,
// split back into themselves.
void checkList(FuzzInput& in) {
    // Holds no comma, double quote or blank, so a plain code can be written without quoting.
    static const QString plainAlphabet = QStringLiteral("ABZ019-_/.;çÉ'");
    static const QString quotedAlphabet = QStringLiteral("AZ09 ,\"\t\n'çÉ");
    const auto blanks = [&in] {
        return QString(in.choice(3), in.pick({QLatin1Char(' '), QLatin1Char('\t'), QLatin1Char('\r')}));
    };
    QStringList codes;
    QString text = blanks();
    for (int count = 1 + in.choice(8); count > 0; --count) {
        QString code;
        if (in.flag()) {
            // A quoted code may be empty, while a plain one has at least one character. Quotes
            // inside are doubled, so A"B is written "A""B".
            for (int n = in.choice(8); n > 0; --n) code += quotedAlphabet[in.choice(int(quotedAlphabet.size()))];
            text +=
                QLatin1Char('"') + QString(code).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        } else {
            for (int n = 1 + in.choice(8); n > 0; --n) code += plainAlphabet[in.choice(int(plainAlphabet.size()))];
            text += code;
        }
        codes << code;
        text += blanks();
        if (count > 1) text += QLatin1Char(',') + blanks();
    }
    const QStringList items = splitAnomalyCodes(text);
    check(items == codes, "a list of codes splits back into them", text + QStringLiteral(" -> ") + shownList(items));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    if (in.flag()) {
        checkList(in);
    } else {
        checkAnyText(in.rest());
    }
    return 0;
}
