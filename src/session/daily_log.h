#pragma once

#include <QDateTime>
#include <QString>

namespace ph::session {

// Appends a message to the day's log file in the folder "LogPDV" beside the
// host's executable (see writeLogEntry).
void saveLog(const QString& msg, const QString& Nome);

// Appends one entry to <folder>/<prefix><yymmdd>.txt, the prefix being Nome or
// "Notificacoes_". A message holding "INICIO" is written alone, one holding
// "FIM" alone and followed by an empty line, any other one after the date and
// time. A folder that cannot be created writes nothing; a file that cannot be
// written raises an error.
void writeLogEntry(const QString& folder, const QString& msg, const QString& Nome, const QDateTime& now);

// The folder of the host process's executable, followed by "LogPDV".
QString logFolder();

}  // namespace ph::session
