#include "platform/files/checked_copy.h"

#include "platform/errors.h"
#include "platform/files/open_copies.h"
#include "platform/files/pending_file.h"
#include "platform/files/system_error.h"

#include <QRandomGenerator>

#include <windows.h>

// The pipe is a named one, of one instance and one direction: the writer
// opens it by name as it would a file, and the copy reads until the writer
// has closed it.
namespace ph {

namespace {

Error preparationError(DWORD error) {
    return Error(QStringLiteral("Não foi possível preparar a gravação: %1").arg(windowsErrorText(error)));
}

}  // namespace

CheckedCopy::CheckedCopy(PendingFile& file) : file_(file) {
    for (int attempt = 0; !pipe_; ++attempt) {
        pipeName_ = QStringLiteral("\\\\.\\pipe\\phregistry-%1-%2")
                        .arg(GetCurrentProcessId())
                        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        HANDLE pipe = CreateNamedPipeW(
            reinterpret_cast<const wchar_t*>(pipeName_.utf16()), PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE,
            PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 65536, 65536, 0, nullptr);
        if (pipe != INVALID_HANDLE_VALUE) {
            pipe_ = pipe;
        } else if (const DWORD error = GetLastError(); error != ERROR_ACCESS_DENIED || attempt > 100) {
            throw preparationError(error);
        }
    }
    copier_ = std::thread([this] { copy(); });
    addOpenCopy(path());
}

CheckedCopy::~CheckedCopy() {
    if (copier_.joinable()) {
        removeOpenCopy(path());
        closeUnopenedPipe();
        copier_.join();
    }
    CloseHandle(pipe_);
}

QString CheckedCopy::path() const { return pipeName_; }

void CheckedCopy::finish() {
    removeOpenCopy(path());
    closeUnopenedPipe();
    copier_.join();
    if (failure_) std::rethrow_exception(failure_);
}

void CheckedCopy::closeUnopenedPipe() {
    // Once the writer has had it, the single instance refuses this opening.
    HANDLE self = CreateFileW(reinterpret_cast<const wchar_t*>(pipeName_.utf16()), GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (self != INVALID_HANDLE_VALUE) CloseHandle(self);
}

void CheckedCopy::copy() {
    // A writer that has opened and even closed the pipe already is no error.
    if (!ConnectNamedPipe(pipe_, nullptr)) {
        const DWORD error = GetLastError();
        if (error != ERROR_PIPE_CONNECTED && error != ERROR_NO_DATA) {
            failure_ = std::make_exception_ptr(preparationError(error));
            DisconnectNamedPipe(pipe_);
            return;
        }
    }
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(pipe_, buffer, sizeof buffer, &got, nullptr)) {
            const DWORD error = GetLastError();
            // The writer closed its end: every byte has been read.
            if (error == ERROR_BROKEN_PIPE) break;
            if (error == ERROR_MORE_DATA) continue;
            if (!failure_)
                failure_ = std::make_exception_ptr(
                    Error(QStringLiteral("Não foi possível gravar: %1").arg(windowsErrorText(error))));
            // The writer's next write fails instead of waiting for a reader.
            DisconnectNamedPipe(pipe_);
            break;
        }
        // After a failure the rest is read and dropped, so the writer never blocks.
        if (failure_ || got == 0) continue;
        try {
            file_.write(buffer, got);
        } catch (...) {
            failure_ = std::current_exception();
        }
    }
}

}  // namespace ph
