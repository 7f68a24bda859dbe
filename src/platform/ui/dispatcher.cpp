#include "platform/ui/dispatcher.h"

#include "platform/errors.h"
#include "platform/ui/message_box.h"

namespace ph {

void reportEventError(std::exception_ptr error) noexcept {
    if (!error) return;
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const AbortError&) {
        return;
    } catch (const Error& e) {
        text = e.message();
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("Erro inesperado.");
    }
    try {
        showErrorBox(text);
    } catch (...) {
        // Nothing is left to tell the user with; the event has ended anyway.
    }
}

}  // namespace ph
