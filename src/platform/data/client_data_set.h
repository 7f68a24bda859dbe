#pragma once

#include "platform/core/event.h"
#include "platform/data/field.h"
#include "platform/data/query.h"

#include <QObject>
#include <optional>
#include <vector>

namespace ph {

class Connection;

// A statement and every row it returned, held in memory: the fields in column
// order, a cursor over the rows and in-memory edits of the current row.
// Nothing is written back to the database; reopening runs the statement
// again with the parameters as they stand.
//
// A unidirectional data set instead reads its rows as the cursor reaches
// them and lets each go once the cursor has passed the row after it, so it
// holds a few rows however many the statement returns. Its cursor goes
// forward (back by one row at most); how many rows there are is known only
// at the end, so it has no record count.
class ClientDataSet : public QObject, public FieldList {
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit };

    explicit ClientDataSet(Connection& connection, QObject* parent = nullptr);
    ~ClientDataSet() override;

    // The statement: its text entries and its named parameters.
    Query& query() { return query_; }
    const Query& query() const { return query_; }
    QStringList& sql() { return query_.sql(); }
    void setParam(const QString& name, const Variant& value) { query_.setParam(name, value); }
    QueryParam& paramByName(const QString& name) { return query_.paramByName(name); }

    // Set while closed.
    void setUnidirectional(bool unidirectional);
    bool unidirectional() const { return unidirectional_; }

    // Runs the statement and loads every row (a unidirectional data set, the
    // first); the cursor stands on the first one. Opening an open data set
    // does nothing; a failing statement leaves it closed. The fields exist
    // while the data set is open.
    void open();
    // Discards the rows, the fields and any pending edit.
    void close();
    bool active() const { return state_ != State::Inactive; }
    State state() const { return state_; }

    int fieldCount() const override { return int(fields_.size()); }
    Field& field(int index) override;
    const Field& field(int index) const;
    int fieldIndex(const QString& name) const;  // -1 when absent; names compared without case

    // The cursor. Next on the last row and prior on the first only set eof
    // and bof; a closed data set has no rows and stands at both ends. A row
    // a unidirectional data set has let go raises an error.
    int recordCount() const;  // raises an error on a unidirectional data set
    bool isEmpty() const { return firstHeld_ == 0 && rows_.isEmpty(); }
    // Whether there is a row `row` (from 0); a unidirectional data set reads
    // on as far as that row without moving the cursor.
    bool hasRow(int row);
    int recNo() const { return current_; }  // counted from 0; -1 without rows
    void setRecNo(int row);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }

    // Values of the current row, with the edit in progress; null without a
    // current row. value(name) raises the field-not-found error.
    Variant value(int index) const;
    Variant value(const QString& name) const;
    // A value of any row, as stored (grids read rows this way).
    const Variant& valueAt(int row, int index) const;

    // In-memory edits: edit, set values, then post (or cancel). Moving the
    // cursor posts a pending edit; closing discards it. Values are converted
    // to the field's type; post refuses a null in a required field.
    void edit();
    void setValue(int index, const Variant& value);
    void setValue(const QString& name, const Variant& value);
    void post();
    void cancel();

    // Raised after every successful open.
    Event<void(ClientDataSet& DataSet)> afterOpen;

signals:
    // Around every open and close: the rows and fields are replaced.
    void rowsAboutToReset();
    void rowsReset();
    void currentRowChanged(int row);
    void rowPosted(int row);

private:
    void checkActive() const;
    void checkBrowse();
    void moveTo(int row);
    // A unidirectional data set lets go of the rows before the one before `row`.
    void releaseBefore(int row);
    // A row in memory; raises an error for one let go.
    QVector<Variant>& heldRow(int row);
    const QVector<Variant>& heldRow(int row) const;
    // Reads one more row of a unidirectional data set; false at the end.
    bool readRow();
    int checkedIndex(int index) const;
    int existingFieldIndex(const QString& name) const;

    Query query_;
    State state_ = State::Inactive;
    std::vector<Field> fields_;
    QVector<QVector<Variant>> rows_;  // from row firstHeld_ on
    int firstHeld_ = 0;
    bool unidirectional_ = false;
    std::optional<RowReader> reader_;  // the rows still to read; unidirectional only
    QVector<Variant> editBuffer_;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
};

// The text a list shows for each row: the field's text and, where rows share
// it, "(caption detail)" after it, the detail read from `detailField`.
QStringList listedTexts(const ClientDataSet& rows, const QString& field, const QString& detailField,
                        const QString& caption);

}  // namespace ph
