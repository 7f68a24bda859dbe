/*
 * Runs a query and walks its rows with one cursor, keeping edits of the current row in a separate
 * buffer until they are posted. Ordinary reading loads the whole result in open(); unidirectional
 * reading pulls rows through reader_ on demand and keeps a sliding window that starts at row
 * firstHeld_. Row numbers therefore stay absolute, and firstHeld_ is subtracted to index rows_.
 * The navigation methods start with checkBrowse(), which posts a pending edit, and change position
 * through moveTo(), which trims the window and signals.
 */
#include "platform/data/client_data_set.h"

#include "platform/errors.h"

#include <QScopeGuard>

namespace ph {

ClientDataSet::ClientDataSet(Connection& connection, QObject* parent) : QObject(parent), query_(connection) {}

ClientDataSet::~ClientDataSet() = default;

void ClientDataSet::setUnidirectional(bool unidirectional) {
    if (active()) throw Error(QStringLiteral("Não é possível mudar a leitura de um conjunto de dados aberto."));
    unidirectional_ = unidirectional;
}

void ClientDataSet::open() {
    if (active()) return;
    ResultSet result;
    if (unidirectional_) {
        // If the statement or its first read throws, the reader is dropped; nothing else has
        // changed yet, so the data set stays closed.
        auto failed = qScopeGuard([this] { reader_.reset(); });
        reader_.emplace(query_.read());
        QVector<Variant> row;
        if (reader_->next(row)) result.rows.append(std::move(row));
        // Taken after the first row is read, since a row can settle the type of a column;
        // readRow() compares them again for later rows.
        result.fields = reader_->fields();
        failed.dismiss();
    } else {
        result = query_.open();
    }
    // Listeners hear of the reset only once the result is in hand, so a failing statement signals
    // nothing.
    emit rowsAboutToReset();
    fields_.clear();
    fields_.reserve(result.fields.size());
    for (const FieldDef& def : result.fields) fields_.emplace_back(def);
    rows_ = std::move(result.rows);
    firstHeld_ = 0;
    state_ = State::Browse;
    current_ = rows_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
    emit rowsReset();
    emit currentRowChanged(current_);
    // Raised last, when state, cursor and fields are all in place, so a handler can already read
    // values or move the cursor.
    afterOpen(*this);
}

void ClientDataSet::close() {
    if (!active()) return;
    emit rowsAboutToReset();
    reader_.reset();
    fields_.clear();
    rows_.clear();
    firstHeld_ = 0;
    editBuffer_.clear();
    state_ = State::Inactive;
    current_ = -1;
    bof_ = eof_ = true;
    emit rowsReset();
    emit currentRowChanged(current_);
}

int ClientDataSet::recordCount() const {
    if (unidirectional_ && active())
        throw Error(QStringLiteral("Um conjunto de dados lido à medida que avança não sabe quantos registros tem."));
    return int(rows_.size());
}

// Reads until the row is in the window or the reader ends. A negative row reads nothing and gives
// false, and a row already let go still counts as existing.
bool ClientDataSet::hasRow(int row) {
    while (row >= firstHeld_ + rows_.size() && readRow()) {}
    return row >= 0 && row < firstHeld_ + rows_.size();
}

bool ClientDataSet::readRow() {
    if (!reader_) return false;
    QVector<Variant> row;
    if (!reader_->next(row)) {
        reader_.reset();
        return false;
    }
    rows_.append(std::move(row));
    // A column empty in the rows read before takes its type from this one.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // Fields are redefined in place, so a Field reference a caller holds stays valid while
        // rows are read.
        const FieldDef& read = reader_->fields()[qsizetype(i)];
        const FieldDef& held = fields_[i].definition();
        if (read.type.type != held.type.type || read.driverType.type != held.driverType.type) fields_[i].redefine(read);
    }
    return true;
}

QVector<Variant>& ClientDataSet::heldRow(int row) {
    return const_cast<QVector<Variant>&>(std::as_const(*this).heldRow(row));
}

const QVector<Variant>& ClientDataSet::heldRow(int row) const {
    // Only the lower bound is checked here; callers make sure that the row is not past the last
    // one held.
    if (row < firstHeld_) throw Error(QStringLiteral("Registro %1 já lido e liberado.").arg(row));
    return rows_[row - firstHeld_];
}

Field& ClientDataSet::field(int index) { return fields_[std::size_t(checkedIndex(index))]; }

const Field& ClientDataSet::field(int index) const { return fields_[std::size_t(checkedIndex(index))]; }

int ClientDataSet::fieldIndex(const QString& name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name().compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

int ClientDataSet::checkedIndex(int index) const {
    if (index < 0 || index >= fieldCount())
        throw Error(QStringLiteral("Índice de campo fora dos limites: %1").arg(index));
    return index;
}

void ClientDataSet::checkActive() const {
    if (!active())
        throw Error(QStringLiteral("Não é possível realizar esta operação em um conjunto de dados fechado."));
}

// If post() refuses the edit, its error leaves the caller before the cursor moves, and the edit
// stays pending.
void ClientDataSet::checkBrowse() {
    checkActive();
    if (state_ == State::Edit) post();
}

void ClientDataSet::moveTo(int row) {
    if (row == current_) return;
    current_ = row;
    releaseBefore(current_);
    emit currentRowChanged(current_);
}

// With row 5, rows up to 3 go and row 4 becomes the first held.
void ClientDataSet::releaseBefore(int row) {
    // The row before stays, so that the cursor can look one row ahead and come back.
    while (unidirectional_ && firstHeld_ < row - 1) {
        rows_.removeFirst();
        ++firstHeld_;
    }
}

void ClientDataSet::setRecNo(int row) {
    checkBrowse();
    if (!hasRow(row)) throw Error(QStringLiteral("Registro inexistente: %1").arg(row));
    // Called only for its error: a row already let go must fail before the flags or the cursor
    // change.
    heldRow(row);
    bof_ = eof_ = false;
    moveTo(row);
}

void ClientDataSet::first() {
    checkBrowse();
    if (!isEmpty()) heldRow(0);
    bof_ = true;
    eof_ = isEmpty();
    moveTo(isEmpty() ? -1 : 0);
}

// A unidirectional set trims while it reads, so even a long result never holds more than a few
// rows here. Without rows the position works out as 0 + 0 - 1 = -1, the same value open() gives an
// empty set.
void ClientDataSet::last() {
    checkBrowse();
    while (readRow()) releaseBefore(firstHeld_ + int(rows_.size()) - 1);
    eof_ = true;
    bof_ = isEmpty();
    moveTo(firstHeld_ + int(rows_.size()) - 1);
}

void ClientDataSet::next() {
    checkBrowse();
    // On a unidirectional set this test is what fetches the next row. Eof turns true only on the
    // step past the last row, so a loop that runs until eof visits the last row too.
    if (hasRow(current_ + 1)) {
        bof_ = eof_ = false;
        moveTo(current_ + 1);
    } else {
        eof_ = true;
    }
}

void ClientDataSet::prior() {
    checkBrowse();
    if (current_ > 0) {
        heldRow(current_ - 1);
        bof_ = eof_ = false;
        moveTo(current_ - 1);
    } else {
        bof_ = true;
    }
}

Variant ClientDataSet::value(int index) const {
    checkActive();
    checkedIndex(index);
    // The buffer comes first, so values set but not yet posted are seen here, while valueAt()
    // still returns the stored ones.
    if (state_ == State::Edit) return editBuffer_[index];
    if (current_ < 0) return Variant::null();
    return heldRow(current_)[index];
}

int ClientDataSet::existingFieldIndex(const QString& name) const {
    const int index = fieldIndex(name);
    // The field list raises the data layer's field-not-found error.
    if (index < 0) const_cast<ClientDataSet*>(this)->fieldByName(name);
    return index;
}

Variant ClientDataSet::value(const QString& name) const {
    checkActive();
    return value(existingFieldIndex(name));
}

// Never reads ahead: on a unidirectional set, a row the reader has not reached is reported as
// nonexistent until hasRow() or the cursor brings it in.
const Variant& ClientDataSet::valueAt(int row, int index) const {
    if (row < 0 || row >= firstHeld_ + rows_.size()) throw Error(QStringLiteral("Registro inexistente: %1").arg(row));
    return heldRow(row)[checkedIndex(index)];
}

void ClientDataSet::edit() {
    checkActive();
    if (state_ == State::Edit) return;
    if (current_ < 0) throw Error(QStringLiteral("Não há registro para editar."));
    editBuffer_ = heldRow(current_);
    state_ = State::Edit;
}

void ClientDataSet::setValue(int index, const Variant& value) {
    checkActive();
    if (state_ != State::Edit) throw Error(QStringLiteral("O conjunto de dados não está em modo de edição."));
    editBuffer_[checkedIndex(index)] = valueOfType(value, field(index).dataType());
}

void ClientDataSet::setValue(const QString& name, const Variant& value) {
    checkActive();
    setValue(existingFieldIndex(name), value);
}

void ClientDataSet::post() {
    checkActive();
    if (state_ != State::Edit) return;
    // All required fields are checked before the row is overwritten, so a refusal leaves the
    // stored row as it was and the edit open to correct or cancel.
    for (int i = 0; i < fieldCount(); ++i)
        if (fields_[std::size_t(i)].required() && editBuffer_[i].isNull())
            throw Error(QStringLiteral("O campo '%1' deve ter um valor.").arg(fields_[std::size_t(i)].name()));
    heldRow(current_) = std::move(editBuffer_);
    editBuffer_.clear();
    state_ = State::Browse;
    emit rowPosted(current_);
}

void ClientDataSet::cancel() {
    if (state_ != State::Edit) return;
    editBuffer_.clear();
    state_ = State::Browse;
}

// The texts are gathered first because a repeat can come later in the list. Texts A, B, A with
// details 1, 2, 3 and caption "Op" give "A (Op 1)", "B", "A (Op 3)". An unknown detail field
// leaves repeats unmarked, and a unidirectional set fails at recordCount().
QStringList listedTexts(const ClientDataSet& rows, const QString& field, const QString& detailField,
                        const QString& caption) {
    const int column = rows.fieldIndex(field);
    QStringList texts;
    for (int row = 0; row < rows.recordCount(); ++row) texts << rows.valueAt(row, column).toString();
    const int detail = detailField.isEmpty() ? -1 : rows.fieldIndex(detailField);
    QStringList listed;
    for (int row = 0; row < texts.size(); ++row) {
        const bool repeated = detail >= 0 && texts.count(texts[row]) > 1;
        listed << (repeated
                       ? QStringLiteral("%1 (%2 %3)").arg(texts[row], caption, rows.valueAt(row, detail).toString())
                       : texts[row]);
    }
    return listed;
}

}  // namespace ph
