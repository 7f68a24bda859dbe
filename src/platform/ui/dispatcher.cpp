#include "platform/ui/dispatcher.h"

#include "platform/errors.h"
#include "platform/ui/message_box.h"

namespace ph {

namespace {

// A database error's own words (often the database's, in English) mean
// little to the user, who is told whom to pass them to.
QString withSupportAdvice(const QString& databaseMessage) {
    return databaseMessage + QStringLiteral(
                                 "\n\nA operação não pôde ser concluída por um erro do banco de dados. "
                                 "Avise o suporte de TI e passe a ele o texto acima, como está.");
}

}  // namespace

void reportEventError(const std::exception_ptr& error) noexcept {
    if (!error) return;
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const AbortError&) {
        return;
    } catch (const DatabaseError& e) {
        text = withSupportAdvice(e.message());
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
