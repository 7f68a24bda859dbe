#pragma once

#include "lookup/lookup_form.h"
#include "platform/data/variant.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_model.h"
#include "session/global_library.h"

// The single-selection lookup: runs a caller's select statement, shows its
// rows, lets the user narrow them by one column and order them by a column
// title, and hands back one column of the row the user confirms.
class TF_PesquisaGlobal7 : public ph::LookupForm {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(QWidget* AOwner = nullptr, ph::Connection& connection = mainConnection());

    ph::DataGrid* rowsGrid = new ph::DataGrid(this);
    ph::DataSetModel* rowsSource;

    // Shows the rows of SQL modally and returns the value of column
    // ResultField (counted from 1) of the confirmed row, with its database
    // type; Null when the user cancels or confirms an empty grid. DefaultField
    // counts the statement's columns, a ROWID column included; OrderField
    // names the column the rows are first ordered by (empty: the statement's
    // own order). A statement the database rejects raises its error.
    ph::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                     const QString& OrderField);

    void B_LocalizaClick(QObject* Sender);
    void searchBoxEnterItemClick(QObject* Sender);
    void rowsGridDblClick(QObject* Sender);
    void rowsGridTitleClick(int Column);
    void cdsMainAfterOpen(ph::ClientDataSet& DataSet);
    void FormShow(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offerSearchFields(int DefaultField);
};

// The library's single-selection lookup (owned by the library's application
// object).
extern TF_PesquisaGlobal7* F_PesquisaGlobal7;
