#pragma once

#include "platform/data/connection.h"
#include "platform/data/variant.h"

#include <QDate>
#include <QStringList>
#include <QVector>
#include <optional>

namespace ph {

// The report's three lists as typed, one value per line.
struct TypedLists {
    QStringList qualifications;
    QStringList lots;
    QStringList chambers;
};

// A line of a list that a run must not take, and the message that names it.
struct RefusedLine {
    enum class List { Qualifications, Lots, Chambers };
    List list = List::Qualifications;
    int line = 0;  // counted from 0
    QString message;
};

// What the parameter window's lookups offer for the company of the chosen
// line and the slaughter day, to check typed lists against before a run:
// a value the lookup would not offer (a code that does not exist, a lot or a
// chamber that is not of that day) would only make the report come out empty.
// Codes are compared without their blanks; qualification codes whatever the
// case, taking the database's spelling. Lots and chambers are compared as
// the integers the filters write; a line that is no integer is left to the
// filters, which refuse it.
class OfferedCodes {
public:
    OfferedCodes(Connection& connection, qint64 codigoEmpresa, const QDate& dataAbate);

    // The lines with each qualification code spelled as the database has it;
    // a line that matches no code stays as typed.
    QStringList spelledQualifications(const QStringList& lines);
    // The first line, list by list, that its lookup would not offer, or none.
    std::optional<RefusedLine> firstRefused(const TypedLists& lists);

private:
    // The codes (second column) a lookup statement offers, the lookup's
    // scratch key of codes to leave out cleared first.
    QVector<Variant> offered(const QString& sql, qint32 excludedKey) const;
    const QStringList& qualifications();
    // The database's spelling of the qualification code on a line, if any.
    std::optional<QString> spelling(const QString& line);

    Connection& connection_;
    qint64 codigoEmpresa_;
    QDate dataAbate_;
    std::optional<QStringList> qualifications_;
};

}  // namespace ph
