#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>

class QItemSelectionModel;

namespace ph {

class ClientDataSet;

// Shows a client data set in a grid: one row per record, one column per
// field titled with its name. Values are shown as text after the process
// format settings; editable columns write through the data set's edit and
// post. The model is rebuilt whenever the data set opens or closes.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DataSetModel(ClientDataSet& dataSet, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void setColumnEditable(int column, bool editable);
    // A column whose values 1 and 0 stand for a ticked and a clear check box.
    void setCheckBoxColumn(int column);

    // Keeps the grid's current row and the data set's cursor on the same
    // record, whichever of the two moves.
    void followCursor(QItemSelectionModel* selection);

private:
    bool isNumeric(int column) const;

    QPointer<ClientDataSet> dataSet_;
    QSet<int> editable_;
    int checkBoxColumn_ = -1;
};

}  // namespace ph
