/*
 * Runs the pH report in two steps: start() turns the user's choices into a selection and opens the
 * main data set, then document() lets the generator walk the layout. The band callbacks bound in
 * the constructor do the rest during printing, each opening the data sets its part of the page
 * needs or setting texts, colours and visibility. The choices, the selection and the three list
 * captions are shared state that start() fills and the callbacks read, so start() has to come
 * before document(). List filters and legend codes travel as rows stored under numeric keys,
 * cleared before they are written again.
 */
#include "reports/ph_registry/ph_registry_run.h"

#include "platform/core/format_settings.h"
#include "platform/report/report_generator.h"
#include "reports/ph_registry/anomaly_codes.h"
#include "reports/ph_registry/document_name.h"
#include "reports/ph_registry/report_statements.h"
#include "session/server_routines.h"

namespace ph {

namespace {

constexpr qint32 kChaveCamara = 2;
constexpr qint32 kChaveProcedencia = kQualificationLookupKey;
constexpr qint32 kChaveLote = kLotLookupKey;
constexpr qint32 kChaveLegendaProcedencia = 5;
constexpr qint32 kChaveLegendaAnomalia = 6;

const QString kTodas = QStringLiteral("<Todas>");

}  // namespace

// The position is the situation's code: mostrarEscolhasSemLeituras() looks the text up with
// choices_.situacao, so 0 gives "Conforme" and 2 gives "Todas". Reordering the names changes what
// an empty report prints.
const QStringList& situationNames() {
    static const QStringList names = {QStringLiteral("Conforme"), QStringLiteral("Não Conforme"),
                                      QStringLiteral("Todas")};
    return names;
}

// Clears the key first, so an empty list leaves no rows from an earlier call. Rows go in one at a
// time: when a line fails to convert, the rows before it stay written and the callback has already
// seen them.
void writeListRows(RefusedLine::List list, const QStringList& lines, qint32 key,
                   const std::function<void(const QString&)>& written) {
    LimpaClausulaIn(key);
    const FormatSettings& settings = FormatSettings::process();
    for (int index = 0; index < lines.size(); ++index) {
        const QString& line = lines[index];
        if (line.trimmed().isEmpty()) continue;
        Variant value(line.trimmed());
        // Qualifications stay text; the other lists must hold whole numbers.
        if (list != RefusedLine::List::Qualifications) {
            try {
                value = Variant(std::int32_t(settings.strToInt(line)));
            } catch (const ConversionError& e) {
                // The index counts blank lines too, so it points at the line as the user typed it:
                // in "12", "", "x" the refused line is 2.
                throw ListLineError(e, list, index);
            }
        }
        InsereClausulaIn(key, value);
        if (written) written(line);
    }
}

PhRegistryRun::PhRegistryRun(Connection& connection) : data_(connection), layout_(data_) {
    layout_.ppRelatorio.BeforePrint = [this] { reportBeforePrint(); };
    layout_.pageHeader.BeforePrint = [this] { pageHeaderBeforePrint(); };
    layout_.openingHeader.BeforePrint = [this] { openingHeaderBeforePrint(); };
    layout_.detailBand.BeforePrint = [this] { detailBeforePrint(); };
    layout_.readingRow.BeforePrint = [this] { readingRowBeforePrint(); };
    layout_.totalsSummary.BeforePrint = [this] { totalsSummaryBeforePrint(); };
    layout_.summaryBand.BeforePrint = [this] { summaryBeforePrint(); };
    // A run that ends inside a section leaves no statement under way.
    layout_.ppRelatorio.AfterPrint = [this] { data_.cds_RelatorioItem.close(); };
}

// The three montarFiltro() calls must precede openRelatorio(): they write the list rows and set
// the filter flags in the selection passed to it. A refused line throws from here before the main
// data set is opened.
void PhRegistryRun::start(const RunChoices& choices) {
    choices_ = choices;
    selection_ = ReportSelection{};
    selection_.situacao = choices.situacao;
    selection_.idLinhaProducao = choices.idLinhaProducao;
    selection_.dataAbate = choices.dataAbate;
    listaCamaraFiltro_ =
        montarFiltro(RefusedLine::List::Chambers, choices.lists.chambers, kChaveCamara, selection_.filtrarCamara);
    listaLoteFiltro_ = montarFiltro(RefusedLine::List::Lots, choices.lists.lots, kChaveLote, selection_.filtrarLote);
    listaProcedenciaFiltro_ = montarFiltro(RefusedLine::List::Qualifications, choices.lists.qualifications,
                                           kChaveProcedencia, selection_.filtrarProcedencia);
    data_.openRelatorio(selection_);
    layout_.ppRelatorio.page.documentName =
        registryDocumentName(choices.lineText, FormatSettings::process().dateToStr(choices.dataAbate));
}

report::Document PhRegistryRun::document() { return report::ReportGenerator(layout_.ppRelatorio).generate(); }

// Builds the caption while the rows are written and raises the flag on the first non-blank line.
// Lines "3", "" and "7" give "3, 7" and flag 1; a list with only blank lines gives "<Todas>" and
// flag 0, meaning no filter.
QString PhRegistryRun::montarFiltro(RefusedLine::List list, const QStringList& lines, qint32 key, qint16& flag) {
    flag = 0;
    QString header;
    writeListRows(list, lines, key, [&](const QString& line) {
        flag = 1;
        header = header.trimmed().isEmpty() ? line : header + QStringLiteral(", ") + line;
    });
    return header.trimmed().isEmpty() ? kTodas : header;
}

void PhRegistryRun::reportBeforePrint() {
    // Built before anything prints, so that both legends describe this run's
    // readings also when no chamber footer prints (an empty run clears them).
    montarLegendas();
    // Forgetting the last opening makes the first header of each print query its lots again, even
    // if the id is the same as in the previous print.
    lotesDaAbertura_.reset();
    report::Image& logo = layout_.logo;
    if (logo.visible && logo.tag == 0) {
        // The tag marks the logo as already tried. It is set before the fetch, so a failed attempt
        // is not repeated when the report prints again.
        logo.tag = 1;
        try {
            const std::optional<QImage> picture = LogotipoEmpresa();
            logo.picture = picture ? *picture : QImage();
        } catch (const std::exception&) {
            // The report goes on without a logo.
        }
    }
    layout_.ppLblCamara.text = listaCamaraFiltro_;
    layout_.ppLblLote.text = listaLoteFiltro_;
    layout_.ppLblProcedencia.text = listaProcedenciaFiltro_;
    mostrarEscolhasSemLeituras();
}

// Without readings the parameter block has no row to read: it prints the
// user's own choices, and the page body says that nothing was found.
void PhRegistryRun::mostrarEscolhasSemLeituras() {
    const bool semLeituras = data_.cds_Relatorio.isEmpty();
    layout_.lineChoice.choice.text = choices_.lineText;
    layout_.dateChoice.choice.text = FormatSettings::process().dateToStr(choices_.dataAbate);
    // value() yields an empty text for an index outside the list, where operator[] would not check
    // it.
    layout_.situationChoice.choice.text = situationNames().value(choices_.situacao);
    for (PhRegistryLayout::ChoiceEcho* echo : {&layout_.lineChoice, &layout_.dateChoice, &layout_.situationChoice}) {
        echo->field.visible = !semLeituras;
        echo->choice.visible = semLeituras;
    }
    layout_.noReadings.visible = semLeituras;
}

void PhRegistryRun::pageHeaderBeforePrint() {
    layout_.emissionCaption.visible = choices_.printsEmissionDate;
    layout_.emissionDate.visible = choices_.printsEmissionDate;
}

void PhRegistryRun::openingHeaderBeforePrint() {
    const OpeningSelection opening = data_.currentOpening(selection_);
    // The lots of an opening are the same on every page of its section.
    const bool printedAgain = lotesDaAbertura_ == opening.idHistoricoAberturaCamara;
    if (!printedAgain) {
        data_.openLotes(opening);
        lotesDaAbertura_ = opening.idHistoricoAberturaCamara;
    }
    // A list longer than one row prints under the section's first header only:
    // printed again, the header keeps its one-row height, whatever the number
    // of lots, and leaves its pages to the readings.
    const int lotes = data_.cds_lotes.recordCount();
    // With seven columns, an opening of 7 lots repeats its numbers on each page, while one of 8
    // shows them once and then prints "8 lotes (ver início da abertura)".
    const bool listaInteira = !printedAgain || lotes <= layout_.lotsSubReport.report.columns.count;
    layout_.lotsSubReport.visible = listaInteira;
    layout_.lotsElsewhere.visible = !listaInteira;
    layout_.lotsElsewhere.text = QStringLiteral("%1 lotes (ver início da abertura)").arg(lotes);
}

// The totals are opened here along with the readings, ahead of the opening footer whose sub-report
// prints them.
void PhRegistryRun::detailBeforePrint() {
    const OpeningSelection opening = data_.currentOpening(selection_);
    data_.openRelatorioItem(opening);
    data_.openTotal(opening);
}

// A reading with any disqualification code prints white on red; a null or blank value counts as
// none. Both colours are set for every row, since the same elements serve all rows and would keep
// the previous row's look.
void PhRegistryRun::readingRowBeforePrint() {
    const bool anomalies = !data_.cds_RelatorioItem.value(QStringLiteral("ANOMALIAS")).toString().trimmed().isEmpty();
    layout_.conformityCell.fill = anomalies ? QColor(255, 0, 0) : QColor(255, 255, 255);
    layout_.conformityText.color = anomalies ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

void PhRegistryRun::totalsSummaryBeforePrint() {
    const OpeningSelection opening = data_.currentOpening(selection_);
    data_.openLegenda(opening.idCamara, opening.idHistoricoAberturaCamara);
}

void PhRegistryRun::summaryBeforePrint() {
    data_.openLegendaAnomalias();
    layout_.reasonLegendSubReport.visible = !data_.cdsLegendaAnomalias.isEmpty();
}

void PhRegistryRun::montarLegendas() {
    LimpaClausulaIn(kChaveLegendaProcedencia);
    LimpaClausulaIn(kChaveLegendaAnomalia);
    ClientDataSet& anomalias = data_.Q_Anomalias;
    data_.openAnomalias(selection_);
    QStringList procedencias;
    QStringList codigos;
    procedencias.reserve(anomalias.recordCount());
    // Qualifications are collected one per row, repeats included, whereas a single row may add
    // several codes or, when null, none.
    for (anomalias.first(); !anomalias.eof(); anomalias.next()) {
        procedencias << anomalias.value(QStringLiteral("SIGLA")).toString();
        const Variant codes = anomalias.value(QStringLiteral("ANOMALIAS"));
        if (!codes.isNull()) codigos << splitAnomalyCodes(codes.toString());
    }
    data_.insertLegendRows(kChaveLegendaProcedencia, procedencias, 1.0);
    // A code the legend cannot take is left out; the others go in.
    data_.insertLegendRowsSkippingRefused(kChaveLegendaAnomalia, codigos, 1.0);
}

}  // namespace ph
