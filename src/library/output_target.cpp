#include "library/output_target.h"

#include "platform/files/system_error.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace ph::library {

namespace {

int statOf(const QString& path, struct stat& status) { return ::stat(QFile::encodeName(path).constData(), &status); }

}  // namespace

QString checkedOutputPath(const QString& output, const std::vector<KeptFile>& kept) {
    const QString shown = QDir::toNativeSeparators(output);
    struct stat target {};
    if (statOf(output, target) != 0) {
        if (errno == ENOENT) return output;
        throw Error(QStringLiteral("Não foi possível acessar \"%1\": %2").arg(shown, systemErrorText(errno)));
    }
    if (S_ISDIR(target.st_mode)) throw Error(QStringLiteral("A saída \"%1\" é uma pasta, não um arquivo.").arg(shown));
    if (!S_ISREG(target.st_mode))
        throw Error(QStringLiteral("A saída \"%1\" não é um arquivo comum (é um FIFO, um dispositivo ou um soquete): "
                                   "o relatório não é gravado ali.").arg(shown));
    for (const KeptFile& file : kept) {
        struct stat status {};
        if (statOf(file.path, status) == 0 && status.st_dev == target.st_dev && status.st_ino == target.st_ino)
            throw Error(QStringLiteral("A saída \"%1\" é %2: o relatório não pode substituí-lo.").arg(shown, file.what));
    }
    // No write permission at all marks a file read-only even for the superuser.
    const QByteArray encoded = QFile::encodeName(output);
    if ((target.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(encoded.constData(), W_OK) != 0)
        throw Error(QStringLiteral("O arquivo \"%1\" é somente leitura: o relatório não o substitui.").arg(shown));
    return QFileInfo(output).canonicalFilePath();
}

}  // namespace ph::library
