/*
 * Appends messages to one text file per day in a folder beside the host's executable. saveLog
 * supplies the folder and the current time, and writeLogEntry builds the file name and the line
 * from them. The file is opened and closed again for each entry, so no handle is kept between
 * calls.
 */
#include "session/daily_log.h"

#include "platform/core/format_settings.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <iterator>

#ifdef _WIN32
#include <windows.h>
#endif

namespace ph::session {

namespace {

// The host's executable, not the library: the process's own image.
QString processImage() {
#ifdef _WIN32
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    return QDir::fromNativeSeparators(QString::fromWCharArray(path, int(length)));
#else
    // A symbolic link to the running executable; canonicalPath() in logFolder resolves it to the
    // real folder.
    return QStringLiteral("/proc/self/exe");
#endif
}

}  // namespace

QString logFolder() {
    // applicationDirPath() needs an application object, which a host not written with Qt may lack;
    // the process image is asked instead.
    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                        : QFileInfo(processImage()).canonicalPath();
    return QDir(exeDir).filePath(QStringLiteral("LogPDV"));
}

void writeLogEntry(const QString& folder, const QString& msg, const QString& Nome, const QDateTime& now) {
    const FormatSettings& fs = FormatSettings::process();
    const QString prefix = Nome.isEmpty() ? QStringLiteral("Notificacoes_") : Nome;
    // An empty Nome on 5 March 2024 gives Notificacoes_240305.txt.
    const QString fileName = prefix + fs.formatDateTime(QStringLiteral("yymmdd"), now) + QStringLiteral(".txt");
    if (!QDir().mkpath(folder)) return;

    QString lines;
    // INICIO is tested first, so a message holding both words gets no empty line after it. Both
    // tests are case-sensitive.
    if (msg.contains(QLatin1String("INICIO"))) {
        lines = msg + QStringLiteral("\r\n");
    } else if (msg.contains(QLatin1String("FIM"))) {
        lines = msg + QStringLiteral("\r\n\r\n");
    } else {
        lines = fs.formatDateTime(QStringLiteral("dd/mm/yyyy hh:mm:ss"), now) + QStringLiteral(" - ") + msg +
                QStringLiteral("\r\n");
    }

    QFile file(QDir(folder).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Error(QStringLiteral("Erro de E/S ao abrir o arquivo de log \"%1\": %2")
                        .arg(file.fileName(), file.errorString()));
    QStringEncoder encoder(QStringEncoder::System);
    const QByteArray bytes = encoder.encode(lines);
    // Writes are buffered, so a full disk may show only at the flush; both results are checked.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw Error(QStringLiteral("Erro de E/S ao gravar o arquivo de log \"%1\": %2")
                        .arg(file.fileName(), file.errorString()));
}

void saveLog(const QString& msg, const QString& Nome) {
    writeLogEntry(logFolder(), msg, Nome, QDateTime::currentDateTime());
}

}  // namespace ph::session
