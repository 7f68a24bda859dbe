#pragma once

#include "platform/data/variant.h"

#include <QDateTime>
#include <QImage>
#include <optional>

// Small routines on the main connection; each runs one statement on a query
// of its own and releases it before returning, also on failure.

// The database server's clock, read anew each time.
QDateTime DataHoraServidor();

// The logo of the company selected in the session, or none when there is no
// logo, no company row or the bytes are not a bitmap. Never raises.
std::optional<QImage> LogotipoEmpresa();

// Whether the company selected in the session has a row in the companies'
// table (selecting one accepts any code).
bool EmpresaSelecionadaExiste();

// Clears the scratch list of a key.
void LimpaClausulaIn(qint32 Chave);

// Writes one scratch row under a key; the value's type code picks the column
// (numbers to NUMERO, date-times to DATA, text to CARACTER). Any other type
// raises "Tipo de dado inválido!" before anything is sent.
void InsereClausulaIn(qint32 Chave, const ph::Variant& Dados);
