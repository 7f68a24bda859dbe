#pragma once

#include <QString>

#include <vector>

namespace ph::library {

// A file the report must never replace, and what it is in the user's words.
struct KeptFile {
    QString path;
    QString what;  // "o banco de dados"
};

// The file a report may be written to: `output` when nothing is there yet,
// else the regular file it names (a symbolic link's target), which the user
// may write and which is none of the kept files (the same device and inode).
// Raises ph::Error for a folder, a FIFO, a device or socket, a read-only
// file or a kept one.
QString checkedOutputPath(const QString& output, const std::vector<KeptFile>& kept);

}  // namespace ph::library
