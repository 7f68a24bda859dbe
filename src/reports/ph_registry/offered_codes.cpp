/*
 * Checks typed qualification, lot and chamber lines against the codes that the lookup statements
 * return for one company and day. Qualification codes are read once per object and kept, while
 * lots and chambers are queried again at each check. Respelling and refusing share one matching
 * routine, so a qualification line that can be respelled is also one that is accepted. The check
 * stops at the first refused line, taking qualifications before lots and lots before chambers.
 */
#include "reports/ph_registry/offered_codes.h"

#include "platform/core/format_settings.h"
#include "platform/core/shown_value.h"
#include "platform/data/query.h"
#include "platform/errors.h"
#include "reports/ph_registry/report_statements.h"
#include "session/server_routines.h"

#include <QSet>
#include <algorithm>

namespace ph {

namespace {

// The integer a lot or chamber line stands for, as the filters read it; none
// for a line that is no integer.
std::optional<qint64> integerOf(const QString& line) {
    try {
        return FormatSettings::process().strToInt(line);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// Lets firstRefused skip the database when a list is empty or holds no integer, since no line of
// it could then be refused here.
bool hasInteger(const QStringList& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const QString& line) { return integerOf(line).has_value(); });
}

}  // namespace

OfferedCodes::OfferedCodes(Connection& connection, qint64 codigoEmpresa, const QDate& dataAbate)
    : connection_(connection), codigoEmpresa_(codigoEmpresa), dataAbate_(dataAbate) {}

QVector<Variant> OfferedCodes::offered(const QString& sql, qint32 excludedKey) const {
    LimpaClausulaIn(excludedKey);
    Query query(connection_);
    query.setSql(sql);
    QVector<Variant> codes;
    // Index 1 is the second column; value() yields a default Variant, rather than failing, for a
    // row that is too short.
    for (const QVector<Variant>& row : query.open().rows) codes << row.value(1);
    return codes;
}

const QStringList& OfferedCodes::qualifications() {
    // The optional tells a list not read yet from one that came back empty, so an empty result is
    // not queried again.
    if (!qualifications_) {
        qualifications_.emplace();
        for (const Variant& code : offered(qualificationLookupSql(connection_.engine()), kQualificationLookupKey))
            *qualifications_ << code.toString();
    }
    return *qualifications_;
}

std::optional<QString> OfferedCodes::spelling(const QString& line) {
    const QString code = line.trimmed();
    // A code that differs only in case from another is taken as typed.
    if (qualifications().contains(code)) return code;
    // If both AB and Ab are offered, a typed ab takes whichever the statement returned first.
    for (const QString& offered : qualifications())
        if (offered.compare(code, Qt::CaseInsensitive) == 0) return offered;
    return std::nullopt;
}

QStringList OfferedCodes::spelledQualifications(const QStringList& lines) {
    QStringList spelled = lines;
    for (QString& line : spelled) {
        // Blank lines stay in place, so the result has as many lines as the input and a line
        // number means the same in both.
        if (line.trimmed().isEmpty()) continue;
        if (const std::optional<QString> code = spelling(line)) line = *code;
    }
    return spelled;
}

std::optional<RefusedLine> OfferedCodes::firstRefused(const TypedLists& lists) {
    for (int index = 0; index < lists.qualifications.size(); ++index) {
        const QString& line = lists.qualifications[index];
        if (!line.trimmed().isEmpty() && !spelling(line))
            return RefusedLine{RefusedLine::List::Qualifications, index,
                               QStringLiteral("Habilitação '%1' não encontrada entre as habilitações de abate.")
                                   .arg(shownValue(line.trimmed()))};
    }

    const QString dia = FormatSettings::process().dateToStr(dataAbate_);
    const struct {
        RefusedLine::List list;
        const QStringList& lines;
        QString (*sql)(Engine, qint64, const QString&);
        qint32 excludedKey;
        QString refusal;
    } numbered[] = {
        {RefusedLine::List::Lots, lists.lots, &lotLookupSql, kLotLookupKey,
         QStringLiteral("Lote '%1' não encontrado entre os lotes abatidos em %2 pela empresa da linha escolhida.")},
        {RefusedLine::List::Chambers, lists.chambers, &chamberLookupSql, kChamberLookupKey,
         QStringLiteral(
             "Câmara '%1' não encontrada entre as câmaras com abertura em %2 na empresa da linha escolhida.")},
    };
    for (const auto& list : numbered) {
        if (!hasInteger(list.lines)) continue;
        QSet<qint64> codes;
        // The codes become integers so that they compare by value with the typed lines, not by
        // their text.
        for (const Variant& code : offered(list.sql(connection_.engine(), codigoEmpresa_, dia), list.excludedKey))
            codes.insert(qint64(code.toDouble()));
        for (int index = 0; index < list.lines.size(); ++index) {
            const std::optional<qint64> code = integerOf(list.lines[index]);
            if (code && !codes.contains(*code))
                return RefusedLine{list.list, index, list.refusal.arg(shownValue(list.lines[index].trimmed()), dia)};
        }
    }
    return std::nullopt;
}

}  // namespace ph
