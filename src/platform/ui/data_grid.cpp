/*
 * Extends Qt's table view with a row header that points at the current row, and with selecting and
 * sizing of columns. The header asks the grid for the current cell whenever it paints a section,
 * so the marked row is stored nowhere else. The grid in turn repaints the header when the current
 * cell changes.
 */
#include "platform/ui/data_grid.h"

#include <QHeaderView>
#include <QLayout>
#include <QPainter>

#include <algorithm>

namespace ph {

namespace {

// The band left of the rows: plain sections, the current row's with a
// triangle pointing at it.
class RowIndicator : public QHeaderView {
public:
    explicit RowIndicator(QTableView& grid) : QHeaderView(Qt::Vertical, &grid), grid_(grid) {
        setSectionsClickable(false);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QStyleOptionHeader section;
        initStyleOption(&section);
        section.rect = rect;
        section.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &section, painter, this);
        // Without a current cell the row is -1, which matches no section, so no triangle is drawn.
        if (logicalIndex != grid_.currentIndex().row()) return;
        const QPointF centre = QRectF(rect).center();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::WindowText));
        painter->drawPolygon(QPolygonF({centre + QPointF(-2, -4), centre + QPointF(2.5, 0), centre + QPointF(-2, 4)}));
        painter->restore();
    }

private:
    QTableView& grid_;
};

}  // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) { setVerticalHeader(new RowIndicator(*this)); }

int DataGrid::fieldCount() const { return model() ? model()->columnCount() : 0; }

int DataGrid::selectedIndex() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void DataGrid::setSelectedIndex(int column) {
    if (!model()) return;
    const QModelIndex current = currentIndex();
    // With no rows, or a column outside the model, the index is invalid and the current cell stays
    // as it is.
    const QModelIndex target = model()->index(current.isValid() ? current.row() : 0, column);
    if (target.isValid()) setCurrentIndex(target);
}

void DataGrid::fitColumnsToContents() {
    if (!model()) return;
    // The rows area as the window lays the grid out, also before the window
    // is first shown.
    if (QLayout* layout = window()->layout(); layout && !isVisible()) layout->activate();
    const int room = contentsRect().width() - verticalHeader()->width();
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (isColumnHidden(column)) continue;
        resizeColumnToContents(column);
        // With a room of 300, a column fitted to 450 is cut to 300 and one fitted to 80 keeps its
        // width. A room of 0 or less would squeeze the columns to nothing, so the limit is skipped
        // then.
        if (room > 0) setColumnWidth(column, std::min(columnWidth(column), room));
    }
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Repaints the whole band, which clears the triangle from the old row and draws it at the new
    // one.
    verticalHeader()->viewport()->update();
}

}  // namespace ph
