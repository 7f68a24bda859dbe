// Named placeholders rewritten as positional ones.
#include "fuzz_input.h"
#include "platform/data/named_parameters.h"

using ph::toPositional;
using ph::fuzz::check;
using ph::fuzz::FuzzInput;

namespace {

// Tests toPositional from two sides, chosen by the first input byte. Arbitrary text is checked
// against general rules: the names it yields, the count of question marks, and whether the
// original can be rebuilt. Assembled instead writes a statement piece by piece alongside the text
// and names expected from it, so the result can be compared exactly. Its pieces imitate places
// where a colon is not a placeholder, such as quotes, comments and casts.
bool isIdentifier(const QString& name) {
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == QLatin1Char('_'))) return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#')))
            return false;
    return true;
}

// Any text: names are identifiers, one "?" per name, nothing else changes.
void checkAnyText(const QString& statement) {
    const ph::PositionalStatement positional = toPositional(statement);
    const QString shown = statement.left(300);
    for (const QString& name : positional.names) check(isIdentifier(name), "names are identifiers", name);
    // Question marks already in the statement are kept and counted too: one of them plus one name
    // must give two.
    check(positional.text.count(QLatin1Char('?')) == statement.count(QLatin1Char('?')) + positional.names.size(),
          "one \"?\" per name", shown);
    check(toPositional(positional.text).names.isEmpty(), "no placeholder is left", shown);
    // An original "?" looks the same as a replaced one, so the names could not be put back in the
    // right places.
    if (statement.contains(QLatin1Char('?'))) return;
    QString restored;
    qsizetype next = 0;
    // The count check above ensures there is a name for each "?" met here, which keeps next within
    // the list.
    for (const QChar c : positional.text)
        restored += c == QLatin1Char('?') ? QLatin1Char(':') + positional.names[next++] : QString(c);
    check(restored == statement, "putting the names back gives the statement", shown);
}

// A statement assembled from known pieces, with the text and names it must give.
class Assembled {
public:
    explicit Assembled(FuzzInput& in) : in_(in) {}

    void build() {
        // Ends because choice() consumes a byte on each pass. Once the bytes run out in the middle
        // of a piece, further reads give zero and the piece is still completed.
        while (in_.remaining() > 0) {
            switch (in_.choice(7)) {
            case 0: same(plain()); break;
            case 1: same(quoted(QLatin1Char('\''))); break;
            case 2: same(quoted(QLatin1Char('"'))); break;
            case 3: same(QStringLiteral("--") + content(QStringLiteral("\n")) + QLatin1Char('\n')); break;
            case 4: same(QStringLiteral("/*") + content(QStringLiteral("*/")) + QStringLiteral("*/")); break;
            case 5: same(QStringLiteral("::") + name() + QLatin1Char(' ')); break;  // a cast, not a placeholder
            default: {
                const QString placeholder = name();
                // The blank ends the name; without it, letters from the next piece would join it
                // and the expected name would be wrong.
                statement += QLatin1Char(':') + placeholder + QLatin1Char(' ');
                expected += QStringLiteral("? ");
                names << placeholder;
            }
            }
        }
    }

    QString statement;
    QString expected;
    QStringList names;

private:
    void same(const QString& piece) {
        statement += piece;
        expected += piece;
    }

    // SQL words, numbers and punctuation that cannot open a quote, a comment or a placeholder.
    QString plain() {
        static const QString alphabet = QStringLiteral("SELECTfrom_wh3r 0123456789(),=<>+.;\t\nçÃ");
        QString out;
        for (int n = in_.choice(12); n > 0; --n) out += alphabet[in_.choice(int(alphabet.size()))];
        return out + QLatin1Char(' ');
    }

    // Characters that open something elsewhere, and a few that do not; never
    // the text that would close the piece (none when `closing` is empty).
    QString content(const QString& closing) {
        static const QString alphabet = QStringLiteral(":'\"-/*?\n\r aZ_9$#ç");
        QString out;
        for (int n = in_.choice(16); n > 0; --n) {
            out += alphabet[in_.choice(int(alphabet.size()))];
            if (!closing.isEmpty() && out.endsWith(closing)) out.chop(1);
        }
        return out;
    }

    // Quotes inside are doubled.
    QString quoted(QChar quote) {
        // No closing text is needed here, as doubling keeps inner quotes from ending the piece:
        // a'b becomes 'a''b'.
        const QString inner = content(QString()).replace(quote, QString(2, quote));
        return quote + inner + quote;
    }

    QString name() {
        // Digits, $ and # are left out of the first character, matching what isIdentifier accepts.
        static const QString first = QStringLiteral("abcXYZ_çÉ");
        static const QString rest = QStringLiteral("abcXYZ_çÉ0123456789$#");
        QString out = first[in_.choice(int(first.size()))];
        for (int n = in_.choice(10); n > 0; --n) out += rest[in_.choice(int(rest.size()))];
        return out;
    }

    FuzzInput& in_;
};

void checkAssembled(FuzzInput& in) {
    Assembled assembled(in);
    assembled.build();
    const ph::PositionalStatement positional = toPositional(assembled.statement);
    const QString shown = assembled.statement.left(300);
    // The text is compared before the names, so a colon wrongly taken inside a quote or comment is
    // reported as a changed text.
    check(positional.text == assembled.expected, "quotes, comments and casts stay as they are", shown);
    check(positional.names == assembled.names, "the names in order", shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    if (in.flag()) {
        checkAssembled(in);
    } else {
        checkAnyText(in.rest());
    }
    return 0;
}
