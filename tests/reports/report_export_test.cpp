#include "report_fixture.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The export program run as a script runs it, on a fixture with chamber 101
// (opening 100 with lots 7 and 3) and chamber 102 (opening 200 with lot 3).
class ReportExportTest : public ph::test::ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        chamber(1, 101, 1, QStringLiteral("Resfriamento 01"));
        chamber(2, 102, 2, QStringLiteral("Resfriamento 02"));
        opening(100, 1);
        opening(200, 2);
        lot(70, 7, 1);
        lot(30, 3, 2);
        carcass({.id = 1, .opening = 100, .lot = 70, .sequencia = 12});
        carcass({.id = 2, .opening = 100, .lot = 30, .sequencia = 13});
        carcass({.id = 3, .opening = 200, .lot = 30, .sequencia = 14});
        QFile settings(settingsFile());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(db.settingsText());
    }

    QString settingsFile() const { return dir.filePath(QStringLiteral("settings.txt")); }
    QString output() const { return dir.filePath(QStringLiteral("r10.pdf")); }

    struct Run {
        int status = -1;
        QString out;
        QString err;
    };

    Run run(const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral(PH_EXPORT_TOOL), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    QStringList base() const {
        return {QStringLiteral("--settings"), settingsFile(), QStringLiteral("--output"), output(),
                QStringLiteral("--date"), kDay.toString(QStringLiteral("dd/MM/yyyy"))};
    }

    QString pdfText() const {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), output(), QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // No file but the settings is left in the folder.
    QStringList leftOver() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

TEST_F(ReportExportTest, PrintsTheChosenReportIntoThePdfAndSaysWhere) {
    const Run done = run(base() << QStringLiteral("--chambers") << QStringLiteral("102,,") << QStringLiteral("--line")
                                << QStringLiteral("10"));
    ASSERT_EQ(done.status, 0) << done.err.toStdString();
    EXPECT_EQ(done.out.trimmed(), output());
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("Resfriamento 02"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Resfriamento 01")));
    EXPECT_EQ(leftOver(), QStringList({"r10.pdf", "settings.txt"}));
}

TEST_F(ReportExportTest, ADayWithoutReadingsIsSaidOnThePageAndOnStandardError) {
    const Run empty = run({QStringLiteral("--settings"), settingsFile(), QStringLiteral("--output"), output(),
                           QStringLiteral("--date"), QStringLiteral("16/12/2026")});
    ASSERT_EQ(empty.status, 0) << empty.err.toStdString();
    EXPECT_EQ(empty.out.trimmed(), output());
    EXPECT_TRUE(empty.err.split(QLatin1Char('\n'))
                    .contains(QStringLiteral("phregistry-export: Nenhuma leitura de pH para os filtros escolhidos.")))
        << empty.err.toStdString();
    const QString text = pdfText();
    for (const char* shown : {"Nenhuma leitura de pH para os filtros escolhidos.", "Abate Bovinos", "16/12/2026", "Todas"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();

    const Run full = run(base());
    ASSERT_EQ(full.status, 0);
    EXPECT_FALSE(full.err.contains(QStringLiteral("phregistry-export"))) << full.err.toStdString();
    EXPECT_FALSE(pdfText().contains(QStringLiteral("Nenhuma leitura")));
}

TEST_F(ReportExportTest, RefusesBadInputWithAMessageAndLeavesNoFile) {
    const QByteArray badPassword = QByteArray(db.settingsText()).replace("PASSWORD=teste123", "PASSWORD=errada");
    QFile refused(dir.filePath(QStringLiteral("refused.txt")));
    ASSERT_TRUE(refused.open(QIODevice::WriteOnly));
    refused.write(badPassword);
    refused.close();

    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--output", output()}, "Falta a opção --settings"},
        {base() << "--colour" << "azul", "Opção desconhecida: --colour"},
        {base() << "--situation", "Falta o valor da opção --situation"},
        {base() << "--situation" << "3", "Situação inválida"},
        {base() << "--company" << "um", "A empresa deve ser um número"},
        {base() << "--line" << "77", "A linha de produção 77 não está na lista"},
        {{"--settings", settingsFile(), "--output", output(), "--date", "31/02/2026"}, "Data do abate inválida"},
        {base() << "--lots" << "7,x", "'x' não é um valor inteiro válido"},
        {{"--settings", dir.filePath(QStringLiteral("nada.txt")), "--output", output()}, "Não foi possível ler"},
        {{"--settings", refused.fileName(), "--output", output()}, "ORA-01017"},
        {base() << "--output=" + dir.filePath(QStringLiteral("falta/r10.pdf")), "--output foi dada mais de uma vez"},
        {{"--settings", settingsFile(), "--output", dir.filePath(QStringLiteral("falta/r10.pdf"))},
         "Não foi possível gravar"},
    };
    for (const auto& c : cases) {
        const Run failed = run(c.arguments);
        EXPECT_EQ(failed.status, 1) << c.message;
        EXPECT_TRUE(failed.err.contains(QString::fromUtf8(c.message))) << failed.err.toStdString();
        EXPECT_TRUE(failed.out.isEmpty()) << failed.out.toStdString();
        EXPECT_EQ(leftOver(), QStringList({"refused.txt", "settings.txt"})) << c.message;
    }
}

// A new report is readable as the user's umask allows, not private as the
// temporary file it was written into; a replaced report keeps its permissions.
TEST_F(ReportExportTest, TheReportGetsTheUsersFilePermissions) {
    const mode_t saved = ::umask(022);
    const auto restore = qScopeGuard([saved] { ::umask(saved); });
    using P = QFileDevice;
    // The "user" bits restate the owner's for the running user.
    const auto permissions = [this] { return QFile::permissions(output()) & ~P::Permissions(P::ReadUser | P::WriteUser | P::ExeUser); };
    ASSERT_EQ(run(base()).status, 0);
    EXPECT_EQ(permissions(),
              P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther);

    ASSERT_TRUE(QFile::setPermissions(output(), P::ReadOwner | P::WriteOwner | P::ReadGroup));
    ASSERT_EQ(run(base()).status, 0);
    EXPECT_EQ(permissions(), P::ReadOwner | P::WriteOwner | P::ReadGroup);
}

TEST_F(ReportExportTest, HelpListsTheOptions) {
    const Run help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--settings", "--output", "--company", "--line", "--date", "--situation",
                               "--qualifications", "--lots", "--chambers"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
}

}  // namespace
