/*
 * Presents a data set to Qt's views as a table, with a row for each record and a column for each
 * field, and writes edits back. Cells are read from the data set when a view asks, and the data
 * set's signals are passed on as the model's own, so views refresh without a second copy of the
 * values. An edit goes through the data set's cursor and is posted at once. followCursor ties that
 * cursor to the current row of a view, in both directions.
 */
#include "platform/ui/data_set_model.h"

#include "platform/core/format_settings.h"
#include "platform/data/client_data_set.h"
#include "platform/ui/dispatcher.h"

#include <QItemSelectionModel>

namespace ph {

namespace {

// A value typed into a grid cell as the platform's variant.
Variant fromEditor(const QVariant& value) {
    // Tested before the type, since a null integer, for example, would otherwise be stored as 0.
    if (value.isNull()) return Variant::null();
    switch (value.metaType().id()) {
    case QMetaType::Bool: return Variant(value.toBool());
    case QMetaType::Int: return Variant(static_cast<std::int32_t>(value.toInt()));
    case QMetaType::LongLong: return Variant(static_cast<qint64>(value.toLongLong()));
    case QMetaType::Double: return Variant(value.toDouble());
    case QMetaType::QDateTime: return Variant(value.toDateTime());
    case QMetaType::QDate: return Variant(naiveDateTime(value.toDate()));
    default: return Variant(value.toString());
    }
}

// A mark is set when it reads as 1. Read while the grid paints, so a text
// that is no number is no mark rather than an error.
bool isMarked(const Variant& value) {
    // Only exactly 1 counts: a number 2 or a text "abc" leaves the box unchecked.
    if (value.value().typeId() != QMetaType::QString) return value.toDouble() == 1;
    double number = 0;
    return FormatSettings::process().tryStrToFloat(value.value().toString(), number) && number == 1;
}

}  // namespace

DataSetModel::DataSetModel(ClientDataSet& dataSet, QObject* parent) : QAbstractTableModel(parent), dataSet_(&dataSet) {
    // Qt needs a reset announced before the rows change and closed after it, so the two halves
    // hang on separate signals.
    connect(&dataSet, &ClientDataSet::rowsAboutToReset, this, &DataSetModel::beginResetModel);
    connect(&dataSet, &ClientDataSet::rowsReset, this, &DataSetModel::endResetModel);
    connect(&dataSet, &ClientDataSet::rowPosted, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    // The reset makes views let go of the indexes they hold into the data set that is gone.
    connect(&dataSet, &QObject::destroyed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for the children of a cell, and cells of a table have none.
    return parent.isValid() || !dataSet_ ? 0 : dataSet_->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !dataSet_ ? 0 : dataSet_->fieldCount();
}

// Needs a live data set and a column in range; data() checks both before it calls this.
bool DataSetModel::isNumeric(int column) const {
    switch (dataSet_->field(column).dataType()) {
    case DataType::SByte:
    case DataType::Int16:
    case DataType::Int32:
    case DataType::Int64:
    case DataType::Double:
    case DataType::BCD:
    case DataType::FmtBCD: return true;
    default: return false;
    }
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!dataSet_ || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const Variant& value = dataSet_->valueAt(index.row(), index.column());
    if (index.column() == checkBoxColumn_) {
        if (role == Qt::CheckStateRole) return isMarked(value) ? Qt::Checked : Qt::Unchecked;
        // The other roles stay empty here, so the stored 1 or 0 is not written as text beside the
        // box.
        return {};
    }
    switch (role) {
    case Qt::DisplayRole: return value.toString();
    case Qt::EditRole: return value.value();
    case Qt::TextAlignmentRole:
        return int((isNumeric(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !dataSet_ || section >= columnCount()) return {};
    return dataSet_->field(section).name();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid()) return f;
    // The check box wins: a column that is also in editable_ can be ticked but opens no text
    // editor.
    if (index.column() == checkBoxColumn_) f |= Qt::ItemIsUserCheckable;
    else if (editable_.contains(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!dataSet_ || !index.isValid() || index.row() >= rowCount()) return false;
    Variant newValue;
    if (index.column() == checkBoxColumn_ && role == Qt::CheckStateRole)
        newValue = Variant(std::int32_t(value.toInt() == Qt::Checked ? 1 : 0));
    else if (editable_.contains(index.column()) && role == Qt::EditRole) newValue = fromEditor(value);
    else return false;
    // The cursor goes to the row first, because the edit, the value and the post that follow name
    // no row themselves. No dataChanged is emitted here; views hear of the change through
    // rowPosted.
    dataSet_->setRecNo(index.row());
    dataSet_->edit();
    dataSet_->setValue(index.column(), newValue);
    dataSet_->post();
    return true;
}

void DataSetModel::setColumnEditable(int column, bool editable) {
    if (editable) editable_.insert(column);
    else editable_.remove(column);
}

void DataSetModel::setCheckBoxColumn(int column) { checkBoxColumn_ = column; }

void DataSetModel::followCursor(QItemSelectionModel* selection) {
    if (!dataSet_) return;
    // Each side moves the other only when the row differs, so the two settle.
    connect(dataSet_, &ClientDataSet::currentRowChanged, selection, [this, selection](int row) {
        if (row < 0 || row >= rowCount() || selection->currentIndex().row() == row) return;
        // Keeps the view's column; without a current cell it is -1, which becomes 0.
        const int column = qMax(0, selection->currentIndex().column());
        selection->setCurrentIndex(index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // Moving the cursor posts a pending edit, which may fail.
        dispatch([&] {
            // Stops the echo: when the data set moves to row 5, the view is set to row 5, and the
            // signal that raises finds recNo() already at 5 and does nothing.
            if (dataSet_ && current.isValid() && current.row() != dataSet_->recNo()) dataSet_->setRecNo(current.row());
        });
    });
}

}  // namespace ph
