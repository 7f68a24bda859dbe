/*
 * Shows a data set as a table whose titles, visibility and widths come from GridColumn records
 * bound to field positions. The records are plain data: a changed visibility or width takes effect
 * when applyColumns runs, which a model reset also triggers. Sections follow the order of the
 * fields, not that in which columns were added. Painting goes through the delegate, which lets
 * OnCustomDrawCell choose the colours. Clicks reach the delegate's editorEvent and the space bar
 * keyPressEvent, and both end in toggle, which writes the mark through the model.
 */
#include "lookup/grid_table_view.h"

#include "platform/data/client_data_set.h"
#include "platform/ui/data_set_model.h"
#include "platform/ui/dispatcher.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace ph {

namespace {

// The data set's rows under the titles of the view's columns, centred.
class CaptionedModel : public DataSetModel {
public:
    CaptionedModel(ClientDataSet& dataSet, std::function<QString(int)> caption, QObject* parent)
        : DataSetModel(dataSet, parent), caption_(std::move(caption)) {}

    // The caption is asked for at each call and not stored, so a renamed column needs just a
    // repaint of the header. Other roles and the vertical header stay with the base model.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && section < columnCount()) {
            if (role == Qt::DisplayRole) return caption_(section);
            if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        }
        return DataSetModel::headerData(section, orientation, role);
    }

private:
    std::function<QString(int)> caption_;
};

// The model's flag decides, not GridColumn::checkBox, so drawing, clicks and the space bar agree
// on which cells are check boxes.
bool isCheckBox(const QModelIndex& index) { return index.flags().testFlag(Qt::ItemIsUserCheckable); }

// Marks an unmarked check box and unmarks a marked one.
bool toggle(QAbstractItemModel* model, const QModelIndex& index) {
    const bool marked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // The result is that of dispatch; what setData returns is dropped.
    return dispatch([&] { model->setData(index, marked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole); });
}

}  // namespace

// Draws each cell with the colours the view's handler picks; the check box
// is centred, drawn as in any other row, and toggles on a click.
class GridCellDelegate : public QStyledItemDelegate {
public:
    // The view is also the parent and deletes the delegate, so the reference stays good for as
    // long as the delegate is in use.
    explicit GridCellDelegate(GridTableView& view) : QStyledItemDelegate(&view), view_(view) {}

    // A press starts a new click: a release left over from a double click
    // that ended elsewhere (the dialog closed before it came) is forgotten.
    void forgetDoubleClick() { ignoreNextRelease_ = false; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Starts from the palette's ordinary colours, so a handler needs to set only what it wants
        // different.
        GridCellColors cell;
        cell.row = index.row();
        // Compares rows alone: every cell of the current row counts as selected, whichever of them
        // is current.
        cell.selected = index.row() == view_.currentIndex().row();
        cell.textColor = option.palette.color(QPalette::Text);
        cell.brushColor = option.palette.color(QPalette::Base);
        raiseEvent(view_.OnCustomDrawCell, &view_, cell);

        painter->fillRect(option.rect, cell.brushColor);
        QStyleOptionViewItem opt = option;
        // Without the selected state the style does not paint its highlight over the brush colour
        // filled above.
        opt.state &= ~QStyle::State_Selected;
        opt.palette.setColor(QPalette::Text, cell.textColor);
        opt.palette.setColor(QPalette::HighlightedText, cell.textColor);
        if (isCheckBox(index)) {
            QStyleOptionButton box;
            box.rect = checkRect(option);
            box.state = QStyle::State_Enabled |
                        (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
            // The view's own colours: a tick in the row's text colour would
            // vanish on the current row's white.
            box.palette = option.palette;
            style(option)->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
            return;
        }
        QStyledItemDelegate::paint(painter, opt, index);
    }

    // Returning true marks the event as handled. The position is not tested, so a click anywhere
    // in the cell toggles, not just one on the box.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (!isCheckBox(index)) return QStyledItemDelegate::editorEvent(event, model, option, index);
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            // The release that ends a double click is not a second toggle.
            ignoreNextRelease_ = true;
            return true;
        case QEvent::MouseButtonRelease:
            // Reads and clears the flag in one step. A double click arrives as press, release,
            // double click, release: the first release toggles, the second is swallowed here, so
            // the mark changes once.
            if (std::exchange(ignoreNextRelease_, false)) return true;
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
            return toggle(model, index);
        default: return false;
        }
    }

private:
    // The widget's own style comes first, as it may differ from the application's.
    static QStyle* style(const QStyleOptionViewItem& option) {
        return option.widget ? option.widget->style() : QApplication::style();
    }

    static QRect checkRect(const QStyleOptionViewItem& option) {
        const QStyle* s = style(option);
        const QSize size(s->pixelMetric(QStyle::PM_IndicatorWidth), s->pixelMetric(QStyle::PM_IndicatorHeight));
        return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
    }

    GridTableView& view_;
    bool ignoreNextRelease_ = false;
};

GridTableView::GridTableView(ClientDataSet& dataSet, QWidget* parent)
    : QTableView(parent),
      model_(new CaptionedModel(
          dataSet,
          [this](int field) {
              // Runs when a title is asked for, after the constructor has built columns_, which is
              // declared later than model_.
              const GridColumn* column = shownColumnFor(field);
              return column ? column->caption : QString();
          },
          this)),
      delegate_(new GridCellDelegate(*this)) {
    // Comes first because it creates the selection model that followCursor and the
    // currentRowChanged connection use. Another setModel call would replace that selection model
    // and lose both.
    setModel(model_);
    model_->followCursor(selectionModel());
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No cell opens an editor, but the view still offers mouse events to the delegate's
    // editorEvent, which is how check boxes toggle.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(19);
    // The colours follow the current row.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, viewport(), qOverload<>(&QWidget::update));
    connect(model_, &QAbstractItemModel::modelReset, this, &GridTableView::applyColumns);
}

// The view owns the column. It starts unbound (field -1) and shows nothing until it is bound and
// applyColumns runs.
GridColumn* GridTableView::addColumn(const QString& name) {
    auto* column = new GridColumn(this);
    column->setObjectName(name);
    columns_.append(column);
    return column;
}

// The first visible column bound to the field wins; hidden ones are passed over. Null means that
// no column shows the field.
const GridColumn* GridTableView::shownColumnFor(int field) const {
    for (const GridColumn* column : columns_)
        if (column->field == field && column->visible) return column;
    return nullptr;
}

void GridTableView::applyColumns() {
    QHeaderView* titles = horizontalHeader();
    // -1 stands for no check box. The model takes a single such column, so with several the one at
    // the highest field position is used.
    int checkBoxField = -1;
    for (int field = 0; field < model_->columnCount(); ++field) {
        const GridColumn* column = shownColumnFor(field);
        setColumnHidden(field, !column);
        if (!column) continue;
        if (column->checkBox) checkBoxField = field;
        titles->setSectionResizeMode(field, column->checkBox ? QHeaderView::Fixed : QHeaderView::Interactive);
        // With automatic width the other columns are left to shareWidth, which must run after this
        // loop because it adds up the widths and hidden states set here.
        if (!columnAutoWidth_ || column->checkBox) setColumnWidth(field, column->width);
    }
    model_->setCheckBoxColumn(checkBoxField);
    if (columnAutoWidth_) shareWidth();
    // The captions live in the columns, so the header has no signal of its own that they changed.
    titles->viewport()->update();
}

// Measures every loaded row, so the cost grows with the data. A title of 40, a widest cell of 57
// plus 1 for the grid line and a minWidth of 80 give 80.
int GridTableView::fitWidth(const GridColumn& column) const {
    int fit = horizontalHeader()->sectionSizeHint(column.field);
    for (int row = 0; row < model_->rowCount(); ++row)
        fit = qMax(fit, sizeHintForIndex(model_->index(row, column.field)).width() + (showGrid() ? 1 : 0));
    return qMax(fit, column.minWidth);
}

void GridTableView::shareWidth() {
    // Each column fits its contents and the last one, the name the rows are
    // read by, takes the rest: a short code never takes the room of a name.
    QList<const GridColumn*> shown;
    for (const GridColumn* column : std::as_const(columns_))
        if (column->visible && !column->checkBox && column->field >= 0 && column->field < model_->columnCount())
            shown.append(column);
    if (shown.isEmpty()) return;
    // Last in the order the columns were added, which need not be the rightmost field. takeLast
    // also removes it, so the loop below sizes just the others.
    const int last = shown.takeLast()->field;
    for (const GridColumn* column : std::as_const(shown)) setColumnWidth(column->field, fitWidth(*column));
    int used = 0;
    for (int field = 0; field < model_->columnCount(); ++field)
        if (!isColumnHidden(field) && field != last) used += columnWidth(field);
    // In a viewport of 400 with 85 used, the last column gets 315. If its contents need more it
    // keeps their width, and the table becomes wider than the view.
    setColumnWidth(last, qMax(fitWidth(*shownColumnFor(last)), viewport()->width() - used));
}

void GridTableView::setColumnAutoWidth(bool on) {
    columnAutoWidth_ = on;
    applyColumns();
}

void GridTableView::applyBestFit() {
    for (GridColumn* column : std::as_const(columns_)) {
        if (!column->visible || column->checkBox || column->field < 0 || column->field >= model_->columnCount())
            continue;
        // Kept in the column itself, so the fitted width survives later resets. With automatic
        // width on, applyColumns shares the room out again instead.
        column->width = fitWidth(*column);
    }
    applyColumns();
}

QString GridTableView::displayText(int row, const GridColumn* column) const {
    // Visibility is not asked: a hidden column still gives its text as long as it is bound.
    if (!column || column->field < 0 || column->field >= model_->columnCount()) return QString();
    return model_->index(row, column->field).data(Qt::DisplayRole).toString();
}

bool GridTableView::viewportEvent(QEvent* event) {
    // Qt sends a double click in place of the second press, so this does not clear the flag in the
    // middle of one.
    if (event->type() == QEvent::MouseButtonPress) delegate_->forgetDoubleClick();
    // Raised before the base class passes the event to the delegate. A handler that closes the
    // dialog can thus leave the flag set with no release to follow.
    if (event->type() == QEvent::MouseButtonDblClick) raiseEvent(OnDblClick, this);
    return QTableView::viewportEvent(event);
}

void GridTableView::keyPressEvent(QKeyEvent* event) {
    // The space bar marks the current row, whichever of its cells is current.
    const QModelIndex current = currentIndex();
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && current.isValid()) {
        for (int field = 0; field < model_->columnCount(); ++field) {
            const QModelIndex cell = model_->index(current.row(), field);
            if (!isColumnHidden(field) && isCheckBox(cell)) {
                toggle(model_, cell);
                // Stops at the first visible check box. Without one, the space bar keeps its usual
                // effect in the table.
                return;
            }
        }
    }
    QTableView::keyPressEvent(event);
}

void GridTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (columnAutoWidth_) shareWidth();
}

void GridTableView::showEvent(QShowEvent* event) {
    delegate_->forgetDoubleClick();
    QTableView::showEvent(event);
}

}  // namespace ph
