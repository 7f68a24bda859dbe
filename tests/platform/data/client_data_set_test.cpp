/*
 * Checks an in-memory data set from opening to closing, and the grid model built on it, against a
 * small real table. Opening runs the statement and types the fields by the connection's mapping
 * rules; a cursor then walks the rows, and edits change the copy in memory without touching the
 * table. A unidirectional data set instead reads rows as the cursor reaches them and keeps just
 * the current one and the one before. The model turns openings and closings into resets, and keeps
 * the grid's current row and the cursor in step.
 */
#include "platform/data/client_data_set.h"
#include "platform/data/connection.h"
#include "platform/errors.h"
#include "platform/ui/data_set_model.h"
#include "support/test_database.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using ph::ClientDataSet;
using ph::DataType;
using ph::Variant;

// A small table on a test database, read through a connection that delivers
// wide decimals with a scale as doubles and small decimals as integers.
struct DataSetFixture : ::testing::Test {
    // Declared before the connection, so the connection is destroyed first, while the database it
    // was configured for still exists.
    ph::test::TestDatabase db;
    ph::Connection connection{QStringLiteral("OracleConnection")};

    void SetUp() override {
        db.exec(
            QStringLiteral("CREATE TABLE LEITURA (ID NUMBER(4,0), NOME VARCHAR2(20), PH NUMBER(4,2), DATA DATE, CODIGO "
                           "NUMBER(10,0))"));
        db.exec(
            QStringLiteral("INSERT INTO LEITURA VALUES "
                           "(1, 'Meia A', 5.8, '2026-12-15 07:30:00', 10),"
                           "(2, 'Meia B', 6.1, '2026-12-15 07:31:00', 10),"
                           "(3, 'Meia C', 10.0, NULL, 20)"));
        db.configure(connection);
        // A rule holds the driver's type, a precision range, a scale range and the type to
        // deliver. PH, NUMBER(4,2), fits the first and becomes a double; ID, NUMBER(4,0), fits the
        // second and becomes a 16-bit integer. A decimal that fits neither keeps its driver type.
        connection.setTypeMapping(ph::TypeMapping({
            {DataType::FmtBCD, 0, 38, 1, 38, DataType::Double},
            {DataType::BCD, 3, 4, 0, 0, DataType::Int16},
        }));
    }

    // Clears the list first, so it can be called again on the same data set. The optional
    // condition has to land between FROM and ORDER BY. SEL is a constant 0 with no column behind
    // it, which gives the tests a value to tick in memory.
    void useStatement(ClientDataSet& ds, const QString& where = QString()) {
        ds.sql().clear();
        ds.sql() << QStringLiteral("SELECT ID, NOME, PH, DATA, 0 SEL")
                 << QStringLiteral("  FROM LEITURA /* Clausula WHERE */");
        if (!where.isEmpty()) ds.sql() << where;
        ds.sql() << QStringLiteral(" ORDER BY ID");
    }
};

TEST_F(DataSetFixture, OpeningHoldsEveryRowWithFieldsTypedAfterTheMappingRules) {
    ClientDataSet ds(connection);
    useStatement(ds);
    ds.open();

    ASSERT_TRUE(ds.active());
    ASSERT_EQ(ds.fieldCount(), 5);
    const QStringList names = {"ID", "NOME", "PH", "DATA", "SEL"};
    for (int i = 0; i < names.size(); ++i) EXPECT_EQ(ds.field(i).name(), names[i]);
    EXPECT_EQ(ds.field(0).dataType(), DataType::Int16);
    EXPECT_EQ(ds.field(1).dataType(), DataType::WideString);
    EXPECT_EQ(ds.field(2).dataType(), DataType::Double);  // NUMBER(4,2): a decimal with a scale
    EXPECT_EQ(ds.field(2).definition().driverType.type, DataType::FmtBCD);
    EXPECT_EQ(ds.field(3).dataType(), DataType::DateTime);
    EXPECT_EQ(ds.recordCount(), 3);

    // 10.0 comes back from SQLite as an integer and still reads as a double.
    ds.last();
    // Names are matched without regard to case, so "ph" and "PH" reach the same field. An unknown
    // name raises an error and is not read as null.
    EXPECT_EQ(ds.value(QStringLiteral("ph")).type(), ph::varDouble);
    EXPECT_DOUBLE_EQ(ds.value(QStringLiteral("PH")).toDouble(), 10.0);
    EXPECT_TRUE(ds.value(QStringLiteral("DATA")).isNull());
    EXPECT_EQ(ds.value(0).type(), ph::varSmallint);
    EXPECT_THROW(ds.value(QStringLiteral("NAO_EXISTE")), ph::Error);
    EXPECT_THROW(ds.fieldByName(QStringLiteral("NAO_EXISTE")), ph::Error);
}

TEST_F(DataSetFixture, TheCursorStopsAtBothEndsAndReportsThem) {
    ClientDataSet ds(connection);
    useStatement(ds);
    ds.open();

    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    QStringList seen;
    for (ds.first(); !ds.eof(); ds.next()) seen << ds.value(QStringLiteral("NOME")).toString();
    EXPECT_EQ(seen, QStringList({"Meia A", "Meia B", "Meia C"}));
    EXPECT_EQ(ds.recNo(), 2);  // next on the last row only sets eof

    // From the last row the first prior moves to ID 2 and clears eof, the second reaches ID 1, and
    // the third has nowhere to go, so bof is set and the position stays 0.
    ds.prior();
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.value(QStringLiteral("ID")).toInt64(), 2);
    ds.prior();
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 0);
    // last sets eof straight away, so a loop that runs until eof has to start with first, or it
    // would not run at all.
    ds.last();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.value(QStringLiteral("ID")).toInt64(), 3);
}

TEST_F(DataSetFixture, ParametersAreMatchedWithoutCaseAndReopeningReadsFreshRows) {
    ClientDataSet ds(connection);
    useStatement(ds, QStringLiteral(" WHERE CODIGO = :Codigo"));
    // The parameter is declared as an integer, yet the test assigns the text "10" and later the
    // double 20.0. Both must find the matching numeric codes.
    ds.query().declareParam(QStringLiteral("CODIGO"), ph::ParamType::Integer);
    int opened = 0;
    // Counts real openings: calling open on an open data set must neither run the statement again
    // nor raise the event.
    ds.afterOpen = [&](ClientDataSet& sender) {
        EXPECT_EQ(&sender, &ds);
        ++opened;
    };

    ds.setParam(QStringLiteral("codigo"), QStringLiteral("10"));
    ds.open();
    EXPECT_EQ(ds.recordCount(), 2);
    ds.open();  // already open: nothing happens
    EXPECT_EQ(opened, 1);

    // Closing drops fields and rows, and reading then raises an error. The statement and its
    // declared parameter remain, so a new value and another open are enough to read other rows.
    ds.close();
    EXPECT_FALSE(ds.active());
    EXPECT_EQ(ds.fieldCount(), 0);
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_TRUE(ds.eof());
    EXPECT_THROW(ds.value(0), ph::Error);
    EXPECT_THROW(ds.first(), ph::Error);

    ds.paramByName(QStringLiteral("CoDiGo")).value = 20.0;
    ds.open();
    EXPECT_EQ(opened, 2);
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(QStringLiteral("NOME")).toString(), QStringLiteral("Meia C"));
}

// An empty result is still open, unlike a closed data set: reading a value gives null where a
// closed one raises an error. There is no current row, shown by position -1, so editing is
// refused.
TEST_F(DataSetFixture, AnEmptyResultStandsAtBothEndsWithNullValues) {
    ClientDataSet ds(connection);
    useStatement(ds, QStringLiteral(" WHERE 1 = 0"));
    ds.open();
    EXPECT_TRUE(ds.active());
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.bof());
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), -1);
    EXPECT_TRUE(ds.value(QStringLiteral("NOME")).isNull());
    EXPECT_THROW(ds.edit(), ph::Error);
}

// The error must come out before afterOpen is called, so a handler never sees a data set without
// rows or fields.
TEST_F(DataSetFixture, AFailingStatementLeavesTheDataSetClosed) {
    ClientDataSet ds(connection);
    ds.sql() << QStringLiteral("SELECT NAO_EXISTE FROM LEITURA");
    int opened = 0;
    ds.afterOpen = [&](ClientDataSet&) { ++opened; };
    EXPECT_THROW(ds.open(), ph::DatabaseError);
    EXPECT_FALSE(ds.active());
    EXPECT_EQ(opened, 0);
}

// Fifty rows made by the statement from the table's first ID, in order; LATE
// is null in the first row only, and no declaration gives its type.
void useSequence(ClientDataSet& ds, const QString& value = QStringLiteral("N * 10")) {
    // With the default value, row 1 reads 1, "Meia 1" and null, and row 2 reads 2, "Meia 2" and
    // 20. The recursion stops adding rows once N is 50.
    ds.sql().clear();
    ds.sql()
        << QStringLiteral(
               "WITH RECURSIVE SEQ(N) AS (SELECT MIN(ID) FROM LEITURA UNION ALL SELECT N + 1 FROM SEQ WHERE N < 50)")
        << QStringLiteral("SELECT N, 'Meia ' || N NOME, CASE WHEN N > 1 THEN %1 END LATE FROM SEQ").arg(value);
}

// Starts from the current row and does not call first, which a unidirectional data set refuses
// once its early rows are gone. The cursor is left at the end.
QStringList rowsFromCursor(ClientDataSet& ds) {
    QStringList rows;
    for (; !ds.eof(); ds.next())
        rows << QStringLiteral("%1 %2 %3").arg(ds.value(0).toString(), ds.value(1).toString(), ds.value(2).toString());
    return rows;
}

TEST_F(DataSetFixture, AUnidirectionalDataSetReadsEachRowAsTheCursorReachesItAndLetsThePassedOnesGo) {
    // An ordinary data set reads the same statement first and provides the rows and field types
    // that the unidirectional one has to reproduce.
    ClientDataSet whole(connection);
    useSequence(whole);
    whole.open();
    const QStringList expected = rowsFromCursor(whole);
    ASSERT_EQ(expected.size(), 50);
    whole.close();

    ClientDataSet ds(connection);
    ds.setUnidirectional(true);
    useSequence(ds);
    ds.open();
    // The statement is still running because rows remain unread. For that reason the row count is
    // not available yet, and the reading mode cannot be changed while the data set is open.
    EXPECT_TRUE(ph::test::statementUnderWay(connection));
    EXPECT_THROW(ds.recordCount(), ph::Error);
    EXPECT_THROW(ds.setUnidirectional(false), ph::Error);
    // Reading ahead leaves the cursor where it is; the column empty in the
    // first row takes the type the whole read gives it.
    EXPECT_TRUE(ds.hasRow(2));
    EXPECT_EQ(ds.recNo(), 0);
    whole.open();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("LATE")).dataType(), whole.fieldByName(QStringLiteral("LATE")).dataType());
    EXPECT_EQ(ds.fieldByName(QStringLiteral("LATE")).dataType(), DataType::FmtBCD);  // a number, not text

    EXPECT_EQ(rowsFromCursor(ds), expected);
    // Positions count from 0, so the fiftieth row is 49. The cursor had already been at 0 when the
    // rows were collected, which is why nothing is missing after the look ahead.
    EXPECT_EQ(ds.recNo(), 49);
    EXPECT_FALSE(ph::test::statementUnderWay(connection));  // read to the end: done
    // The row before the current one stays; the others are gone.
    ds.prior();
    EXPECT_EQ(ds.value(0).toInt64(), 49);
    EXPECT_THROW(ds.setRecNo(10), ph::Error);
    EXPECT_THROW(ds.valueAt(10, 0), ph::Error);
    EXPECT_THROW(ds.first(), ph::Error);

    // Closing half-way ends the statement; opening again starts over.
    ds.close();
    ds.open();
    // Moves one row on, so the statement is closed in the middle of its rows and not at their
    // start or end.
    ds.next();
    EXPECT_TRUE(ph::test::statementUnderWay(connection));
    ds.close();
    EXPECT_FALSE(ph::test::statementUnderWay(connection));
    ds.open();
    EXPECT_EQ(rowsFromCursor(ds), expected);
    // Going to the last row reads through the rest and lets it go too.
    ds.close();
    ds.open();
    ds.last();
    EXPECT_EQ(ds.value(0).toInt64(), 50);
    // With the cursor at position 49, position 48 holds N = 49 and is still kept, while 47 has
    // been let go and raises an error.
    EXPECT_EQ(ds.valueAt(48, 0).toInt64(), 49);
    EXPECT_THROW(ds.valueAt(47, 0), ph::Error);
}

// A database that fails half-way through the rows: the failure is raised
// when its row is reached, and again on each try after, never taken for the
// end of the rows.
TEST_F(DataSetFixture, AUnidirectionalReadFailingHalfWayRaisesItsErrorEachTime) {
    ClientDataSet overflow(connection);
    overflow.setUnidirectional(true);
    // The smallest 64-bit integer has no positive counterpart, so abs overflows and SQLite reports
    // an error. It is evaluated only for N = 4, so the first three rows are delivered normally.
    useSequence(overflow, QStringLiteral("CASE WHEN N = 4 THEN abs(-9223372036854775808) ELSE N END"));
    overflow.open();
    overflow.next();
    overflow.next();
    EXPECT_EQ(overflow.value(0).toInt64(), 3);
    // The second attempt shows that the failure is remembered. If eof became true, a loop over the
    // rows would end quietly after three and pass for a complete read.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(overflow.next(), ph::DatabaseError);
        EXPECT_FALSE(overflow.eof());
    }
    overflow.close();

    ClientDataSet cut(connection);
    cut.setUnidirectional(true);
    useSequence(cut);
    cut.open();
    // Takes the connection away while rows are still unread. Moving and looking ahead must both
    // report it as a database error and not as the end of the rows.
    connection.close();
    EXPECT_THROW(cut.next(), ph::DatabaseError);
    EXPECT_THROW(cut.hasRow(5), ph::DatabaseError);
}

TEST_F(DataSetFixture, EditsStayInMemoryConvertedToTheFieldType) {
    ClientDataSet ds(connection);
    useStatement(ds);
    ds.open();

    EXPECT_THROW(ds.setValue(QStringLiteral("SEL"), Variant(1)), ph::Error);  // not in edit
    ds.edit();
    // A value is converted as it is assigned, before post, so the new value can be read back with
    // the field's own type while the edit is still open.
    ds.setValue(QStringLiteral("sel"), Variant(std::int32_t(1)));
    ds.setValue(QStringLiteral("PH"), Variant(QStringLiteral("5,55")));  // text after the format settings
    EXPECT_EQ(ds.state(), ClientDataSet::State::Edit);
    EXPECT_DOUBLE_EQ(ds.value(QStringLiteral("SEL")).toDouble(), 1.0);
    EXPECT_EQ(ds.value(QStringLiteral("PH")).type(), ph::varDouble);
    ds.post();
    EXPECT_DOUBLE_EQ(ds.value(QStringLiteral("PH")).toDouble(), 5.55);

    // cancel brings back the values from before edit, and the name returns to "Meia A".
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), Variant(QStringLiteral("descartado")));
    ds.cancel();
    EXPECT_EQ(ds.value(QStringLiteral("NOME")).toString(), QStringLiteral("Meia A"));

    // Moving on posts the pending edit.
    ds.edit();
    ds.setValue(QStringLiteral("SEL"), Variant(std::int32_t(1)));
    ds.next();
    // Position 0, column 4 is SEL in the row just left: next stored the 1 there before moving. The
    // new current row still has its own 0.
    EXPECT_DOUBLE_EQ(ds.valueAt(0, 4).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(ds.value(QStringLiteral("SEL")).toDouble(), 0.0);

    // Nothing reached the database: reopening reads the stored rows again.
    ds.close();
    ds.open();
    EXPECT_DOUBLE_EQ(ds.value(QStringLiteral("PH")).toDouble(), 5.8);
    EXPECT_DOUBLE_EQ(ds.value(QStringLiteral("SEL")).toDouble(), 0.0);
}

TEST_F(DataSetFixture, PostRefusesANullInARequiredField) {
    ClientDataSet ds(connection);
    useStatement(ds);
    ds.open();
    // Set after opening, because a closed data set has no fields to mark.
    ds.fieldByName(QStringLiteral("NOME")).setRequired(true);
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), Variant::null());
    EXPECT_THROW(ds.post(), ph::Error);
    // A refused post leaves the edit open, so the value can be corrected or, as here, cancelled to
    // restore the old name.
    EXPECT_EQ(ds.state(), ClientDataSet::State::Edit);
    ds.cancel();
    EXPECT_EQ(ds.value(QStringLiteral("NOME")).toString(), QStringLiteral("Meia A"));
}

TEST_F(DataSetFixture, TheGridModelShowsTheRowsAndTicksThroughEditAndPost) {
    ClientDataSet ds(connection);
    useStatement(ds);
    // The model and the spy exist before the data set is opened, so the reset that announces the
    // new rows and columns is counted.
    ph::DataSetModel model(ds);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    ds.open();

    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("PH"));
    // Display text follows the format settings, with a decimal comma and the day first, while the
    // data set itself keeps a double and a date.
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("5,8"));
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("15/12/2026 07:30:00"));
    EXPECT_TRUE(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight);

    model.setCheckBoxColumn(4);
    EXPECT_TRUE(model.flags(model.index(1, 4)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // One tick takes the full path: the cursor moves to row 1, the value is edited and posted, and
    // the state is back to Browse. Views hear of it through a single dataChanged.
    ASSERT_TRUE(model.setData(model.index(1, 4), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(1, 4), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
    EXPECT_DOUBLE_EQ(ds.value(QStringLiteral("SEL")).toDouble(), 1.0);
    // The name column has not been made editable, so the model refuses the change by returning
    // false. After setColumnEditable the same kind of call succeeds.
    EXPECT_FALSE(model.setData(model.index(1, 1), QStringLiteral("x"), Qt::EditRole));

    model.setColumnEditable(1, true);
    ASSERT_TRUE(model.setData(model.index(2, 1), QStringLiteral("Meia C2"), Qt::EditRole));
    EXPECT_EQ(ds.valueAt(2, 1).toString(), QStringLiteral("Meia C2"));

    // Closing resets the model a second time, so an attached view drops its rows and columns
    // together with the data set.
    ds.close();
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST_F(DataSetFixture, TheGridAndTheCursorFollowEachOther) {
    ClientDataSet ds(connection);
    useStatement(ds);
    ph::DataSetModel model(ds);
    QItemSelectionModel selection(&model);
    // Connected before opening, so the first row becomes current in the selection as soon as the
    // rows arrive.
    model.followCursor(&selection);
    ds.open();

    EXPECT_EQ(selection.currentIndex().row(), 0);
    ds.next();
    ds.next();
    EXPECT_EQ(selection.currentIndex().row(), 2);
    EXPECT_TRUE(selection.isRowSelected(2));

    // Now the grid leads and the cursor follows to row 1. The column must still be 3 afterwards:
    // the cursor's move is reported back to the selection and must not throw the user into another
    // column.
    selection.setCurrentIndex(model.index(1, 3), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.value(QStringLiteral("NOME")).toString(), QStringLiteral("Meia B"));
    EXPECT_EQ(selection.currentIndex().column(), 3);
}

}  // namespace
