/*
 * Fetches the rows a report needs in a handful of statements and paints a finished page model to
 * PDF, as a low-cost yardstick for the benchmark. The fetch takes the report's catalogue texts,
 * swaps the conditions on one opening for a condition on the whole line and day, and sorts the
 * rows by chamber in memory. Order matters there: the anomaly rows are read before the legends,
 * because the siglas found in them decide which legend rows stay and their codes supply the reason
 * counts. The painting shares no state with the fetch and works from the document alone.
 */
#include "support/baseline.h"

#include "platform/data/sql_catalogue.h"
#include "platform/errors.h"
#include "platform/report/page_model.h"
#include "platform/report/text_metrics.h"
#include "reports/ph_registry/anomaly_codes.h"
#include "reports/ph_registry/report_statements.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTextLayout>
#include <map>

namespace ph::bench {

namespace {

// The openings the main data set can list (its line, day and kind of
// chamber), for the statements of one opening widened to all of them.
const QString kOpeningsOfTheDay = QStringLiteral(
    "IN (SELECT H2.ID_HISTORICO_ABERTURA_CAMARA FROM HISTORICO_ABERTURA_CAMARA H2, CAMARA C2"
    " WHERE H2.ID_CAMARA = C2.ID_CAMARA AND C2.ATIVO = 1 AND C2.TIPO_CAMARA = 'C'"
    " AND H2.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO AND H2.DATA_ABATE = :DATA_ABATE)");

// A statement of the report's catalogue with some of its text replaced; a
// piece that is not there any more stops the benchmark.
QString rewritten(const char* name, const std::vector<std::pair<QString, QString>>& replacements) {
    // The replacements run one after another on the same text, so a later piece is looked for in
    // the result of the earlier ones.
    QString text = sqlText(kReportSubsystem, QString::fromLatin1(name), Engine::Sqlite);
    for (const auto& [from, to] : replacements) {
        // The search respects case and blanks, and the replacement below changes every occurrence.
        // Without this check a changed catalogue text would run unwidened and the benchmark would
        // measure the wrong statement.
        if (!text.contains(from)) throw Error(QStringLiteral("%1 não tem mais \"%2\".").arg(QLatin1String(name), from));
        text.replace(from, to);
    }
    return text;
}

// Runs a text with the values of the selection. Only the six names below get a value, so a
// rewritten text must have lost its placeholders for a single opening and chamber before it comes
// here.
ResultSet run(Connection& connection, const QString& text, const ReportSelection& selection) {
    Query q(connection);
    q.setSql(text);
    const QStringList names = Query::placeholderNames(text);
    // Binds under the spelling the text uses, since the catalogue mixes cases, as in :ID_CAMARA
    // and :id_camara. A name the text does not have is passed over, so one list of values serves
    // statements with different parameters.
    const auto set = [&](const QString& name, ParamType type, const Variant& value) {
        for (const QString& placeholder : names) {
            if (placeholder.compare(name, Qt::CaseInsensitive) != 0) continue;
            q.declareParam(placeholder, type);
            q.setParam(placeholder, value);
        }
    };
    set(QStringLiteral("SITUACAO"), ParamType::Integer, selection.situacao);
    set(QStringLiteral("ID_LINHA_PRODUCAO"), ParamType::Float, selection.idLinhaProducao);
    set(QStringLiteral("DATA_ABATE"), ParamType::Date, naiveDateTime(selection.dataAbate));
    set(QStringLiteral("FILTRARCAMARA"), ParamType::Integer, selection.filtrarCamara);
    set(QStringLiteral("FILTRARPROCEDENCIA"), ParamType::Integer, selection.filtrarProcedencia);
    set(QStringLiteral("FILTRARLOTE"), ParamType::Integer, selection.filtrarLote);
    return q.open();
}

// Groups row numbers by the value of the key column, without copying rows. The numbers point into
// the result kept beside them, so its rows must not be removed or reordered afterwards. Rows 0, 1
// and 2 with chambers 7, 9 and 7 give 7: {0, 2} and 9: {1}; a chamber without rows has no entry.
SplitRows split(ResultSet result, const QString& keyColumn) {
    SplitRows split{std::move(result), {}};
    // Read from the moved result, because the parameter has already given up its contents.
    const int column = split.result.fieldIndex(keyColumn);
    for (int row = 0; row < split.result.rows.size(); ++row)
        split.rowsOfChamber[split.result.rows[row][column].toInt64()].push_back(row);
    return split;
}

}  // namespace

BaselineData fetchBaseline(Connection& connection, const ReportSelection& selection) {
    BaselineData data;
    data.openings =
        run(connection, sqlText(kReportSubsystem, QStringLiteral("Q_Relatorio"), Engine::Sqlite), selection);
    // The readings and the lots share this pair. The widened form keeps the column name and adds
    // the IN list, and the separate condition on the chamber is replaced by nothing.
    const QString oneOpening = QStringLiteral("I.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA");
    const QString everyOpening = QStringLiteral("I.ID_HISTORICO_ABERTURA_CAMARA ") + kOpeningsOfTheDay;
    const std::pair<QString, QString> anyChamber{QStringLiteral("AND H.ID_CAMARA = :ID_CAMARA"), QString()};
    // Sorting by chamber and then by lot keeps the lot order inside each chamber once the rows are
    // split.
    data.readings =
        split(run(connection,
                  rewritten("Q_RelatorioItem",
                            {{oneOpening, everyOpening},
                             anyChamber,
                             {QStringLiteral("ORDER BY T.LOTE"), QStringLiteral("ORDER BY T.ID_CAMARA, T.LOTE")}}),
                  selection),
              QStringLiteral("ID_CAMARA"));
    // The chamber has to enter the DISTINCT as well: a lot present in chambers 1 and 2 must give
    // two rows, and the split needs the column to tell them apart.
    data.lots = split(
        run(connection,
            rewritten("Q_Lotes", {{oneOpening, everyOpening},
                                  anyChamber,
                                  {QStringLiteral("DISTINCT T.LOTE"), QStringLiteral("DISTINCT T.ID_CAMARA, T.LOTE")},
                                  {QStringLiteral("ORDER BY T.LOTE"), QStringLiteral("ORDER BY T.ID_CAMARA, T.LOTE")}}),
            selection),
        QStringLiteral("ID_CAMARA"));
    // Totalled per opening, with the opening's chamber.
    data.totals = split(
        run(connection,
            rewritten(
                "Q_Total",
                {{QStringLiteral("i.Id_Historico_Abertura_Camara = :Id_Historico_Abertura_Camara"),
                  QStringLiteral("i.Id_Historico_Abertura_Camara ") + kOpeningsOfTheDay},
                 {QStringLiteral("and h.id_camara = :id_camara"), QString()},
                 {QStringLiteral("SELECT\n       DISTINCT x.*"),
                  QStringLiteral("SELECT\n       DISTINCT x.*, h.id_camara")},
                 {QStringLiteral("SELECT t.status1,"), QStringLiteral("SELECT t.id_camara, t.status1,")},
                 {QStringLiteral("GROUP BY t.status1"), QStringLiteral("GROUP BY t.id_camara, t.status1")},
                 {QStringLiteral("SELECT /*PRG#8431*/ status STATUS,"),
                  QStringLiteral("SELECT /*PRG#8431*/ id_camara ID_CAMARA, status STATUS,")},
                 {QStringLiteral("over() QTDE_TOTAL"), QStringLiteral("over(PARTITION BY id_camara) QTDE_TOTAL")}}),
            selection),
        QStringLiteral("ID_CAMARA"));

    // The legends from the anomaly rows, in memory.
    const ResultSet anomalies =
        run(connection, sqlText(kReportSubsystem, QStringLiteral("Q_Anomalias"), Engine::Sqlite), selection);
    const int siglaColumn = anomalies.fieldIndex(QStringLiteral("SIGLA"));
    const int codesColumn = anomalies.fieldIndex(QStringLiteral("ANOMALIAS"));
    QSet<QString> siglas;
    // How often each code occurs over all anomaly rows of the selection. A row whose list splits
    // into two different codes adds one to each of them.
    std::map<QString, int> readingsOfCode;
    for (const QVector<Variant>& row : anomalies.rows) {
        siglas.insert(row[siglaColumn].toString());
        // A row without codes still counts for its sigla, inserted above, but adds nothing to the
        // reasons.
        if (!row[codesColumn].isNull())
            for (const QString& code : splitAnomalyCodes(row[codesColumn].toString())) ++readingsOfCode[code];
    }
    // The condition that reads the siglas from CLAUSULA_IN is cut out, so this returns
    // qualifications that no reading may have; the filter below takes its place.
    ResultSet legends =
        run(connection,
            rewritten("Q_Legenda",
                      {{QStringLiteral("AND H.ID_CAMARA = :ID_CAMARA\n   AND H.ID_HISTORICO_ABERTURA_CAMARA = "
                                       ":ID_HISTORICO_ABERTURA_CAMARA"),
                        QStringLiteral("AND H.ID_HISTORICO_ABERTURA_CAMARA ") + kOpeningsOfTheDay},
                       {QStringLiteral("AND A.SIGLA IN (SELECT CARACTER FROM CLAUSULA_IN WHERE CHAVE = 5)"), QString()},
                       {QStringLiteral(" ORDER BY CLASSIFICACAO_RASTREABILIDADE"),
                        QStringLiteral(" ORDER BY ID_CAMARA, CLASSIFICACAO_RASTREABILIDADE")}}),
            selection);
    const int description = legends.fieldIndex(QStringLiteral("DESCRICAO"));
    // Compares the part of the description ahead of the first " - ", so "A - Normal" is looked up
    // as "A", and a description without that separator is compared whole. The set of siglas covers
    // the whole selection, not one chamber. This has to come before the split, which stores row
    // numbers that a removal would shift.
    legends.rows.removeIf([&](const QVector<Variant>& row) {
        return !siglas.contains(row[description].toString().section(QStringLiteral(" - "), 0, 0));
    });
    data.legends = split(std::move(legends), QStringLiteral("ID_CAMARA"));

    // Pairs each reason with its count by comparing codes as text. A reason no reading has is left
    // out, and so is a code that has no row in the table.
    Query reasons(connection);
    reasons.setSql(QStringLiteral("SELECT CODIGO, DESCRICAO FROM MOTIVO_DESCLASSIFICACAO"));
    for (const QVector<Variant>& row : reasons.open().rows) {
        const auto found = readingsOfCode.find(row[0].toString());
        if (found != readingsOfCode.end()) data.reasonLegend.push_back({row[1].toString(), found->second});
    }
    return data;
}

void paintWithCachedText(const report::Document& document, const QString& fileName) {
    QPdfWriter writer(fileName);
    QPageLayout layout = document.setup().pageLayout();
    // Full page mode puts the origin at the corner of the paper instead of the margins. The layout
    // is set before the painter begins, since a later change would miss the first page.
    layout.setMode(QPageLayout::FullPageMode);
    writer.setPageLayout(layout);
    QPainter painter(&writer);
    // Millimetres to device units: at 1200 dots per inch this is about 47.24, so 10 mm become
    // about 472 units.
    const double unitsPerMm = writer.resolution() / 25.4;
    const auto units = [unitsPerMm](const QRectF& mm) {
        return QRectF(mm.topLeft() * unitsPerMm, mm.bottomRight() * unitsPerMm);
    };
    std::vector<QFont> fonts;
    std::vector<double> ascents;
    // Fonts, ascents and the cache of laid out texts run parallel to the document's font list, so
    // the font number of a text item indexes all three.
    for (const report::FontSpec& fontSpec : document.fonts()) {
        fonts.push_back(report::makeFont(fontSpec, writer.resolution()));
        // Measured against the writer, so the ascent is in the same device units as the glyph
        // positions it corrects.
        ascents.push_back(QFontMetricsF(fonts.back(), &writer).ascent());
    }
    // Each text's glyphs and their positions, from its baseline.
    std::vector<QHash<QString, QList<QGlyphRun>>> laidOut(fonts.size());
    // Lays a text out on first use and afterwards returns the stored runs. Colour and clipping are
    // no part of the key, as they are applied when drawing. The reference points into the hash, so
    // use it before the next call, whose insertion may move the entries.
    const auto glyphs = [&](int font, const QString& text) -> const QList<QGlyphRun>& {
        auto found = laidOut[size_t(font)].find(text);
        if (found != laidOut[size_t(font)].end()) return *found;
        QTextLayout layout(text, fonts[size_t(font)], &writer);
        // The single line gets no width, so the text is not wrapped to fit its box.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QList<QGlyphRun> runs = layout.glyphRuns();
        for (QGlyphRun& run : runs) {
            QList<QPointF> positions = run.positions();
            // The layout measures from the top of the line, with the baseline one ascent below.
            // With an ascent of 150, a glyph at y 150 moves to 0, so the runs can be drawn
            // directly at the baseline point of the item.
            for (QPointF& position : positions) position.ry() -= ascents[size_t(font)];
            run.setPositions(positions);
        }
        return *laidOut[size_t(font)].insert(text, runs);
    };
    for (int page = 0; page < document.pageCount(); ++page) {
        // The painter starts on the first page by itself, so three pages need two calls.
        if (page > 0) writer.newPage();
        for (const report::Primitive& primitive : document.page(page)) {
            if (const auto* text = std::get_if<report::TextItem>(&primitive)) {
                if (text->text.isEmpty()) continue;
                painter.setPen(text->color);
                const QPointF at(text->textLeft * unitsPerMm, text->baseline * unitsPerMm);
                if (text->clipped) {
                    // Saved so that the clip ends with this text; otherwise it would also cut the
                    // primitives that follow.
                    painter.save();
                    painter.setClipRect(units(text->box));
                }
                for (const QGlyphRun& run : glyphs(text->font, text->text)) painter.drawGlyphRun(at, run);
                if (text->clipped) painter.restore();
            } else if (const auto* box = std::get_if<report::BoxItem>(&primitive)) {
                // An invalid colour means no outline, or no fill for the brush. Both are set every
                // time because the painter keeps what the previous primitive left.
                painter.setPen(box->outline.isValid() ? QPen(box->outline, box->outlineWidth * unitsPerMm)
                                                      : QPen(Qt::NoPen));
                painter.setBrush(box->fill.isValid() ? QBrush(box->fill) : QBrush(Qt::NoBrush));
                painter.drawRect(units(box->box));
            } else if (const auto* line = std::get_if<report::LineItem>(&primitive)) {
                // A flat cap ends the stroke exactly at its end points, where the default square
                // cap would add half the width at each end.
                painter.setPen(QPen(line->color, line->width * unitsPerMm, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(line->line.p1() * unitsPerMm, line->line.p2() * unitsPerMm);
            } else if (const auto* image = std::get_if<report::ImageItem>(&primitive)) {
                painter.drawImage(units(image->target), image->image);
            }
        }
    }
}

}  // namespace ph::bench
