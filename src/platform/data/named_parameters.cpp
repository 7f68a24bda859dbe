/*
 * Makes one left-to-right pass in which each branch consumes a whole token and moves i past it, so
 * a colon inside a quoted string or comment is never tested as a placeholder.
 */
#include "platform/data/named_parameters.h"

namespace ph {

namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

}  // namespace

PositionalStatement toPositional(const QString& s) {
    PositionalStatement p;
    p.text.reserve(s.size());
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    // In 'it''s' the pair at 3 and 4 is skipped and the string closes at 6.
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote leaves j at n; the cap keeps end within the text.
            const int end = qMin(j + 1, n);
            p.text += s.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            int j = s.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            p.text += s.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            int j = s.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            p.text += s.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(s[i + 1]) &&
                   !(i > 0 && s[i - 1] == QLatin1Char(':'))) {
            int j = i + 1;
            while (j < n && isIdentChar(s[j])) ++j;
            // Repeats are kept, one name per "?" written: "x=:a OR y=:a" gives "x=? OR y=?" with
            // names a, a, so values can be bound by position.
            p.names << s.mid(i + 1, j - i - 1);
            p.text += QLatin1Char('?');
            i = j;
        } else {
            // Both colons of "a::b" land here: the first has no name after it, the second follows
            // a colon.
            p.text += c;
            ++i;
        }
    }
    return p;
}

}  // namespace ph
