/*
 * Small database calls that share one pattern: take the main connection, fetch the statement for
 * its engine from the session catalogue, and run it on a local query. A scratch list is built by
 * clearing its key with LimpaClausulaIn and then calling InsereClausulaIn once per value. Except
 * for the logo, failures reach the caller as errors.
 */
#include "session/server_routines.h"

#include "platform/data/query.h"
#include "platform/data/sql_catalogue.h"
#include "platform/errors.h"
#include "session/global_library.h"

namespace {

const QString kSubsystem = QStringLiteral("session");

QString statement(const char* name, const ph::Connection& connection) {
    return ph::sqlText(kSubsystem, QString::fromLatin1(name), connection.engine());
}

// The statement that writes a value of the given type code, or none.
const char* insertStatementFor(quint16 type) {
    // The six numeric codes share one statement and the two string codes another. A type without a
    // case gives nullptr, which InsereClausulaIn turns into its error.
    switch (type) {
    case ph::varSmallint:
    case ph::varInteger:
    case ph::varSingle:
    case ph::varDouble:
    case ph::varCurrency:
    case ph::varByte: return "insere_clausula_in_numero";
    case ph::varDate: return "insere_clausula_in_data";
    case ph::varString:
    case ph::varUString: return "insere_clausula_in_caracter";
    default: return nullptr;
    }
}

}  // namespace

QDateTime DataHoraServidor() {
    ph::Connection& connection = mainConnection();
    ph::Query q(connection);
    q.setSql(statement("data_hora_servidor", connection));
    const ph::ResultSet rows = q.open();
    // The column is looked up by name, and a negative index means it is absent; both checks come
    // before the row is touched.
    const int column = rows.fieldIndex(QStringLiteral("Data"));
    if (rows.rows.isEmpty() || column < 0)
        throw ph::DatabaseError(QStringLiteral("O servidor não informou a data e hora."));
    return rows.rows.first()[column].toDateTime();
}

bool EmpresaSelecionadaExiste() {
    ph::Connection& connection = mainConnection();
    ph::Query q(connection);
    q.setSql(statement("empresa_selecionada", connection));
    return !q.open().rows.isEmpty();
}

std::optional<QImage> LogotipoEmpresa() {
    // The connection is fetched inside the try as well, so a library that is not started also ends
    // as no logo.
    try {
        ph::Connection& connection = mainConnection();
        ph::Query q(connection);
        q.setSql(statement("logotipo_empresa", connection));
        const ph::ResultSet rows = q.open();
        if (rows.rows.isEmpty() || rows.rows.first()[0].isNull()) return std::nullopt;
        QImage image;
        // The format is fixed to BMP, so an image stored in another format counts as no logo.
        if (!image.loadFromData(rows.rows.first()[0].value().toByteArray(), "BMP")) return std::nullopt;
        return image;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void LimpaClausulaIn(qint32 Chave) {
    ph::Connection& connection = mainConnection();
    ph::Query q(connection);
    q.setSql(statement("limpa_clausula_in", connection));
    q.declareParam(QStringLiteral("Chave"), ph::ParamType::Integer);
    q.setParam(QStringLiteral("Chave"), Chave);
    q.execSql();
}

void InsereClausulaIn(qint32 Chave, const ph::Variant& Dados) {
    // The type is settled before the connection is asked for, so a bad value raises its own error
    // even when there is no connection.
    const char* name = insertStatementFor(Dados.type());
    if (!name) throw ph::Error(QStringLiteral("Tipo de dado inválido!"));
    ph::Connection& connection = mainConnection();
    ph::Query q(connection);
    q.setSql(statement(name, connection));
    q.declareParam(QStringLiteral("CHAVE"), ph::ParamType::Integer);
    q.setParam(QStringLiteral("CHAVE"), Chave);
    // DADOS is given no declared type, unlike CHAVE, because it may be a number, a date or text.
    q.setParam(QStringLiteral("DADOS"), Dados);
    q.execSql();
}
