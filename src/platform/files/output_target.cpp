/*
 * Decides whether a report may go to a path and puts finished reports in place. The requested
 * output is resolved through its links, looked up with pathStatus, then compared with the caller's
 * kept files and the process-wide list of files in use. OutputFile runs that check before its
 * pending file is created and again at publishing; publishTogether undoes the earlier files when a
 * later one fails.
 */
#include "platform/files/output_target.h"

#include "platform/errors.h"
#include "platform/files/path_status.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <list>
#include <optional>
#include <utility>

namespace ph {

namespace {

std::vector<KeptFile>& filesInUse() {
    static std::vector<KeptFile> files;
    return files;
}

bool holdsExactly(const QString& path, const PathStatus& status, const QByteArray& text) {
    // An empty text matches no file, or every empty file would be refused. Comparing sizes first
    // spares reading a file that cannot match.
    if (text.isEmpty() || status.size != text.size()) return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == text;
}

bool isKept(const QString& path, const PathStatus& target, const KeptFile& file) {
    if (file.path.isEmpty()) return holdsExactly(path, target, file.text);
    const PathStatus status = pathStatus(file.path);
    // Comparing identities rather than paths also catches a hard link to the kept file. A kept
    // file that no longer exists matches nothing.
    return status.exists() && status.identity == target.identity;
}

// What was at a path before a file was put there, to put back.
class PreviousContent {
public:
    explicit PreviousContent(const QString& path) : path_(path) {
        // With nothing there copy_ stays empty, which restore() takes as the order to remove
        // whatever was published.
        if (!entryExists(path)) return;
        QFile file(path);
        const auto unreadable = [&] {
            return Error(QStringLiteral("Não foi possível guardar \"%1\" antes de substituí-lo: %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()));
        };
        if (!file.open(QIODevice::ReadOnly)) throw unreadable();
        // The copy is a pending file for the same path, so it waits in the same folder and
        // restore() can publish it straight back.
        copy_.emplace(path);
        while (!file.atEnd()) {
            const QByteArray chunk = file.read(qint64(1024) * 1024);
            if (file.error() != QFileDevice::NoError) throw unreadable();
            copy_->write(chunk.constData(), std::size_t(chunk.size()));
        }
    }

    void restore() noexcept {
        try {
            if (copy_) copy_->publish(path_);
            else removeEntry(path_);
        } catch (...) {
            // The failure that called for it is the one the user hears of.
        }
    }

private:
    QString path_;
    std::optional<PendingFile> copy_;
};

}  // namespace

void setFilesInUse(std::vector<KeptFile> files) { filesInUse() = std::move(files); }

QString resolvedOutputPath(const QString& output) {
    QString path = QFileInfo(output).absoluteFilePath();
    // The limit ends a cycle of links, such as a to b to a, which would otherwise loop forever.
    for (int links = 0; links < 40; ++links) {
        const std::optional<QString> target = linkTarget(path);
        if (!target) break;
        // A relative target counts from the link's own folder: /a/out.pdf pointing to ../b/r.pdf
        // leads to /b/r.pdf.
        path = QFileInfo(QFileInfo(path).absolutePath(), *target).absoluteFilePath();
    }
    const QFileInfo resolved(path);
    if (resolved.exists()) return resolved.canonicalFilePath();
    // canonicalFilePath is empty for what does not exist, so for a new file only the folder is
    // made canonical and the name is appended. If the folder does not exist either, the path stays
    // as it is.
    const QString folder = QFileInfo(resolved.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? path : QDir(folder).filePath(resolved.fileName());
}

QString checkedOutputPath(const QString& output, const std::vector<KeptFile>& kept) {
    const QString shown = QDir::toNativeSeparators(output);
    QString resolved = resolvedOutputPath(output);
    const PathStatus target = pathStatus(resolved);
    switch (target.kind) {
    case PathStatus::Kind::Missing: return resolved;
    case PathStatus::Kind::Unreachable:
        throw Error(QStringLiteral("Não foi possível acessar \"%1\": %2").arg(shown, target.failure));
    case PathStatus::Kind::Folder:
        throw Error(QStringLiteral("A saída \"%1\" é uma pasta, não um arquivo.").arg(shown));
    case PathStatus::Kind::Other:
        throw Error(QStringLiteral("A saída \"%1\" não é um arquivo comum (é um FIFO, um dispositivo ou um soquete): "
                                   "o relatório não é gravado ali.")
                        .arg(shown));
    case PathStatus::Kind::RegularFile: break;
    }
    const std::vector<KeptFile>& inUse = filesInUse();
    for (const std::vector<KeptFile>* files : {&kept, &inUse}) {
        for (const KeptFile& file : *files) {
            if (isKept(resolved, target, file))
                throw Error(
                    QStringLiteral("A saída \"%1\" é %2: o relatório não pode substituí-lo.").arg(shown, file.what));
        }
    }
    if (target.readOnly)
        throw Error(QStringLiteral("O arquivo \"%1\" é somente leitura: o relatório não o substitui.").arg(shown));
    return resolved;
}

// Members initialise in declaration order: path_ is checked while kept still holds its files, and
// only then is kept moved. A refused output throws before pending_ creates anything.
OutputFile::OutputFile(const QString& output, std::vector<KeptFile> kept)
    : path_(checkedOutputPath(output, kept)), kept_(std::move(kept)), pending_(path_) {}

void OutputFile::publish() { pending_.publish(checkedOutputPath(path_, kept_)); }

void publishTogether(const std::vector<OutputFile*>& files) {
    std::list<PreviousContent> published;
    try {
        for (OutputFile* file : files) {
            const QString target = checkedOutputPath(file->path_, file->kept_);
            std::list<PreviousContent> previous;
            // The last file needs no copy, since a failed publish leaves its target alone and
            // nothing follows it. For A, B and C, only A and B are copied.
            if (file != files.back()) previous.emplace_back(target);
            file->pending_.publish(target);
            // Joins the undo list only once published, so a file that failed is not restored.
            // Splicing moves the node without allocating, so it cannot fail between the two steps.
            published.splice(published.end(), previous);
        }
    } catch (...) {
        for (PreviousContent& content : published) content.restore();
        throw;
    }
}

}  // namespace ph
