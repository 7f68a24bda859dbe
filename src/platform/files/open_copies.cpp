/*
 * Keeps one process-wide set of paths behind a mutex: addOpenCopy and removeOpenCopy change it,
 * and CheckedCopy::isOpenCopy looks a path up. Paths compare as exact strings, so one file spelled
 * two ways counts as two entries.
 */
#include "platform/files/open_copies.h"

#include "platform/files/checked_copy.h"

#include <mutex>
#include <set>

namespace ph {

namespace {

struct OpenCopies {
    std::mutex lock;
    std::set<QString> paths;
};

OpenCopies& openCopies() {
    static OpenCopies copies;
    return copies;
}

}  // namespace

void addOpenCopy(const QString& path) {
    const std::lock_guard held(openCopies().lock);
    openCopies().paths.insert(path);
}

void removeOpenCopy(const QString& path) {
    const std::lock_guard held(openCopies().lock);
    openCopies().paths.erase(path);
}

bool CheckedCopy::isOpenCopy(const QString& path) {
    const std::lock_guard held(openCopies().lock);
    return openCopies().paths.count(path) > 0;
}

}  // namespace ph
