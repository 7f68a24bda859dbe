/*
 * Turns errno values into Portuguese messages, falling back on the C library's text.
 * windowsErrorText uses the same table for the Windows codes it can map to an errno, so changing a
 * message here changes it for both.
 */
#include "platform/files/system_error.h"

#include <cerrno>
#include <cstring>

namespace ph {

QString systemErrorText(int error) {
    switch (error) {
    case ENOENT: return QStringLiteral("Arquivo não encontrado");
    case EISDIR: return QStringLiteral("É uma pasta");
    // Both refusals read the same to the user, whether permission bits or the operation itself
    // caused them.
    case EACCES:
    case EPERM: return QStringLiteral("Permissão negada");
    case ENOTDIR: return QStringLiteral("Parte do caminho não é uma pasta");
    case ENOSPC: return QStringLiteral("Não há espaço livre no disco");
#ifdef EDQUOT  // Windows has no disk quota error number
    case EDQUOT: return QStringLiteral("A cota de disco do usuário foi excedida");
#endif
    case EFBIG: return QStringLiteral("O arquivo passou do tamanho máximo permitido");
    case EROFS: return QStringLiteral("O sistema de arquivos é somente leitura");
    case EIO: return QStringLiteral("Erro de entrada e saída no disco");
    case ENAMETOOLONG: return QStringLiteral("Nome de arquivo longo demais");
    case ELOOP: return QStringLiteral("Links simbólicos demais no caminho");
    case EMFILE:
    case ENFILE: return QStringLiteral("Arquivos abertos demais");
    case EXDEV: return QStringLiteral("O arquivo está em outro sistema de arquivos");
    // strerror answers in the locale's encoding, so it is decoded as local 8-bit text to keep
    // accented letters.
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

}  // namespace ph
