/*
 * Feeds a pending file from a pipe: the writer opens the path of the write end, and a thread reads
 * the other end until no write end is left open. This object holds a write end too, so both finish
 * and the destructor close it before joining.
 */
#include "platform/files/checked_copy.h"

#include "platform/errors.h"
#include "platform/files/open_copies.h"
#include "platform/files/pending_file.h"
#include "platform/files/system_error.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ph {

CheckedCopy::CheckedCopy(PendingFile& file) : file_(file) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw Error(QStringLiteral("Não foi possível preparar a gravação: %1").arg(systemErrorText(errno)));
    writeEnd_ = ends[1];
    copier_ = std::thread([this, from = ends[0]] { copy(from); });
    addOpenCopy(path());
}

CheckedCopy::~CheckedCopy() {
    // Not joinable after finish, so the descriptor is closed only once.
    if (copier_.joinable()) {
        removeOpenCopy(path());
        ::close(writeEnd_);
        copier_.join();
    }
}

QString CheckedCopy::path() const { return QStringLiteral("/proc/self/fd/%1").arg(writeEnd_); }

void CheckedCopy::finish() {
    // Done before the close, while the descriptor number in the path still belongs to this pipe.
    removeOpenCopy(path());
    ::close(writeEnd_);
    // The join also makes failure_ readable here without a lock.
    copier_.join();
    if (failure_) std::rethrow_exception(failure_);
}

void CheckedCopy::copy(int from) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) break;
        if (got < 0) {
            failure_ = std::make_exception_ptr(
                Error(QStringLiteral("Não foi possível gravar: %1").arg(systemErrorText(errno))));
            break;
        }
        // After a failure the rest is read and dropped, so the writer never blocks.
        if (failure_) continue;
        try {
            file_.write(buffer, std::size_t(got));
        } catch (...) {
            // Kept for finish to rethrow; an exception leaving the thread would terminate the
            // program.
            failure_ = std::current_exception();
        }
    }
    ::close(from);
}

}  // namespace ph
