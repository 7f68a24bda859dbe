#pragma once

#include "platform/errors.h"
#include "platform/report/page_model.h"
#include "reports/ph_registry/offered_codes.h"
#include "reports/ph_registry/ph_registry_data.h"
#include "reports/ph_registry/ph_registry_layout.h"

#include <functional>
#include <optional>

namespace ph {

// The situations a run may choose, in the order of ReportSelection::situacao.
const QStringList& situationNames();

// What the user chose for a run of the report.
struct RunChoices {
    double idLinhaProducao = 0;
    QDate dataAbate;
    int situacao = 2;
    TypedLists lists;
    // The line as its list shows it: printed in place of the line's field
    // when there are no readings.
    QString lineText;
    // The company of the line wants the emission date in the footer.
    bool printsEmissionDate = false;
};

// A line of the lot or chamber list that is no integer; the window takes the
// user to it.
class ListLineError : public ConversionError {
public:
    ListLineError(const ConversionError& error, RefusedLine::List list, int line)
        : ConversionError(error.message()), list(list), line(line) {}

    RefusedLine::List list;
    int line;  // counted from 0
};

// Writes the non-blank lines of a list under a scratch key, cleared first:
// qualifications trimmed, lots and chambers as integers (a line that is not
// one raises ListLineError). `written` is told each line written.
void writeListRows(RefusedLine::List list, const QStringList& lines, qint32 key,
                   const std::function<void(const QString&)>& written = {});

// One run of "R10 - Registro de pH em Meias Carcaças", without widgets: the
// report's data sets, its printed form and the handlers that fill the form
// while it prints. start() writes the lists' scratch rows and opens the
// readings for the choices; the report can then be laid out as often as
// wanted (a preview lays it out again on each visit). The caller holds the
// read snapshot around start() and every lay-out, so that all of them read
// one moment.
class PhRegistryRun {
public:
    explicit PhRegistryRun(Connection& connection);
    PhRegistryRun(const PhRegistryRun&) = delete;
    PhRegistryRun& operator=(const PhRegistryRun&) = delete;

    void start(const RunChoices& choices);
    // The pages of the run started last.
    report::Document document();

    PhRegistryData& data() { return data_; }
    const PhRegistryData& data() const { return data_; }
    PhRegistryLayout& layout() { return layout_; }
    const PhRegistryLayout& layout() const { return layout_; }
    report::Report& report() { return layout_.ppRelatorio; }
    // The selection the readings were opened with.
    const ReportSelection& selection() const { return selection_; }

    // The lists as the report header prints them, "<Todas>" for none.
    const QString& listaProcedenciaFiltro() const { return listaProcedenciaFiltro_; }
    const QString& listaLoteFiltro() const { return listaLoteFiltro_; }
    const QString& listaCamaraFiltro() const { return listaCamaraFiltro_; }

private:
    QString montarFiltro(RefusedLine::List list, const QStringList& lines, qint32 key, qint16& flag);
    void montarLegendas();
    void mostrarEscolhasSemLeituras();

    void reportBeforePrint();
    void pageHeaderBeforePrint();
    void openingHeaderBeforePrint();
    void detailBeforePrint();
    void readingRowBeforePrint();
    void totalsSummaryBeforePrint();
    void summaryBeforePrint();

    PhRegistryData data_;
    PhRegistryLayout layout_;
    RunChoices choices_;
    ReportSelection selection_;
    QString listaProcedenciaFiltro_;
    QString listaLoteFiltro_;
    QString listaCamaraFiltro_;
    // The opening whose lots cds_lotes holds in this lay-out.
    std::optional<double> lotesDaAbertura_;
};

}  // namespace ph
