/*
 * Checks how the data module sets up a database session and how column types and parameters pass
 * through its connections. The fixture configures the main connection without opening it, so each
 * test can set parameters or spoil the role first. Statements sent after the login are traced,
 * which lets the tests check both their order and the state in which the session ends. Two tests
 * need no database and call the company parsing and the type mapping directly.
 */
#include "hostdb/host_database.h"
#include "platform/data/query.h"
#include "platform/errors.h"
#include "session/global_library.h"
#include "support/statement_trace.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

using ph::test::TestDatabase;

// A data module on a test database whose statements are traced.
struct SessionFixture : ::testing::Test {
    TestDatabase db;
    TGlobal_Library module{nullptr};
    ph::test::StatementTrace trace;

    void SetUp() override {
        db.configure(module.DBXConnection);
        // This runs on the new SQLite handle before the module's own set-up statements. The trace
        // is attached after openSession(), so it covers the role, language and company steps but
        // not the login.
        module.DBXConnection.setSqliteSetup([this](QSqlDatabase& d, const ph::Connection& c) {
            ph::hostdb::openSession(d, c.userName(), c.password());
            trace.attach(d);
        });
    }

    // Without a row the result is an invalid QVariant, whose toInt() is 0, the same number as for
    // a session without a company.
    QVariant scalar(const QString& sql) {
        ph::Query q(module.DBXConnection);
        q.setSql(sql);
        const ph::ResultSet r = q.open();
        return r.rows.isEmpty() ? QVariant() : r.rows.first()[0].value();
    }

    // The text may stand anywhere in the statement, not just at its start; the first statement
    // that holds it counts, and -1 means none does.
    int indexOf(const QString& prefix) const {
        const QStringList& s = trace.statements();
        for (int i = 0; i < s.size(); ++i)
            if (s[i].contains(prefix)) return i;
        return -1;
    }
};

TEST_F(SessionFixture, AfterConnectEnablesTheRoleThenTheLanguageSettingsThenTheCompany) {
    module.DBXConnection.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("12"));
    module.DBXConnection.open();

    const int role = indexOf(QStringLiteral("SET_ROLE('VORTA_USER'"));
    const int nls = indexOf(QStringLiteral("SET_NLS_PARAMETERS()"));
    const int company = indexOf(QStringLiteral("PKG_VORTA_SET_EMPRESA("));
    // A missing role statement gives -1, which would pass the comparison below, so it is ruled out
    // first. For the other two a -1 fails the comparisons by itself.
    ASSERT_GE(role, 0);
    EXPECT_LT(role, nls);
    EXPECT_LT(nls, company);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PKG_VORTA_GET_EMPRESA()")).toInt(), 12);
    // The language settings give the comma as decimal separator.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TO_CHAR(1.5, 'FM90D00')")).toString(), QStringLiteral("1,50"));
}

TEST_F(SessionFixture, ARefusedRoleStopsTheSetUpAndLeavesTheConnectionOpen) {
    QSqlDatabase raw = db.raw();
    // The database now expects another role password than the one the module sends, so the first
    // step of the set-up fails.
    ph::hostdb::setRolePassword(raw, QStringLiteral("OUTRASENHA"));
    module.DBXConnection.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("12"));

    try {
        module.DBXConnection.open();
        FAIL() << "the refused role must fail the connect";
    } catch (const ph::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ORA-01979"))) << e.what();
        EXPECT_FALSE(e.message().contains(QString::fromLatin1(ph::test::kTestRolePassword)));
    }
    // The login itself succeeded and only the set-up after it failed, so the connection counts as
    // connected and can still be queried.
    EXPECT_TRUE(module.DBXConnection.isConnected());
    EXPECT_EQ(indexOf(QStringLiteral("SET_NLS_PARAMETERS()")), -1);
    EXPECT_EQ(indexOf(QStringLiteral("PKG_VORTA_SET_EMPRESA(")), -1);
    // The parameter asks for company 12, but the step that would set it was never reached.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PKG_VORTA_GET_EMPRESA()")).toInt(), 0);
}

TEST_F(SessionFixture, ARolePasswordThatIsNotAnIdentifierIsRefusedBeforeAnythingIsSent) {
    // The environment belongs to the whole process, so the value is kept and put back for the
    // tests that follow.
    const QByteArray saved = qgetenv("PHREGISTRY_ROLE_PASSWORD");
    for (const char* bad : {"abc' OR '1'='1", "", "senha com espaço"}) {
        qputenv("PHREGISTRY_ROLE_PASSWORD", bad);
        // Clearing the trace and closing the connection make each round a full connect of its own,
        // so a SET_ROLE found would belong to this password.
        trace.clear();
        module.DBXConnection.close();
        // EXPECT_THROW, unlike ASSERT_THROW, lets the test go on after a failure to the line that
        // restores the variable.
        EXPECT_THROW(module.DBXConnection.open(), ph::Error) << bad;
        EXPECT_EQ(indexOf(QStringLiteral("SET_ROLE")), -1) << bad;
    }
    qputenv("PHREGISTRY_ROLE_PASSWORD", saved);
}

TEST_F(SessionFixture, SetEmpresaChangesOnlyTheSessionsCompany) {
    module.DBXConnection.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    module.DBXConnection.open();
    module.SetEmpresa(12);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PKG_VORTA_GET_EMPRESA()")).toInt(), 12);
    // The parameter still names the company of the connect, while the session has moved on to 12.
    EXPECT_EQ(module.DBXConnection.param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
}

TEST(CompanyParameter, IsReadWithTheProcessDecimalSeparator) {
    // With the comma as separator "1,5" gives 1.5, while "1.5" is no number and gives 0, as "abc"
    // and the empty text do. Blanks around the number are ignored.
    const struct {
        const char* text;
        double company;
    } cases[] = {{"12", 12}, {"abc", 0}, {"", 0}, {"1,5", 1.5}, {" 7 ", 7}, {"1.5", 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(companyFromParameter(QString::fromUtf8(c.text)), c.company) << c.text;
}

TEST(MainConnectionTypeMapping, DeliversColumnsAsTheRulesSay) {
    using ph::DataType;
    const ph::TypeMapping mapping = mainConnectionTypeMapping();
    // For a whole BCD number the precision decides: 2 digits give SByte, 4 Int16, 8 Int32, and 9
    // stay BCD. A scale of 2 keeps BCD even at 4 digits. FmtBCD turns into Double at (10,2) but
    // stays as it is at (38,0).
    const struct {
        ph::ColumnType driver;
        DataType delivered;
    } cases[] = {
        {{DataType::BCD, 2, 0, 0}, DataType::SByte},
        {{DataType::BCD, 4, 0, 0}, DataType::Int16},
        {{DataType::BCD, 8, 0, 0}, DataType::Int32},
        {{DataType::BCD, 9, 0, 0}, DataType::BCD},
        {{DataType::BCD, 4, 2, 0}, DataType::BCD},
        {{DataType::FmtBCD, 10, 2, 0}, DataType::Double},
        {{DataType::FmtBCD, 38, 0, 0}, DataType::FmtBCD},
        {{DataType::DateTime, 0, 0, 0}, DataType::DateTimeStamp},
        {{DataType::WideString, 0, 0, 40}, DataType::WideString},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapping.map(c.driver).type, c.delivered) << ph::dataTypeName(c.driver.type).toStdString() << "("
                                                           << c.driver.precision << "," << c.driver.scale << ")";
}

TEST_F(SessionFixture, ColumnsArriveTypedAfterTheMappingRules) {
    db.exec(QStringLiteral("CREATE TABLE T (P4 NUMBER(4,0), P9 NUMBER(9,0), W NUMBER(10,2), D DATE, S VARCHAR2(10))"));
    db.exec(QStringLiteral("INSERT INTO T VALUES (1234, 123456789, 10.0, '2026-12-15 08:30:00', 'x')"));
    // Nothing opens the connection by hand here; the query's open() does it.
    ph::Query q(module.DBXConnection);
    q.setSql(QStringLiteral("SELECT * FROM T"));
    const ph::ResultSet r = q.open();
    ASSERT_EQ(r.rows.size(), 1);
    const QVector<ph::Variant>& row = r.rows.first();
    EXPECT_EQ(row[0].type(), ph::varSmallint);
    // Nine digits are one too many for the integer rules, so the column stays BCD, which arrives
    // in a Variant as currency.
    EXPECT_EQ(row[1].type(), ph::varCurrency);
    // The value 10.0 is whole, but the declared scale of 2 decides the type, not the value.
    EXPECT_EQ(row[2].type(), ph::varDouble);
    EXPECT_DOUBLE_EQ(row[2].toDouble(), 10.0);
    EXPECT_EQ(row[3].type(), ph::varDate);
    EXPECT_EQ(row[3].toDateTime(), ph::naiveDateTime(QDate(2026, 12, 15), QTime(8, 30)));
    EXPECT_EQ(row[4].type(), ph::varUString);
}

TEST_F(SessionFixture, TheSecondConnectionCopiesTheMainParametersWithoutBcd) {
    module.DBXConnection.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("2"));
    // The handler is called directly, so its effect on the parameters can be checked without
    // connecting.
    module.SQLconectionThreadsBeforeConnect(module.SQLconectionThreads);
    EXPECT_EQ(module.SQLconectionThreads.databaseName(), db.serverName());
    EXPECT_EQ(module.SQLconectionThreads.param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("2"));
    EXPECT_EQ(module.SQLconectionThreads.param(QStringLiteral("EnableBCD")), QStringLiteral("False"));
    EXPECT_FALSE(module.SQLconectionThreads.isConnected());
}

}  // namespace
