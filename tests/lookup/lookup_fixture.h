#pragma once

#include "hostdb/host_database.h"
#include "session/global_library.h"
#include "support/statement_trace.h"
#include "support/test_database.h"
#include "support/window_test.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace ph::test {

// A data module on a test database with a small table of meat cuts, whose
// statements are traced.
class LookupFixture : public ::testing::Test {
protected:
    LookupFixture() {
        db.configure(module.DBXConnection);
        module.DBXConnection.setSqliteSetup([this](QSqlDatabase& d, const ph::Connection& c) {
            ph::hostdb::openSession(d, c.userName(), c.password());
            trace.attach(d);
        });
        db.exec(
            QStringLiteral("CREATE TABLE CORTE (CODIGO NUMBER(6), NOME VARCHAR2(40), GRUPO VARCHAR2(20), "
                           "ATIVO NUMBER(1))"));
        db.exec(
            QStringLiteral("INSERT INTO CORTE VALUES "
                           "(10, 'Alcatra', 'Traseiro', 1),"
                           "(20, 'alcatra miolo', 'Traseiro', 1),"
                           "(30, 'Acém', 'Dianteiro', 0),"
                           "(40, 'Costela 50% gordura', 'Ponta', 1),"
                           "(50, 'Costela 5 ripas', 'Ponta', 1),"
                           "(60, 'Pá d''água', 'Dianteiro', 0),"
                           "(70, 'Cupim_A', 'Dianteiro', 1),"
                           "(80, 'CupimXA', 'Dianteiro', 1),"
                           "(90, NULL, 'Traseiro', 1)"));
    }

    // Runs `steps` on the dialog once it is up and active (the code under
    // test is inside its modal loop by then). A dialog the steps leave open
    // is cancelled and the test fails.
    template <typename Dialog>
    std::unique_ptr<ModalAnswer> whenShown(Dialog& dialog, std::function<void()> steps) {
        return std::make_unique<ModalAnswer>([&dialog, steps](QWidget*) {
            if (!QTest::qWaitForWindowActive(&dialog)) ADD_FAILURE() << "the dialog did not become active";
            steps();
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog.reject();
            }
        });
    }

    static void typeSearch(QWidget* box, const QString& text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    int statementsRun() const { return int(trace.statements().size()); }

    TestDatabase db;
    TGlobal_Library module{nullptr};
    StatementTrace trace;
};

}  // namespace ph::test
