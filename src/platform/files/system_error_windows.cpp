/*
 * Words Windows error codes by mapping the common ones to an errno and reusing systemErrorText;
 * the rest get the system's own message. ERROR_HANDLE_DISK_FULL, for one, becomes ENOSPC and reads
 * "Não há espaço livre no disco".
 */
#include "platform/files/system_error.h"

#include <cerrno>
#include <windows.h>

namespace ph {

namespace {

// The errno meaning a Windows error shares, so both read the same; 0 for none.
int errnoLike(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    // A file held open or locked by another process also reads as "Permissão negada".
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE: return EIO;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_DIRECTORY: return ENOTDIR;
    default: return 0;
    }
}

}  // namespace

QString windowsErrorText(unsigned long error) {
    if (const int like = errnoLike(error)) return systemErrorText(like);
    // FormatMessageW allocates the buffer and stores its address here, so LocalFree must release
    // it after the text is copied. On failure the pointer stays null, which LocalFree accepts.
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString message =
        length ? QString::fromWCharArray(text, int(length)).trimmed() : QStringLiteral("Erro %1 do Windows").arg(error);
    LocalFree(text);
    return message;
}

}  // namespace ph
