#pragma once

#include "platform/data/transaction.h"
#include "report_fixture.h"
#include "reports/ph_registry/ph_registry_run.h"

#include <optional>

namespace ph::test {

// The report's run on the rows of reportDayRows(), with no window: the
// choices are the window's defaults on the fixture's day (its first line,
// every situation, empty lists).
class ReportRunFixture : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        reportDayRows();
        run.emplace(module.DBXConnection);
        PhRegistryData& data = run->data();
        data.openLinhaProducao();
        choices.idLinhaProducao = data.cds_LinhaProducao.value(QStringLiteral("ID_LINHA_PRODUCAO")).toDouble();
        choices.lineText = data.cds_LinhaProducao.value(QStringLiteral("DESCRICAO")).toString();
        choices.printsEmissionDate =
            data.printsEmissionDate(data.cds_LinhaProducao.value(QStringLiteral("CODIGO_EMPRESA")).toDouble());
        choices.dataAbate = kDay;
    }

    void TearDown() override {
        run.reset();
        ReportFixture::TearDown();
    }

    // Starts a run with the choices and lays its pages out, in one read of
    // the database as the window and the export do.
    report::Document print() {
        ReadSnapshot snapshot(module.DBXConnection);
        run->start(choices);
        report::Document document = run->document();
        snapshot.commit();
        return document;
    }

    std::optional<PhRegistryRun> run;
    RunChoices choices;
};

}  // namespace ph::test
