#include "hostdb/host_functions.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/errors.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

// A session on the stand-in compares and converts text as the host's
// database does.
TEST(HostSession, TreatsTextAsTheHostDatabaseDoes) {
    ph::test::TestDatabase db;
    ph::Connection connection(QStringLiteral("teste"));
    db.configure(connection);
    const auto scalar = [&connection](const QString& sql) {
        ph::Query q(connection);
        q.setSql(sql);
        return q.open().rows.first()[0].value().toString();
    };
    EXPECT_EQ(scalar(QStringLiteral("SELECT 'alcatra' LIKE 'A%'")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT UPPER('pá d''água')")), QStringLiteral("PÁ D'ÁGUA"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LOWER('ACÉM')")), QStringLiteral("acém"));
    // A double-quoted name is an identifier: a misspelt one fails.
    ph::Query misspelt(connection);
    misspelt.setSql(QStringLiteral("SELECT \"NAO_EXISTE\" FROM EMPRESA"));
    EXPECT_THROW(misspelt.open(), ph::DatabaseError);
}

TEST(HostFunctions, FormatNumbersWithOraclesMasks) {
    const struct {
        double value;
        const char* mask;
        const char* text;
    } cases[] = {
        {24.5, "FM999900D00", "24,50"},    {1234.5, "FM999G999G999D90", "1.234,50"},
        {5.8, "FM999G999G999D90", "5,80"}, {0.5, "FM999900D00", "00,50"},
        {7, "00", " 07"},                  {12, "0000", " 0012"},
        {123, "00", "###"},                {-3.456, "FM999900D00", "-03,46"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ph::hostdb::oracleNumberText(c.value, QString::fromLatin1(c.mask), QLatin1Char(','), QLatin1Char('.')),
                  QString::fromUtf8(c.text))
            << c.value << " " << c.mask;
}

}  // namespace
