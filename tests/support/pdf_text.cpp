#include "support/pdf_text.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#ifdef Q_OS_WIN
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <windows.h>
#endif

namespace ph::test {

namespace {

QString pdftotextToPipe(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

#ifdef Q_OS_WIN

// Under Wine the tests run the build machine's pdftotext, a Linux program:
// it cannot read Windows paths, its output never reaches a Windows pipe, and
// its process handle cannot be waited on. So it is given Linux paths, writes
// a file, and a rename tells that it is done.
using UnixFileName = char*(CDECL*)(LPCWSTR);

UnixFileName wineUnixFileName() {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel) return nullptr;
    // Through void*: a FARPROC has no parameters, and casting it straight
    // warns.
    return reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")));
}

QString unixPath(UnixFileName toUnix, const QString& path) {
    const std::wstring native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
    char* unix = toUnix(native.c_str());
    if (!unix) return QString();
    const QString converted = QString::fromLocal8Bit(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return converted;
}

QString shellQuoted(QString text) {
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

QString pdftotextUnderWine(UnixFileName toUnix, const QString& pdf) {
    QTemporaryDir scratch;
    const QString partial = scratch.filePath(QStringLiteral("text.partial"));
    const QString done = scratch.filePath(QStringLiteral("text.txt"));
    const QString failed = scratch.filePath(QStringLiteral("failed"));
    const QString script = QStringLiteral("pdftotext -layout %1 %2 && mv %2 %3 || touch %4")
                               .arg(shellQuoted(unixPath(toUnix, pdf)), shellQuoted(unixPath(toUnix, partial)),
                                    shellQuoted(unixPath(toUnix, done)), shellQuoted(unixPath(toUnix, failed)));
    if (!QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), script})) return QString();
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && !QFile::exists(done) && !QFile::exists(failed)) QThread::msleep(20);
    QFile text(done);
    return text.open(QIODevice::ReadOnly) ? QString::fromUtf8(text.readAll()) : QString();
}

#endif

}  // namespace

QString pdfText(const QString& pdf) {
#ifdef Q_OS_WIN
    if (const UnixFileName toUnix = wineUnixFileName()) return pdftotextUnderWine(toUnix, pdf);
#endif
    return pdftotextToPipe(pdf);
}

}  // namespace ph::test
