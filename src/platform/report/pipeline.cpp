/*
 * Serves report rows from memory, with a name index that leads from a field to its position in a
 * row. Opening replaces the rows and starts at the first; closing drops them but keeps the field
 * names, so it can be opened again.
 */
#include "platform/report/pipeline.h"

#include "platform/errors.h"

namespace ph::report {

MemoryPipeline::MemoryPipeline(const QStringList& fieldNames) {
    for (int i = 0; i < fieldNames.size(); ++i) fieldIndex_.insert(fieldNames[i].toUpper(), i);
}

void MemoryPipeline::open(std::vector<Row> rows) {
    // All rows are checked before any is taken over, so a row of the wrong length leaves the
    // earlier rows and position in place.
    for (const Row& row : rows) {
        if (row.size() != size_t(fieldIndex_.size()))
            throw Error(
                QStringLiteral("A linha tem %1 valores para %2 campos.").arg(row.size()).arg(fieldIndex_.size()));
    }
    rows_ = std::move(rows);
    current_ = 0;
    open_ = true;
}

void MemoryPipeline::close() {
    rows_.clear();
    current_ = 0;
    open_ = false;
}

int MemoryPipeline::recordCount() const { return open_ ? int(rows_.size()) : 0; }

void MemoryPipeline::moveTo(int row) {
    if (row < 0 || row >= recordCount())
        throw Error(QStringLiteral("Registro %1 fora do conjunto de dados.").arg(row + 1));
    current_ = row;
}

Variant MemoryPipeline::value(const QString& fieldName) const {
    // Field names are case-insensitive; the names are kept in upper case.
    auto it = fieldIndex_.constFind(fieldName);
    if (it == fieldIndex_.constEnd()) it = fieldIndex_.constFind(fieldName.toUpper());
    if (it == fieldIndex_.constEnd()) throw Error(QStringLiteral("Campo '%1' não encontrado").arg(fieldName));
    // With no current row, as when closed or opened empty, a known field reads as null; an unknown
    // one has already raised an error.
    if (current_ >= recordCount()) return Variant::null();
    return rows_[size_t(current_)][size_t(*it)];
}

}  // namespace ph::report
