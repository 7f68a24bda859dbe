/*
 * Answers what a path names through Win32 calls. pathStatus opens the path and reads kind, size
 * and identity from that one handle, so they describe the same file; the other functions work by
 * name or through QFileInfo.
 */
#include "platform/files/path_status.h"

#include "platform/files/system_error.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

namespace ph {

namespace {

std::wstring wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

}  // namespace

// A file opened for its attributes only; devices ("NUL", "CON") are no disk files.
PathStatus pathStatus(const QString& path) {
    PathStatus status;
    // Backup semantics are what let CreateFileW open a folder. Asking for attributes only and
    // sharing everything keeps this look from getting in the way of others using the file.
    HANDLE file =
        CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            status.kind = PathStatus::Kind::Unreachable;
            status.failure = windowsErrorText(error);
        }
        return status;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // The handle is closed before the result is examined, so both returns below leave nothing
    // open.
    const bool onDisk = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!onDisk) {
        status.kind = PathStatus::Kind::Other;
        return status;
    }
    status.kind =
        info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PathStatus::Kind::Folder : PathStatus::Kind::RegularFile;
    status.readOnly = info.dwFileAttributes & FILE_ATTRIBUTE_READONLY;
    // Windows gives the size in two 32-bit halves: high 1 and low 5 make 4294967301. Widening
    // before the shift keeps the high half.
    status.size = qint64((std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    // A file index is unique only within its volume, hence the serial number beside it.
    status.identity = {info.dwVolumeSerialNumber, (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return status;
}

// Shortcuts (.lnk) are files of their own, not links.
std::optional<QString> linkTarget(const QString& path) {
    const QFileInfo entry(path);
    if (!entry.isSymbolicLink()) return std::nullopt;
    return entry.symLinkTarget();
}

bool entryExists(const QString& path) { return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

void removeEntry(const QString& path) noexcept { DeleteFileW(wide(path).c_str()); }

}  // namespace ph
