#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

namespace ph {

// What a path names now, as far as the output checks need it.
struct PathStatus {
    enum class Kind { Missing, Unreachable, Folder, RegularFile, Other } kind = Kind::Missing;
    QString failure;  // why an unreachable path could not be looked at
    bool readOnly = false;
    qint64 size = 0;
    // The same pair for two paths means the same file.
    std::pair<std::uint64_t, std::uint64_t> identity{};

    bool exists() const { return kind != Kind::Missing && kind != Kind::Unreachable; }
};

// The file a path names, every link on the way followed.
PathStatus pathStatus(const QString& path);

// The target of a symbolic link, or nothing for any other entry.
std::optional<QString> linkTarget(const QString& path);

// Whether anything, a dangling link too, sits at a path; and its removal.
bool entryExists(const QString& path);
void removeEntry(const QString& path) noexcept;

}  // namespace ph
