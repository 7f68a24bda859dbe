/*
 * Decides whether a report may be written to a path, by asking the system what the path names now
 * and comparing that with the files that must survive. statusOf has one body per platform; both
 * follow links and fill the same PathStatus, so checkedOutputPath holds the rules once. Nothing is
 * created, locked or changed here: the answer describes the moment of the call, and a refusal is
 * thrown as an Error naming the path.
 */
#include "library/output_target.h"

#include "platform/files/system_error.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ph::library {

namespace {

// What a path names now: the part of the file's status the choice needs.
struct PathStatus {
    enum class Kind { Missing, Folder, RegularFile, Other } kind = Kind::Missing;
    bool readOnly = false;
    // The same pair for two paths means the same file.
    std::pair<std::uint64_t, std::uint64_t> identity{};
};

Error unreachable(const QString& path, const QString& reason) {
    return Error(QStringLiteral("Não foi possível acessar \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
}

#ifdef _WIN32

// A file opened for its attributes only; devices ("NUL", "CON") are no disk files.
PathStatus statusOf(const QString& path) {
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder could not be opened, and would be told as an
    // access error instead of as Folder.
    HANDLE file = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Read before any other call, which could overwrite the thread's last error.
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
        throw unreachable(path, windowsErrorText(error));
    }
    PathStatus status;
    BY_HANDLE_FILE_INFORMATION info{};
    // Both queries need the open handle, so they come before CloseHandle. A disk file whose
    // details cannot be read ends as Other too.
    const bool onDisk = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!onDisk) {
        status.kind = PathStatus::Kind::Other;
        return status;
    }
    status.kind = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PathStatus::Kind::Folder : PathStatus::Kind::RegularFile;
    status.readOnly = info.dwFileAttributes & FILE_ATTRIBUTE_READONLY;
    // Widened before the shift, as the halves have 32 bits each: high 1 and low 2 make
    // 0x100000002.
    status.identity = {info.dwVolumeSerialNumber, (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return status;
}

#else

PathStatus statusOf(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat found {};
    // stat, unlike lstat, looks through a link, so kind and identity are those of its target.
    if (::stat(encoded.constData(), &found) != 0) {
        if (errno == ENOENT) return {};
        throw unreachable(path, systemErrorText(errno));
    }
    PathStatus status;
    status.kind = S_ISDIR(found.st_mode)   ? PathStatus::Kind::Folder
                  : S_ISREG(found.st_mode) ? PathStatus::Kind::RegularFile
                                           : PathStatus::Kind::Other;
    // No write permission at all marks a file read-only even for the superuser.
    status.readOnly = (found.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(encoded.constData(), W_OK) != 0;
    status.identity = {std::uint64_t(found.st_dev), std::uint64_t(found.st_ino)};
    return status;
}

#endif

}  // namespace

QString checkedOutputPath(const QString& output, const std::vector<KeptFile>& kept) {
    const QString shown = QDir::toNativeSeparators(output);
    const PathStatus target = statusOf(output);
    // Returned as given: canonicalFilePath below would yield an empty string for a file that does
    // not exist.
    if (target.kind == PathStatus::Kind::Missing) return output;
    if (target.kind == PathStatus::Kind::Folder)
        throw Error(QStringLiteral("A saída \"%1\" é uma pasta, não um arquivo.").arg(shown));
    if (target.kind == PathStatus::Kind::Other)
        throw Error(QStringLiteral("A saída \"%1\" não é um arquivo comum (é um FIFO, um dispositivo ou um soquete): "
                                   "o relatório não é gravado ali.").arg(shown));
    for (const KeptFile& file : kept) {
        PathStatus status;
        try {
            status = statusOf(file.path);
        } catch (const Error&) {
            continue;
        }
        // Identity rather than path text catches hard links and other spellings: two names on
        // device 5 with inode 42 are one file. A missing kept file has only the default identity,
        // hence the test of its kind.
        if (status.kind != PathStatus::Kind::Missing && status.identity == target.identity)
            throw Error(QStringLiteral("A saída \"%1\" é %2: o relatório não pode substituí-lo.").arg(shown, file.what));
    }
    // Tested after the kept files, so a read-only database is refused as the database.
    if (target.readOnly)
        throw Error(QStringLiteral("O arquivo \"%1\" é somente leitura: o relatório não o substitui.").arg(shown));
    // With links resolved, the caller replaces the target and leaves the link in place.
    return QFileInfo(output).canonicalFilePath();
}

}  // namespace ph::library
