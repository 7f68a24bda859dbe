/*
 * Gives the library an application to live under, whether or not the host has one. The constructor
 * makes a QApplication if the process has no application object; otherwise it registers a Qt post
 * routine, so that the library's objects go before the host's application does. That routine takes
 * no argument and finds the object through the file-level pointer `current`. Windows and other
 * objects hang from one owner, made on first demand by objectOwner() and destroyed by
 * releaseOwned().
 */
#include "library/library_application.h"

#include "platform/errors.h"

#include <QLibraryInfo>
#include <QPrintDialog>
#include <QSqlDriver>
#include <vector>

#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace ph::library {

namespace {

LibraryApplication* current = nullptr;

void releaseBeforeHostApplication() {
    if (current) current->hostApplicationGoes();
}

// A process with nowhere to show a window: the platform must be chosen, or
// creating the application would abort the host.
bool hasNoScreenToOffer() {
#if defined(Q_OS_LINUX)
    // A variable set to an empty text counts as missing; any one of the three with a value means
    // there is a platform to use.
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

// Qt's GUI, widget, printing and database libraries register their types in
// QtCore, which may outlive this library in the host's process (a host that
// links QtCore only). Loaded for this library, they must stay as long as
// QtCore does, or a later load meets registrations into code that is gone.
void keepQtLibrariesLoaded() {
    // Each address serves only to find the library that contains it.
    for (const void* symbol : {static_cast<const void*>(&QGuiApplication::staticMetaObject),
                               static_cast<const void*>(&QApplication::staticMetaObject),
                               static_cast<const void*>(&QPrintDialog::staticMetaObject),
                               static_cast<const void*>(&QSqlDriver::staticMetaObject)}) {
#if defined(Q_OS_LINUX)
        Dl_info info;
        if (!dladdr(symbol, &info) || !info.dli_fname) continue;
        // RTLD_NOLOAD loads nothing and only finds the library already in memory, while
        // RTLD_NODELETE marks it to stay. dlclose then gives back just the reference taken here.
        if (void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
#elif defined(Q_OS_WIN)
        HMODULE pinned = nullptr;
        // A pinned module stays until the process ends, so there is no handle to give back.
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           static_cast<const wchar_t*>(symbol), &pinned);
#else
        Q_UNUSED(symbol);
#endif
    }
}

}  // namespace

// The arguments of the application the library makes; Qt keeps pointers to
// them and takes its own options out.
struct LibraryApplication::Arguments {
    explicit Arguments(bool hiddenPlatform) {
        // The words must be final before their addresses are taken: replacing them later would
        // leave the pointers dangling.
        if (hiddenPlatform) words = {"phregistry", "-platform", "offscreen"};
        for (QByteArray& w : words) pointers.push_back(w.data());
        // argv ends with a null that is not counted: the hidden platform has a count of 3 and four
        // pointers.
        pointers.push_back(nullptr);
        count = int(words.size());
    }
    std::vector<QByteArray> words{"phregistry"};
    std::vector<char*> pointers;
    int count = 0;
};

QString windowRefusal(WindowSupport support, bool modal) {
    switch (support) {
    case WindowSupport::None:
        return QStringLiteral(
            "A aplicação hospedeira não tem interface gráfica (QApplication): a janela do relatório não pode ser "
            "aberta.");
    case WindowSupport::HiddenByLibrary:
        if (!modal) return QString();
        return QStringLiteral(
            "Não há tela disponível para mostrar a janela modal do relatório: ela não poderia ser vista nem fechada. "
            "Abra o relatório sem esperar ou execute a aplicação com uma tela (DISPLAY ou QT_QPA_PLATFORM).");
    case WindowSupport::Available: return QString();
    }
    return QString();
}

LibraryApplication::LibraryApplication(void (*beforeHostApplicationGoes)()) {
    keepQtLibrariesLoaded();
    if (!QCoreApplication::instance()) {
        choseHiddenPlatform_ = hasNoScreenToOffer();
        arguments_ = std::make_unique<Arguments>(choseHiddenPlatform_);
        // QApplication refers to the count and the pointers for its whole life, so they live in a
        // member that outlives it.
        application_ = std::make_unique<QApplication>(arguments_->count, arguments_->pointers.data());
        installTranslator();
    } else {
        beforeHostApplicationGoes_ = beforeHostApplicationGoes;
        qAddPostRoutine(releaseBeforeHostApplication);
    }
    current = this;
}

LibraryApplication::~LibraryApplication() {
    // Taken out first, so that a host application ending later does not call into this library.
    qRemovePostRoutine(releaseBeforeHostApplication);
    // Widgets must go while the application still exists. If the host made it, application_ is
    // null and its reset does nothing.
    releaseOwned();
    removeTranslator();
    application_.reset();
    current = nullptr;
}

WindowSupport LibraryApplication::windowSupport() const {
    // Asked anew at each call. With no application at all the cast also yields null, which gives
    // None.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return WindowSupport::None;
    return choseHiddenPlatform_ ? WindowSupport::HiddenByLibrary : WindowSupport::Available;
}

void LibraryApplication::requireWindows(bool modal) const {
    const QString refusal = windowRefusal(windowSupport(), modal);
    if (!refusal.isEmpty()) throw Error(refusal);
}

QWidget& LibraryApplication::owner() {
    requireWindows(false);
    // The cast needs a QWidget: objectOwner() makes one whenever windowSupport() is not None,
    // which has just been checked.
    return static_cast<QWidget&>(objectOwner());
}

QObject& LibraryApplication::objectOwner() {
    if (!owner_) {
        if (windowSupport() == WindowSupport::None) owner_ = std::make_unique<QObject>();
        else owner_ = std::make_unique<QWidget>();
        owner_->setObjectName(QStringLiteral("LibraryApplication"));
    }
    return *owner_;
}

void LibraryApplication::releaseOwned() { owner_.reset(); }

void LibraryApplication::hostApplicationGoes() {
    // Comes before releaseOwned(), which would otherwise leave the library-wide references
    // pointing at destroyed objects.
    if (beforeHostApplicationGoes_) beforeHostApplicationGoes_();
    releaseOwned();
}

void LibraryApplication::installTranslator() {
    auto translator = std::make_unique<QTranslator>();
    // Without the translation file qtTranslator_ stays null, and Qt's own texts remain.
    if (!translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
    QCoreApplication::installTranslator(translator.get());
    qtTranslator_ = std::move(translator);
}

void LibraryApplication::removeTranslator() {
    // LibExit and the destructor both come here; the second call finds null and returns.
    if (!qtTranslator_) return;
    if (QCoreApplication::instance()) QCoreApplication::removeTranslator(qtTranslator_.get());
    qtTranslator_.reset();
}

}  // namespace ph::library
