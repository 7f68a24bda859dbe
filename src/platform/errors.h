#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace ph {

// Base of every error the library raises; carries the text shown to the user.
class Error : public std::exception {
public:
    explicit Error(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// An error reported by the database, with the database's own message.
class DatabaseError : public Error {
public:
    using Error::Error;
};

// Text that is not a valid number or date.
class ConversionError : public Error {
public:
    using Error::Error;
};

// Unwinds the current event without showing anything.
class AbortError : public Error {
public:
    AbortError() : Error(QString()) {}
};

}  // namespace ph
