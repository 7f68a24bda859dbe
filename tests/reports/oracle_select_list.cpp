/*
 * Turns a SELECT statement into tokens and works out the names of its result columns from them,
 * without a database. The select list is cut at its top-level commas, and each item either gets
 * one name or, for a star, the columns of a source in the FROM clause. An inline view is resolved
 * by running the same steps on the token range between its parentheses, so nested stars unfold
 * until a table is reached and the caller's lookup is asked. All ranges are half-open index pairs
 * into one token list, which stays unchanged while they are in use.
 */
#include "oracle_select_list.h"

#include <QHash>
#include <QSet>
#include <QVector>

namespace ph::test {

namespace {

struct Token {
    // Literal covers both strings and numbers. Quoted is kept apart from Word so that a quoted
    // name keeps its case and is not taken for a keyword.
    enum Kind { Word, Quoted, Literal, Symbol } kind;
    QString text;

    bool is(const char* word) const {
        return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QChar c) const { return kind == Symbol && text == c; }
};

using Tokens = QVector<Token>;

bool wordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool wordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

Tokens tokenize(const QString& s) {
    Tokens tokens;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (s.mid(i, 2) == QLatin1String("--")) {
            // Stops on the newline itself, which the next pass skips as a blank. A comment on the
            // last line runs to the end of the text.
            i = s.indexOf(QLatin1Char('\n'), i);
            if (i < 0) i = n;
        } else if (s.mid(i, 2) == QLatin1String("/*")) {
            const int end = int(s.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote is stepped over as a pair, so 'it''s' stays one token. With no
            // closing quote the token takes the rest of the text. Literals keep their quotes,
            // quoted names lose them.
            int j = i + 1;
            while (j < n && !(s[j] == c && (j + 1 >= n || s[j + 1] != c))) j += s[j] == c ? 2 : 1;
            tokens.append({c == QLatin1Char('"') ? Token::Quoted : Token::Literal,
                           c == QLatin1Char('"') ? s.mid(i + 1, j - i - 1) : s.mid(i, j - i + 1)});
            i = j + 1;
        } else if (wordStart(c)) {
            int j = i;
            while (j < n && wordChar(s[j])) ++j;
            tokens.append({Token::Word, s.mid(i, j - i)});
            i = j;
        } else if (c.isDigit()) {
            int j = i;
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.'))) ++j;
            tokens.append({Token::Literal, s.mid(i, j - i)});
            i = j;
        } else if (s.mid(i, 2) == QLatin1String("||")) {
            tokens.append({Token::Symbol, QStringLiteral("||")});
            i += 2;
        } else {
            tokens.append({Token::Symbol, QString(c)});
            ++i;
        }
    }
    return tokens;
}

struct Range {
    int begin;
    int end;  // one past the last token
};

// Splits [begin, end) at the commas outside parentheses.
QVector<Range> splitAtCommas(const Tokens& t, Range r) {
    QVector<Range> parts;
    int depth = 0;
    int start = r.begin;
    for (int i = r.begin; i < r.end; ++i) {
        if (t[i].isSymbol(QLatin1Char('('))) ++depth;
        else if (t[i].isSymbol(QLatin1Char(')'))) --depth;
        else if (depth == 0 && t[i].isSymbol(QLatin1Char(','))) {
            parts.append({start, i});
            start = i + 1;
        }
    }
    // The last part has no comma after it. For "a, f(b, c), d" the parts are {0, 1}, {2, 8} and
    // {9, 10}: the comma at index 5 is at depth 1 and does not split.
    parts.append({start, r.end});
    return parts;
}

// Expects an opening parenthesis at `open`. Without a partner for it the result is the token
// count, which still works as an end index.
int matchingParen(const Tokens& t, int open) {
    int depth = 0;
    for (int i = open; i < t.size(); ++i) {
        if (t[i].isSymbol(QLatin1Char('('))) ++depth;
        else if (t[i].isSymbol(QLatin1Char(')')) && --depth == 0) return i;
    }
    return int(t.size());
}

const QSet<QString>& clauseWords() {
    static const QSet<QString> words = {QStringLiteral("WHERE"),  QStringLiteral("GROUP"),    QStringLiteral("ORDER"),
                                        QStringLiteral("HAVING"), QStringLiteral("CONNECT"),  QStringLiteral("UNION"),
                                        QStringLiteral("MINUS"),  QStringLiteral("INTERSECT")};
    return words;
}

class Resolver {
public:
    Resolver(Tokens tokens, const std::function<QStringList(const QString&)>& tableColumns)
        : t_(std::move(tokens)), tableColumns_(tableColumns) {}

    QStringList columns() { return selectColumns({0, int(t_.size())}); }

private:
    struct Source {
        // A negative begin marks a source that is a table, not an inline view.
        Range subquery{-1, -1};
        QString table;
    };

    QStringList selectColumns(Range r) {
        int i = r.begin;
        while (i < r.end && !t_[i].is("SELECT")) ++i;
        ++i;
        if (i < r.end && (t_[i].is("DISTINCT") || t_[i].is("UNIQUE") || t_[i].is("ALL"))) ++i;
        int from = i;
        // Depth keeps the FROM inside EXTRACT(YEAR FROM d) or a scalar subquery from ending the
        // select list.
        for (int depth = 0; from < r.end; ++from) {
            if (t_[from].isSymbol(QLatin1Char('('))) ++depth;
            else if (t_[from].isSymbol(QLatin1Char(')'))) --depth;
            else if (depth == 0 && t_[from].is("FROM")) break;
        }
        const QHash<QString, Source> sources = fromSources(from + 1, r.end);

        QStringList names;
        for (const Range& item : splitAtCommas(t_, {i, from})) {
            const int n = item.end - item.begin;
            const Token& last = t_[item.end - 1];
            if (n == 1 && last.isSymbol(QLatin1Char('*'))) {
                // A bare star takes the first entry of the hash, so it relies on FROM naming a
                // single source.
                names += sourceColumns(sources.begin().value());
            } else if (n == 3 && last.isSymbol(QLatin1Char('*'))) {
                // Aliases are stored in upper case, so the qualifier is raised too before the
                // lookup.
                names += sourceColumns(sources.value(t_[item.begin].text.toUpper()));
            } else {
                names << itemName(item);
            }
        }
        return names;
    }

    // The sources of a FROM clause by alias (or table name).
    QHash<QString, Source> fromSources(int begin, int limit) {
        int end = begin;
        // The clause ends at a top-level clause word, at the limit, or at a parenthesis that was
        // opened before it, as when the whole SELECT stands in parentheses.
        for (int depth = 0; end < limit; ++end) {
            if (t_[end].isSymbol(QLatin1Char('('))) ++depth;
            else if (t_[end].isSymbol(QLatin1Char(')')) && --depth < 0) break;
            else if (depth == 0 && t_[end].kind == Token::Word && clauseWords().contains(t_[end].text.toUpper())) break;
        }
        QHash<QString, Source> sources;
        for (const Range& part : splitAtCommas(t_, {begin, end})) {
            Source source;
            int next = part.begin;
            if (t_[part.begin].isSymbol(QLatin1Char('('))) {
                const int close = matchingParen(t_, part.begin);
                // Leaves out both parentheses, so the range holds just the inner statement.
                source.subquery = {part.begin + 1, close};
                next = close + 1;
            } else {
                while (next + 2 < part.end && t_[next + 1].isSymbol(QLatin1Char('.'))) next += 2;
                source.table = t_[next].text.toUpper();
                ++next;
            }
            // In "s.t a" the loop above has moved past the schema, giving table T under alias A;
            // plain "s.t" is filed under T.
            const QString alias = next < part.end ? t_[next].text.toUpper() : source.table;
            sources.insert(alias, source);
        }
        return sources;
    }

    QStringList sourceColumns(const Source& s) {
        return s.subquery.begin >= 0 ? selectColumns(s.subquery) : tableColumns_(s.table);
    }

    QString itemName(Range item) const {
        const int n = item.end - item.begin;
        const Token& last = t_[item.end - 1];
        const bool named = last.kind == Token::Quoted || last.kind == Token::Word;
        // A name after a dot is a column, not an alias, and the END of a CASE closes the
        // expression. So "NVL(a, 0) total" gives TOTAL, while "CASE WHEN a THEN 1 END" falls
        // through to CASEWHENATHEN1END.
        const bool aliased = n >= 2 && named && !t_[item.end - 2].isSymbol(QLatin1Char('.')) && !last.is("END");
        const bool column = n == 1 || (n == 3 && t_[item.begin + 1].isSymbol(QLatin1Char('.')));
        if (aliased || (column && named)) return last.kind == Token::Quoted ? last.text : last.text.toUpper();
        QString expression;
        for (int i = item.begin; i < item.end; ++i) expression += t_[i].text;
        return expression.toUpper();
    }

    Tokens t_;
    std::function<QStringList(const QString&)> tableColumns_;
};

}  // namespace

QStringList oracleResultColumns(const QString& statement,
                                const std::function<QStringList(const QString& table)>& tableColumns) {
    return Resolver(tokenize(statement), tableColumns).columns();
}

}  // namespace ph::test
