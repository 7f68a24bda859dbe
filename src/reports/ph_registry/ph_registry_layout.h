#pragma once

#include "platform/report/data_set_pipeline.h"
#include "platform/report/elements.h"
#include "platform/report/report.h"

namespace ph {

class PhRegistryData;

// The printed form of "R10 - Registro de pH em Meias Carcaças": the banded
// report on the data sets of a run, A4 landscape, one chamber per
// page. The layout only places things; the run binds the
// before-print events of the bands named here and fills the list labels,
// the logo, the conformity colours and the visibility at print time.
class PhRegistryLayout {
public:
    explicit PhRegistryLayout(PhRegistryData& data);
    PhRegistryLayout(const PhRegistryLayout&) = delete;
    PhRegistryLayout& operator=(const PhRegistryLayout&) = delete;

    report::DataSetPipeline ppBDEPipeline1;  // cds_Relatorio
    report::DataSetPipeline ppBDEPipeline2;  // cds_RelatorioItem
    report::DataSetPipeline ppBDEPipeline3;  // CDS_Total
    report::DataSetPipeline ppBDEPipeline4;  // CDS_Legenda
    report::DataSetPipeline ppBDEPipeline5;  // cds_lotes
    report::DataSetPipeline ppBDEPipeline6;  // cdsLegendaAnomalias

    report::Report ppRelatorio;
    report::Group& ppGroup1;                // on ID_CAMARA: each chamber starts a page
    // On ID_HISTORICO_ABERTURA_CAMARA: each opening of a chamber is a section
    // with its own header (dates, maturation, lots, head count) and totals.
    report::Group& ppGroup2;
    report::Band& ppHeaderBand1;
    report::Band& ppGroupHeaderBand1;       // the header of an opening
    report::Band& ppDetailBand1;
    report::Band& ppGroupFooterBand1;       // the totals of an opening
    report::Band& ppSummaryBand1;
    report::Band& ppFooterBand1;

    report::SubReport& ppSubReport1;  // totals, in the group footer
    report::SubReport& ppSubReport2;  // lot numbers, in the group header
    report::SubReport& ppSubReport3;  // readings, in the detail band
    report::SubReport& ppSubReport4;  // pH legend, in the totals' summary
    report::SubReport& ppSubReport5;  // reason legend, in the summary
    report::Band& ppDetailBand5;      // a reading row of ppSubReport3
    report::Band& ppSummaryBand2;     // the summary of ppSubReport1

    report::Image& ppImage1;
    report::Label& ppLblProcedencia;
    report::Label& ppLblLote;
    report::Label& ppLblCamara;
    report::Shape& ppShape18;         // the conformity cell of a reading
    report::DBText& ppDBText24;       // the conformity text of a reading
    report::Label& ppLabel7;          // "Emissão:"
    report::SystemVariable& ppSystemVariable1;  // the emission date
    report::SystemVariable& ppSystemVariable2;  // page n of m

    // A field of the parameter block and, in its place, the user's own
    // choice, printed instead when the main data set has no rows.
    struct ChoiceEcho {
        report::DBText& field;
        report::Label& choice;
    };
    ChoiceEcho lineChoice;       // DESCRICAO_LINHA
    ChoiceEcho dateChoice;       // DATA_ABATE
    ChoiceEcho situationChoice;  // SITUACAO_FILTRO
    // In the summary, shown when the main data set has no rows.
    report::Label& noReadings;
    // In the chamber header, in place of the lot numbers when they are not printed.
    report::Label& lotsElsewhere;
};

}  // namespace ph
