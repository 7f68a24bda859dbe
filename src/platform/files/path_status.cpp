/*
 * Answers what a path names through POSIX calls. pathStatus follows links with stat, whereas
 * entryExists uses lstat and so also sees a dangling link, which pathStatus reports as Missing.
 */
#include "platform/files/path_status.h"

#include "platform/files/system_error.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace ph {

PathStatus pathStatus(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat found {};
    PathStatus status;
    if (::stat(encoded.constData(), &found) != 0) {
        // ENOENT keeps the default kind, Missing; another error, such as EACCES on a parent
        // folder, says nothing about whether the file exists.
        if (errno != ENOENT) {
            status.kind = PathStatus::Kind::Unreachable;
            status.failure = systemErrorText(errno);
        }
        return status;
    }
    status.kind = S_ISDIR(found.st_mode)   ? PathStatus::Kind::Folder
                  : S_ISREG(found.st_mode) ? PathStatus::Kind::RegularFile
                                           : PathStatus::Kind::Other;
    // No write permission at all marks a file read-only even for the superuser.
    status.readOnly = (found.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(encoded.constData(), W_OK) != 0;
    status.size = found.st_size;
    // Inode numbers are unique only within one file system, hence the device beside them.
    status.identity = {std::uint64_t(found.st_dev), std::uint64_t(found.st_ino)};
    return status;
}

std::optional<QString> linkTarget(const QString& path) {
    char target[PATH_MAX];
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    // readlink cuts a long target silently, so a completely filled buffer counts as cut. It adds
    // no terminator either, so the length must be passed on.
    if (size < 0 || size_t(size) >= sizeof target) return std::nullopt;
    return QFile::decodeName(QByteArray(target, int(size)));
}

bool entryExists(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

void removeEntry(const QString& path) noexcept { ::unlink(QFile::encodeName(path).constData()); }

}  // namespace ph
