#pragma once

#include <QString>

#include <cstddef>

namespace ph {

// A file being written beside its final place, put there only once complete:
// until then the previous file at that place stays as it was. Where the file
// system allows it the file has no name at all, so that nothing is left
// whatever ends the process; elsewhere it has a hidden name, removed when the
// file is dropped or a signal ends the process (removeNamedTemporariesForGood).
// On Windows it has a hidden name and is marked for deletion until published,
// so the system removes it whatever ends the process; a published file has
// the folder's permissions.
class PendingFile {
public:
    // A file for `output`, in its folder. Raises ph::Error when nothing can
    // be written there.
    explicit PendingFile(const QString& output);
    // Drops the file unless it was published.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Appends; raises ph::Error with the system's reason when a byte could not
    // be written (a full disk, the file size limit).
    void write(const char* data, std::size_t size);

    // Makes the file durable and puts it at `output` in one step, replacing
    // the file there and taking its permissions (a new file gets those of
    // the user's new files). Raises ph::Error, leaving `output` as it was.
    void publish(const QString& output);

private:
    QString output_;
    QString folder_;
#ifdef _WIN32
    QString name_;  // its hidden name, beside the output
    void* handle_ = nullptr;  // deleted when closed until published
#else
    QString name_;  // empty while the file has no name
    int fd_ = -1;
#endif
};

// Removes every temporary file that has a name now and keeps any from being
// named or published afterwards: for a process a signal is about to end.
// Safe from any thread.
void removeNamedTemporariesForGood() noexcept;

}  // namespace ph
