#include "platform/files/pending_file.h"

#include "platform/errors.h"
#include "platform/files/system_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ph {

namespace {

// The temporary files that have a name on disk. Naming, publishing and the
// removal on a signal hold the lock, so a signal never finds a half-made step.
struct NamedTemporaries {
    std::mutex lock;
    std::set<std::string> names;
};

NamedTemporaries& namedTemporaries() {
    static NamedTemporaries registry;
    return registry;
}

Error writeError(const QString& path, int error) {
    return Error(QStringLiteral("Não foi possível gravar em \"%1\": %2")
                     .arg(QDir::toNativeSeparators(path), systemErrorText(error)));
}

QString hiddenName(const QString& folder, const QString& suffix) {
    const QString name =
        QStringLiteral(".phregistry-export-%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    return QDir(folder).filePath(suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix);
}

// The permissions of the file being replaced, or those the user's new files get.
mode_t outputMode(const QString& output) {
    struct stat existing {};
    if (::stat(QFile::encodeName(output).constData(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

PendingFile::PendingFile(const QString& output) : output_(output), folder_(QFileInfo(output).path()) {
    const QByteArray encodedFolder = QFile::encodeName(folder_);
#ifdef O_TMPFILE
    fd_ = ::open(encodedFolder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0) return;
    // Only a file system without unnamed files falls back to a named one.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throw writeError(folder_, errno);
#endif
    NamedTemporaries& registry = namedTemporaries();
    const std::lock_guard held(registry.lock);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        const QString name = hiddenName(folder_, QFileInfo(output_).suffix());
        fd_ = ::open(QFile::encodeName(name).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            name_ = name;
            registry.names.insert(QFile::encodeName(name).toStdString());
        } else if (errno != EEXIST || attempt > 100) {
            throw writeError(folder_, errno);
        }
    }
}

PendingFile::~PendingFile() {
    ::close(fd_);
    if (name_.isEmpty()) return;
    NamedTemporaries& registry = namedTemporaries();
    const std::lock_guard held(registry.lock);
    const std::string name = QFile::encodeName(name_).toStdString();
    ::unlink(name.c_str());
    registry.names.erase(name);
}

void PendingFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw writeError(output_, written < 0 ? errno : ENOSPC);
        data += written;
        size -= std::size_t(written);
    }
}

void PendingFile::publish(const QString& output) {
    if (::fchmod(fd_, outputMode(output)) != 0 || ::fsync(fd_) != 0) throw writeError(output, errno);
    NamedTemporaries& registry = namedTemporaries();
    const std::lock_guard held(registry.lock);
    // An unnamed file gets a hidden name first: a link never replaces a file.
    while (name_.isEmpty()) {
        const QString name = hiddenName(folder_, QFileInfo(output_).suffix());
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, QFile::encodeName(name).constData(), AT_SYMLINK_FOLLOW) ==
            0) {
            name_ = name;
            registry.names.insert(QFile::encodeName(name).toStdString());
        } else if (errno != EEXIST) {
            throw writeError(output, errno);
        }
    }
    const std::string name = QFile::encodeName(name_).toStdString();
    if (::rename(name.c_str(), QFile::encodeName(output).constData()) != 0) throw writeError(output, errno);
    registry.names.erase(name);
    name_.clear();
    // The new name outlasts a power failure too.
    const int folder = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void removeNamedTemporariesForGood() noexcept {
    NamedTemporaries& registry = namedTemporaries();
    // Never released: the process ends before anything else may be named.
    registry.lock.lock();
    for (const std::string& name : registry.names) ::unlink(name.c_str());
}

}  // namespace ph
