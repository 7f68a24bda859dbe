#pragma once

#include <QTableView>

namespace ph {

// The data grid: a table of a data set's rows with a selected column, the
// column of the current cell. A narrow indicator band left of the rows marks
// the current row with a triangle.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // The number of field columns.
    int fieldCount() const;
    // The selected column, -1 when there is no current cell.
    int selectedIndex() const;
    // Selects a column in the current row (the first row when there is none).
    void setSelectedIndex(int column);

    // Sizes every shown column to its title and the loaded rows, none wider
    // than the rows area.
    void fitColumnsToContents();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

}  // namespace ph
