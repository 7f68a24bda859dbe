#pragma once

#include <QApplication>
#include <QString>
#include <QTranslator>
#include <QWidget>
#include <memory>

namespace ph::library {

// What the host's process offers the library's windows.
enum class WindowSupport {
    None,  // a console host: a QCoreApplication, no widgets
    HiddenByLibrary,  // the library made the application on a platform without a screen
    Available,  // a screen, or a platform the host chose itself
};

// Why a window cannot be opened as asked, in the user's words; empty when it
// can. A modal window on a platform nobody can see could never be closed, so
// it is refused unless the host chose that platform.
QString windowRefusal(WindowSupport support, bool modal);

// The library's own application object: it owns every window and the data
// module of the library, and creates the QApplication when the host process
// has none (then also Qt's Portuguese texts, and, without a screen, Qt's
// offscreen platform, where message boxes go to the log).
// It never runs an event loop of its own.
class LibraryApplication {
public:
    // `beforeHostApplicationGoes` frees the library-wide objects (clearing
    // their references) when the host destroys its application first.
    explicit LibraryApplication(void (*beforeHostApplicationGoes)() = nullptr);
    ~LibraryApplication();
    LibraryApplication(const LibraryApplication&) = delete;
    LibraryApplication& operator=(const LibraryApplication&) = delete;

    WindowSupport windowSupport() const;
    // Raises a clear error when a window cannot be opened (see windowRefusal).
    void requireWindows(bool modal) const;

    // The never-shown window that owns the library's windows; windows it
    // owns are still top-level windows of their own. Raises the refusal of a
    // console host.
    QWidget& owner();
    // The owner of the library's other objects (the data module): the owner
    // window where there are widgets, a plain object in a console host.
    QObject& objectOwner();
    // Destroys everything the library still owns.
    void releaseOwned();
    // The host's QApplication is being destroyed before the library is
    // unloaded: the library's objects go first, their references with them.
    void hostApplicationGoes();
    // Takes Qt's Portuguese texts (standard dialogs) out of the process.
    void removeTranslator();

private:
    struct Arguments;
    void installTranslator();

    std::unique_ptr<Arguments> arguments_;
    std::unique_ptr<QApplication> application_;
    bool choseHiddenPlatform_ = false;
    std::unique_ptr<QTranslator> qtTranslator_;
    std::unique_ptr<QObject> owner_;
    void (*beforeHostApplicationGoes_)() = nullptr;
};

}  // namespace ph::library
