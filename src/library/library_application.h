#pragma once

#include <QApplication>
#include <QWidget>
#include <memory>

namespace ph::library {

// The library's own application object: it owns every window and the data
// module of the library, and creates the QApplication when the host process
// has none. It never runs an event loop of its own.
class LibraryApplication {
public:
    LibraryApplication();
    ~LibraryApplication();
    LibraryApplication(const LibraryApplication&) = delete;
    LibraryApplication& operator=(const LibraryApplication&) = delete;

    // The never-shown window that owns the library's objects; windows it owns
    // are still top-level windows of their own.
    QWidget& owner();
    // Destroys everything the library still owns.
    void releaseOwned();

private:
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<QWidget> owner_;
};

}  // namespace ph::library
