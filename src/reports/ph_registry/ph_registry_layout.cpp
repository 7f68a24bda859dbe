// Placeholder until the full layout lands: every named part exists.
#include "reports/ph_registry/ph_registry_layout.h"

#include "reports/ph_registry/ph_registry_data.h"

namespace ph {

using namespace report;

PhRegistryLayout::PhRegistryLayout(PhRegistryData& data)
    : ppBDEPipeline1(data.cds_Relatorio),
      ppBDEPipeline2(data.cds_RelatorioItem),
      ppBDEPipeline3(data.CDS_Total),
      ppBDEPipeline4(data.CDS_Legenda),
      ppBDEPipeline5(data.cds_lotes),
      ppBDEPipeline6(data.cdsLegendaAnomalias),
      ppGroup1(ppRelatorio.addGroup(QStringLiteral("ID_CAMARA"))),
      ppHeaderBand1(ppRelatorio.pageHeader),
      ppGroupHeaderBand1(ppGroup1.header),
      ppDetailBand1(ppRelatorio.detail),
      ppGroupFooterBand1(ppGroup1.footer),
      ppSummaryBand1(ppRelatorio.summary),
      ppFooterBand1(ppRelatorio.pageFooter),
      ppSubReport1(ppGroupFooterBand1.add<SubReport>(QRectF(0, 0, 188.119, 3.969))),
      ppSubReport2(ppGroupHeaderBand1.add<SubReport>(QRectF(231.511, 16.404, 47.89, 3.969))),
      ppSubReport3(ppDetailBand1.add<SubReport>(QRectF(0, 0, 197.38, 3.704))),
      ppSubReport4(ppSubReport1.report.summary.add<SubReport>(QRectF(0, 9.26, 284.3, 5.027))),
      ppSubReport5(ppSummaryBand1.add<SubReport>(QRectF(0, 3.704, 284.3, 5.027))),
      ppDetailBand5(ppSubReport3.report.detail),
      ppSummaryBand2(ppSubReport1.report.summary),
      ppImage1(ppHeaderBand1.add<Image>(QRectF(0, 1.058, 44.979, 16.404))),
      ppLblProcedencia(ppHeaderBand1.add<Label>(QRectF(28.046, 26.723, 18.711, 3.302), QStringLiteral("LblProcedencia"))),
      ppLblLote(ppHeaderBand1.add<Label>(QRectF(28.046, 30.692, 8.805, 3.302), QStringLiteral("LblLote"))),
      ppLblCamara(ppHeaderBand1.add<Label>(QRectF(28.046, 34.396, 13.208, 3.302), QStringLiteral("LblCamara"))),
      ppShape18(ppDetailBand5.add<Shape>(QRectF(67.733, 0, 51.329, 3.175))),
      ppDBText24(ppDetailBand5.add<DBText>(QRectF(67.733, 0.265, 51.329, 2.91), QStringLiteral("STATUS"))),
      ppLabel7(ppFooterBand1.add<Label>(QRectF(221.986, 19.315, 11.642, 3.175), QStringLiteral("Emissão:"))),
      ppSystemVariable1(ppFooterBand1.add<SystemVariable>(QRectF(234.421, 19.315, 14.288, 3.704),
                                                          SystemVariableKind::Date)),
      ppSystemVariable2(ppFooterBand1.add<SystemVariable>(QRectF(268.553, 19.315, 11.113, 3.175),
                                                          SystemVariableKind::PageNofM)) {
    ppRelatorio.pipeline = &ppBDEPipeline1;
    ppRelatorio.page.orientation = QPageLayout::Landscape;
    ppGroup1.newPage = true;
    ppGroup1.reprintHeader = true;
    ppHeaderBand1.height = 47.625;
    ppGroupHeaderBand1.height = 21.696;
    ppDetailBand1.height = 3.704;
    ppGroupFooterBand1.height = 3.969;
    ppSummaryBand1.height = 13.229;
    ppFooterBand1.height = 22.49;
    ppSubReport1.report.pipeline = &ppBDEPipeline3;
    ppSubReport2.report.pipeline = &ppBDEPipeline5;
    ppSubReport3.report.pipeline = &ppBDEPipeline2;
    ppSubReport4.report.pipeline = &ppBDEPipeline4;
    ppSubReport5.report.pipeline = &ppBDEPipeline6;
    ppDetailBand5.height = 3.175;
    ppSubReport1.report.detail.height = 3.44;
    ppSubReport1.report.detail.add<DBText>(QRectF(1.852, 0.265, 36.513, 2.91), QStringLiteral("STATUS"));
    ppSummaryBand2.height = 17.992;
    ppSubReport4.report.detail.height = 3.704;
    ppSubReport4.report.detail.add<DBText>(QRectF(1.323, 0.265, 69.586, 2.91), QStringLiteral("DESCRICAO"));
    ppSubReport5.report.detail.height = 4.763;
    ppSubReport5.report.detail.add<DBText>(QRectF(1.588, 0.529, 10.848, 3.44), QStringLiteral("CODIGO"));
    ppSubReport2.report.detail.height = 4.763;
    ppSubReport2.report.detail.add<DBText>(QRectF(0.794, 0.529, 3.175, 3.429), QStringLiteral("LOTE"));
    ppDetailBand5.add<DBText>(QRectF(0.529, 0.265, 5.556, 2.91), QStringLiteral("LOTE"));
    ppDetailBand1.add<DBText>(QRectF(100, 0, 50, 3), QStringLiteral("DESCRICAO_CAMARA"));
}

}  // namespace ph
