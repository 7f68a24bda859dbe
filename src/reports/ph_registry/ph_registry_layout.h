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

    // Each member keeps, in its comment, the component name the report's
    // documentation gives it.
    report::DataSetPipeline mainPipeline;  // ppBDEPipeline1: cds_Relatorio
    report::DataSetPipeline readingsPipeline;  // ppBDEPipeline2: cds_RelatorioItem
    report::DataSetPipeline totalsPipeline;  // ppBDEPipeline3: CDS_Total
    report::DataSetPipeline phLegendPipeline;  // ppBDEPipeline4: CDS_Legenda
    report::DataSetPipeline lotsPipeline;  // ppBDEPipeline5: cds_lotes
    report::DataSetPipeline reasonLegendPipeline;  // ppBDEPipeline6: cdsLegendaAnomalias

    report::Report ppRelatorio;
    report::Group& chamberGroup;  // ppGroup1, on ID_CAMARA: each chamber starts a page
    // ppGroup2, on ID_HISTORICO_ABERTURA_CAMARA: each opening of a chamber is
    // a section with its own header (dates, maturation, lots, head count) and totals.
    report::Group& openingGroup;
    report::Band& pageHeader;  // ppHeaderBand1
    report::Band& openingHeader;  // ppGroupHeaderBand1
    report::Band& detailBand;  // ppDetailBand1
    report::Band& openingFooter;  // ppGroupFooterBand1: the totals of an opening
    report::Band& summaryBand;  // ppSummaryBand1
    report::Band& pageFooter;  // ppFooterBand1

    report::SubReport& totalsSubReport;  // ppSubReport1, in the opening footer
    report::SubReport& lotsSubReport;  // ppSubReport2: lot numbers, in the opening header
    report::SubReport& readingsSubReport;  // ppSubReport3, in the detail band
    report::SubReport& phLegendSubReport;  // ppSubReport4, in the totals' summary
    report::SubReport& reasonLegendSubReport;  // ppSubReport5, in the summary
    report::Band& readingRow;  // ppDetailBand5: a reading row of the readings
    report::Band& totalsSummary;  // ppSummaryBand2: the summary of the totals

    report::Image& logo;  // ppImage1
    report::Label& ppLblProcedencia;
    report::Label& ppLblLote;
    report::Label& ppLblCamara;
    report::Shape& conformityCell;  // ppShape18: the conformity cell of a reading
    report::DBText& conformityText;  // ppDBText24: the conformity text of a reading
    report::Label& emissionCaption;  // ppLabel7: "Emissão:"
    report::SystemVariable& emissionDate;  // ppSystemVariable1
    report::SystemVariable& pageNumbers;  // ppSystemVariable2: page n of m

    // A field of the parameter block and, in its place, the user's own
    // choice, printed instead when the main data set has no rows.
    struct ChoiceEcho {
        report::DBText& field;
        report::Label& choice;
    };
    ChoiceEcho lineChoice;  // DESCRICAO_LINHA
    ChoiceEcho dateChoice;  // DATA_ABATE
    ChoiceEcho situationChoice;  // SITUACAO_FILTRO
    // In the summary, shown when the main data set has no rows.
    report::Label& noReadings;
    // In the chamber header, in place of the lot numbers when they are not printed.
    report::Label& lotsElsewhere;
};

}  // namespace ph
