/*
 * Pins down the text log: one file per day and prefix, entries appended in the order of the calls,
 * and lines that end in CR LF. The tests pass the folder and the time to writeLogEntry()
 * themselves, so file names and stamps are fixed, and compare the whole file. They also separate
 * two failures: a folder that cannot be made is passed over in silence, a file that cannot be
 * written throws.
 */
#include "session/daily_log.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ph::session::writeLogEntry;

// Opened without text mode, so the CR LF pairs reach the comparison unchanged.
QString read(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromLocal8Bit(f.readAll());
}

TEST(DailyLog, WritesBlocksOfTimeStampedLinesPerDayAndPrefix) {
    QTemporaryDir dir;
    // Neither app nor LogPDV exists yet; the first entry has to make both.
    const QString folder = dir.filePath(QStringLiteral("app/LogPDV"));
    const QDateTime day(QDate(2024, 4, 4), QTime(9, 15, 30));
    writeLogEntry(folder, QStringLiteral("INICIO da pesagem"), QString(), day);
    writeLogEntry(folder, QStringLiteral("peso lido"), QString(), day);
    writeLogEntry(folder, QStringLiteral("inicio e fim em minúsculas"), QString(), day);
    writeLogEntry(folder, QStringLiteral("CONFIMADO"), QString(), day);  // FIM inside a word
    writeLogEntry(folder, QStringLiteral("INICIO e FIM"), QString(), day);
    writeLogEntry(folder, QStringLiteral("balança"), QStringLiteral("Balanca"), day.addDays(1));

    // An entry with INICIO or FIM in capitals gets no time stamp; the lower-case words do not
    // count. FIM adds a blank line after the entry, unless INICIO is there too. An empty prefix
    // gives Notificacoes_ before the day.
    EXPECT_EQ(read(QDir(folder).filePath(QStringLiteral("Notificacoes_240404.txt"))),
              QStringLiteral("INICIO da pesagem\r\n"
                             "04/04/2024 09:15:30 - peso lido\r\n"
                             "04/04/2024 09:15:30 - inicio e fim em minúsculas\r\n"
                             "CONFIMADO\r\n\r\n"
                             "INICIO e FIM\r\n"));
    EXPECT_EQ(read(QDir(folder).filePath(QStringLiteral("Balanca240405.txt"))),
              QStringLiteral("05/04/2024 09:15:30 - balança\r\n"));
}

TEST(DailyLog, AFolderThatCannotBeMadeWritesNothingAndAFileThatCannotBeWrittenFails) {
    QTemporaryDir dir;
    // A plain file where the path needs a folder, so LogPDV cannot be made below it.
    QFile blocker(dir.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QDateTime day(QDate(2024, 4, 4), QTime(9, 0));
    EXPECT_NO_THROW(writeLogEntry(dir.filePath(QStringLiteral("arquivo/LogPDV")), QStringLiteral("x"), QString(), day));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("arquivo/LogPDV"))));

    // A folder in the place of the day's file.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("LogPDV/Notificacoes_240404.txt")));
    EXPECT_THROW(writeLogEntry(dir.filePath(QStringLiteral("LogPDV")), QStringLiteral("x"), QString(), day), ph::Error);
}

TEST(DailyLog, LivesBesideTheHostsExecutable) {
    EXPECT_EQ(ph::session::logFolder(),
              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("LogPDV")));
}

}  // namespace
