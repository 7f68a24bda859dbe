#include "reports/ph_registry/ph_registry_layout.h"

#include "platform/errors.h"
#include "reports/ph_registry/ph_registry_data.h"

namespace ph {

using namespace report;

namespace {

// Positions and sizes are millimetres from the top left corner of the band
// (or of the column, in a sub-report with columns). Elements paint in the
// order they are added, so each band is built in painting order and the
// named parts are bound as their turn comes.

constexpr double kPrintableWidth = 284.3;
// The list texts stop this far inside the parameter block's right edge, as
// its captions start inside its left edge.
constexpr double kListInset = 2.117;
const QColor kSilver(192, 192, 192);
const QColor kLightGrey(238, 238, 238);
// Footer texts print in the window-text colour of a standard desktop: the
// paper stays white whatever the screen's theme, so the text stays black.
const QColor kWindowText(0, 0, 0);

FontSpec arial(double points) { return FontSpec{.pointSize = points}; }
FontSpec arialBold(double points) { return FontSpec{.pointSize = points, .bold = true}; }

// A fixed text: it prints whole, growing away from its aligned edge.
Label& label(Band& band, const QRectF& rect, const QString& text, const FontSpec& font,
             Qt::Alignment alignment = Qt::AlignLeft) {
    Label& added = band.add<Label>(rect, text);
    added.font = font;
    added.alignment = alignment;
    added.autoSize = true;
    return added;
}

// A list text the run fills in: it grows to the right as far as
// the parameter block's frame, then shrinks, so a long list is never cut
// without a sign.
Label& listLabel(Band& band, const QRectF& rect, const QString& caption) {
    Label& added = band.add<Label>(rect, caption);
    added.font = arial(8);
    added.maxWidth = kPrintableWidth - kListInset - rect.left();
    added.shrinkToFit = true;
    return added;
}

// A field of the current row: a value wider than its frame is set smaller.
DBText& field(Band& band, const QRectF& rect, const QString& name, const FontSpec& font,
              Qt::Alignment alignment = Qt::AlignLeft) {
    DBText& added = band.add<DBText>(rect, name);
    added.font = font;
    added.alignment = alignment;
    added.shrinkToFit = true;
    return added;
}

// A code, lot or number someone looks up: set smaller, and where even the
// smallest size does not fit, wrapped, its row growing; never cut.
DBText& identifierField(Band& band, const QRectF& rect, const QString& name, const FontSpec& font,
                        Qt::Alignment alignment = Qt::AlignLeft) {
    DBText& added = field(band, rect, name, font, alignment);
    added.identifier = true;
    return added;
}

DBCalc& sum(Band& band, const QRectF& rect, const QString& name, const FontSpec& font) {
    DBCalc& added = band.add<DBCalc>(rect, name);
    added.font = font;
    added.alignment = Qt::AlignRight;
    added.shrinkToFit = true;
    return added;
}

Shape& box(Band& band, const QRectF& rect, const QColor& fill = Qt::white, const QColor& outline = Qt::black) {
    Shape& added = band.add<Shape>(rect);
    added.fill = fill;
    added.outline = outline;
    return added;
}

// A box as high as its band, also when a wrapped identifier makes the band grow.
Shape& cell(Band& band, double left, double width) {
    Shape& added = box(band, QRectF(left, 0, width, band.height));
    added.stretchWithBand = true;
    return added;
}

void horizontalLine(Band& band, double left, double top, double width) { band.add<Line>(QRectF(left, top, width, 0)); }

Line& verticalLine(Band& band, double left, double height) {
    Line& added = band.add<Line>(QRectF(left, 0, 0, height));
    added.edge = Line::Edge::Left;
    return added;
}

SubReport& subReport(Band& band, const QRectF& rect, Pipeline& rows, bool keepTogether) {
    SubReport& added = band.add<SubReport>(rect);
    added.report.pipeline = &rows;
    added.keepTogether = keepTogether;
    return added;
}

// Page header, up to the first list label: the title, the frame of the
// parameter block and the line, date and qualification.
Label& parameterBlock(Band& header) {
    label(header, QRectF(186.267, 11.113, 97.367, 5.821), QStringLiteral("Registro de pH em Meias Carcaças"),
          arialBold(14), Qt::AlignRight);
    box(header, QRectF(0, 17.727, kPrintableWidth, 29.898));  // ppShape30
    label(header, QRectF(2.117, 18.785, 24.871, 3.44), QStringLiteral("Linha Produção:"), arialBold(8), Qt::AlignRight);
    field(header, QRectF(28.046, 18.785, 105.304, 3.44), QStringLiteral("DESCRICAO_LINHA"), arial(8));
    label(header, QRectF(5.292, 22.754, 21.696, 3.44), QStringLiteral("Data do Abate:"), arialBold(8), Qt::AlignRight);
    field(header, QRectF(28.046, 22.754, 26.988, 3.44), QStringLiteral("DATA_ABATE"), arial(8)).displayFormat =
        QStringLiteral("dd/mm/yyyy");
    label(header, QRectF(10.9, 26.723, 16.087, 3.387), QStringLiteral("Habilitação:"), arialBold(8), Qt::AlignRight);
    return listLabel(header, QRectF(28.046, 26.723, 18.711, 3.302), QStringLiteral("LblProcedencia"));
}

Label& lotList(Band& header) {
    label(header, QRectF(19.95, 30.692, 6.773, 3.302), QStringLiteral("Lote:"), arialBold(8), Qt::AlignRight);
    return listLabel(header, QRectF(28.046, 30.692, 8.805, 3.302), QStringLiteral("LblLote"));
}

// Page header, after the list labels: situation, inspection caption and the
// report's number.
void situationAndInspection(Band& header) {
    label(header, QRectF(14.288, 38.1, 12.7, 3.44), QStringLiteral("Situação:"), arialBold(8));
    field(header, QRectF(28.046, 38.1, 26.988, 3.44), QStringLiteral("SITUACAO_FILTRO"), arial(8));
    DBText& sif = field(header, QRectF(267.018, 42.333, 4.445, 3.302), QStringLiteral("SIF"),
                        FontSpec{.pointSize = 8, .italic = true}, Qt::AlignRight);
    sif.autoSize = true;  // the caption is long; the frame grows to the left
    box(header, QRectF(273.58, 41.01, 10.583, 6.35), kLightGrey, QColor());  // ppShape31
    label(header, QRectF(275.696, 41.804, 7.144, 4.763), QStringLiteral("R10"), arialBold(11), Qt::AlignRight);
}

// The chamber list, and the rest of the page header after it.
Label& chamberListAndInspection(Band& header) {
    label(header, QRectF(15.896, 34.396, 11.091, 3.302), QStringLiteral("Câmara:"), arialBold(8), Qt::AlignRight);
    Label& list = listLabel(header, QRectF(28.046, 34.396, 13.208, 3.302), QStringLiteral("LblCamara"));
    situationAndInspection(header);
    return list;
}

// Lot numbers of the opening, seven to a row, left to right.
void lotNumbers(SubReport& lots) {
    lots.report.columns = Columns{7, 5.588, 0, 3.81, ColumnOrder::AcrossThenDown};
    Band& detail = lots.report.detail;
    detail.height = 4.763;
    DBText& lote =
        identifierField(detail, QRectF(0.794, 0.529, 3.175, 3.429), QStringLiteral("LOTE"), arial(7), Qt::AlignRight);
    lote.blankWhenZero = true;
}

// The chamber header, ending with its lot-number sub-report.
SubReport& chamberHeader(Band& header, Pipeline& lotRows) {
    header.height = 21.696;
    box(header, QRectF(0, 0, kPrintableWidth, header.height)).stretchWithBand = true;  // ppShape5
    box(header, QRectF(0.265, 0.265, 244.475, 4.763), kSilver, kSilver);  // ppShape9
    // A lot list too long for a page goes on under the chamber's title bar.
    header.repeatedTop = 0.265 + 4.763;
    label(header, QRectF(3.969, 0.794, 12.7, 3.704), QStringLiteral("Câmara:"), arialBold(9));
    // The chamber's number and name may use the title bar up to the maturation box before they are set smaller.
    identifierField(header, QRectF(17.463, 0.794, 79.375, 3.704), QStringLiteral("DESCRICAO_CAMARA"), arialBold(9))
        .maxWidth = 243.682 - 0.794 - 17.463;
    box(header, QRectF(243.682, 0, 40.481, 5.027), Qt::black);  // ppShape23
    field(header, QRectF(244.475, 0.529, 38.629, 3.704), QStringLiteral("DESC_MATURACA"), arialBold(9),
          Qt::AlignHCenter)
        .color = Qt::white;

    const struct {
        double labelLeft, labelTop, labelWidth;
        const char* caption;
        const char* fieldName;
    } dates[] = {
        {7.144, 5.821, 19.315, "Fechamento:", "DATA_FECHAMENTO_CAMARA"},
        {12.171, 9.79, 14.288, "Abertura:", "DATA_ABERTURA_CAMARA"},
        {0.794, 13.494, 26.194, "Data Início Coleta:", "DATA_INICIO_COLETA"},
        {0, 17.198, 26.458, "Data Final Coleta:", "DATA_FIM_COLETA"},
    };
    for (const auto& d : dates) {
        label(header, QRectF(d.labelLeft, d.labelTop, d.labelWidth, 3.175), QString::fromUtf8(d.caption), arialBold(8),
              Qt::AlignRight);
        field(header, QRectF(27.252, d.labelTop, 40.481, 3.175), QString::fromUtf8(d.fieldName), arial(8))
            .displayFormat = QStringLiteral("dd/mm/yyyy hh:nn:ss");
    }

    label(header, QRectF(69.586, 16.933, 16.404, 3.44), QStringLiteral("Total Horas:"), arialBold(8));
    field(header, QRectF(87.842, 16.933, 17.463, 3.429), QStringLiteral("TOTAL_HORAS"), arial(8)).blankWhenZero = true;
    label(header, QRectF(196.321, 12.965, 47.361, 3.387), QStringLiteral("Número de Carcaças na Câmara:"),
          arialBold(8));
    field(header, QRectF(245.798, 12.965, 17.463, 3.429), QStringLiteral("TOTAL_CABECAS_CAMARA"), arial(8),
          Qt::AlignRight)
        .blankWhenZero = true;
    label(header, QRectF(196.321, 16.933, 33.867, 3.44), QStringLiteral("Identificação dos Lotes:"), arialBold(8));

    SubReport& lots = subReport(header, QRectF(231.511, 16.404, 47.89, 3.969), lotRows, false);
    lotNumbers(lots);
    return lots;
}

// The grid of a reading: eight cells, with their headings over each column.
struct ReadingColumn {
    double headerLeft, headerWidth;  // the heading's box
    double cellLeft, cellWidth;  // the reading's box
    const char* heading;
    Qt::Alignment headingAlignment;
    const char* fieldName;
    QRectF fieldRect;
    double fieldPoints;
    Qt::Alignment fieldAlignment;
    const char* displayFormat = "";
    bool identifier = true;  // all but the pH
};

const ReadingColumn kReadingColumns[] = {
    {0, 6.879, 0, 6.879, "Lote", Qt::AlignRight, "LOTE", {0.529, 0.265, 5.556, 2.91}, 7, Qt::AlignRight},
    {6.615, 9.26, 6.615, 9.26, "Seq.", Qt::AlignRight, "SEQUENCIAL", {7.144, 0.265, 8.202, 2.91}, 7, Qt::AlignHCenter},
    {15.61, 9.525, 15.346, 9.79, "Banda", Qt::AlignHCenter, "BANDA", {16.669, 0.265, 7.408, 2.91}, 7, Qt::AlignHCenter},
    {24.871,
     15.875,
     24.871,
     15.875,
     "Habilitação",
     Qt::AlignHCenter,
     "PROCEDENCIA",
     {26.326, 0.265, 12.965, 2.91},
     7,
     Qt::AlignHCenter},
    {40.481,
     19.844,
     40.481,
     19.844,
     "SISBOV",
     Qt::AlignHCenter,
     "NUMERO_DIA",
     {41.275, 0, 17.992, 2.91},
     7,
     Qt::AlignHCenter},
    {59.531,
     8.467,
     59.531,
     8.467,
     "pH",
     Qt::AlignRight,
     "VALOR_PH",
     {60.722, 0, 6.085, 2.91},
     7,
     Qt::AlignRight,
     "#,0.00;-#,0.00",
     false},
    {67.733,
     51.329,
     67.733,
     51.329,
     "Conforme Para",
     Qt::AlignHCenter,
     "STATUS",
     {67.733, 0.265, 51.329, 2.91},
     6,
     Qt::AlignHCenter},
    {118.798,
     22.754,
     118.798,
     22.754,
     "Desclassificação",
     Qt::AlignHCenter,
     "ANOMALIAS",
     {118.798, 0.265, 21.96, 2.646},
     6,
     Qt::AlignHCenter},
};
constexpr int kConformityColumn = 6;
constexpr int kReasonColumn = 7;

// The readings of an opening: two columns, down the page and then across.
SubReport& readings(Band& detail, Pipeline& rows) {
    detail.height = 3.704;
    SubReport& grid = subReport(detail, QRectF(0, 0, 197.38, 3.704), rows, true);
    grid.report.columns = Columns{2, 142.748, 0, 0, ColumnOrder::DownThenAcross};

    Band& header = grid.report.columnHeader;
    header.height = 7.144;
    for (const ReadingColumn& c : kReadingColumns) box(header, QRectF(c.headerLeft, 0, c.headerWidth, header.height));
    // Headings sit on the lower line of their cell, over their column's field.
    for (const ReadingColumn& c : kReadingColumns) {
        label(header, QRectF(c.fieldRect.left(), 3.704, c.fieldRect.width(), 2.91), QString::fromUtf8(c.heading),
              arialBold(7), c.headingAlignment);
    }
    const ReadingColumn& reason = kReadingColumns[kReasonColumn];
    label(header, QRectF(reason.fieldRect.left(), 1.058, reason.fieldRect.width(), 3.175), QStringLiteral("Motivo"),
          arial(7), Qt::AlignHCenter);
    return grid;
}

// A reading row, up to its conformity cell (ppShape18).
Shape& readingCells(Band& row) {
    row.height = 3.175;
    for (int column = 0; column < kConformityColumn; ++column)
        cell(row, kReadingColumns[column].cellLeft, kReadingColumns[column].cellWidth);
    const ReadingColumn& conformity = kReadingColumns[kConformityColumn];
    return cell(row, conformity.cellLeft, conformity.cellWidth);
}

DBText& readingField(Band& row, const ReadingColumn& c) {
    DBText& text = field(row, c.fieldRect, QString::fromUtf8(c.fieldName), arial(c.fieldPoints), c.fieldAlignment);
    text.displayFormat = QString::fromUtf8(c.displayFormat);
    text.identifier = c.identifier;
    return text;
}

// A reading row after its conformity cell, up to the conformity text (ppDBText24).
DBText& readingFields(Band& row) {
    cell(row, kReadingColumns[kReasonColumn].cellLeft, kReadingColumns[kReasonColumn].cellWidth);
    for (int column = 0; column < kConformityColumn; ++column) readingField(row, kReadingColumns[column]);
    return readingField(row, kReadingColumns[kConformityColumn]);
}

// The half carcasses approved and rejected, up to the pH legend below them.
SubReport& totals(Band& footer, Pipeline& rows) {
    footer.height = 3.969;
    SubReport& totals = subReport(footer, QRectF(0, 0, 188.119, 3.969), rows, true);

    Band& title = totals.report.title;
    title.height = 17.992;
    box(title, QRectF(0, 6.879, 63.236, 6.35), kSilver);
    label(title, QRectF(1.852, 8.202, 36.83, 3.81), QStringLiteral("Total de Meias Carcaças"), arialBold(9));
    box(title, QRectF(0, 12.965, 41.804, 5.027));
    label(title, QRectF(1.852, 14.023, 8.086, 3.26), QStringLiteral("Status"), arial(8));
    box(title, QRectF(41.54, 12.965, 21.696, 5.027));
    label(title, QRectF(45.773, 14.288, 12.615, 2.879), QStringLiteral("Quantidade"), arial(7), Qt::AlignRight);

    // Approved and rejected half carcasses may share a conformity text: each
    // row says, above its text, which of the two it counts.
    Band& detail = totals.report.detail;
    detail.height = 6.35;
    horizontalLine(detail, 0, 0, 62.971);
    for (double x : {0.0, 41.54, 62.971}) verticalLine(detail, x, detail.height).stretchWithBand = true;
    field(detail, QRectF(1.852, 0.265, 36.513, 2.91), QStringLiteral("SITUACAO"),
          FontSpec{.pointSize = 6, .italic = true});
    identifierField(detail, QRectF(1.852, 3.175, 36.513, 2.91), QStringLiteral("STATUS"), arial(7));
    field(detail, QRectF(46.302, 3.175, 12.171, 2.91), QStringLiteral("QUANTIDADE"), arial(7), Qt::AlignRight);

    Band& summary = totals.report.summary;  // ppSummaryBand2
    summary.height = 17.992;
    box(summary, QRectF(0, 0, 63.236, 4.498), QColor());
    verticalLine(summary, 41.54, 4.233);
    sum(summary, QRectF(46.302, 0.529, 12.171, 2.91), QStringLiteral("QUANTIDADE"), arial(7));  // ppDBCalc1
    return totals;
}

// The accepted pH range of each destination met in the opening.
SubReport& phLegend(Band& totalsSummary, Pipeline& rows) {
    SubReport& legend = subReport(totalsSummary, QRectF(0, 9.26, kPrintableWidth, 5.027), rows, true);

    Band& title = legend.report.title;
    title.height = 13.229;
    box(title, QRectF(0, 3.44, 103.981, 5.027), kSilver);
    label(title, QRectF(1.323, 4.233, 13.229, 3.704), QStringLiteral("Legenda"), arialBold(9));
    box(title, QRectF(0, 8.202, 72.496, 5.027));
    label(title, QRectF(1.323, 9.26, 12.7, 3.175), QStringLiteral("Descrição"), arial(8));
    box(title, QRectF(72.231, 8.202, 31.75, 5.027));
    // "pH Aceito" or "pH Aceito Maturacao", from the first row.
    field(title, QRectF(74.613, 9.26, 27.517, 3.175), QStringLiteral("DESCRICAO_PH"), arial(8), Qt::AlignRight);

    Band& detail = legend.report.detail;
    detail.height = 3.704;
    box(detail, QRectF(0, 0, 103.981, detail.height), QColor());
    field(detail, QRectF(1.323, 0.265, 69.586, 2.91), QStringLiteral("DESCRICAO"), arial(7));
    verticalLine(detail, 72.231, detail.height);
    field(detail, QRectF(74.613, 0.265, 27.517, 2.91), QStringLiteral("PH"), arial(7), Qt::AlignRight);
    return legend;
}

// The disqualification reasons met in the whole report, with their count.
SubReport& reasonLegend(Band& summary, Pipeline& rows) {
    summary.height = 13.229;
    SubReport& legend = subReport(summary, QRectF(0, 3.704, kPrintableWidth, 5.027), rows, true);

    Band& title = legend.report.title;
    title.height = 14.552;
    label(title, QRectF(0.529, 1.852, 38.65, 3.81), QStringLiteral("Motivo Desclassificações"), arialBold(9));
    box(title, QRectF(0.265, 7.144, 166.159, 7.408), kLightGrey);
    box(title, QRectF(14.288, 7.144, 0.265, 7.408));
    box(title, QRectF(148.432, 7.144, 0.265, 7.408));
    label(title, QRectF(1.323, 9.79, 11.113, 3.44), QStringLiteral("Código"), arial(8), Qt::AlignRight);
    label(title, QRectF(16.669, 9.79, 12.615, 3.26), QStringLiteral("Descrição"), arial(8));
    label(title, QRectF(150.019, 10.054, 14.552, 3.175), QStringLiteral("Quantidade"), arial(8), Qt::AlignRight);

    Band& detail = legend.report.detail;
    detail.height = 4.763;
    cell(detail, 0.265, 14.552);
    cell(detail, 14.288, 134.409);
    cell(detail, 148.432, 17.992);
    identifierField(detail, QRectF(1.588, 0.529, 10.848, 3.44), QStringLiteral("CODIGO"), arial(8), Qt::AlignRight);
    field(detail, QRectF(16.669, 0.529, 128.852, 3.44), QStringLiteral("DESCRICAO"), arial(8));
    field(detail, QRectF(151.607, 0.529, 11.377, 3.44), QStringLiteral("QTDE"), arial(8), Qt::AlignRight);

    Band& total = legend.report.summary;
    total.height = 10.583;
    box(total, QRectF(0.265, 0, 166.159, 4.763));
    label(total, QRectF(5.821, 0.794, 6.615, 3.44), QStringLiteral("Total"), arialBold(8));
    sum(total, QRectF(145.786, 0.794, 17.198, 3.175), QStringLiteral("QTDE"), arial(8));  // ppDBCalc2
    return legend;
}

// Page footer, up to the emission label: three signature lines and the
// footer line with the product and the user.
Label& signaturesAndUser(Band& footer) {
    footer.height = 22.49;
    const struct {
        double lineLeft, labelLeft;
        const char* caption;
    } signatures[] = {
        {3.44, 13.494, "Inspetor de Qualidade"},
        {112.713, 122.767, "Supervisor de Qualidade"},
        {224.632, 234.686, "Garantia de Qualidade"},
    };
    for (const auto& s : signatures) {
        horizontalLine(footer, s.lineLeft, 12.965, 58.738);
        label(footer, QRectF(s.labelLeft, 13.494, 38.629, 3.44), QString::fromUtf8(s.caption), arialBold(8),
              Qt::AlignHCenter);
    }
    horizontalLine(footer, 0, 19.05, kPrintableWidth);  // ppLine6
    label(footer, QRectF(0.794, 19.315, 25.823, 3.302), QStringLiteral("KARVENTO Software"), arial(8)).color =
        kWindowText;
    label(footer, QRectF(104.511, 19.315, 10.583, 3.175), QStringLiteral("Usuario:"), arial(8)).color = kWindowText;
    field(footer, QRectF(116.681, 19.315, 51.065, 3.175), QStringLiteral("USUARIO"), arial(8)).color = kWindowText;
    Label& emission = label(footer, QRectF(221.986, 19.315, 11.642, 3.175), QStringLiteral("Emissão:"), arial(8));
    emission.color = kWindowText;
    return emission;
}

// A hidden label over a field of the parameter block, in the field's font.
PhRegistryLayout::ChoiceEcho choiceEcho(Band& header, const QString& fieldName) {
    for (const auto& element : header.elements()) {
        auto* field = dynamic_cast<DBText*>(element.get());
        if (!field || field->fieldName != fieldName) continue;
        Label& choice = header.add<Label>(field->rect, QString());
        choice.font = field->font;
        choice.visible = false;
        return {*field, choice};
    }
    throw Error(QStringLiteral("Campo %1 ausente do cabeçalho.").arg(fieldName));
}

// Where the reason legend would print: a run without readings says so.
Label& noReadingsLine(Band& summary) {
    Label& line = label(summary, QRectF(0.529, 3.704, 100, 3.81),
                        QStringLiteral("Nenhuma leitura de pH para os filtros escolhidos."), arialBold(9));
    line.visible = false;
    return line;
}

// Where the lot numbers start, a line that says where they are.
Label& lotsElsewhereNote(Band& header) {
    Label& note = label(header, QRectF(231.511 + 3.81 + 0.794, 16.933, 40, 3.429), QString(), arial(7));
    note.visible = false;
    return note;
}

SystemVariable& footerVariable(Band& footer, const QRectF& rect, SystemVariableKind kind,
                               Qt::Alignment alignment = Qt::AlignLeft) {
    SystemVariable& added = footer.add<SystemVariable>(rect, kind);
    added.font = arial(8);
    added.color = kWindowText;
    added.alignment = alignment;
    added.autoSize = true;
    return added;
}

}  // namespace

PhRegistryLayout::PhRegistryLayout(PhRegistryData& data)
    : mainPipeline(data.cds_Relatorio),
      readingsPipeline(data.cds_RelatorioItem),
      totalsPipeline(data.CDS_Total),
      phLegendPipeline(data.CDS_Legenda),
      lotsPipeline(data.cds_lotes),
      reasonLegendPipeline(data.cdsLegendaAnomalias),
      chamberGroup(ppRelatorio.addGroup(QStringLiteral("ID_CAMARA"))),
      openingGroup(ppRelatorio.addGroup(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"))),
      pageHeader(ppRelatorio.pageHeader),
      openingHeader(openingGroup.header),
      detailBand(ppRelatorio.detail),
      openingFooter(openingGroup.footer),
      summaryBand(ppRelatorio.summary),
      pageFooter(ppRelatorio.pageFooter),
      totalsSubReport(totals(openingFooter, totalsPipeline)),
      lotsSubReport(chamberHeader(openingHeader, lotsPipeline)),
      readingsSubReport(readings(detailBand, readingsPipeline)),
      phLegendSubReport(phLegend(totalsSubReport.report.summary, phLegendPipeline)),
      reasonLegendSubReport(reasonLegend(summaryBand, reasonLegendPipeline)),
      readingRow(readingsSubReport.report.detail),
      totalsSummary(totalsSubReport.report.summary),
      logo(pageHeader.add<Image>(QRectF(0, 1.058, 44.979, 16.404))),
      ppLblProcedencia(parameterBlock(pageHeader)),
      ppLblLote(lotList(pageHeader)),
      ppLblCamara(chamberListAndInspection(pageHeader)),
      conformityCell(readingCells(readingRow)),
      conformityText(readingFields(readingRow)),
      emissionCaption(signaturesAndUser(pageFooter)),
      emissionDate(footerVariable(pageFooter, QRectF(234.421, 19.315, 14.288, 3.704), SystemVariableKind::Date)),
      // The page number is wider than its frame, which ends near the paper's
      // right margin: it grows to the left.
      pageNumbers(footerVariable(pageFooter, QRectF(268.553, 19.315, 11.113, 3.175), SystemVariableKind::PageNofM,
                                 Qt::AlignRight)),
      lineChoice(choiceEcho(pageHeader, QStringLiteral("DESCRICAO_LINHA"))),
      dateChoice(choiceEcho(pageHeader, QStringLiteral("DATA_ABATE"))),
      situationChoice(choiceEcho(pageHeader, QStringLiteral("SITUACAO_FILTRO"))),
      noReadings(noReadingsLine(summaryBand)),
      lotsElsewhere(lotsElsewhereNote(openingHeader)) {
    ppRelatorio.page.documentName = QStringLiteral("Report");
    ppRelatorio.page.paper = QPageSize::A4;
    ppRelatorio.page.orientation = QPageLayout::Landscape;
    ppRelatorio.page.margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    ppRelatorio.pipeline = &mainPipeline;
    ppRelatorio.detailLimitPerPage = 30;
    ppRelatorio.previewThumbnails = true;

    chamberGroup.newPage = true;
    openingGroup.reprintHeader = true;

    pageHeader.height = 47.625;
    logo.stretch = true;
    logo.maintainAspectRatio = true;
    logo.center = true;

    readingField(readingRow, kReadingColumns[kReasonColumn]);  // ANOMALIAS, over the last cell

    emissionDate.displayFormat = QStringLiteral("dd/mm/yyyy");
}

}  // namespace ph
