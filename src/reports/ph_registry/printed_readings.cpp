/*
 * Copies what the report prints into a table while it prints. The recorder puts its own handlers
 * in front of two of the layout's BeforePrint events: the report's start empties the table, and
 * each reading row adds one line to it. Values come from the run's current data set rows and pass
 * through the formats of the printed fields, so the recorder must not outlive the run.
 */
#include "reports/ph_registry/printed_readings.h"

#include "platform/errors.h"
#include "platform/report/display_format.h"
#include "reports/ph_registry/ph_registry_run.h"

namespace ph {

namespace {

// Finds the field by its data set name among the band's DBText elements. A name missing from the
// layout raises an error, so the recorder cannot be built without it.
const report::DBText& fieldOf(const report::Band& band, const QString& name) {
    for (const auto& element : band.elements()) {
        if (const auto* field = dynamic_cast<const report::DBText*>(element.get()); field && field->fieldName == name)
            return *field;
    }
    throw Error(QStringLiteral("Campo %1 ausente do relatório.").arg(name));
}

std::vector<const report::DBText*> fieldsOf(const report::Band& band, std::initializer_list<const char*> names) {
    std::vector<const report::DBText*> fields;
    for (const char* name : names) fields.push_back(&fieldOf(band, QString::fromLatin1(name)));
    return fields;
}

void append(const std::vector<const report::DBText*>& fields, const ClientDataSet& rows,
            std::vector<PrintedValue>& row) {
    for (const report::DBText* field : fields) {
        const Variant value = rows.value(field->fieldName);
        // The number flag follows the raw value's type, so a zero that blankWhenZero leaves blank
        // is still marked as a number.
        row.push_back({report::formatDisplayValue(value, field->displayFormat, field->blankWhenZero),
                       isNumericType(value.type())});
    }
}

}  // namespace

PrintedReadingsRecorder::PrintedReadingsRecorder(PhRegistryRun& run)
    : run_(run),
      reportStarts_(run.report().BeforePrint.handler()),
      readingPrints_(run.layout().readingRow.BeforePrint.handler()),
      openingFields_(fieldsOf(run.layout().openingHeader, {"DESCRICAO_CAMARA", "DATA_ABERTURA_CAMARA"})),
      readingFields_(fieldsOf(run.layout().readingRow, {"LOTE", "SEQUENCIAL", "BANDA", "PROCEDENCIA", "NUMERO_DIA",
                                                        "VALOR_PH", "STATUS", "ANOMALIAS"})) {
    // Headings and cells match by position alone: 2 opening fields, 8 reading fields and the
    // conformity make 11.
    printed_.headings = {QStringLiteral("Câmara"), QStringLiteral("Abertura"),    QStringLiteral("Lote"),
                         QStringLiteral("Seq."),   QStringLiteral("Banda"),       QStringLiteral("Habilitação"),
                         QStringLiteral("SISBOV"), QStringLiteral("pH"),          QStringLiteral("Conforme Para"),
                         QStringLiteral("Motivo"), QStringLiteral("Conformidade")};
    run.report().BeforePrint = [this] {
        // A preview lays the report out repeatedly; without this the rows of each pass would pile
        // up.
        printed_.rows.clear();
        if (reportStarts_) reportStarts_();
    };
    run.layout().readingRow.BeforePrint = [this] {
        // The wrapped handler goes first because record() reads the cell colour it leaves behind.
        if (readingPrints_) readingPrints_();
        record();
    };
}

PrintedReadingsRecorder::~PrintedReadingsRecorder() {
    // Puts the wrapped handlers back, since the lambdas hold a pointer to this recorder.
    run_.report().BeforePrint = reportStarts_;
    run_.layout().readingRow.BeforePrint = readingPrints_;
}

void PrintedReadingsRecorder::record() {
    std::vector<PrintedValue>& row = printed_.rows.emplace_back();
    append(openingFields_, run_.data().cds_Relatorio, row);
    append(readingFields_, run_.data().cds_RelatorioItem, row);
    const bool red = run_.layout().conformityCell.fill != QColor(Qt::white);
    row.push_back({red ? QStringLiteral("Não Conforme") : QStringLiteral("Conforme"), false});
}

}  // namespace ph
