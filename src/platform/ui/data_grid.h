#pragma once

#include <QTableView>

namespace ph {

// The data grid: a table of a data set's rows with a selected column, the
// column of the current cell.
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
};

}  // namespace ph
