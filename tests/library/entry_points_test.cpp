#include "hostdb/host_database.h"
#include "library/library.h"
#include "library/settings_text.h"
#include "platform/data/query.h"
#include "platform/errors.h"
#include "platform/ui/format_settings.h"
#include "session/global_library.h"
#include "support/statement_trace.h"
#include "support/test_database.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

using namespace ph::library;
using ph::test::TestDatabase;

TEST(SettingsText, FindsTheFirstLineWhoseNameMatchesWithoutRegardToCase) {
    const QStringList lines = settingsLines(QStringLiteral(
        "server name=primeiro\r\nSERVER NAME=segundo\nUSER NAME =com espaço\rPASSWORD=a=b= \r\n\r\nOUTRO=x"));
    EXPECT_EQ(settingValue(lines, QStringLiteral("SERVER NAME")), QStringLiteral("primeiro"));
    EXPECT_EQ(settingValue(lines, QStringLiteral("USER NAME")), QString());  // a blank before "=" does not match
    EXPECT_EQ(settingValue(lines, QStringLiteral("PASSWORD")), QStringLiteral("a=b= "));
    EXPECT_EQ(settingValue(lines, QStringLiteral("DEFAULT COMPANY")), QString());
}

TEST(SettingsText, SplitsLinesOnCrLfCrAndLfAlike) {
    for (const char* text : {"A=1\r\nB=2", "A=1\rB=2", "A=1\nB=2", "A=1\n\n\r\nB=2"}) {
        const ConnectionSettings s = readConnectionSettings(
            QString::fromLatin1(text).replace(QLatin1Char('A'), QStringLiteral("USER NAME")).replace(QLatin1Char('B'), QStringLiteral("PASSWORD")));
        EXPECT_EQ(s.userName, QStringLiteral("1")) << text;
        EXPECT_EQ(s.password, QStringLiteral("2")) << text;
    }
}

// The library loaded into the test process, on a test database whose
// statements are traced.
struct LoadedLibrary : ::testing::Test {
    TestDatabase db;
    ph::test::StatementTrace trace;

    void SetUp() override {
        load();
        Global_Library->DBXConnection.setSqliteSetup([this](QSqlDatabase& d, const ph::Connection& c) {
            ph::hostdb::openSession(d, c.userName(), c.password());
            trace.attach(d);
        });
    }
    void TearDown() override {
        LibExit();
        unload();
    }

    int company() {
        ph::Query q(Global_Library->DBXConnection);
        q.setSql(QStringLiteral("SELECT PKG_VORTA_GET_EMPRESA()"));
        return int(q.open().rows.first()[0].toInt64());
    }
    int setUps() const { return int(trace.statements().filter(QStringLiteral("SET_ROLE(")).size()); }
};

TEST_F(LoadedLibrary, SetsTheShortDateFormatAtLoad) {
    EXPECT_EQ(ph::FormatSettings::process().shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    ASSERT_NE(Global_Library, nullptr);
    EXPECT_FALSE(Global_Library->DBXConnection.isConnected());
}

TEST_F(LoadedLibrary, ConnectsWithTrimmedValuesAndSelectsTheDefaultCompany) {
    const QByteArray settings = QStringLiteral("SERVER NAME=  %1 \r\nUSER NAME=\tTESTE\r\nPASSWORD= teste123 \r\nDEFAULT COMPANY=2\r\n")
                                    .arg(db.serverName())
                                    .toLocal8Bit();
    DBSyncXE(settings.constData());
    EXPECT_TRUE(Global_Library->DBXConnection.isConnected());
    EXPECT_EQ(Global_Library->DBXConnection.password(), QStringLiteral("teste123"));
    EXPECT_EQ(company(), 2);
}

TEST_F(LoadedLibrary, ReconnectsOnlyWhenAValueWasWritten) {
    DBSyncXE(db.settingsText(QStringLiteral("1")).constData());
    SetEmpresa(12);
    EXPECT_EQ(company(), 12);
    // The company is written again, so the session is set up again with it.
    DBSyncXE(db.settingsText(QStringLiteral("1")).constData());
    EXPECT_EQ(setUps(), 2);
    EXPECT_EQ(company(), 1);

    // Without a company line the parameter goes, which is a change: company 0.
    DBSyncXE(db.settingsText(QString()).constData());
    EXPECT_EQ(setUps(), 3);
    EXPECT_FALSE(Global_Library->DBXConnection.hasParam(QStringLiteral("DEFAULT COMPANY")));
    EXPECT_EQ(company(), 0);

    // Nothing written: the connection and its session stay as they are.
    SetEmpresa(12);
    DBSyncXE(db.settingsText(QString()).constData());
    EXPECT_EQ(setUps(), 3);
    EXPECT_EQ(company(), 12);
}

TEST_F(LoadedLibrary, ReportsBadSettingsClearly) {
    const struct {
        QString settings;
        const char* expected;
    } cases[] = {
        {QStringLiteral("USER NAME=TESTE\r\nPASSWORD=teste123"), "Nenhum banco de dados"},
        {QStringLiteral("SERVER NAME=sqlite:/nao/existe.sqlite\r\nUSER NAME=TESTE\r\nPASSWORD=x"), "não encontrado"},
        {QStringLiteral("SERVER NAME=%1\r\nUSER NAME=TESTE\r\nPASSWORD=errada").arg(db.serverName()), "ORA-01017"},
        {QStringLiteral("SERVER NAME=PRODUCAO\r\nUSER NAME=TESTE\r\nPASSWORD=x"), "QOCI"},
    };
    for (const auto& c : cases) {
        try {
            DBSyncXE(c.settings.toLocal8Bit().constData());
            ADD_FAILURE() << "no error for " << c.settings.toStdString();
        } catch (const ph::DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected))) << e.what();
        }
        EXPECT_FALSE(Global_Library->DBXConnection.isConnected());
    }
}

TEST_F(LoadedLibrary, TheReportEntryPointSaysItIsNotAvailableYet) {
    DBSyncXE(db.settingsText().constData());
    EXPECT_THROW(Ex_F_RMapaRegistroPHV6(1), ph::Error);
}

TEST(LibraryRelease, LibExitFreesTheDataModuleAndClearsItsReference) {
    load();
    QPointer<QObject> module(Global_Library);
    LibExit();
    EXPECT_EQ(Global_Library, nullptr);
    EXPECT_TRUE(module.isNull());
    EXPECT_THROW(SetEmpresa(1), ph::Error);
    unload();
}

}  // namespace
