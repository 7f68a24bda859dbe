/*
 * Splits a comma-delimited text in one forward pass: a cursor shared by the item readers moves on,
 * and each reader leaves it just behind its item.
 */
#include "reports/ph_registry/anomaly_codes.h"

namespace ph {

namespace {

constexpr QChar kDelimiter = QLatin1Char(',');
constexpr QChar kQuote = QLatin1Char('"');

// Reads the text as a NUL-terminated string would be read.
class Cursor {
public:
    explicit Cursor(const QString& text) : text_(text), end_(int(text.indexOf(QChar(0)))) {
        if (end_ < 0) end_ = int(text.size());
    }

    // Past the end it gives a null character, so looking ahead needs no bounds check.
    QChar peek(int ahead = 0) const { return pos_ + ahead < end_ ? text_[pos_ + ahead] : QChar(0); }
    bool atEnd() const { return pos_ >= end_; }
    void advance() { ++pos_; }
    // Blanks and control characters.
    static bool isSpace(QChar c) { return c.unicode() >= 1 && c.unicode() <= 0x20; }
    void skipSpaces() {
        while (!atEnd() && isSpace(peek())) advance();
    }

private:
    // Held by reference: the text must outlive the cursor.
    const QString& text_;
    int end_;
    int pos_ = 0;
};

QString quotedItem(Cursor& at) {
    QString item;
    at.advance();  // the opening quote
    while (!at.atEnd()) {
        if (at.peek() == kQuote) {
            at.advance();
            // A second quote stands for one quote and the item goes on; anything else means the
            // first one closed it.
            if (at.peek() != kQuote) break;
        }
        item += at.peek();
        at.advance();
    }
    return item;
}

QString plainItem(Cursor& at) {
    QString item;
    while (!at.atEnd() && !Cursor::isSpace(at.peek()) && at.peek() != kDelimiter) {
        item += at.peek();
        at.advance();
    }
    return item;
}

}  // namespace

QStringList splitAnomalyCodes(const QString& text) {
    QStringList items;
    Cursor at(text);
    at.skipSpaces();
    while (!at.atEnd()) {
        items.append(at.peek() == kQuote ? quotedItem(at) : plainItem(at));
        at.skipSpaces();
        if (at.peek() == kDelimiter) {
            // Only a comma with nothing after it adds the empty item here: "A," gives two items,
            // but "A, " gives one.
            if (at.peek(1).isNull()) items.append(QString());
            at.advance();
            at.skipSpaces();
        }
    }
    return items;
}

}  // namespace ph
