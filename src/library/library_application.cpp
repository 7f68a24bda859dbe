#include "library/library_application.h"

namespace ph::library {

namespace {

int applicationArgc = 1;
char applicationName[] = "phregistry";
char* applicationArgv[] = {applicationName, nullptr};

LibraryApplication* current = nullptr;

// The host's QApplication may go before the library is unloaded; the
// library's windows must go first.
void releaseBeforeHostApplication() {
    if (current) current->releaseOwned();
}

}  // namespace

LibraryApplication::LibraryApplication() {
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application_ = std::make_unique<QApplication>(applicationArgc, applicationArgv);
    } else {
        qAddPostRoutine(releaseBeforeHostApplication);
    }
    current = this;
}

LibraryApplication::~LibraryApplication() {
    qRemovePostRoutine(releaseBeforeHostApplication);
    releaseOwned();
    current = nullptr;
}

QWidget& LibraryApplication::owner() {
    if (!owner_) {
        owner_ = std::make_unique<QWidget>();
        owner_->setObjectName(QStringLiteral("LibraryApplication"));
    }
    return *owner_;
}

void LibraryApplication::releaseOwned() { owner_.reset(); }

}  // namespace ph::library
