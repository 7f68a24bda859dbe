/*
 * Drives the library through its entry points inside the test process: load, DBSyncXE with a
 * settings text, SetEmpresa, the report window, then LibExit and unload. LoadedLibrary wraps that
 * life cycle around a test and traces the SQL of the library's connection, while ReportEntryPoint
 * also connects and can shift the server's clock. The tests share the globals Global_Library and
 * F_RMapaRegistroPHV6, so a load has to be undone before the next test. LibExit frees the data
 * module but leaves windows alive; unload frees those too. Settings parsing, window refusal and
 * the clock comparison are also checked on their own, without loading.
 */
#include "hostdb/host_database.h"
#include "library/library.h"
#include "library/library_application.h"
#include "library/settings_text.h"
#include "platform/core/fonts.h"
#include "platform/core/format_settings.h"
#include "platform/data/query.h"
#include "platform/errors.h"
#include "reports/ph_registry/f_rmapa_registro_ph_v6.h"
#include "session/global_library.h"
#include "support/statement_trace.h"
#include "support/test_database.h"
#include "support/window_test.h"

#include <QAbstractItemView>
#include <QFont>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace ph::library;
using ph::test::TestDatabase;

TEST(SettingsText, FindsTheFirstLineWhoseNameMatchesWithoutRegardToCase) {
    // The value is all that follows the first "=", later equals signs and trailing blanks
    // included, so PASSWORD gives "a=b= ". Of two lines with the same name the first wins. A name
    // that is not found gives an empty text.
    const QStringList lines = settingsLines(QStringLiteral(
        "server name=primeiro\r\nSERVER NAME=segundo\nUSER NAME =com espaço\rPASSWORD=a=b= \r\n\r\nOUTRO=x"));
    EXPECT_EQ(settingValue(lines, QStringLiteral("SERVER NAME")), QStringLiteral("primeiro"));
    EXPECT_EQ(settingValue(lines, QStringLiteral("USER NAME")), QString());  // a blank before "=" does not match
    EXPECT_EQ(settingValue(lines, QStringLiteral("PASSWORD")), QStringLiteral("a=b= "));
    EXPECT_EQ(settingValue(lines, QStringLiteral("DEFAULT COMPANY")), QString());
}

TEST(SettingsText, SplitsLinesOnCrLfCrAndLfAlike) {
    for (const char* text : {"A=1\r\nB=2", "A=1\rB=2", "A=1\nB=2", "A=1\n\n\r\nB=2"}) {
        // A has to be replaced before B. PASSWORD contains an A, which would itself be replaced if
        // it were already in the text.
        const ConnectionSettings s = readConnectionSettings(QString::fromLatin1(text)
                                                                .replace(QLatin1Char('A'), QStringLiteral("USER NAME"))
                                                                .replace(QLatin1Char('B'), QStringLiteral("PASSWORD")));
        EXPECT_EQ(s.userName, QStringLiteral("1")) << text;
        EXPECT_EQ(s.password, QStringLiteral("2")) << text;
    }
}

TEST(SettingsText, ReadsTextThatIsNotValidInTheSystemEncodingAsWindows1252) {
    // One sequence that is not valid UTF-8 sends the whole text to Windows-1252, so the bytes E7
    // E3 give the same word as the UTF-8 form above them. The byte 81 has no character in
    // Windows-1252 and becomes the control U+0081. A lone C3 at the end is an unfinished UTF-8
    // sequence and has to come out as a letter.
    const struct {
        const char* bytes;
        const char16_t* text;
    } cases[] = {
        {"PASSWORD=a\xc3\xa7\xc3\xa3o", u"PASSWORD=ação"},  // valid UTF-8, the system's encoding here
        {"PASSWORD=a\xe7\xe3o", u"PASSWORD=ação"},  // Windows-1252
        {"PASSWORD=\x80\x96\x81", u"PASSWORD=€–\u0081"},  // the bytes Latin-1 leaves to controls
        {"PASSWORD=fim\xc3", u"PASSWORD=fimÃ"},  // a trailing byte is kept
    };
    for (const auto& c : cases) {
        const QString decoded = decodeSettingsText(c.bytes);
        EXPECT_EQ(decoded, QString::fromUtf16(c.text)) << c.bytes;
        // A replacement character would mean that a byte was lost in decoding, and a password with
        // one could not match.
        EXPECT_FALSE(decoded.contains(QChar::ReplacementCharacter)) << c.bytes;
    }
}

TEST(WindowRefusal, ModalWindowsNeedAScreenAndEveryWindowNeedsWidgets) {
    const struct {
        WindowSupport support;
        bool modal;
        const char* refusal;  // empty: the window opens
    } cases[] = {
        {WindowSupport::Available, true, ""},
        {WindowSupport::Available, false, ""},
        {WindowSupport::HiddenByLibrary, false, ""},
        {WindowSupport::HiddenByLibrary, true, "Não há tela disponível"},
        {WindowSupport::None, false, "não tem interface gráfica"},
        {WindowSupport::None, true, "não tem interface gráfica"},
    };
    for (const auto& c : cases) {
        const QString refusal = windowRefusal(c.support, c.modal);
        // An empty expected text needs its own branch, because contains() with an empty text is
        // true for any refusal.
        if (*c.refusal == '\0') EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        else EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
    }
}

// The library loaded into the test process, on a test database whose
// statements are traced.
struct LoadedLibrary : ::testing::Test {
    TestDatabase db;
    ph::test::StatementTrace trace;

    void SetUp() override {
        load();
        // Can only be set after load, which creates Global_Library. When the connection opens,
        // openSession checks the user and password taken from the settings text, and the trace
        // then sees the statements that follow. The callback keeps a pointer to this fixture,
        // which outlives the data module because TearDown frees that first.
        Global_Library->DBXConnection.setSqliteSetup([this](QSqlDatabase& d, const ph::Connection& c) {
            ph::hostdb::openSession(d, c.userName(), c.password());
            trace.attach(d);
        });
    }
    // Runs after tests that called LibExit themselves too, which a second LibExit tolerates. A
    // test that also unloads has to load again before it ends.
    void TearDown() override {
        LibExit();
        unload();
    }

    // Asks the session itself for its company, so the answer shows what the database works with
    // and not merely what the settings text said.
    int company() {
        ph::Query q(Global_Library->DBXConnection);
        q.setSql(QStringLiteral("SELECT PKG_VORTA_GET_EMPRESA()"));
        return int(q.open().rows.first()[0].toInt64());
    }
    // One session set-up sends one SET_ROLE statement, so counting them in the trace counts the
    // set-ups since the test began.
    int setUps() const { return int(trace.statements().filter(QStringLiteral("SET_ROLE(")).size()); }
};

TEST_F(LoadedLibrary, SetsTheShortDateFormatAtLoad) {
    EXPECT_EQ(ph::FormatSettings::process().shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    ASSERT_NE(Global_Library, nullptr);
    // Loading only prepares the data module. The connection opens later, in DBSyncXE.
    EXPECT_FALSE(Global_Library->DBXConnection.isConnected());
}

TEST_F(LoadedLibrary, ConnectsWithTrimmedValuesAndSelectsTheDefaultCompany) {
    // settingValue keeps the blanks around a value, so this text, padded with blanks and a tab,
    // checks that they are removed before the values reach the connection.
    const QByteArray settings =
        QStringLiteral("SERVER NAME=  %1 \r\nUSER NAME=\tTESTE\r\nPASSWORD= teste123 \r\nDEFAULT COMPANY=2\r\n")
            .arg(db.serverName())
            .toLocal8Bit();
    DBSyncXE(settings.constData());
    EXPECT_TRUE(Global_Library->DBXConnection.isConnected());
    EXPECT_EQ(Global_Library->DBXConnection.password(), QStringLiteral("teste123"));
    EXPECT_EQ(company(), 2);
}

TEST_F(LoadedLibrary, ReconnectsOnlyWhenAValueWasWritten) {
    DBSyncXE(db.settingsText(QStringLiteral("1")).constData());
    // Changes the company of the running session without setting it up again: the count below is
    // 2, one for each DBSyncXE.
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
    QTemporaryDir dir;
    // A valid SQLite file that lacks the host's tables, for the last case: it opens, but logging
    // in fails at the first table looked for.
    const QString otherSqlite = dir.filePath(QStringLiteral("outro.sqlite"));
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
        other.setDatabaseName(otherSqlite);
        ASSERT_TRUE(other.open());
        other.exec(QStringLiteral("CREATE TABLE OUTRA (A INTEGER)"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    // The cases are no server line, a blank before "=", a file that does not exist, a wrong
    // password, a name without the sqlite: prefix, and a database of another program. A name such
    // as PRODUCAO is taken for an Oracle server, so its error names Qt's Oracle driver, QOCI.
    const struct {
        QString settings;
        const char* expected;
    } cases[] = {
        {QStringLiteral("USER NAME=TESTE\r\nPASSWORD=teste123"),
         "Nenhum banco de dados foi informado: o texto de conexão não tem a linha SERVER NAME"},
        {QStringLiteral("SERVER NAME = %1\r\nUSER NAME=TESTE\r\nPASSWORD=teste123").arg(db.serverName()),
         "A linha \"SERVER NAME = "},
        {QStringLiteral("SERVER NAME=sqlite:/nao/existe.sqlite\r\nUSER NAME=TESTE\r\nPASSWORD=x"), "não encontrado"},
        {QStringLiteral("SERVER NAME=%1\r\nUSER NAME=TESTE\r\nPASSWORD=errada").arg(db.serverName()), "ORA-01017"},
        {QStringLiteral("SERVER NAME=PRODUCAO\r\nUSER NAME=TESTE\r\nPASSWORD=x"), "QOCI"},
        {QStringLiteral("SERVER NAME=sqlite:%1\r\nUSER NAME=TESTE\r\nPASSWORD=x").arg(otherSqlite),
         "não é um banco de dados do sistema hospedeiro (no such table: CONTA_USUARIO"},
    };
    for (const auto& c : cases) {
        // The exception is caught by hand because its message is checked, not just its type.
        // ADD_FAILURE reports a call that returns normally.
        try {
            DBSyncXE(c.settings.toLocal8Bit().constData());
            ADD_FAILURE() << "no error for " << c.settings.toStdString();
        } catch (const ph::DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected))) << e.what();
            EXPECT_FALSE(e.message().contains(QStringLiteral("OracleConnection"))) << e.what();
        }
        // A refused attempt must not leave the connection open, whether it failed on the text, on
        // the file or at the login.
        EXPECT_FALSE(Global_Library->DBXConnection.isConnected());
    }
}

// The rows of a prefetch are checked whatever the database: on SQLite too,
// where the value matters only once the same text reaches Oracle.
TEST_F(LoadedLibrary, RefusesABadPrefetchOnAnyDatabase) {
    for (const char* prefetch : {"0", "-1", "1e9", "0x10", "100001", "dez"}) {
        try {
            // The line is appended directly, which relies on settingsText() ending with a line
            // break. The values 1e9 and 0x10 are numbers in other notations and are refused like a
            // word; 100001 is refused as too large.
            DBSyncXE((db.settingsText() + "PREFETCH ROWS=" + prefetch + "\r\n").constData());
            ADD_FAILURE() << "no error for " << prefetch;
        } catch (const ph::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("PREFETCH ROWS"))) << e.what();
        }
        EXPECT_FALSE(Global_Library->DBXConnection.isConnected()) << prefetch;
    }
    // A good value connects after six refusals on the same library, so a refused one leaves
    // nothing behind that blocks the next call.
    DBSyncXE((db.settingsText() + "PREFETCH ROWS=250\r\n").constData());
    EXPECT_TRUE(Global_Library->DBXConnection.isConnected());
}

// A settings text in UTF-16 says so, instead of naming no database.
TEST_F(LoadedLibrary, RefusesASettingsTextInUtf16) {
    const QString text = QStringLiteral("SERVER NAME=%1\r\nUSER NAME=TESTE\r\nPASSWORD=teste123").arg(db.serverName());
    // The text is passed without a length, so it ends at the first zero byte. In little-endian
    // UTF-16 the S after the mark is 53 00, which leaves the mark and one letter to read. The byte
    // order mark alone therefore has to be enough, and the second case puts UTF-8 after its mark
    // for the same reason.
    for (const QByteArray& bytes :
         {QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2),
          QByteArray("\xFE\xFF") + text.toUtf8()}) {
        try {
            DBSyncXE(bytes.constData());
            ADD_FAILURE() << "no error";
        } catch (const ph::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("não está em uma codificação aceita"))) << e.what();
        }
        EXPECT_FALSE(Global_Library->DBXConnection.isConnected());
    }
}

TEST(ServerClock, AgreesWithinThreeHoursEitherWayBoundsIncluded) {
    const QDateTime local(QDate(2026, 12, 15), QTime(12, 0));
    // Three hours are 10800 seconds: a difference of 10800 either way agrees and 10801 does not.
    // The 86400 case has the same time of day on the next date, so the dates have to count as
    // well.
    const struct {
        int seconds;
        bool agrees;
    } cases[] = {{0, true},      {10799, true},  {10800, true},   {10801, false},
                 {-10799, true}, {-10800, true}, {-10801, false}, {86400, false}};
    for (const auto& c : cases) EXPECT_EQ(serverClockAgrees(local.addSecs(c.seconds), local), c.agrees) << c.seconds;
}

// The report entry point on the loaded library, with the server's clock put
// some seconds away from the computer's.
struct ReportEntryPoint : LoadedLibrary {
    void SetUp() override {
        // The base class has to load the library and install its session callback before DBSyncXE
        // can connect.
        LoadedLibrary::SetUp();
        DBSyncXE(db.settingsText().constData());
    }
    void serverClockAhead(qint64 seconds) {
        // A copy of a QSqlDatabase refers to the same connection. The offset is set through the
        // test database's connection, and the library sees it through its own.
        QSqlDatabase raw = db.raw();
        ph::hostdb::setServerClockOffset(raw, seconds);
    }
};

TEST_F(ReportEntryPoint, AModalWindowOpensOnlyWhenTheServerClockIsWithinThreeHours) {
    // With the server 10799 seconds behind, a computer clock read one second later gives a
    // difference of 10800, which is still accepted. The pair stays inside the limit even if the
    // second changes between the two readings.
    for (const qint64 seconds : {10799, -10799}) {
        serverClockAhead(seconds);
        ph::test::MessageBoxRecorder boxes;
        QPointer<QWidget> shown;
        // Has to be in place before the entry point is called, since a modal call returns only
        // once its window has closed. The handler runs during that call, while F_RMapaRegistroPHV6
        // still points to the window.
        ph::test::ModalAnswer answer([&](QWidget* window) {
            shown = window;
            EXPECT_EQ(window, F_RMapaRegistroPHV6.data());
            window->close();
        });
        Ex_F_RMapaRegistroPHV6(0x101);  // only the low byte counts: modal
        EXPECT_TRUE(answer.answered()) << seconds;
        EXPECT_TRUE(boxes.requests().isEmpty());
        EXPECT_TRUE(shown.isNull()) << "the modal window is freed when it closes";
    }
    for (const qint64 seconds : {10801, -10801}) {
        serverClockAhead(seconds);
        ph::test::MessageBoxRecorder boxes;
        // Closes a window that should not have appeared, so that a failure is reported instead of
        // leaving the test waiting in a modal call. The wait after the call gives a late window
        // time to show up.
        ph::test::ModalAnswer unexpected([](QWidget* window) { window->close(); }, 200);
        Ex_F_RMapaRegistroPHV6(1);
        QTest::qWait(250);
        EXPECT_FALSE(unexpected.answered()) << seconds;
        // Stops the test if the count is wrong, because the first request is read right after it.
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.requests()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(boxes.requests()[0].title, QStringLiteral("Aviso"));
        EXPECT_EQ(boxes.requests()[0].text,
                  QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        EXPECT_TRUE(F_RMapaRegistroPHV6.isNull());
    }
}

// The server's clock is read before the computer's. The server exactly 3
// hours ahead is within the tolerance, even when its statement waits for the
// next second: read after it, the computer's clock can only be later.
TEST_F(ReportEntryPoint, ReadsTheServersClockBeforeTheComputersOne) {
    serverClockAhead(10800);
    // Holds the SYSDATE statement until the computer's clock moves to the next second. If the
    // computer's clock had been read before it, the server would appear 10801 seconds ahead and
    // the window would be refused.
    trace.onStatement = [](const QString& statement) {
        if (!statement.contains(QStringLiteral("SYSDATE"))) return;
        const qint64 second = QDateTime::currentSecsSinceEpoch();
        while (QDateTime::currentSecsSinceEpoch() == second) QThread::msleep(5);
    };
    ph::test::MessageBoxRecorder boxes;
    ph::test::ModalAnswer answer([](QWidget* window) { window->close(); });
    Ex_F_RMapaRegistroPHV6(1);
    trace.onStatement = nullptr;
    EXPECT_TRUE(answer.answered());
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(ReportEntryPoint, EachCallWithoutWaitingOpensAWindowOfItsOwn) {
    // A day's difference would refuse a modal window, so the two windows opening here shows that
    // the clock is not checked for them.
    serverClockAhead(86400);  // not read without waiting
    // The low byte of 0x100 is 0, so this call does not wait, just like the plain 0 further down.
    Ex_F_RMapaRegistroPHV6(0x100);
    // The global points to the window opened last, so the first one has to be remembered before
    // the second call. A QPointer turns null when its window is freed, which the checks on close,
    // LibExit and unload rely on.
    QPointer<TF_RMapaRegistroPHV6> first = F_RMapaRegistroPHV6;
    Ex_F_RMapaRegistroPHV6(0);
    QPointer<TF_RMapaRegistroPHV6> second = F_RMapaRegistroPHV6;
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isVisible() && second->isVisible());
    EXPECT_FALSE(first->isModal());
    first->close();  // closing hides it: the window stays until unload
    EXPECT_FALSE(first.isNull());
    LibExit();
    EXPECT_FALSE(second.isNull());
    unload();
    EXPECT_TRUE(first.isNull() && second.isNull());
    load();  // for TearDown
}

// A window shown without waiting stays after LibExit; every action of it
// then tells the user there is no connection, and touches nothing freed.
TEST_F(ReportEntryPoint, AWindowLeftOpenAfterLibExitAnswersEveryActionWithTheNoConnectionError) {
    Ex_F_RMapaRegistroPHV6(0);
    QPointer<TF_RMapaRegistroPHV6> window = F_RMapaRegistroPHV6;
    ASSERT_FALSE(window.isNull());
    // The key presses below go through the widgets' focus, which needs the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
    window->edtLote->setPlainText(QStringLiteral("7"));
    LibExit();
    ASSERT_FALSE(window.isNull());

    ph::DBLookupComboBox* lines = window->DBLookupComboBoxLinha;
    // The actions refer to the window and its widgets by reference, so they may run only while the
    // window exists, which is until unload.
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"closing the line list",
         [&] {
             lines->showPopup();  // the test database has no lines: Esc closes the empty list
             QTest::keyClick(lines->view(), Qt::Key_Escape);
         }},
        {"qualification lookup", [&] { QTest::mouseClick(window->b_pesquisaDestino, Qt::LeftButton); }},
        {"lot lookup", [&] { QTest::mouseClick(window->btnLote, Qt::LeftButton); }},
        {"chamber lookup", [&] { QTest::mouseClick(window->btnCamara, Qt::LeftButton); }},
        {"F3 in the lot list",
         [&] {
             window->edtLote->setFocus();
             QTest::keyClick(window->edtLote, Qt::Key_F3);
         }},
        {"Visualiza", [&] { QTest::mouseClick(window->B_Visualiza, Qt::LeftButton); }},
        {"Imprime", [&] { QTest::mouseClick(window->B_Imprime, Qt::LeftButton); }},
    };
    // A new recorder for each action makes the count of one belong to that action alone. It
    // excludes both silence and a second message, and the watcher excludes a lookup or preview
    // window opening in spite of the error.
    for (const auto& [name, action] : actions) {
        ph::test::MessageBoxRecorder boxes;
        ph::test::ModalAnswer unexpected([](QWidget* w) { w->close(); }, 200);
        action();
        QTest::qWait(50);
        EXPECT_FALSE(unexpected.answered()) << name;
        ASSERT_EQ(boxes.requests().size(), 1) << name;
        EXPECT_EQ(boxes.requests()[0].icon, QMessageBox::Critical) << name;
        EXPECT_EQ(boxes.requests()[0].title, QStringLiteral("Erro")) << name;
        EXPECT_TRUE(boxes.requests()[0].text.startsWith(QStringLiteral("Sem conexão com o banco de dados")))
            << name << ": " << boxes.requests()[0].text.toStdString();
    }
    unload();
    EXPECT_TRUE(window.isNull());
    load();  // for TearDown
}

TEST(LibraryRelease, LibExitFreesTheDataModuleAndClearsItsReference) {
    load();
    // Taken before LibExit, which clears the global. The cleared global alone would not prove that
    // the object was freed; the QPointer does.
    QPointer<QObject> module(Global_Library);
    LibExit();
    EXPECT_EQ(Global_Library, nullptr);
    EXPECT_TRUE(module.isNull());
    unload();
}

TEST(LibraryRelease, CallsAfterLibExitSayTheLibraryWasReleased) {
    TestDatabase db;
    load();
    LibExit();
    // The three calls have to fail with the library's own error before they reach the data module,
    // which no longer exists at this point.
    const std::function<void()> calls[] = {
        [&] { DBSyncXE(db.settingsText().constData()); },
        [] { SetEmpresa(1); },
        [] { Ex_F_RMapaRegistroPHV6(0); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no error after LibExit";
        } catch (const ph::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("foi liberada"))) << e.what();
        }
    }
    LibExit();  // a second release changes nothing
    unload();
    load();  // loaded again, the library works
    DBSyncXE(db.settingsText().constData());
    EXPECT_TRUE(Global_Library->DBXConnection.isConnected());
    LibExit();
    unload();
}

TEST(LibraryRelease, TheLibraryTakesItsFontSubstitutionsOutAtUnload) {
    load();
    // Qt keeps font substitutions for the whole process, so entries left behind after unload would
    // go on changing the fonts of the program that loaded the library.
    EXPECT_FALSE(QFont::substitutes(QStringLiteral("Arial")).isEmpty());
    LibExit();
    unload();
    EXPECT_TRUE(QFont::substitutes(QStringLiteral("Arial")).isEmpty());
    ph::substituteFonts();  // the other tests of this program draw with them
}

}  // namespace
