#include "platform/files/pending_file.h"

#include "platform/errors.h"
#include "platform/files/system_error.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <mutex>
#include <windows.h>

// Windows has no unnamed files: the file has a hidden name beside the output
// and is marked for deletion from the start, so that it goes when its handle
// closes, whatever ends the process. Publishing lifts the mark, makes the
// file durable and moves it over the output in one step.
namespace ph {

namespace {

// Publishing holds the lock; once a console event is ending the process,
// nothing is published any more.
struct PublishGate {
    std::mutex lock;
    bool closed = false;
};

PublishGate& publishGate() {
    static PublishGate gate;
    return gate;
}

std::wstring wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

Error writeError(const QString& path, DWORD error) {
    return Error(QStringLiteral("Não foi possível gravar em \"%1\": %2")
                     .arg(QDir::toNativeSeparators(path), windowsErrorText(error)));
}

bool markForDeletion(HANDLE file, bool deleted) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

}  // namespace

PendingFile::PendingFile(const QString& output) : output_(output), folder_(QFileInfo(output).path()) {
    const QString suffix = QFileInfo(output_).suffix();
    for (int attempt = 0; !handle_; ++attempt) {
        const QString name =
            QDir(folder_).filePath(QStringLiteral("~phregistry-export-%1.%2")
                                       .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
                                       .arg(suffix.isEmpty() ? QStringLiteral("tmp") : suffix));
        // Shared for deletion only: the move while it is open needs it.
        HANDLE file = CreateFileW(wide(name).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS || attempt > 100) throw writeError(folder_, error);
            continue;
        }
        if (!markForDeletion(file, true)) {
            const DWORD error = GetLastError();
            CloseHandle(file);
            DeleteFileW(wide(name).c_str());
            throw writeError(folder_, error);
        }
        handle_ = file;
        name_ = name;
    }
}

PendingFile::~PendingFile() {
    if (handle_) CloseHandle(handle_);
}

void PendingFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD chunk = DWORD(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle_, data, chunk, &written, nullptr)) throw writeError(output_, GetLastError());
        if (written == 0) throw writeError(output_, ERROR_DISK_FULL);
        data += written;
        size -= written;
    }
}

void PendingFile::publish(const QString& output) {
    PublishGate& gate = publishGate();
    const std::lock_guard held(gate.lock);
    if (gate.closed) throw writeError(output, ERROR_OPERATION_ABORTED);
    FILE_BASIC_INFO visible{};
    visible.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!FlushFileBuffers(handle_) || !SetFileInformationByHandle(handle_, FileBasicInfo, &visible, sizeof visible) ||
        !markForDeletion(handle_, false))
        throw writeError(output, GetLastError());
    // The replaced file's name now holds the complete new one, on disk
    // before the call returns.
    if (!MoveFileExW(wide(name_).c_str(), wide(output).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        markForDeletion(handle_, true);
        throw writeError(output, error);
    }
    CloseHandle(handle_);
    handle_ = nullptr;
}

void removeNamedTemporariesForGood() noexcept {
    // The files themselves go with their handles when the process ends.
    PublishGate& gate = publishGate();
    const std::lock_guard held(gate.lock);
    gate.closed = true;
}

}  // namespace ph
