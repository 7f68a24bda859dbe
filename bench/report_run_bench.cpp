// The whole "R10" of a heavy slaughter day printed into a PDF through the
// report window's print path, as the headless export prints it, against the
// same work done directly: each statement the layout needs once per chamber
// or opening, the legend rows built once in a batch per key, and the same
// pages painted straight onto a QPdfWriter. Prints the statements run on the
// connection, the time per phase, the page count and the ratio of the two.
// Both run a few times in turn and the fastest run of each counts, so a busy
// machine disturbs less.
//   report_run_bench [--chambers N] [--readings N] [--seed N] [--rounds N] [--keep DIR]
#include "hostdb/host_database.h"
#include "hostdb/host_functions.h"
#include "platform/errors.h"
#include "platform/report/print_dialog.h"
#include "platform/report/report_generator.h"
#include "platform/ui/fonts.h"
#include "platform/ui/form.h"
#include "platform/ui/format_settings.h"
#include "reports/ph_registry/f_rmapa_registro_ph_v6.h"
#include "support/direct_painter.h"
#include "support/heavy_day.h"
#include "support/report_statements.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <tuple>
#include <vector>

using namespace ph;

namespace {

// Counts the statements SQLite starts on a connection, by text; statements
// that the host's functions run inside another one count too.
class StatementCounter {
public:
    struct Tally {
        int runs = 0;
        bool inFunction = false;
    };
    using Counts = std::map<std::string, Tally, std::less<>>;

    explicit StatementCounter(Connection& connection) {
        QSqlDatabase database = connection.handle();
        handle_ = hostdb::nativeHandle(database);
        sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT | SQLITE_TRACE_CLOSE, &StatementCounter::traced, this);
    }
    // The hook goes back to the host functions, which release their statements through it.
    ~StatementCounter() { hostdb::finalizeStatementsOnClose(handle_); }
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    int total() const { return total_; }
    // The counts since the last call.
    Counts take() {
        total_ = 0;
        return std::exchange(counts_, {});
    }

private:
    // SQLite reports a statement run inside another one with its text behind "-- ".
    static int traced(unsigned event, void* self, void* statement, void* reported) {
        if (event == SQLITE_TRACE_CLOSE) {
            hostdb::finalizeStatements(static_cast<sqlite3*>(statement));
            return 0;
        }
        auto& counter = *static_cast<StatementCounter*>(self);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        const std::string_view text = sql ? sql : "";
        auto found = counter.counts_.find(text);
        if (found == counter.counts_.end())
            found = counter.counts_.emplace(std::string(text), Tally{0, reported != sql}).first;
        ++found->second.runs;
        ++counter.total_;
        return 0;
    }

    sqlite3* handle_ = nullptr;
    Counts counts_;
    int total_ = 0;
};

double milliseconds(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

// One phase of a run: its time and the statements it ran.
struct Phase {
    double ms = 0;
    int statements = 0;
};

// A run timed at the points it passes: each phase ends where the next begins.
class PhaseClock {
public:
    PhaseClock(StatementCounter& counter, std::vector<Phase>& phases) : counter_(counter), phases_(phases) {
        timer_.start();
    }
    void endPhase() {
        phases_.push_back({milliseconds(timer_), counter_.total() - statementsBefore_});
        statementsBefore_ = counter_.total();
        timer_.restart();
    }

private:
    StatementCounter& counter_;
    std::vector<Phase>& phases_;
    QElapsedTimer timer_;
    int statementsBefore_ = 0;
};

struct Run {
    std::vector<Phase> phases;
    int pages = 0;
    StatementCounter::Counts statements;

    double total() const {
        double ms = 0;
        for (const Phase& phase : phases) ms += phase.ms;
        return ms;
    }
};

// Adds up the time spent in some handlers while it lives.
class HandlerTime {
public:
    explicit HandlerTime(std::initializer_list<Event<void()>*> events) {
        for (Event<void()>* event : events) {
            saved_.emplace_back(event, event->handler());
            *event = [this, handler = event->handler()] {
                QElapsedTimer timer;
                timer.start();
                handler();
                nanoseconds_ += timer.nsecsElapsed();
            };
        }
    }
    ~HandlerTime() {
        for (auto& [event, handler] : saved_) *event = std::move(handler);
    }
    HandlerTime(const HandlerTime&) = delete;
    HandlerTime& operator=(const HandlerTime&) = delete;

    double ms() const { return nanoseconds_ / 1e6; }

private:
    std::vector<std::pair<Event<void()>*, Event<void()>::Handler>> saved_;
    qint64 nanoseconds_ = 0;
};

// Clicks Imprime with a printer that writes `fileName`, as the export does.
// The phases end when the report starts laying out, when the printer dialog
// comes up and when the click returns; the layout is then split into the
// engine's own work and the window's band handlers, which run the statements.
Run printThroughWindow(TF_RMapaRegistroPHV6& window, const QString& fileName, StatementCounter& counter) {
    Run run;
    counter.take();
    PhaseClock clock(counter, run.phases);
    PhRegistryLayout& layout = window.Layout;
    const HandlerTime handlers({&layout.ppRelatorio.BeforePrint, &layout.ppHeaderBand1.BeforePrint,
                                &layout.ppGroupHeaderBand1.BeforePrint, &layout.ppDetailBand1.BeforePrint,
                                &layout.ppDetailBand5.BeforePrint, &layout.ppSummaryBand2.BeforePrint,
                                &layout.ppSummaryBand1.BeforePrint});
    const auto reportStarts = window.ppRelatorio.BeforePrint.handler();
    window.ppRelatorio.BeforePrint = [&] {
        clock.endPhase();
        reportStarts();
    };
    auto dialog = report::PrintDialog::setHandler([&](QPrinter& printer, int, int lastPage) {
        clock.endPhase();
        run.pages = lastPage;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fileName);
        return true;
    });
    const auto restore = qScopeGuard([&] {
        report::PrintDialog::setHandler(std::move(dialog));
        window.ppRelatorio.BeforePrint = reportStarts;
    });
    window.B_Imprime->OnClick(window.B_Imprime);
    clock.endPhase();
    run.statements = counter.take();
    if (run.phases.size() != 3) throw Error(QStringLiteral("O relatório não foi impresso."));
    const Phase layingOut = run.phases[1];
    run.phases[1] = {layingOut.ms - handlers.ms(), 0};
    run.phases.insert(run.phases.begin() + 2, {handlers.ms(), layingOut.statements});
    return run;
}

// Paints the primitives of a page model as they stand.
class PrimitivePainter {
public:
    PrimitivePainter(bench::DirectPainter& paint, const report::Document& document) : paint_(paint) {
        for (const report::FontSpec& font : document.fonts())
            fonts_.push_back(bench::DirectPainter::font(font.family, font.pointSize, font.bold, font.italic));
    }

    void operator()(const report::TextItem& text) {
        if (text.text.isEmpty()) return;
        paint_.text(text.clipped ? text.box : text.textRect(), fonts_[size_t(text.font)], text.alignment, text.color,
                    text.text);
    }
    void operator()(const report::BoxItem& box) { paint_.box(box.box, box.fill, box.outline, box.outlineWidth); }
    void operator()(const report::LineItem& line) { paint_.line(line.line.p1(), line.line.p2(), line.color, line.width); }
    void operator()(const report::ImageItem& image) { paint_.image(image.target, image.image); }

private:
    bench::DirectPainter& paint_;
    std::vector<QFont> fonts_;
};

void paintDirect(const report::Document& document, const QString& fileName) {
    QPdfWriter writer(fileName);
    QPageLayout layout = document.setup().pageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    writer.setPageLayout(layout);
    QPainter painter(&writer);
    bench::DirectPainter paint(painter, writer.resolution());
    PrimitivePainter primitives(paint, document);
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0) writer.newPage();
        for (const report::Primitive& item : document.page(page).items) std::visit(primitives, item);
    }
}

// The statements the report needs, each once per chamber or opening and the
// legend rows once in a batch per key, then the pages painted straight to PDF.
Run runDirect(Connection& connection, const ReportSelection& selection, const report::Document& pages,
              const QString& fileName, StatementCounter& counter) {
    PhRegistryData data(connection);
    Run run;
    counter.take();
    PhaseClock clock(counter, run.phases);
    bench::Tallies tallies;
    bench::runReportStatements(data, selection, tallies);
    clock.endPhase();
    paintDirect(pages, fileName);
    clock.endPhase();
    run.pages = pages.pageCount();
    run.statements = counter.take();
    return run;
}

void keepFastest(Run& best, Run run) {
    if (best.phases.empty() || run.total() < best.total()) best = std::move(run);
}

// A text padded to `width` characters, for the columns of a table.
QByteArray column(const QString& text, int width) { return text.leftJustified(width).toUtf8(); }

void printRun(const char* title, const Run& run, const std::vector<const char*>& phaseNames) {
    std::printf("%s: %d páginas\n", title, run.pages);
    int statements = 0;
    for (size_t i = 0; i < run.phases.size(); ++i) {
        std::printf("  %s %10.1f ms %9d instruções\n", column(QString::fromUtf8(phaseNames[i]), 44).constData(),
                    run.phases[i].ms, run.phases[i].statements);
        statements += run.phases[i].statements;
    }
    std::printf("  %s %10.1f ms %9d instruções\n\n", column(QStringLiteral("total"), 44).constData(), run.total(),
                statements);
}

// A statement's text without its comment lines, on one line, cut short.
QString statementText(const std::string& sql) {
    QStringList lines = QString::fromStdString(sql).split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) { return line.trimmed().startsWith(QLatin1String("--")); });
    const QString text = lines.join(QLatin1Char(' ')).simplified();
    return text.size() > 60 ? text.left(57) + QStringLiteral("...") : text;
}

// Each statement with how often the report and the direct work ran it, most run first.
void printStatements(const Run& report, const Run& direct) {
    struct Row {
        QString text;
        int report = 0;
        int direct = 0;
    };
    std::map<std::string, Row> rows;
    const auto add = [&](const StatementCounter::Counts& counts, int Row::*runs) {
        for (const auto& [sql, tally] : counts) {
            Row& row = rows[sql];
            row.text = (tally.inFunction ? QStringLiteral("(em função) ") : QString()) + statementText(sql);
            row.*runs = tally.runs;
        }
    };
    add(report.statements, &Row::report);
    add(direct.statements, &Row::direct);
    std::vector<Row> sorted;
    for (auto& [sql, row] : rows) sorted.push_back(std::move(row));
    std::sort(sorted.begin(), sorted.end(),
              [](const Row& a, const Row& b) { return std::tie(a.report, a.direct) > std::tie(b.report, b.direct); });
    std::printf("%s %s %10s\n", column(QStringLiteral("instruções executadas na conexão"), 72).constData(),
                QStringLiteral("relatório").rightJustified(10).toUtf8().constData(), "direto");
    for (const Row& row : sorted) std::printf("%s %10d %10d\n", column(row.text, 72).constData(), row.report, row.direct);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FormatSettings::process() = FormatSettings::brazilian();
    substituteFonts();

    QCommandLineParser parser;
    bench::HeavyDay::addOptions(parser);
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Execuções de cada lado."),
                                    QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption keep(QStringLiteral("keep"), QStringLiteral("Pasta onde guardar os dois PDFs."),
                                  QStringLiteral("DIR"));
    parser.addOptions({rounds, keep});
    parser.process(app);
    try {
        bench::HeavyDay day(parser);
        QTemporaryDir temporary;
        const QDir out(parser.isSet(keep) ? parser.value(keep) : temporary.path());
        const QString reportPdf = out.filePath(QStringLiteral("relatorio.pdf"));
        const QString directPdf = out.filePath(QStringLiteral("direto.pdf"));

        const ReportSelection selection = day.selection();
        std::unique_ptr<TF_RMapaRegistroPHV6> window = createForm<TF_RMapaRegistroPHV6>(nullptr, day.connection());
        // Shown only for its show handler, which sets the defaults.
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        window->DBLookupComboBoxLinha->setKeyValue(selection.idLinhaProducao);
        window->DBLookupComboBoxLinhaCloseUp(window->DBLookupComboBoxLinha);
        window->cxDateEditDataAbate->setDate(selection.dataAbate);

        StatementCounter counter(day.connection());
        Run report;
        Run direct;
        std::optional<report::Document> pages;
        for (int round = 0, count = std::max(1, parser.value(rounds).toInt()); round < count; ++round) {
            keepFastest(report, printThroughWindow(*window, reportPdf, counter));
            // The pages the window printed, laid out again on the data sets it left open.
            if (!pages) pages.emplace(report::ReportGenerator(window->ppRelatorio).generate());
            keepFastest(direct, runDirect(day.connection(), selection, *pages, directPdf, counter));
        }

        printStatements(report, direct);
        printRun("Relatório pela janela (Imprime para PDF)", report,
                 {"filtros e conjunto principal", "layout: o motor", "layout: os eventos das bandas", "pintura do PDF"});
        printRun("Trabalho direto", direct, {"instruções, uma vez por câmara ou abertura", "pintura direta do PDF"});
        std::printf("Relatório / direto: %.2fx (meta: até 2x); melhor de %s execuções de cada\n",
                    report.total() / direct.total(), qPrintable(parser.value(rounds)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Erro: %s\n", e.what());
        return 1;
    }
    return 0;
}
