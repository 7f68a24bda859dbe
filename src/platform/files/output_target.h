#pragma once

#include "platform/files/pending_file.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace ph {

// A file no report may replace, and what it is in the user's words. Known
// by its path (the same device and inode) or, where only its text is known
// (the settings a host hands over), as any file holding exactly that text.
struct KeptFile {
    QString path;
    QString what;  // "o banco de dados"
    QByteArray text;
};

// The files in use while the library is connected: the open database and
// the settings text. Every report output refuses them too; an empty list
// when the library leaves.
void setFilesInUse(std::vector<KeptFile> files);

// Where a report given `output` goes: the path every symbolic link on the
// way resolves to (followed for a file that does not exist yet too), in
// its folder's canonical form. Two names of one place resolve alike.
QString resolvedOutputPath(const QString& output);

// The file a report may be written to: the resolved path when nothing is
// there yet, else the regular file there, which the user may write and
// which is neither a kept file nor one in use. Raises ph::Error for a
// folder, a FIFO, a device or socket, a read-only file or a kept one.
QString checkedOutputPath(const QString& output, const std::vector<KeptFile>& kept = {});

// A report's file: its target checked before a byte is written, and again
// when it is put in place, since what is there may change meanwhile.
class OutputFile {
public:
    OutputFile(const QString& output, std::vector<KeptFile> kept = {});

    const QString& path() const { return path_; }
    PendingFile& pending() { return pending_; }
    void publish();

private:
    friend void publishTogether(const std::vector<OutputFile*>& files);

    QString path_;
    std::vector<KeptFile> kept_;
    PendingFile pending_;
};

// Puts the files in place all or none: when one fails, those already put in
// place get back what was there before (or go, where nothing was) and the
// failure is raised.
void publishTogether(const std::vector<OutputFile*>& files);

}  // namespace ph
