#include "platform/ui/data_grid.h"

namespace ph {

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {}

int DataGrid::fieldCount() const { return model() ? model()->columnCount() : 0; }

int DataGrid::selectedIndex() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void DataGrid::setSelectedIndex(int column) {
    if (!model()) return;
    const QModelIndex current = currentIndex();
    const QModelIndex target = model()->index(current.isValid() ? current.row() : 0, column);
    if (target.isValid()) setCurrentIndex(target);
}

}  // namespace ph
