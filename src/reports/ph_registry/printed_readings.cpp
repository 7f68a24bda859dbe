#include "reports/ph_registry/printed_readings.h"

#include "platform/errors.h"
#include "platform/report/display_format.h"
#include "reports/ph_registry/f_rmapa_registro_ph_v6.h"

namespace ph {

namespace {

const report::DBText& fieldOf(const report::Band& band, const QString& name) {
    for (const auto& element : band.elements()) {
        if (const auto* field = dynamic_cast<const report::DBText*>(element.get()); field && field->fieldName == name)
            return *field;
    }
    throw Error(QStringLiteral("Campo %1 ausente do relatório.").arg(name));
}

bool isNumber(const Variant& value) {
    switch (value.type()) {
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return true;
    default: return false;
    }
}

// The fields of a band that print one row of `rows`, in the given order.
class PrintedFields {
public:
    PrintedFields(const report::Band& band, std::initializer_list<const char*> names) {
        for (const char* name : names) fields_.push_back(&fieldOf(band, QString::fromLatin1(name)));
    }

    void append(const ClientDataSet& rows, std::vector<PrintedValue>& row) const {
        for (const report::DBText* field : fields_) {
            const Variant value = rows.value(field->fieldName);
            row.push_back({report::formatDisplayValue(value, field->displayFormat, field->blankWhenZero), isNumber(value)});
        }
    }

private:
    std::vector<const report::DBText*> fields_;
};

}  // namespace

PrintedReadings printedReadings(TF_RMapaRegistroPHV6& window) {
    PhRegistryLayout& layout = window.Layout;
    const PrintedFields opening(layout.ppGroupHeaderBand1, {"DESCRICAO_CAMARA", "DATA_ABERTURA_CAMARA"});
    const PrintedFields reading(layout.ppDetailBand5, {"LOTE", "SEQUENCIAL", "BANDA", "PROCEDENCIA", "NUMERO_DIA",
                                                       "VALOR_PH", "STATUS", "ANOMALIAS"});
    PrintedReadings printed;
    printed.headings = {QStringLiteral("Câmara"),        QStringLiteral("Abertura"), QStringLiteral("Lote"),
                        QStringLiteral("Seq."),          QStringLiteral("Banda"),    QStringLiteral("Habilitação"),
                        QStringLiteral("SISBOV"),        QStringLiteral("pH"),       QStringLiteral("Conforme Para"),
                        QStringLiteral("Motivo"),        QStringLiteral("Conformidade")};
    // Neither the preview nor the printer: the data sets of the choices only.
    window.B_VisualizaClick(nullptr);
    ClientDataSet& openings = window.cds_Relatorio;
    ClientDataSet& readings = window.Dados.cds_RelatorioItem;
    for (openings.first(); !openings.eof(); openings.next()) {
        window.ppDetailBand1BeforePrint();
        for (readings.first(); !readings.eof(); readings.next()) {
            window.ppDetailBand5BeforePrint();
            std::vector<PrintedValue>& row = printed.rows.emplace_back();
            opening.append(openings, row);
            reading.append(readings, row);
            const bool red = layout.ppShape18.fill != QColor(Qt::white);
            row.push_back({red ? QStringLiteral("Não Conforme") : QStringLiteral("Conforme"), false});
        }
    }
    return printed;
}

}  // namespace ph
