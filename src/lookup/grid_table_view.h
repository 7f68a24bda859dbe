#pragma once

#include "platform/core/event.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QTableView>

namespace ph {

class ClientDataSet;
class DataSetModel;
class GridCellDelegate;

// A fixed column of a grid table view. It shows the data set's field at
// position `field` (none while unbound), titled with its caption.
class GridColumn : public QObject {
    Q_OBJECT
public:
    explicit GridColumn(QObject* parent) : QObject(parent) {}

    int field = -1;
    QString caption;
    bool visible = true;
    int width = 64;
    int minWidth = 0;
    // A check box whose values 1 and 0 stand for marked and unmarked.
    bool checkBox = false;

    void bindTo(int fieldIndex, const QString& fieldName) {
        field = fieldIndex;
        caption = fieldName;
    }
    void unbind() { bindTo(-1, QString()); }
};

// The colours a cell is drawn with, chosen by the view's cell-drawing handler.
struct GridCellColors {
    int row = 0;
    bool selected = false;  // the cell is on the current row
    QColor textColor;
    QColor brushColor;
};

// A table view of a client data set through fixed columns bound to its
// fields: columns can be shown and hidden, share the view's width or keep
// their own, and a check-box column is marked with a click or the space bar
// (the mark is posted at once). Every cell is drawn with the colours the
// OnCustomDrawCell handler picks; the cell is filled with the brush colour and
// its content drawn in the text colour.
class GridTableView : public QTableView {
    Q_OBJECT
public:
    GridTableView(ClientDataSet& dataSet, QWidget* parent);

    GridColumn* addColumn(const QString& name);
    const QList<GridColumn*>& columns() const { return columns_; }

    // Shows the fields of the visible columns with their captions and widths;
    // runs again by itself whenever the data set reloads its rows.
    void applyColumns();
    bool columnAutoWidth() const { return columnAutoWidth_; }
    // On, the visible columns other than a check box share the view's width:
    // each fits its contents, and the last takes the rest.
    void setColumnAutoWidth(bool on);
    // Sets the width of every visible column other than a check box to fit
    // its title and the loaded rows.
    void applyBestFit();

    // The text a column shows on a row; empty when the column is unbound.
    QString displayText(int row, const GridColumn* column) const;

    DataSetModel* dataModel() const { return model_; }

    Event<void(QObject* Sender, GridCellColors& Cell)> OnCustomDrawCell;
    // A double click anywhere in the rows area, even without rows.
    Event<void(QObject* Sender)> OnDblClick;

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    const GridColumn* shownColumnFor(int field) const;
    // The width that shows the column's title and loaded rows whole.
    int fitWidth(const GridColumn& column) const;
    void shareWidth();

    DataSetModel* model_;
    GridCellDelegate* delegate_;
    QList<GridColumn*> columns_;
    bool columnAutoWidth_ = false;
};

}  // namespace ph
