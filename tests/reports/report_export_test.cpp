/*
 * Starts the export program as a separate process on a small database and checks what a calling
 * script could observe: exit status, standard output, standard error and the files on disk. The
 * fixture fills the database and writes a settings file into a temporary folder; a test then
 * builds an argument list, usually from base(), hands it to run() and compares the returned Run
 * with pdfText(), contentOf() and leftOver(). That folder is shared state, so a file a test adds
 * there also shows up in leftOver(). Tests that must interfere halfway through an export start
 * their own QProcess and poll writesInto() until output is being written. Cases built on POSIX
 * signals, links or permissions are compiled out on Windows.
 */
#include "report_fixture.h"
#include "support/pdf_text.h"
#include "support/qt_printers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// The export program run as a script runs it, on a fixture with chamber 101
// (opening 100 with lots 7 and 3) and chamber 102 (opening 200 with lot 3).
class ReportExportTest : public ph::test::ReportFixture {
protected:
    // Rows go in by reference order: chambers before the openings made in them, openings and lots
    // before the carcasses that name both. The first argument is the row's key and the second the
    // number a user types, so chamber key 1 is asked for as 101.
    void SetUp() override {
        ReportFixture::SetUp();
        chamber(1, 101, 1, QStringLiteral("Resfriamento 01"));
        chamber(2, 102, 2, QStringLiteral("Resfriamento 02"));
        // Stored in a warehouse of company 1, as the chamber lookup asks.
        exec(QStringLiteral("INSERT INTO ALMOXARIFADO VALUES (1, 1, 'Câmaras frias')"));
        exec(QStringLiteral("INSERT INTO ENDERECO_ALMOXARIFADO VALUES (1, 1, 1, 'C01'), (2, 1, 2, 'C02')"));
        opening(100, 1);
        opening(200, 2);
        // Key 70 is lot number 7 and key 30 is lot number 3. Carcasses name the key, while --lots
        // and the messages use the number.
        lot(70, 7, 1);
        lot(30, 3, 2);
        // Lot 3 has a carcass in both openings, lot 7 in the first one alone. Three carcasses with
        // sides A and B give the six readings the spreadsheet test counts.
        carcass({.id = 1, .opening = 100, .lot = 70, .sequencia = 12});
        carcass({.id = 2, .opening = 100, .lot = 30, .sequencia = 13});
        carcass({.id = 3, .opening = 200, .lot = 30, .sequencia = 14});
        // The destructor closes and flushes this file when SetUp returns, before a test can start
        // the program that reads it.
        QFile settings(settingsFile());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its settings.
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(db.settingsText());
    }

    QString settingsFile() const { return dir.filePath(QStringLiteral("settings.txt")); }
    // Just a path: nothing exists here until the export or a test writes it, which lets a refused
    // run be recognised by the file's absence.
    QString output() const { return dir.filePath(QStringLiteral("r10.pdf")); }

    // What a script would see of one finished run. A status of -1 marks a process that ended
    // otherwise than by exiting, such as by a signal or by the kill after the time limit; the
    // tests expect 0 or 1, so it fails their status check.
    struct Run {
        int status = -1;
        QString out;
        QString err;
    };

    // Runs the export, ended by force when it outlives the time limit (a
    // hang); `inChild` prepares the child process before the program starts.
    Run run(const QStringList& arguments, const std::function<void()>& inChild = {}) {
        QProcess process;
#ifdef Q_OS_UNIX
        // The modifier runs in the child between fork and exec. Changes to the environment, limits
        // or signal handling therefore reach the export and leave the test process as it was.
        if (inChild) process.setChildProcessModifier(inChild);
#endif
        process.start(QStringLiteral(PH_EXPORT_TOOL), arguments);
        // Waiting also drains both pipes into QProcess's buffers, so a long output cannot block
        // the child on a full pipe.
        if (!process.waitForFinished(30000)) {
            // ADD_FAILURE and not an ASSERT: the fatal macros return without a value, which a
            // function returning Run cannot do.
            ADD_FAILURE() << "the export did not end within 30 s: " << arguments.join(QLatin1Char(' ')).toStdString();
            process.kill();
            // Collects the killed process, so the exit status and the output read below are final.
            process.waitForFinished();
        }
        // An exit code means something only after a normal exit, hence the check before it is
        // used.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                lines(process.readAllStandardOutput()), lines(process.readAllStandardError())};
    }

    // The program's text output with the system's line ends read as '\n'.
    static QString lines(const QByteArray& output) {
        // Decoded as UTF-8 so that the accented Portuguese messages compare equal to the literals
        // in the tests.
        QString text = QString::fromUtf8(output);
#ifdef _WIN32
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
        return text;
    }

    // A path as the program shows it.
    static QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

    // A file that cannot be opened reads as empty, the same as an empty file. Callers compare with
    // content that is not empty, so a missing file still fails their check.
    static QByteArray contentOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Replaces what was at the path. A failed ASSERT leaves this helper alone: the calling test is
    // marked as failed but goes on running.
    static void write(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }

    // The smallest argument list that prints a report for kDay, with the company and the line left
    // to the program. The list is returned by value, so a test may append to it with << without
    // touching another call's list.
    QStringList base() const {
        return {QStringLiteral("--settings"), settingsFile(),
                QStringLiteral("--output"),   output(),
                QStringLiteral("--date"),     kDay.toString(QStringLiteral("dd/MM/yyyy"))};
    }

    QString pdfText() const { return ph::test::pdfText(output()); }

    // No file but the settings is left in the folder.
    QStringList leftOver() const {
        // Hidden entries are asked for because temporary files may carry a name with a leading
        // dot. Folders are left out, and so are FIFOs, sockets and dangling links, which would
        // need QDir::System. QDir sorts by name, so expected lists are written in alphabetical
        // order.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A settings text for a demo plant's database at `database` whose day
    // takes a while to print; empty when it could not be made.
    QString heavyDaySettings(const QString& database) const {
        // Builds the database with the demo tool, then writes a settings file beside it and
        // returns that file's path. Both files land in the folder leftOver() looks at, so a caller
        // takes its list of expected files after this call.
        QProcess demo;
        // Starts from the whole system environment and adds one variable, since
        // setProcessEnvironment replaces everything the child would inherit.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // This password and the one in the settings text below are two literals that have to be
        // kept equal.
        environment.insert(QStringLiteral("PHREGISTRY_DEMO_PASSWORD"), QStringLiteral("demo-sinal"));
        demo.setProcessEnvironment(environment);
        demo.start(
            QStringLiteral(PH_DEMODB_TOOL),
            {QStringLiteral("--output"), database, QStringLiteral("--date"),
             kDay.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("--days"), QStringLiteral("1"),
             QStringLiteral("--chambers"), QStringLiteral("24"), QStringLiteral("--readings"), QStringLiteral("6400")});
        // The wait is false on a timeout as well as on a failed start, and the exit code is looked
        // at only after it succeeded. On an early return the QProcess destructor ends a tool that
        // is still running.
        if (!demo.waitForFinished(60000) || demo.exitCode() != 0) {
            ADD_FAILURE() << demo.readAllStandardError().toStdString();
            return {};
        }
        const QString settings = database + QStringLiteral(".txt");
        QFile file(settings);
        // encodeName gives the path in the file system's own bytes, the form in which the demo
        // tool's file exists on disk.
        const QByteArray text = "SERVER NAME=sqlite:" + QFile::encodeName(database) +
                                "\r\nUSER NAME=DEMO\r\nPASSWORD=demo-sinal\r\nDEFAULT COMPANY=1\r\n";
        // A short write counts as a failure too: a settings text cut in the middle would make the
        // export fail for a reason the test is not about.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return {};
        return settings;
    }

    // GoogleTest builds a new fixture object for each test, so each gets its own folder, removed
    // with its content when the object is destroyed.
    QTemporaryDir dir;
};

// A second name for the same file.
bool hardLink(const QString& existing, const QString& link) {
#ifdef _WIN32
    // CreateHardLinkW takes the new name first and the existing file second, the reverse of link()
    // below. The temporary strings live until the end of the full expression, so the pointers into
    // them stay valid during the call.
    return CreateHardLinkW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(link).utf16()),
                           reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(existing).utf16()), nullptr);
#else
    // A hard link cannot cross file systems, so both paths have to lie on the same one; otherwise
    // this returns false.
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) == 0;
#endif
}

// Chooses one of the two chambers, so the absence of the other's name shows that the filter
// reached the page and was not just accepted.
TEST_F(ReportExportTest, PrintsTheChosenReportIntoThePdfAndSaysWhere) {
    // The two trailing commas leave empty entries in the list. They have to be ignored: 102 is
    // still found and no message about an empty value ends the run.
    const Run done = run(base() << QStringLiteral("--chambers") << QStringLiteral("102,,") << QStringLiteral("--line")
                                << QStringLiteral("10"));
    ASSERT_EQ(done.status, 0) << done.err.toStdString();
    EXPECT_EQ(done.out.trimmed(), shown(output()));
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("Resfriamento 02"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Resfriamento 01")));
    // An exact list and not a search for one name, so a forgotten temporary file fails the test as
    // well.
    EXPECT_EQ(leftOver(), QStringList({"r10.pdf", "settings.txt"}));
}

// The day asked for has no opening. The run still succeeds and writes a page, and standard output
// still holds the path alone, so a script can go on reading it while the notice travels on
// standard error.
TEST_F(ReportExportTest, ADayWithoutReadingsIsSaidOnThePageAndOnStandardError) {
    const Run empty = run({QStringLiteral("--settings"), settingsFile(), QStringLiteral("--output"), output(),
                           QStringLiteral("--date"), QStringLiteral("16/12/2026")});
    ASSERT_EQ(empty.status, 0) << empty.err.toStdString();
    EXPECT_EQ(empty.out.trimmed(), shown(output()));
    // Split into lines so that the notice must be a whole line with the program's name in front,
    // while other lines on standard error do not matter.
    EXPECT_TRUE(empty.err.split(QLatin1Char('\n'))
                    .contains(QStringLiteral("phregistry-export: Nenhuma leitura de pH para os filtros escolhidos.")))
        << empty.err.toStdString();
    // The page has to name the filters as well as the notice, so that an empty report still tells
    // what was asked.
    const QString text = pdfText();
    for (const char* shown :
         {"Nenhuma leitura de pH para os filtros escolhidos.", "Abate Bovinos", "16/12/2026", "Todas"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();

    // Writes over the empty report from above. With readings present the notice must be gone from
    // both the page and standard error, which shows that it depends on the data.
    const Run full = run(base());
    ASSERT_EQ(full.status, 0);
    EXPECT_FALSE(full.err.contains(QStringLiteral("phregistry-export"))) << full.err.toStdString();
    EXPECT_FALSE(pdfText().contains(QStringLiteral("Nenhuma leitura")));
}

// Lines of two companies share a description: the page prints the chosen
// one as the window's list shows it, with its company.
TEST_F(ReportExportTest, ADayWithoutReadingsPrintsTheLineAsTheWindowsListShowsIt) {
    exec(QStringLiteral("INSERT INTO LINHA_PRODUCAO VALUES (21, 2, 'Abate Bovinos', 1, 'M', NULL, NULL)"));
    const struct {
        QStringList line;
        const char* shown;
    } cases[] = {{{}, "Abate Bovinos (empresa 1)"}, {{"--line", "21"}, "Abate Bovinos (empresa 2)"}};
    // The first case passes no line and must get company 1's; the second asks for 21 and must get
    // company 2's. A page that printed the bare description would fail both.
    for (const auto& c : cases) {
        const Run empty = run(QStringList{QStringLiteral("--settings"), settingsFile(), QStringLiteral("--output"),
                                          output(), QStringLiteral("--date"), QStringLiteral("16/12/2026")} +
                              c.line);
        ASSERT_EQ(empty.status, 0) << empty.err.toStdString();
        EXPECT_TRUE(pdfText().contains(QString::fromUtf8(c.shown))) << c.shown << "\n" << pdfText().toStdString();
    }
}

TEST_F(ReportExportTest, RefusesBadInputWithAMessageAndLeavesNoFile) {
    // A copy of the valid settings with another password. It relies on the password line being in
    // the fixture's text: if replace() found nothing, the copy would log in and the ORA-01017 case
    // would fail.
    const QByteArray badPassword = QByteArray(db.settingsText()).replace("PASSWORD=teste123", "PASSWORD=errada");
    QFile refused(dir.filePath(QStringLiteral("refused.txt")));
    ASSERT_TRUE(refused.open(QIODevice::WriteOnly));
    refused.write(badPassword);
    // Closed by hand because the object stays alive for its fileName() in the table below, while
    // the export has to read the complete text.
    refused.close();

    // Lists that extend base() already have valid settings, output and date, so the appended
    // option is what gets refused. Mixed values show which entry is blamed: of "101,7a" the
    // message names '7a', and of lots "7,9" it names '9', because lot 7 exists on that day.
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"--output", output()}, "Falta a opção --settings"},
        {{"--settings", settingsFile()}, "Falta a opção --output"},
        {{"--settings", settingsFile(), "--csv", dir.path()}, "é uma pasta"},
        {base() << "--csv" << output(), "--csv e --output nomeiam o mesmo arquivo"},
        {base() << "--colour"
                << "azul",
         "Opção desconhecida: --colour"},
        {base() << "--situation", "Falta o valor da opção --situation"},
        {base() << "--situation"
                << "3",
         "Situação inválida"},
        {base() << "--company"
                << "um",
         "A empresa deve ser um número"},
        {base() << "--line"
                << "77",
         "A linha de produção 77 não está na lista"},
        {{"--settings", settingsFile(), "--output", output(), "--date", "31/02/2026"}, "Data do abate inválida"},
        {base() << "--lots"
                << "7,x",
         "--lots: 'x' não é um valor inteiro válido"},
        {base() << "--chambers"
                << "101,7a",
         "--chambers: '7a' não é um valor inteiro válido"},
        {base() << "--qualifications"
                << "HIL,XYZ",
         "Habilitação 'XYZ' não encontrada entre as habilitações de abate."},
        {base() << "--lots"
                << "7,9",
         "Lote '9' não encontrado entre os lotes abatidos em 15/12/2026 pela empresa da linha escolhida."},
        {base() << "--chambers"
                << "103",
         "Câmara '103' não encontrada entre as câmaras com abertura em 15/12/2026 na empresa da linha escolhida."},
        {{"--settings", dir.filePath(QStringLiteral("nada.txt")), "--output", output()},
         "Não foi possível ler o texto de conexão \"" + shown(dir.filePath(QStringLiteral("nada.txt"))) +
             "\": Arquivo não encontrado"},
        {{"--settings", dir.path(), "--output", output()}, "\"" + shown(dir.path()) + "\": É uma pasta"},
        {{"--settings", refused.fileName(), "--output", output()}, "ORA-01017"},
        {base() << "--output=" + dir.filePath(QStringLiteral("falta/r10.pdf")), "--output foi dada mais de uma vez"},
        {{"--settings", settingsFile(), "--output", dir.filePath(QStringLiteral("falta/r10.pdf"))},
         "Não foi possível gravar"},
    };
    // A refusal has four parts: status 1, its message on standard error, nothing on standard
    // output and no new file. The cases share the folder, so a file left by one would also fail
    // the cases after it.
    for (const auto& c : cases) {
        const Run failed = run(c.arguments);
        EXPECT_EQ(failed.status, 1) << c.message.toStdString();
        EXPECT_TRUE(failed.err.contains(c.message)) << failed.err.toStdString();
        EXPECT_TRUE(failed.out.isEmpty()) << failed.out.toStdString();
        // The copy with the wrong password is this test's own file, hence two names where other
        // tests expect the settings alone.
        EXPECT_EQ(leftOver(), QStringList({"refused.txt", "settings.txt"})) << c.message.toStdString();
    }
}

#ifndef _WIN32
// A new report is readable as the user's umask allows, not private as the
// temporary file it was written into; a replaced report keeps its permissions.
TEST_F(ReportExportTest, TheReportGetsTheUsersFilePermissions) {
    // The umask belongs to the whole process and is inherited by the export, so it is set here and
    // not through a child modifier. The guard restores it even when an ASSERT leaves the test
    // early.
    const mode_t saved = ::umask(022);
    const auto restore = qScopeGuard([saved] { ::umask(saved); });
    using P = QFileDevice;
    // The "user" bits restate the owner's for the running user.
    const auto permissions = [this] {
        return QFile::permissions(output()) & ~P::Permissions(P::ReadUser | P::WriteUser | P::ExeUser);
    };
    ASSERT_EQ(run(base()).status, 0);
    // With umask 022 a file asked for as 0666 becomes 0644: read and write for the owner, read for
    // group and others.
    EXPECT_EQ(permissions(), P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther);

    // 0640 differs from the 0644 a new report gets and from an owner-only 0600, so the comparison
    // below can tell kept permissions from either of those.
    ASSERT_TRUE(QFile::setPermissions(output(), P::ReadOwner | P::WriteOwner | P::ReadGroup));
    ASSERT_EQ(run(base()).status, 0);
    EXPECT_EQ(permissions(), P::ReadOwner | P::WriteOwner | P::ReadGroup);
}
#endif

TEST_F(ReportExportTest, HelpListsTheOptionsTheEnvironmentAndTheExitStatuses) {
    for (const char* asked : {"--help", "-h"}) {
        // No settings are passed, so the help has to work without a database or a complete command
        // line.
        const Run help = run({QString::fromLatin1(asked)});
        EXPECT_EQ(help.status, 0) << asked;
        // The last two entries carry their line break and indentation. They match the rows that
        // explain exit statuses 0 and 1, and not just any digit in the text.
        for (const char* named : {"--settings", "--output", "--company", "--line", "--date", "--situation",
                                  "--qualifications", "--lots", "--chambers", "--list-lines", "--version", "--csv",
                                  "--from", "--to", "--output-dir", "PHREGISTRY_ROLE_PASSWORD", "\n  0  ", "\n  1  "})
            EXPECT_TRUE(help.out.contains(QLatin1String(named))) << asked << ": " << named;
    }
    const Run version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    // Takes two or more numeric parts: 1.2 and 1.2.3 match, a lone 1 does not.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^phregistry-export \\d+\\.\\d+(\\.\\d+)*\n$")).match(version.out).hasMatch())
        << version.out.toStdString();
}

#ifndef _WIN32
// Run from cron: no runtime folder in the environment, and nothing on
// standard error for a day with readings.
TEST_F(ReportExportTest, AMissingRuntimeFolderLeavesStandardErrorEmpty) {
    // The variable is removed in the child, so the tests that follow keep theirs.
    const Run done = run(base(), [] { ::unsetenv("XDG_RUNTIME_DIR"); });
    ASSERT_EQ(done.status, 0);
    // Compared with an empty string and not searched for a phrase: Qt's own warning about a
    // missing XDG_RUNTIME_DIR would fail this too.
    EXPECT_EQ(done.err, QString());
}
#endif

// The lines a user of company 1 may choose, as the window's list has them:
// active slaughter lines only.
TEST_F(ReportExportTest, ListsTheLinesTheUserMayChoose) {
    const Run listed = run({QStringLiteral("--settings"), settingsFile(), QStringLiteral("--list-lines")});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    // The whole output is compared, so an extra line or another order fails. The fields are the
    // line's number, its company and its description, separated by tabs for a script to split.
    EXPECT_EQ(listed.out,
              QStringLiteral("10\t1\tAbate Bovinos\n11\t1\tAbate Bovinos - Linha 2\n20\t2\tAbate Filial\n"));
    EXPECT_EQ(leftOver(), QStringList({"settings.txt"}));
}

// Values that would pass for others: a signed or five-digit year, a company
// that is not there, standard output as a file name, options that cannot go
// together.
TEST_F(ReportExportTest, RefusesValuesThatWouldPassForOthers) {
    // Stops before --date because each case that needs a date brings its own; an option given
    // twice would be refused for that reason instead.
    const QStringList day = {QStringLiteral("--settings"), settingsFile(), QStringLiteral("--output"), output()};
    const QStringList lines = {QStringLiteral("--settings"), settingsFile(), QStringLiteral("--list-lines")};
    // Company 77 is a proper number that does not exist. "1e308", "1.5" and "99999999999" are
    // numbers too, but no company's code, and the message quotes them as typed. Cut to 32 bits,
    // 99999999999 would become 1215752191, a different company.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {day + QStringList{"--date", "17/12/-2026"}, "Data do abate inválida em --date: \"17/12/-2026\""},
        {day + QStringList{"--date", "17/12/+2026"}, "Data do abate inválida em --date"},
        {day + QStringList{"--date", "17/12/20260"}, "Data do abate inválida em --date"},
        {base() << "--company"
                << "77",
         "A empresa 77 não existe no banco de dados."},
        {base() << "--company"
                << "1e308",
         "A empresa \"1e308\" não existe"},
        {base() << "--company"
                << "99999999999",
         "A empresa \"99999999999\" não existe"},
        {base() << "--company"
                << "1.5",
         "A empresa \"1.5\" não existe"},
        {lines + QStringList{"--company", "77"}, "A empresa 77 não existe no banco de dados."},
        {lines + QStringList{"--output", output()}, "--list-lines não grava arquivos"},
        {{"--settings", settingsFile(), "--list-lines=1"}, "A opção --list-lines não leva valor"},
        {{"--settings", settingsFile(), "--output", "-"}, "A opção --output pede o nome de um arquivo"},
        {day + QStringList{"--csv", "-"}, "A opção --csv pede o nome de um arquivo"},
    };
    for (const auto& c : cases) {
        const Run refused = run(c.arguments);
        EXPECT_EQ(refused.status, 1) << c.message;
        EXPECT_TRUE(refused.err.contains(QString::fromUtf8(c.message)))
            << c.message << ": " << refused.err.toStdString();
        EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
        EXPECT_EQ(leftOver(), QStringList({"settings.txt"})) << c.message;
    }
    // A program that took "-" as a file name would create it in the current folder, which the
    // child inherits from the test. leftOver() looks elsewhere and would miss it.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("-"))));
}

// Each line listed is three fields whatever its description holds; no line
// at all is said on standard error.
TEST_F(ReportExportTest, ListsEachLineAsThreeFieldsOrSaysThereIsNone) {
    // char(9) and char(10) put a tab and a line break into the description. Printed as they are,
    // they would turn one row into two and add a field.
    exec(
        QStringLiteral("UPDATE LINHA_PRODUCAO SET DESCRICAO = 'Abate' || char(9) || 'Bovinos' || char(10) || 'norte' "
                       "WHERE ID_LINHA_PRODUCAO = 10"));
    const QStringList listLines = {QStringLiteral("--settings"), settingsFile(), QStringLiteral("--list-lines")};
    const Run listed = run(listLines);
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    // Both characters are expected as single spaces. Just row 10 was changed, so the search looks
    // for that row and the loop below checks the shape of all rows.
    EXPECT_TRUE(listed.out.contains(QStringLiteral("10\t1\tAbate Bovinos norte\n"))) << listed.out.toStdString();
    // Two tabs make three fields.
    for (const QString& line : listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_EQ(line.count(QLatin1Char('\t')), 2) << line.toStdString();

    // Deactivates all lines, which empties the list. That is not an error: the status stays 0 and
    // standard output is empty, so a script reads zero rows while a person finds the reason on
    // standard error.
    exec(QStringLiteral("UPDATE LINHA_PRODUCAO SET ATIVA = 0"));
    const Run none = run(listLines);
    EXPECT_EQ(none.status, 0) << none.err.toStdString();
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_TRUE(none.err.contains(QStringLiteral("nenhuma linha de produção"))) << none.err.toStdString();
}

// The spreadsheet holds the readings the report prints, in the order it
// prints them, with the reading's conformity; a chamber named with quotes,
// a semicolon and a formula stays one text value.
TEST_F(ReportExportTest, TheCsvHoldsTheReadingsThePdfPrints) {
    // The name holds the three things that can break a spreadsheet cell: quotes, the separator and
    // an equals sign. Chamber 102 keeps its plain name, so both kinds of row are read below.
    exec(QStringLiteral("UPDATE CAMARA SET DESCRICAO = 'Resfriamento \"01\"; =norte' WHERE ID_CAMARA = 1"));
    // Marks side B of carcass 2. Within chamber 101 lot 3 is printed before lot 7, so this is the
    // second reading and the one "Não Conforme" expected below.
    anomaly(2, "B", QStringLiteral("07"));
    const QString csvFile = dir.filePath(QStringLiteral("leituras.csv"));
    const Run done = run(base() << QStringLiteral("--csv") << csvFile);
    ASSERT_EQ(done.status, 0) << done.err.toStdString();
    // One path per line, the PDF first and the CSV second.
    EXPECT_EQ(done.out, shown(output()) + QLatin1Char('\n') + shown(csvFile) + QLatin1Char('\n'));
    EXPECT_EQ(leftOver(), QStringList({"leituras.csv", "r10.pdf", "settings.txt"}));

    const QByteArray csv = contentOf(csvFile);
    // The literal is split after the byte-order mark because the C that follows is a hexadecimal
    // digit and would be taken into the \xBF escape.
    ASSERT_TRUE(
        csv.startsWith("\xEF\xBB\xBF"
                       "C\xC3\xA2mara;Abertura;Lote;Seq.;Banda;Habilita\xC3\xA7\xC3\xA3o;SISBOV;pH;"
                       "Conforme Para;Motivo;Conformidade\r\n"))
        << csv.left(120).toStdString();
    // mid(3) drops the three bytes of the mark. The final line end leaves an empty last element,
    // which is checked and removed by takeLast() below, so what remains is one element per
    // reading.
    QStringList rows = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    rows.removeFirst();
    ASSERT_EQ(rows.takeLast(), QString());
    ASSERT_EQ(rows.size(), 6);
    const QRegularExpression number(QStringLiteral("^\\d+,\\d\\d$"));
    QStringList fromCsv;
    QStringList conformity;
    for (const QString& row : rows) {
        // A plain split also cuts inside the quoted chamber name, so fields are counted from the
        // end. The header has 11 columns; a row of chamber 101 splits into 12 pieces and takes 3
        // to 10, a row of chamber 102 into 11 and takes 2 to 9. Both give the columns from Lote to
        // Motivo, and the pH is element 5.
        const QStringList values = row.split(QLatin1Char(';'));
        QStringList reading = values.mid(values.size() - 9, 8);
        EXPECT_TRUE(number.match(reading[5]).hasMatch()) << row.toStdString();
        // simplified() closes the gaps that empty columns leave, the form the PDF's lines are
        // brought to below.
        fromCsv << reading.join(QLatin1Char(' ')).simplified();
        conformity << values.last();
    }
    // Inner quotes are doubled and the field is wrapped in quotes, so a spreadsheet reads the
    // semicolon and the equals sign as part of one text.
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("\"1 - Resfriamento \"\"01\"\"; =norte\";")))
        << rows[0].toStdString();
    EXPECT_EQ(conformity, QStringList({"Conforme", "Não Conforme", "Conforme", "Conforme", "Conforme", "Conforme"}));

    // Brings a pH of 5.82 to 5,82, leaving the digits alone, so that the two files can be compared
    // as text.
    const QRegularExpression decimalPoint(QStringLiteral("(\\d)[.,](\\d\\d)\\b"));
    // A reading starts with two whole numbers and then A or B: lot, sequence and side. Headings
    // and other lines of the page do not fit this and are left out.
    const QRegularExpression readingLine(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+[AB]\\s"));
    QStringList fromPdf;
    for (const QString& line : pdfText().split(QLatin1Char('\n')))
        // The report prints with the process's separators, the spreadsheet with a comma.
        if (readingLine.match(line).hasMatch())
            fromPdf << line.simplified().replace(decimalPoint, QStringLiteral("\\1,\\2"));
    // Comparing the lists checks count, order and values in one step.
    EXPECT_EQ(fromCsv, fromPdf);
}

// A range over one window: a PDF per day with readings, a day without them
// skipped whatever sits at its name, a day that cannot be written reported
// while the others are kept.
TEST_F(ReportExportTest, ARangeWritesADayPerFileSkipsEmptyDaysAndKeepsGoingPastAFailure) {
    // Adds one carcass on each of two further days, with keys 170 and 180 that do not collide with
    // the fixture's. Its sequence number equals the day, so the page of day 18 can be recognised
    // by its reading.
    for (const int day : {17, 18}) {
        // Set before the rows are added, since they are meant for this day and not for the
        // fixture's.
        slaughterDay = QDate(2026, 12, day);
        opening(day * 10, 1);
        lot(day * 10, 9, 1);
        carcass({.id = day, .opening = day * 10, .lot = day * 10, .sequencia = day});
    }
    // A folder of its own keeps the settings file out of the listing checked at the end.
    const QString folder = dir.filePath(QStringLiteral("arquivo"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Day 17's file cannot be written: a folder sits at its name.
    ASSERT_TRUE(QDir().mkdir(folder + QStringLiteral("/R10-10-2026-12-17.pdf")));
    // Day 16 has no readings: what sits at its name (a FIFO, where there are any) does not matter.
    const QString day16 = folder + QStringLiteral("/R10-10-2026-12-16.pdf");
#ifdef _WIN32
    write(day16, "not a report");
#else
    // Opening a FIFO for writing waits for a reader, and there is none. An export that touched
    // this name would hang and be caught by the time limit in run().
    ASSERT_EQ(::mkfifo(QFile::encodeName(day16).constData(), 0644), 0);
#endif

    // One end of the range is given with a space and the other with an equals sign, so both
    // spellings are exercised.
    const Run done = run({QStringLiteral("--settings"), settingsFile(), QStringLiteral("--line"), QStringLiteral("10"),
                          QStringLiteral("--from"), QStringLiteral("15/12/2026"), QStringLiteral("--to=18/12/2026"),
                          QStringLiteral("--output-dir"), folder});
    // One failed day is enough for status 1, even though two reports were written.
    EXPECT_EQ(done.status, 1);
    const QStringList err = done.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Days 15 to 18 make four progress lines, one per day; the ones below are therefore addressed
    // by position.
    ASSERT_EQ(err.size(), 4) << done.err.toStdString();
    // The first digit cannot be zero, so a day reported as written has at least one page.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^dia 1 de 4: 15/12/2026, [1-9]\\d* páginas$")).match(err[0]).hasMatch())
        << err[0].toStdString();
    EXPECT_EQ(err[1], QStringLiteral("dia 2 de 4: 16/12/2026, sem leituras: pulado"));
    EXPECT_TRUE(err[2].startsWith(QStringLiteral("dia 3 de 4: 17/12/2026, falhou: ")) &&
                err[2].contains(QStringLiteral("é uma pasta")))
        << err[2].toStdString();
    EXPECT_TRUE(err[3].startsWith(QStringLiteral("dia 4 de 4: 18/12/2026, "))) << err[3].toStdString();
    const QString day15 = folder + QStringLiteral("/R10-10-2026-12-15.pdf");
    const QString day18 = folder + QStringLiteral("/R10-10-2026-12-18.pdf");
    // Standard output names the files that were written and no others, in day order, so a script
    // can pass the list on without filtering.
    EXPECT_EQ(done.out, shown(day15) + QLatin1Char('\n') + shown(day18) + QLatin1Char('\n'));
    // QDir::System is needed for the FIFO to appear. Two of the four names were put there by the
    // test and two by the export; a fifth would be a leftover.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"R10-10-2026-12-15.pdf", "R10-10-2026-12-16.pdf", "R10-10-2026-12-17.pdf",
                           "R10-10-2026-12-18.pdf"}));
    // Text taken from a PDF has irregular spacing; simplified() reduces it to single spaces so
    // that the phrases below can be found.
    const auto textOf = [](const QString& pdf) { return ph::test::pdfText(pdf).simplified(); };
    EXPECT_TRUE(textOf(day15).contains(QStringLiteral("Data do Abate: 15/12/2026"))) << textOf(day15).toStdString();
    EXPECT_TRUE(textOf(day18).contains(QStringLiteral("Data do Abate: 18/12/2026")));
    // Lot 9, sequence 18, side A. The spaces on both sides keep it from matching inside longer
    // numbers.
    EXPECT_TRUE(textOf(day18).contains(QStringLiteral(" 9 18 A ")));
}

// In a range a lot or a chamber belongs to some days only: the other days
// are skipped naming it; a value found on no day, or a qualification code
// that does not exist, ends the export with status 1.
TEST_F(ReportExportTest, ARangeSkipsTheDaysWithoutAListedLotAndRefusesAValueOfNoDay) {
    // Lot 9 exists on day 17 alone, so a range from day 15 to 17 has two days that must be skipped
    // and one that must be printed.
    slaughterDay = QDate(2026, 12, 17);
    opening(170, 1);
    lot(170, 9, 1);
    carcass({.id = 17, .opening = 170, .lot = 170, .sequencia = 17});
    const QString folder = dir.filePath(QStringLiteral("arquivo"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const auto range = [&](const QStringList& list) {
        return run(
            QStringList({QStringLiteral("--settings"), settingsFile(), QStringLiteral("--line"), QStringLiteral("10"),
                         QStringLiteral("--from"), QStringLiteral("15/12/2026"), QStringLiteral("--to"),
                         QStringLiteral("17/12/2026"), QStringLiteral("--output-dir"), folder}) +
            list);
    };
    // Lot 9 is found on one day, so the skipped days are no failure and the status is 0. Lot 99 is
    // found on none, which adds a closing line and gives 1. An unknown qualification yields a
    // single line with no day in it: it is refused before the first day is begun.
    const struct {
        QStringList list;
        int status;
        QStringList err;
    } cases[] = {
        {{"--lots", "9"},
         0,
         {"dia 1 de 3: 15/12/2026, pulado: Lote '9' não encontrado entre os lotes abatidos em 15/12/2026 pela empresa "
          "da linha escolhida.",
          "dia 2 de 3: 16/12/2026, pulado: Lote '9' não encontrado entre os lotes abatidos em 16/12/2026 pela empresa "
          "da linha escolhida.",
          "dia 3 de 3: 17/12/2026, 1 páginas"}},
        {{"--lots", "99"},
         1,
         {"dia 1 de 3: 15/12/2026, pulado: Lote '99' não encontrado entre os lotes abatidos em 15/12/2026 pela empresa "
          "da linha escolhida.",
          "dia 2 de 3: 16/12/2026, pulado: Lote '99' não encontrado entre os lotes abatidos em 16/12/2026 pela empresa "
          "da linha escolhida.",
          "dia 3 de 3: 17/12/2026, pulado: Lote '99' não encontrado entre os lotes abatidos em 17/12/2026 pela empresa "
          "da linha escolhida.",
          "Os lotes e câmaras pedidos não foram encontrados em nenhum dia do período."}},
        {{"--qualifications", "XYZ"},
         1,
         {"phregistry-export: Habilitação 'XYZ' não encontrada entre as habilitações de abate."}},
    };
    // The cases share one folder and run in order. The first writes the report of day 17, and the
    // other two must add nothing, as the listing after the loop checks.
    for (const auto& c : cases) {
        const Run done = range(c.list);
        EXPECT_EQ(done.status, c.status) << c.list.join(' ').toStdString();
        EXPECT_EQ(done.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts), c.err) << done.err.toStdString();
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"R10-10-2026-12-17.pdf"}));
}

TEST_F(ReportExportTest, ARangeNeedsItsThreeOptionsAndADayOrder) {
    // Both dates are valid but the range ends a day before it starts. The case that adds --date
    // uses it as well and must get the message about --date, so that conflict is reported ahead of
    // the order of the days.
    const QString range[] = {QStringLiteral("--from"),     QStringLiteral("15/12/2026"),   QStringLiteral("--to"),
                             QStringLiteral("14/12/2026"), QStringLiteral("--output-dir"), dir.path()};
    // Both ends of a range count. A year apart to the day is 366 days in this span, so one day
    // more gives the 367 that the message names, the first length past the limit. The case with
    // output() as its folder relies on nothing being there.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--settings", settingsFile(), "--from", "15/12/2026", "--to", "16/12/2026"}, "falta --output-dir"},
        {QStringList{"--settings", settingsFile(), "--date", "15/12/2026"} << range[0] << range[1] << range[2]
                                                                           << range[3] << range[4] << range[5],
         "A opção --date não vale com um período"},
        {QStringList{"--settings", settingsFile()} << range[0] << range[1] << range[2] << range[3] << range[4]
                                                   << range[5],
         "O período termina (14/12/2026) antes de começar (15/12/2026)."},
        {{"--settings", settingsFile(), "--from", "15/12/2026", "--to", "32/12/2026", "--output-dir", dir.path()},
         "Data do abate inválida em --to"},
        {{"--settings", settingsFile(), "--from", "15/12/2026", "--to", "15/12/2026", "--output-dir", output()},
         "não existe ou não é uma pasta"},
        {{"--settings", settingsFile(), "--from", "15/12/-2026", "--to", "15/12/2026", "--output-dir", dir.path()},
         "Data do abate inválida em --from"},
        // More than a year may run for hours: asked for by name only.
        {{"--settings", settingsFile(), "--from", "15/12/2025", "--to", "16/12/2026", "--output-dir", dir.path()},
         "O período tem 367 dias, mais de 366"},
        {base() << "--force", "A opção --force vale só com um período"},
    };
    for (const auto& c : cases) {
        const Run refused = run(c.arguments);
        EXPECT_EQ(refused.status, 1) << c.message;
        EXPECT_TRUE(refused.err.contains(QString::fromUtf8(c.message))) << refused.err.toStdString();
        EXPECT_EQ(leftOver(), QStringList({"settings.txt"})) << c.message;
    }
}

#ifndef _WIN32
// A link at the output path keeps pointing at the report it names.
TEST_F(ReportExportTest, ALinkAtTheOutputPathIsFollowed) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("relatorios")));
    const QString target = dir.filePath(QStringLiteral("relatorios/r10.pdf"));
    // Begins like a PDF but lacks the "1." that the check at the end asks for, so old and new
    // content can be told apart by their first bytes.
    write(target, "%PDF- the report of yesterday");
    ASSERT_TRUE(QFile::link(target, output()));
    const Run done = run(base());
    ASSERT_EQ(done.status, 0) << done.err.toStdString();
    // Had the link been replaced by a regular file, its target would read as empty.
    EXPECT_EQ(QFileInfo(output()).symLinkTarget(), target);
    EXPECT_TRUE(contentOf(target).startsWith("%PDF-1.")) << contentOf(target).left(20).toStdString();
}

// A report that cannot be written whole fails: exit 1, the previous report
// as it was, no temporary file left.
TEST_F(ReportExportTest, AFailedWriteKeepsThePreviousReport) {
    const QByteArray previous = "%PDF- the report of yesterday";
    write(output(), previous);
    // Limits and ignored signals survive the start of a new program, so what is set here still
    // holds inside the export. The test counts on the report being larger than 16384 bytes, so
    // that the write fails partway.
    const Run failed = run(base(), [] {
        // Writes past 16 KiB fail with EFBIG instead of ending the process.
        const rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
    });
    EXPECT_EQ(failed.status, 1) << failed.out.toStdString();
    EXPECT_TRUE(failed.err.contains(QStringLiteral("Não foi possível gravar"))) << failed.err.toStdString();
    // Byte for byte the old report, so the failed run cannot have written into it directly.
    EXPECT_EQ(contentOf(output()), previous);
    EXPECT_EQ(leftOver(), QStringList({"r10.pdf", "settings.txt"}));
}
#endif

// The report goes only to a new file or over a regular file the user may
// write; whatever else sits at the output path stays as it was.
TEST_F(ReportExportTest, RefusesOutputsThatAreNotAReportFile) {
    const QString folder = dir.filePath(QStringLiteral("pasta.pdf"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString readOnly = dir.filePath(QStringLiteral("somente-leitura.pdf"));
    write(readOnly, "%PDF- kept");
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // A second name for the database's own file. Comparing paths would not recognise it, so the
    // refusal has to come from the identity of the file.
    const QString hardLinkToDatabase = dir.filePath(QStringLiteral("banco.pdf"));
    ASSERT_TRUE(hardLink(db.path(), hardLinkToDatabase));
    // A named type, because the vector needs one and the platform branches below add to it.
    struct Case {
        QString output;
        const char* message;
    };
    std::vector<Case> cases = {
        {folder, "é uma pasta"},
        {readOnly, "é somente leitura"},
        {db.path(), "é o banco de dados"},
        {hardLinkToDatabase, "é o banco de dados"},
        {settingsFile(), "é o texto de conexão"},
    };
#ifdef _WIN32
    cases.push_back({QStringLiteral("NUL"), "não é um arquivo comum"});
#else
    const QString fifo = dir.filePath(QStringLiteral("fifo.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString socketPath = dir.filePath(QStringLiteral("socket.pdf"));
    // Binding creates an entry in the folder that is neither a regular file nor a folder. The
    // guard closes the descriptor; the entry stays until the folder is removed.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const auto closeSocket = qScopeGuard([socket] { ::close(socket); });
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encodedSocket = QFile::encodeName(socketPath);
    // sun_path is a short fixed array, so a long temporary folder fails here before the copy could
    // run past its end. The strict comparison leaves room for the closing zero, which the zeroed
    // address already holds.
    ASSERT_LT(encodedSocket.size(), int(sizeof address.sun_path));
    std::memcpy(address.sun_path, encodedSocket.constData(), encodedSocket.size());
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The link has a harmless name but leads to the settings, so the check has to look at what the
    // path resolves to.
    const QString linkToSettings = dir.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(settingsFile(), linkToSettings));
    cases.push_back({fifo, "não é um arquivo comum"});
    cases.push_back({socketPath, "não é um arquivo comum"});
    cases.push_back({linkToSettings, "é o texto de conexão"});
#endif
    // Describes each entry by name, kind, content hash and permissions, so a file that was
    // rewritten, replaced or had its mode changed differs even when its name stayed. Modification
    // times are not part of it.
    const auto snapshot = [&] {
        QStringList entries;
        for (QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
             it.hasNext();) {
            const QFileInfo entry(it.next());
            // The content is hashed for regular files only; opening the FIFO to read it would wait
            // for a writer that does not exist.
            entries << QStringLiteral("%1 %2 %3 %4")
                           .arg(entry.fileName())
                           .arg(entry.isSymLink() ? QStringLiteral("link")
                                : entry.isFile()  ? QStringLiteral("file")
                                                  : QStringLiteral("other"))
                           .arg(entry.isFile()
                                    ? QString::fromLatin1(QCryptographicHash::hash(contentOf(entry.filePath()),
                                                                                   QCryptographicHash::Sha1)
                                                              .toHex())
                                    : QString())
                           .arg(int(entry.permissions()));
        }
        // QDirIterator gives entries in no fixed order, and two snapshots are compared element by
        // element.
        entries.sort();
        return entries;
    };
    // Taken once everything has been set up and before the first run, so each run is held against
    // the same starting state.
    const QStringList before = snapshot();
    for (const auto& c : cases) {
        const Run refused = run({QStringLiteral("--settings"), settingsFile(), QStringLiteral("--output"), c.output});
        EXPECT_EQ(refused.status, 1) << c.message;
        EXPECT_TRUE(refused.err.contains(QString::fromUtf8(c.message))) << refused.err.toStdString();
        EXPECT_EQ(snapshot(), before) << c.message;
    }
}

// A company code is a number of a company: never negative, infinite or NaN.
// A settings text is a small regular file.
TEST_F(ReportExportTest, RefusesCompaniesAndSettingsFilesThatCannotBeRight) {
    // A second folder for the bad settings files, so that leftOver() still expects the fixture's
    // settings alone.
    QTemporaryDir elsewhere;
    const QString oversized = elsewhere.filePath(QStringLiteral("grande.txt"));
    // Usable settings come first and are followed by 1 MiB of padding. The size is over the limit
    // by the length of the settings text, and the size is what must be refused.
    write(oversized, db.settingsText() + QByteArray(1024 * 1024, '#'));
    // Saved as UTF-16 by an editor, without a byte-order mark.
    const QString utf16 = elsewhere.filePath(QStringLiteral("utf16.txt"));
    const QString text = QString::fromLatin1(db.settingsText());
    // Two bytes per character, in the machine's byte order. The text comes from Latin-1, so one
    // byte of each pair is zero.
    write(utf16, QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    const QString binary = elsewhere.filePath(QStringLiteral("logo.png"));
    // The length is passed because the content holds zero bytes, at which a plain C string would
    // end. The literal is split so that the final a is not read as another digit of \xff.
    write(binary, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1f\xf3\xff"
                             "a",
                             33));
    const QString longCompany(500, QLatin1Char('x'));
    // The message shows the first 80 of the 500 characters, then an ellipsis in UTF-8 and the
    // closing quote. The array has to outlive the table, which keeps a bare pointer into it.
    const QByteArray longCompanyCut = "\"" + QByteArray(80, 'x') + "\xE2\x80\xA6\".";
    struct Case {
        QStringList arguments;
        const char* message;
    };
    std::vector<Case> cases = {
        {base() << "--company"
                << "nan",
         "A empresa deve ser um número não negativo"},
        {base() << "--company"
                << "inf",
         "A empresa deve ser um número não negativo"},
        {base() << "--company"
                << "-inf",
         "A empresa deve ser um número não negativo"},
        {base() << "--company"
                << "-1",
         "A empresa deve ser um número não negativo"},
        {{"--settings", oversized, "--output", output()}, "tem mais de 1 MiB"},
        {{"--settings", utf16, "--output", output()}, "não está em uma codificação aceita"},
        {{"--settings", binary, "--output", output()}, "parece um arquivo binário"},
        {{"--settings", db.path(), "--output", output()}, "parece um arquivo binário"},
        {base() << "--company" << longCompany, longCompanyCut.constData()},
    };
#ifndef _WIN32
    const QString fifo = elsewhere.filePath(QStringLiteral("fifo.txt"));
    // Opening a FIFO for reading waits for a writer, so an export that opened it before looking at
    // its kind would run into the time limit.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    cases.push_back({{"--settings", fifo, "--output", output()}, "não é um arquivo comum"});
#endif
    for (const auto& c : cases) {
        const Run refused = run(c.arguments);
        EXPECT_EQ(refused.status, 1) << c.message;
        EXPECT_TRUE(refused.err.contains(QString::fromUtf8(c.message))) << refused.err.toStdString();
        EXPECT_EQ(leftOver(), QStringList({"settings.txt"})) << c.message;
    }
}

#ifndef _WIN32
// Whether the export holds one of its temporary files in `folder` (an
// unnamed one, or one with a hidden name) that already has content: the
// report is being written.
bool writesInto(qint64 pid, const QString& folder) {
    // Linux lists a process's open files as links in this folder. Once the process is gone the
    // listing is empty and the answer is false.
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    // QDir::System brings in links whose target path does not exist, which is how an unnamed file
    // appears here.
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray link = QFile::encodeName(fds + QLatin1Char('/') + fd);
        char target[4096];
        // readlink() writes no closing zero and returns -1 when the descriptor was closed since
        // the listing. The length is therefore raised to at least 0, which gives an empty name
        // that matches neither form.
        const ssize_t length = ::readlink(link.constData(), target, sizeof target);
        struct stat status {};
        const QString targetName = QFile::decodeName(QByteArray(target, int(std::max<ssize_t>(length, 0))));
        // A file with a name is known by its prefix. One without is shown by the kernel as a path
        // in its folder ending in " (deleted)".
        const bool temporary =
            targetName.startsWith(folder + QStringLiteral("/.phregistry-export-")) ||
            (targetName.startsWith(folder + QLatin1Char('/')) && targetName.endsWith(QStringLiteral(" (deleted)")));
        // stat() through the link reaches the open file itself, even when it has no name. A size
        // above zero means that writing has begun and not just that the file was created.
        if (temporary && ::stat(link.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
            return true;
    }
    return false;
}

// In the child process: the file system offers no unnamed files (O_TMPFILE
// fails as on a file system without them), so the export names its own.
void withoutUnnamedFiles() {
    // A filter the kernel runs on each system call. It loads the call's number and, unless it is
    // openat, jumps three ahead to the final allow. For openat it loads the third argument, the
    // flags: with the bit set it falls into the error return, without it it skips one ahead to the
    // allow. Adding an instruction means recounting these jumps.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        // The kernel's own O_TMPFILE bit: the C library's O_TMPFILE adds O_DIRECTORY.
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, 020000000, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    // The length counts instructions, not bytes: six here.
    const sock_fprog program{sizeof filter / sizeof filter[0], filter};
    // An unprivileged process may install a filter only after giving up new privileges, so the
    // order of the two calls matters. The filter stays in force when the export program is
    // started. If either call fails the child leaves at once, and the test sees an export that
    // ended too early.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        ::_exit(99);
}

// A signal that ends the export while it writes a large report leaves the
// previous report and no temporary file, whether the file being written has
// no name (even SIGKILL leaves nothing) or, on a file system without unnamed
// files, a hidden one.
TEST_F(ReportExportTest, ASignalDuringALargeExportLeavesNoTemporaryFile) {
    const QString database = dir.filePath(QStringLiteral("dia-cheio.sqlite"));
    const QString heavySettings = heavyDaySettings(database);
    ASSERT_FALSE(heavySettings.isEmpty());
    const QByteArray previous = "%PDF- the report of yesterday";
    // Stays in place through all rounds: no export is allowed to finish, so each must leave
    // exactly this content.
    write(output(), previous);
    // A client killed while it reads a WAL database leaves its log and index, which SQLite takes up again.
    const auto leftOverByTheExport = [&] {
        QStringList files = leftOver();
        // The dash at the end of the prefix matters: it takes out the log and index but leaves the
        // database and its settings text in the list.
        files.removeIf([](const QString& file) { return file.startsWith(QStringLiteral("dia-cheio.sqlite-")); });
        return files;
    };
    const QStringList before = leftOverByTheExport();

    // SIGKILL cannot be handled, so just the unnamed file, which vanishes with its last
    // descriptor, can promise a clean folder after it. The named round is limited to signals a
    // program can react to.
    const struct {
        bool unnamed;
        std::vector<int> sent;
    } cases[] = {
        {true, {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGKILL}},
        {false, {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}},
    };
    for (const auto& c : cases) {
        for (const int signal : c.sent) {
            QProcess exporting;
            if (!c.unnamed) exporting.setChildProcessModifier(withoutUnnamedFiles);
            exporting.start(QStringLiteral(PH_EXPORT_TOOL),
                            {QStringLiteral("--settings"), heavySettings, QStringLiteral("--output"), output(),
                             QStringLiteral("--date"), kDay.toString(QStringLiteral("dd/MM/yyyy"))});
            ASSERT_TRUE(exporting.waitForStarted());
            // Waits a millisecond at a time, which also lets QProcess notice the child's end. The
            // state is part of the condition because an export that failed early would otherwise
            // keep this loop going forever.
            while (exporting.state() == QProcess::Running && !writesInto(exporting.processId(), dir.path()))
                exporting.waitForFinished(1);
            // A signal sent to a process that has already ended would prove nothing, so that
            // counts as a failure of the test.
            ASSERT_EQ(exporting.state(), QProcess::Running)
                << "the export ended before it was seen writing: " << exporting.readAllStandardError().toStdString();
            if (!c.unnamed) {
                // Shows that the filter took effect: a named file has to be visible in the folder
                // at this moment, or the round would repeat the unnamed case.
                EXPECT_NE(leftOverByTheExport(), before) << "the file being written has a name";
            }
            ::kill(pid_t(exporting.processId()), signal);
            ASSERT_TRUE(exporting.waitForFinished(30000)) << signal;
            // CrashExit means that a signal ended the process. The export may tidy up first but
            // has to die by the signal in the end, so that whoever started it sees an interruption
            // and not an ordinary exit.
            EXPECT_EQ(exporting.exitStatus(), QProcess::CrashExit) << signal;
            EXPECT_EQ(contentOf(output()), previous) << signal;
            EXPECT_EQ(leftOverByTheExport(), before) << signal << (c.unnamed ? " unnamed" : " named");
        }
    }
}
#endif

// Where nobody sees the window, a database error its show handler meets ends
// the export with the database's words instead of waiting for a click.
TEST_F(ReportExportTest, AnErrorWhileTheWindowOpensEndsTheExport) {
    for (const char* table : {"LINHA_PRODUCAO", "PARAMETROS"}) {
        // Renaming makes the queries on this table fail while the rest of the database, the login
        // included, keeps working.
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO GUARDADA").arg(QLatin1String(table)));
        const Run failed = run(base());
        // Put back right after the run: the next round needs this table again and reuses the same
        // spare name.
        exec(QStringLiteral("ALTER TABLE GUARDADA RENAME TO %1").arg(QLatin1String(table)));
        EXPECT_EQ(failed.status, 1) << table;
        // SQLite's own wording, so the database's message must get through and not be replaced by
        // a general one.
        EXPECT_TRUE(failed.err.contains(QStringLiteral("no such table"))) << failed.err.toStdString();
        EXPECT_TRUE(failed.out.isEmpty()) << failed.out.toStdString();
        EXPECT_EQ(leftOver(), QStringList({"settings.txt"})) << table;
    }
}

#ifndef _WIN32
// The PDF and the CSV are two files: two names of one place, existing or not
// (a link, a dangling link, a link to the folder), are refused before
// anything is written.
TEST_F(ReportExportTest, ThePdfAndTheCsvMustBeTwoFiles) {
    // The PDF does not exist yet, so this link dangles until a case creates its target. It refers
    // to the path and not to a file, so it works in both kinds of case.
    const QString linkToPdf = dir.filePath(QStringLiteral("leituras.csv"));
    ASSERT_TRUE(QFile::link(output(), linkToPdf));
    const QString linkToFolder = dir.filePath(QStringLiteral("atalho"));
    ASSERT_TRUE(QFile::link(dir.path(), linkToFolder));
    // The same place as output() spelled with another folder name; comparing the two strings would
    // take them for different files.
    const QString pdfByFolderLink = linkToFolder + QStringLiteral("/r10.pdf");
    const struct {
        QString csv;
        bool pdfExists;
        const char* what;
    } cases[] = {
        {linkToPdf, false, "a dangling link to the PDF"},
        {linkToPdf, true, "a link to the PDF"},
        {pdfByFolderLink, false, "the PDF through a link to its folder"},
        {pdfByFolderLink, true, "the existing PDF through a link to its folder"},
    };
    const QByteArray previous = "%PDF- the report of yesterday";
    for (const auto& c : cases) {
        // Sets the PDF's state anew for each case. The links stay as they are, since this removes
        // the report they lead to and not the links.
        QFile::remove(output());
        if (c.pdfExists) write(output(), previous);
        const Run refused = run(base() << QStringLiteral("--csv") << c.csv);
        EXPECT_EQ(refused.status, 1) << c.what;
        EXPECT_TRUE(refused.out.isEmpty()) << c.what << ": " << refused.out.toStdString();
        // Either wording is accepted, since the two describe the same refusal.
        EXPECT_TRUE(refused.err.contains(QStringLiteral("o mesmo arquivo")) ||
                    refused.err.contains(QStringLiteral("é o relatório em PDF")))
            << c.what << ": " << refused.err.toStdString();
        EXPECT_EQ(QFile::exists(output()), c.pdfExists) << c.what;
        if (c.pdfExists) {
            EXPECT_EQ(contentOf(output()), previous) << c.what;
        }
        // The link must still lead to the PDF: writing the CSV by replacing its name would have
        // put a regular file here.
        EXPECT_EQ(QFileInfo(linkToPdf).symLinkTarget(), output()) << c.what;
    }
}

// The CSV's place turns into a folder while a long export runs: nothing is
// published, the previous PDF and CSV stay as they were.
TEST_F(ReportExportTest, APairIsPublishedWholeOrNotAtAll) {
    const QString database = dir.filePath(QStringLiteral("dia-cheio.sqlite"));
    const QString heavySettings = heavyDaySettings(database);
    ASSERT_FALSE(heavySettings.isEmpty());
    const QString csvFile = dir.filePath(QStringLiteral("leituras.csv"));
    const QByteArray previousPdf = "%PDF- the report of yesterday";
    // With an earlier PDF the old content must survive; without one no PDF may appear, although
    // its pages could be printed without trouble.
    for (const bool pdfExisted : {true, false}) {
        QFile::remove(output());
        if (pdfExisted) write(output(), previousPdf);
        // Removes the folder that the previous round left in the CSV's place. In the first round
        // there is none and the call has no effect.
        QDir().rmdir(csvFile);
        write(csvFile, "the readings of yesterday");
        QProcess exporting;
        exporting.start(
            QStringLiteral(PH_EXPORT_TOOL),
            {QStringLiteral("--settings"), heavySettings, QStringLiteral("--output"), output(), QStringLiteral("--csv"),
             csvFile, QStringLiteral("--date"), kDay.toString(QStringLiteral("dd/MM/yyyy"))});
        ASSERT_TRUE(exporting.waitForStarted());
        // The swap waits for the first written bytes, so a check of the CSV's path made only at
        // the start would not notice it.
        while (exporting.state() == QProcess::Running && !writesInto(exporting.processId(), dir.path()))
            exporting.waitForFinished(1);
        ASSERT_EQ(exporting.state(), QProcess::Running)
            << "the export ended before it was seen writing: " << exporting.readAllStandardError().toStdString();
        ASSERT_TRUE(QFile::remove(csvFile));
        ASSERT_TRUE(QDir().mkdir(csvFile));
        // Longer than the limit in run(), because this large report has to be printed to its end
        // before publishing is attempted.
        ASSERT_TRUE(exporting.waitForFinished(120000));
        const QString err = QString::fromUtf8(exporting.readAllStandardError());
        EXPECT_EQ(exporting.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("é uma pasta"))) << err.toStdString();
        // Printing had gone well and just the second file's place was unusable, so a PDF published
        // ahead of the CSV would show here.
        EXPECT_EQ(QFile::exists(output()), pdfExisted);
        if (pdfExisted) {
            EXPECT_EQ(contentOf(output()), previousPdf);
        }
        // Looks for the name prefix that writesInto() also uses, since the large database may have
        // files of its own beside it.
        EXPECT_TRUE(
            QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".phregistry")).isEmpty());
    }
}

// The export shows nothing: a display named in the environment that is not
// there, or a platform that needs one, changes nothing.
TEST_F(ReportExportTest, RunsWithoutADisplayWhateverTheEnvironmentSays) {
    // An X display that is not there, Qt's X11 platform without a display, and both together. The
    // functions run in the child through run(), and the last argument of setenv makes them
    // override a value the test machine may have.
    const std::function<void()> environments[] = {
        [] { ::setenv("DISPLAY", ":97", 1); },
        [] {
            ::unsetenv("DISPLAY");
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        },
        [] {
            ::setenv("DISPLAY", ":97", 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        },
    };
    for (const auto& environment : environments) {
        // Removed between rounds so that the PDF found below can only come from this one.
        QFile::remove(output());
        const Run done = run(base(), environment);
        EXPECT_EQ(done.status, 0) << done.err.toStdString();
        EXPECT_EQ(done.out, output() + QLatin1Char('\n'));
        EXPECT_TRUE(contentOf(output()).startsWith("%PDF-1."));
    }
}
#endif

}  // namespace
