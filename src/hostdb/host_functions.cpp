#include "hostdb/host_functions.h"

#include "hostdb/host_database.h"
#include "platform/data/variant.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStringList>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ph::hostdb {

namespace {

// The statements the functions run, prepared once per connection: a
// function runs once per row of the statement calling it, and preparing
// cost more than running. The connection owns them: they are finalized as it
// closes (finalizeStatements). None of them calls a host function, so a
// statement is never run again from inside its own run.
class PreparedStatements {
public:
    // The statement for `sql`, a literal (known by its address), prepared on
    // first use; null when it does not prepare.
    sqlite3_stmt* get(sqlite3* db, const char* sql) {
        sqlite3_stmt*& stmt = statements_[sql];
        if (!stmt && sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
        return stmt;
    }

private:
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// What the functions' lookups found, kept while the database they read
// cannot have changed: a statement calls a function once per row, and the
// report's statements call the destination function several times for each
// reading with the same arguments. The values are kept only while the
// connection reads one snapshot of the database and has nothing uncommitted
// (which a rollback could take back), and they are dropped when another
// snapshot is read (the pager's data version), when the connection has
// written (its change count) and when the statements running are not the
// same runs as before.
class LookupCache {
public:
    // The values found before for `key`; null when they have to be looked up.
    const QStringList* find(sqlite3* db, const QByteArray& key) {
        usable_ = current(db);
        if (!usable_) return nullptr;
        const auto found = values_.constFind(key);
        return found == values_.cend() ? nullptr : &*found;
    }
    // Keeps what the lookup after the last find() found.
    void keep(const QByteArray& key, const QStringList& values) {
        if (!usable_) return;
        if (values_.size() >= kMaxEntries) values_.clear();
        values_.insert(key, values);
    }

private:
    // A statement asks again for what it asked for a row before: a few
    // rows are enough, and the memory stays small.
    static constexpr qsizetype kMaxEntries = 4096;

    struct Run {
        sqlite3_stmt* statement;
        int number;  // how many times the statement has run
        bool operator==(const Run&) const = default;
    };
    struct State {
        std::vector<Run> runs;
        sqlite3_int64 changes = -1;
        unsigned version = 0;
        bool operator==(const State&) const = default;
    };

    // Drops the values when they may be out of date; false while they cannot be kept.
    bool current(sqlite3* db) {
        if (sqlite3_txn_state(db, "main") != SQLITE_TXN_READ ||
            sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &state_.version) != SQLITE_OK) {
            values_.clear();
            return false;
        }
        state_.runs.clear();
        for (sqlite3_stmt* stmt = sqlite3_next_stmt(db, nullptr); stmt; stmt = sqlite3_next_stmt(db, stmt))
            if (sqlite3_stmt_busy(stmt))
                state_.runs.push_back({stmt, sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_RUN, 0)});
        state_.changes = sqlite3_total_changes64(db);
        if (state_ != kept_) {
            values_.clear();
            kept_ = state_;
        }
        return true;
    }

    QHash<QByteArray, QStringList> values_;
    State kept_;  // what held when the values were found
    State state_;  // reused, not to allocate on every call
    bool usable_ = false;
};

struct Session {
    QString user;
    double company = 0;
    bool nls = false;  // after SET_NLS_PARAMETERS: comma decimals, day/month/year dates
    PreparedStatements statements;
    LookupCache lookups;
    bool roleRefused = false;  // the role's grants are missing: the host's tables are out of reach
    bool internal = false;  // a statement of the stand-in's own functions is running

    QChar decimalSeparator() const { return nls ? QLatin1Char(',') : QLatin1Char('.'); }
    QChar groupSeparator() const { return nls ? QLatin1Char('.') : QLatin1Char(','); }
};

Session& session(sqlite3_context* ctx) { return *static_cast<Session*>(sqlite3_user_data(ctx)); }

QString text(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p) : QString();
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, const QString& message) {
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

void resultNumber(sqlite3_context* ctx, double v) {
    if (v == std::floor(v) && std::fabs(v) < 9.0e15) sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(v));
    else sqlite3_result_double(ctx, v);
}

// One run of a prepared statement: it is reset and its values cleared
// however the run ends, ready for the next call.
class Statement {
public:
    Statement(sqlite3_context* ctx, const char* sql)
        : stmt_(session(ctx).statements.get(sqlite3_context_db_handle(ctx), sql)) {}
    ~Statement() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    void bind(int i, sqlite3_value* v) { sqlite3_bind_value(stmt_, i, v); }
    void bind(int i, const QString& s) {
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text(stmt_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    bool step() {
        result_ = sqlite3_step(stmt_);
        return result_ == SQLITE_ROW;
    }
    // Whether the last step() ended the rows, rather than failing.
    bool done() const { return result_ == SQLITE_DONE; }
    QString column(int i) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return p ? QString::fromUtf8(p) : QString();
    }

private:
    sqlite3_stmt* stmt_;
    int result_ = SQLITE_OK;
};

// A lookup's statement and arguments, each argument with its type: 1 and
// '1' find different rows.
QByteArray lookupKey(const char* sql, const QVector<sqlite3_value*>& args, const QStringList& textArgs) {
    QByteArray key(reinterpret_cast<const char*>(&sql), sizeof sql);
    const auto append = [&key](char type, const void* data, int size) {
        key.append(type);
        key.append(reinterpret_cast<const char*>(&size), sizeof size);
        key.append(static_cast<const char*>(data), size);
    };
    for (sqlite3_value* v : args) {
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 i = sqlite3_value_int64(v);
            append('i', &i, sizeof i);
            break;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(v);
            append('f', &d, sizeof d);
            break;
        }
        case SQLITE_TEXT: append('t', sqlite3_value_text(v), sqlite3_value_bytes(v)); break;
        case SQLITE_BLOB: append('b', sqlite3_value_blob(v), sqlite3_value_bytes(v)); break;
        default: append('n', nullptr, 0);
        }
    }
    for (const QString& s : textArgs) {
        const QByteArray utf8 = s.toUtf8();
        append('t', utf8.constData(), int(utf8.size()));
    }
    return key;
}

// The first column of every row a function's lookup finds.
QStringList columnValues(sqlite3_context* ctx, const char* sql, const QVector<sqlite3_value*>& args,
                         const QStringList& textArgs = {}) {
    Session& s = session(ctx);
    const QByteArray key = lookupKey(sql, args, textArgs);
    if (const QStringList* found = s.lookups.find(sqlite3_context_db_handle(ctx), key)) return *found;
    const QScopedValueRollback internal(s.internal, true);
    Statement st(ctx, sql);
    QStringList values;
    if (!st.ok()) return values;
    int i = 1;
    for (sqlite3_value* v : args) st.bind(i++, v);
    for (const QString& text : textArgs) st.bind(i++, text);
    while (st.step()) values << st.column(0);
    if (st.done()) s.lookups.keep(key, values);
    return values;
}

void setEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv) {
    session(ctx).company = isNull(argv[0]) ? 0 : sqlite3_value_double(argv[0]);
    sqlite3_result_null(ctx);
}

void getEmpresa(sqlite3_context* ctx, int, sqlite3_value**) { resultNumber(ctx, session(ctx).company); }

void setNlsParameters(sqlite3_context* ctx, int, sqlite3_value**) {
    session(ctx).nls = true;
    sqlite3_result_null(ctx);
}

// A national-language parameter of the session, as Oracle's view
// NLS_SESSION_PARAMETERS gives it; null for a parameter the stand-in lacks.
void nlsSessionParameter(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString name = text(argv[0]).toUpper();
    const bool nls = session(ctx).nls;
    if (name == QLatin1String("NLS_NUMERIC_CHARACTERS"))
        return resultText(ctx, nls ? QStringLiteral(",.") : QStringLiteral(".,"));
    if (name == QLatin1String("NLS_DATE_FORMAT"))
        return resultText(ctx, nls ? QStringLiteral("DD/MM/RRRR") : QStringLiteral("DD-MON-RR"));
    sqlite3_result_null(ctx);
}

void setRole(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString role = text(argv[0]).toUpper();
    const QStringList digests = columnValues(ctx, "SELECT SENHA_HASH FROM PAPEL WHERE PAPEL = ?", {}, {role});
    Session& s = session(ctx);
    s.roleRefused = true;
    if (digests.isEmpty()) return resultError(ctx, QStringLiteral("ORA-01919: role '%1' does not exist").arg(role));
    if (digests.first() != passwordDigest(text(argv[1])))
        return resultError(ctx, QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role));
    s.roleRefused = false;
    sqlite3_result_null(ctx);
}

void permissaoEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QStringList rows =
        columnValues(ctx, "SELECT 1 FROM PERMISSAO_EMPRESA WHERE USUARIO = ? AND CODIGO_EMPRESA = ?", {},
                     {session(ctx).user, text(argv[0])});
    sqlite3_result_int(ctx, rows.isEmpty() ? 0 : 1);
}

void userName(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, session(ctx).user); }

void sysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    const QStringList offset = columnValues(ctx, "SELECT DESLOCAMENTO_SEGUNDOS FROM RELOGIO_SERVIDOR", {});
    const qint64 seconds = offset.isEmpty() ? 0 : offset.first().toLongLong();
    resultText(ctx, ph::storedDateText(ph::naiveDateTime(QDateTime::currentDateTime()).addSecs(seconds)));
}

// Dates as stored, without a time zone: these functions run once per row.
QDateTime dateOf(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? ph::parseStoredDateTime(QString::fromUtf8(p, sqlite3_value_bytes(v))) : QDateTime();
}

// The interval between two date-times, in days.
void diferencaDataHora(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const QDateTime from = dateOf(argv[0]);
    const QDateTime to = dateOf(argv[1]);
    if (!from.isValid() || !to.isValid()) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, double(from.secsTo(to)) / 86400.0);
}

// VORTA.HORAS: an interval in days as whole hours plus the minutes over 100
// (24 h 57 min is 24.57), minutes rounded and 60 of them carried into the
// hour. The report prints it with two decimals and ':' for the decimal comma,
// so the decimals read as minutes.
void horas(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const double days = sqlite3_value_double(argv[0]);
    const qint64 minutes = qRound64(std::abs(days) * 24 * 60);
    const qint64 wholeHours = minutes / 60;
    const double hours = double(wholeHours) + double(minutes % 60) / 100;
    sqlite3_result_double(ctx, days < 0 ? -hours : hours);
}

void toChar(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const Session& s = session(ctx);
    resultText(
        ctx, oracleNumberText(sqlite3_value_double(argv[0]), text(argv[1]), s.decimalSeparator(), s.groupSeparator()));
}

// Day/month/year text as the session reads it once its national-language
// settings are applied.
void toDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString value = text(argv[0]).trimmed();
    if (value.isEmpty()) return sqlite3_result_null(ctx);  // Oracle's empty text is null
    QDateTime dt;
    if (session(ctx).nls) {
        const QDate day = QDate::fromString(value.left(10), QStringLiteral("dd/MM/yyyy"));
        const QString rest = value.mid(10);
        const QTime time = rest.isEmpty() ? QTime(0, 0) : QTime::fromString(rest, QStringLiteral(" HH:mm:ss"));
        if (day.isValid() && time.isValid()) dt = ph::naiveDateTime(day, time);
    }
    if (!dt.isValid()) return resultError(ctx, QStringLiteral("ORA-01843: not a valid month"));
    resultText(ctx, ph::storedDateText(dt));
}

// The destinations a half carcass (band A or B) or the whole carcass (AB:
// both halves) conforms to, by priority.
void concatenaDestino(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const QString band = argc > 1 && !isNull(argv[1]) ? text(argv[1]).toUpper() : QStringLiteral("AB");
    QStringList codes;
    if (band == QLatin1String("A") || band == QLatin1String("B")) {
        codes = columnValues(ctx,
                             "SELECT D.SIGLA FROM REGISTRO_ABATE_DESTINO R JOIN DESTINO_ABATE D"
                             " ON D.ID_DESTINO_ABATE = R.ID_DESTINO_ABATE"
                             " WHERE R.ID_REGISTRO_ABATE = ? AND R.BANDA = ? ORDER BY D.PRIORIDADE, D.SIGLA",
                             {argv[0]}, {band});
    } else {
        codes = columnValues(ctx,
                             "SELECT D.SIGLA FROM REGISTRO_ABATE_DESTINO R JOIN DESTINO_ABATE D"
                             " ON D.ID_DESTINO_ABATE = R.ID_DESTINO_ABATE"
                             " WHERE R.ID_REGISTRO_ABATE = ? GROUP BY D.ID_DESTINO_ABATE"
                             " HAVING COUNT(DISTINCT R.BANDA) = 2 ORDER BY D.PRIORIDADE, D.SIGLA",
                             {argv[0]});
    }
    if (codes.isEmpty()) return sqlite3_result_null(ctx);
    resultText(ctx, codes.join(QStringLiteral(", ")));
}

// The anomaly codes of a control point, for one band or both (AB), separated by commas.
void concatenaAnomalias(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const QString band = isNull(argv[4]) ? QStringLiteral("AB") : text(argv[4]).toUpper();
    const QStringList codes =
        columnValues(ctx,
                     "SELECT CODIGO_MOTIVO FROM HISTORICO_ANOMALIA WHERE ID_REGISTRO_ABATE = ? AND PONTO_CONTROLE = ?"
                     " AND (? = 'AB' OR BANDA = ?) GROUP BY CODIGO_MOTIVO ORDER BY MIN(ID_HISTORICO_ANOMALIA)",
                     {argv[0], argv[1]}, {band, band});
    if (codes.isEmpty()) return sqlite3_result_null(ctx);
    resultText(ctx, codes.join(QLatin1Char(',')));
}

// The first value a lookup by the function's argument finds, or null.
void firstValue(sqlite3_context* ctx, const char* sql, sqlite3_value* argument) {
    const QStringList v = columnValues(ctx, sql, {argument});
    if (v.isEmpty()) return sqlite3_result_null(ctx);
    resultText(ctx, v.first());
}

void nomePecuaristaLote(sqlite3_context* ctx, int, sqlite3_value** argv) {
    firstValue(ctx,
               "SELECT E.NOME FROM LOTE_ABATE L JOIN ENTIDADE E"
               " ON E.ID_ENTIDADE = L.ID_ENTIDADE_PECUARISTA WHERE L.ID_LOTE_ABATE = ?",
               argv[0]);
}

void propriedadeRuralLote(sqlite3_context* ctx, int, sqlite3_value** argv) {
    firstValue(ctx,
               "SELECT P.NOME FROM LOTE_ABATE L JOIN PROPRIEDADE_RURAL P"
               " ON P.ID_PROPRIEDADE_RURAL = L.ID_PROPRIEDADE_RURAL WHERE L.ID_LOTE_ABATE = ?",
               argv[0]);
}

// UPPER and LOWER for every letter, accented ones included, as the host's
// database converts them (SQLite's own only know A to Z).
void upper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    resultText(ctx, text(argv[0]).toUpper());
}

// Oracle's TRANSLATE(text, from, to): each character of `from` becomes the
// one at its place in `to`, or goes when `to` is shorter; null in, null out.
void translate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1]) || isNull(argv[2])) return sqlite3_result_null(ctx);
    const QString from = text(argv[1]);
    const QString to = text(argv[2]);
    QString out;
    for (const QChar c : text(argv[0])) {
        const qsizetype at = from.indexOf(c);
        if (at < 0) out += c;
        else if (at < to.size()) out += to[at];
    }
    resultText(ctx, out);
}

void lower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    resultText(ctx, text(argv[0]).toLower());
}

// After a refused role the session has none of the role's grants: every
// statement on a table of the host's fails, as on the host's database.
int authorize(void* state, int action, const char* table, const char*, const char*, const char*) {
    const auto& s = *static_cast<const Session*>(state);
    if (!s.roleRefused || s.internal) return SQLITE_OK;
    const bool touchesTable =
        action == SQLITE_READ || action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE;
    return touchesTable && table && qstrncmp(table, "sqlite_", 7) != 0 ? SQLITE_DENY : SQLITE_OK;
}

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

void add(sqlite3* db, const char* name, int argc, Function f, Session* s, void (*destroy)(void*) = nullptr) {
    const int flags = SQLITE_UTF8;
    sqlite3_create_function_v2(db, name, argc, flags, s, f, nullptr, nullptr, destroy);
}

}  // namespace

QString oracleNumberText(double value, const QString& format, QChar decimal, QChar group) {
    QString mask = format.toUpper();
    const bool fillMode = mask.startsWith(QLatin1String("FM"));
    if (fillMode) mask = mask.mid(2);
    const int d = mask.indexOf(QLatin1Char('D'));
    const QString intMask = d < 0 ? mask : mask.left(d);
    const QString fracMask = d < 0 ? QString() : mask.mid(d + 1);

    const int decimals = int(fracMask.size());
    const QString fixed = QString::number(std::fabs(value), 'f', decimals);
    QString intDigits = fixed.section(QLatin1Char('.'), 0, 0);
    QString fracDigits = decimals > 0 ? fixed.section(QLatin1Char('.'), 1, 1) : QString();
    const bool negative = value < 0 && fixed.contains(QRegularExpression(QStringLiteral("[1-9]")));

    const int digitSlots = int(intMask.count(QLatin1Char('9')) + intMask.count(QLatin1Char('0')));
    const int firstZero = int(intMask.indexOf(QLatin1Char('0')));
    int minDigits = 0;
    if (firstZero >= 0)
        for (int i = firstZero; i < intMask.size(); ++i)
            if (intMask[i] == QLatin1Char('0') || intMask[i] == QLatin1Char('9')) ++minDigits;
    if (intDigits == QLatin1String("0") && minDigits == 0 && decimals > 0) intDigits.clear();
    if (intDigits.size() > digitSlots) return QString(digitSlots + decimals + (decimals ? 2 : 1), QLatin1Char('#'));
    while (intDigits.size() < minDigits) intDigits.prepend(QLatin1Char('0'));

    // Group separators stand where the mask has G, counted from the right.
    QString grouped;
    int di = int(intDigits.size()) - 1;
    for (int mi = int(intMask.size()) - 1; mi >= 0 && di >= 0; --mi) {
        const QChar m = intMask[mi];
        if (m == QLatin1Char('G')) grouped.prepend(group);
        else grouped.prepend(intDigits[di--]);
    }
    while (di >= 0) grouped.prepend(intDigits[di--]);
    if (grouped.startsWith(group)) grouped.remove(0, 1);

    // Fill mode drops the trailing zeros that stand under a 9.
    if (fillMode) {
        int keep = int(fracDigits.size());
        while (keep > 0 && fracMask[keep - 1] == QLatin1Char('9') && fracDigits[keep - 1] == QLatin1Char('0')) --keep;
        fracDigits.truncate(keep);
    }
    QString out = grouped;
    if (d >= 0) out += decimal + fracDigits;
    if (negative) out.prepend(QLatin1Char('-'));
    else if (!fillMode) out.prepend(QLatin1Char(' '));
    return out;
}

void finalizeStatements(sqlite3* db) {
    while (sqlite3_stmt* stmt = sqlite3_next_stmt(db, nullptr)) sqlite3_finalize(stmt);
}

void registerHostFunctions(sqlite3* db, const QString& user) {
    auto owned = std::make_unique<Session>();
    owned->user = user;
    Session* s = owned.release();
    // The first function owns the session state; SQLite frees it with the connection.
    add(db, "PKG_VORTA_SET_EMPRESA", 1, setEmpresa, s, [](void* p) { delete static_cast<Session*>(p); });
    add(db, "PKG_VORTA_GET_EMPRESA", 0, getEmpresa, s);
    add(db, "SET_NLS_PARAMETERS", 0, setNlsParameters, s);
    add(db, "NLS_SESSION_PARAMETER", 1, nlsSessionParameter, s);
    add(db, "SET_ROLE", 2, setRole, s);
    add(db, "PERMISSAO_EMPRESA", 1, permissaoEmpresa, s);
    add(db, "USER_NAME", 0, userName, s);
    add(db, "SYSDATE", 0, sysdate, s);
    add(db, "DIFERENCA_DATA_HORA", 2, diferencaDataHora, s);
    add(db, "HORAS", 1, horas, s);
    add(db, "TO_CHAR", 2, toChar, s);
    add(db, "TO_DATE", 1, toDate, s);
    add(db, "CONCATENA_DESTINO", 1, concatenaDestino, s);
    add(db, "CONCATENA_DESTINO", 2, concatenaDestino, s);
    add(db, "CONCATENA_ANOMALIAS_PONTO_CTRL", 5, concatenaAnomalias, s);
    add(db, "NOME_PECUARISTA_LOTE", 1, nomePecuaristaLote, s);
    add(db, "PROPRIEDADE_RURAL_LOTE", 1, propriedadeRuralLote, s);
    add(db, "UPPER", 1, upper, s);
    add(db, "LOWER", 1, lower, s);
    add(db, "TRANSLATE", 3, translate, s);
    finalizeStatementsOnClose(db);
    sqlite3_set_authorizer(db, authorize, s);
}

void finalizeStatementsOnClose(sqlite3* db) {
    // SQLite calls the trace hook with SQLITE_TRACE_CLOSE before it checks for open statements.
    sqlite3_trace_v2(
        db, SQLITE_TRACE_CLOSE,
        [](unsigned, void*, void* connection, void*) {
            finalizeStatements(static_cast<sqlite3*>(connection));
            return 0;
        },
        nullptr);
}

}  // namespace ph::hostdb
