// The whole "R10" of a heavy slaughter day through the report window, against
// the least work that gives the same pages, with what each would cost on
// Oracle in round trips.
//  - Round trips: one run of each with its executions recorded as they would
//    go to Oracle; per statement the executions, the rows fetched and the
//    round trips with a prefetch of one row and of the connection's default.
//  - The preview: how long until page 1 is shown, and until the last page;
//    its memory while every page is scrolled through (bounded: no more
//    after the last page than after the middle one).
//  - Time: the report printed into a PDF through the window's print path, as
//    the headless export prints it, against the baseline: each data set
//    fetched once per run, the legends built in memory, and the report's own
//    pages painted straight onto a QPdfWriter with each text laid out once
//    (no report engine). Both run a few times in turn and the fastest run of
//    each counts, so a busy machine disturbs less.
//   report_run_bench [--chambers N] [--readings N] [--seed N] [--rounds N] [--keep DIR] [--preview-memory]
// With --rounds 0 only the round trips, the preview and the page model. With
// --preview-memory only the memory of a process that opens the day in the
// preview, as a host would: run it in a process of its own.
#include "platform/core/fonts.h"
#include "platform/core/format_settings.h"
#include "platform/data/oracle_options.h"
#include "platform/errors.h"
#include "platform/report/print_dialog.h"
#include "platform/report/report_generator.h"
#include "platform/report/viewer.h"
#include "platform/ui/form.h"
#include "reports/ph_registry/f_rmapa_registro_ph_v6.h"
#include "support/baseline.h"
#include "support/heavy_day.h"
#include "support/round_trips.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace ph;

namespace {

double milliseconds(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

struct Phase {
    const char* name;
    double ms = 0;
};

struct Run {
    std::vector<Phase> phases;
    int pages = 0;

    double total() const {
        double ms = 0;
        for (const Phase& phase : phases) ms += phase.ms;
        return ms;
    }
};

// A run timed at the points it passes: each phase ends where the next begins.
class PhaseClock {
public:
    explicit PhaseClock(std::vector<Phase>& phases) : phases_(phases) { timer_.start(); }
    void endPhase(const char* name) {
        phases_.push_back({name, milliseconds(timer_)});
        timer_.restart();
    }

private:
    std::vector<Phase>& phases_;
    QElapsedTimer timer_;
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
Run printThroughWindow(TF_RMapaRegistroPHV6& window, const QString& fileName) {
    Run run;
    PhaseClock clock(run.phases);
    PhRegistryLayout& layout = window.Layout;
    const HandlerTime handlers({&layout.ppRelatorio.BeforePrint, &layout.pageHeader.BeforePrint,
                                &layout.openingHeader.BeforePrint, &layout.detailBand.BeforePrint,
                                &layout.readingRow.BeforePrint, &layout.totalsSummary.BeforePrint,
                                &layout.summaryBand.BeforePrint});
    const auto reportStarts = window.ppRelatorio.BeforePrint.handler();
    window.ppRelatorio.BeforePrint = [&] {
        clock.endPhase("filtros e conjunto principal");
        reportStarts();
    };
    auto dialog = report::PrintDialog::setHandler([&](QPrinter& printer, int, int lastPage) {
        clock.endPhase("layout: o motor");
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
    clock.endPhase("pintura do PDF");
    if (run.phases.size() != 3) throw Error(QStringLiteral("O relatório não foi impresso."));
    run.phases[1].ms -= handlers.ms();
    run.phases.insert(run.phases.begin() + 2, {"layout: os eventos das bandas (instruções)", handlers.ms()});
    return run;
}

// The baseline: the data sets fetched once and split in memory, then the
// report's pages painted with each text laid out once.
Run runBaseline(Connection& connection, const ReportSelection& selection, const report::Document& pages,
                const QString& fileName) {
    Run run;
    PhaseClock clock(run.phases);
    const bench::BaselineData data = bench::fetchBaseline(connection, selection);
    clock.endPhase("conjuntos de dados, uma vez cada");
    bench::paintWithCachedText(pages, fileName);
    clock.endPhase("pintura do PDF, texto em cache");
    run.pages = pages.pageCount();
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void keepFastest(Run& best, Run run) {
    if (best.phases.empty() || run.total() < best.total()) best = std::move(run);
}

void printRun(const char* title, const Run& run) {
    std::printf("%s: %d páginas\n", title, run.pages);
    for (const Phase& phase : run.phases)
        std::printf("  %s %10.1f ms\n", QString::fromUtf8(phase.name).leftJustified(44).toUtf8().constData(), phase.ms);
    std::printf("  %s %10.1f ms\n\n", QStringLiteral("total").leftJustified(44).toUtf8().constData(), run.total());
}

// How long the preview takes, from the click that opens it, to show page 1
// (painted) and to have laid out the last page.
struct PreviewTimes {
    double firstPage = -1;
    double lastPage = 0;
    int pages = 0;
};

PreviewTimes previewTimes(TF_RMapaRegistroPHV6& window, const ReportSelection& selection) {
    report::Viewer viewer;
    viewer.setAttribute(Qt::WA_DontShowOnScreen);
    viewer.resize(1000, 700);
    viewer.show();
    PreviewTimes times;
    QElapsedTimer timer;
    viewer.OnPageChange = [&](QObject*) {
        if (times.firstPage >= 0) return;
        viewer.pageArea()->repaint();
        times.firstPage = milliseconds(timer);
    };
    timer.start();
    window.Dados.openRelatorio(selection);
    viewer.setReport(&window.ppRelatorio);
    viewer.PrintToDevices();
    times.lastPage = milliseconds(timer);
    times.pages = viewer.pageCount();
    return times;
}

// The preview's memory while every page is scrolled through, a screen at a
// time, at page width: the bytes of the pages' pictures it keeps for the
// screen, and the growth of the process's resident memory (now, not its
// peak) since the pages were laid out; after page 20, after the middle page
// and after the last.
struct ScrolledMemory {
    double pictures = 0;
    double residentGrowth = 0;
};

struct PreviewMemory {
    double residentLaidOut = 0;  // the whole process, once every page is laid out
    ScrolledMemory afterPage20;
    ScrolledMemory afterMiddlePage;
    ScrolledMemory afterLastPage;
    int pages = 0;
};

double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

PreviewMemory previewMemory(TF_RMapaRegistroPHV6& window, const ReportSelection& selection) {
    report::Viewer viewer;
    viewer.setAttribute(Qt::WA_DontShowOnScreen);
    viewer.resize(1000, 700);
    viewer.show();
    window.Dados.openRelatorio(selection);
    viewer.setReport(&window.ppRelatorio);
    viewer.PrintToDevices();
    PreviewMemory memory;
    memory.pages = viewer.pageCount();
    const double laidOut = residentMiB();
    memory.residentLaidOut = laidOut;
    const auto measured = [&] { return ScrolledMemory{viewer.pictureBytes() / 1048576.0, residentMiB() - laidOut}; };
    QScrollBar* vertical = viewer.verticalScrollBar();
    for (int position = 0;; position += vertical->pageStep()) {
        vertical->setValue(position);
        viewer.pageArea()->repaint();
        if (viewer.AbsolutePageNo() <= 20) memory.afterPage20 = measured();
        if (viewer.AbsolutePageNo() <= memory.pages / 2) memory.afterMiddlePage = measured();
        if (position >= vertical->maximum()) break;
    }
    memory.afterLastPage = measured();
    return memory;
}

int chambersOf(const ClientDataSet& openings) {
    QSet<qint64> chambers;
    const int column = openings.fieldIndex(QStringLiteral("ID_CAMARA"));
    for (int row = 0; row < openings.recordCount(); ++row) chambers.insert(openings.valueAt(row, column).toInt64());
    return int(chambers.size());
}

double peakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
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
    const QCommandLineOption previewOnly(QStringLiteral("preview-memory"),
                                         QStringLiteral("Só a memória da visualização com o dia aberto."));
    parser.addOptions({rounds, keep, previewOnly});
    parser.process(app);
    try {
        bench::HeavyDay day(parser);
        QTemporaryDir temporary;
        const QDir out(parser.isSet(keep) ? parser.value(keep) : temporary.path());
        const QString reportPdf = out.filePath(QStringLiteral("relatorio.pdf"));
        const QString baselinePdf = out.filePath(QStringLiteral("minimo.pdf"));

        const ReportSelection selection = day.selection();
        std::unique_ptr<TF_RMapaRegistroPHV6> window = createForm<TF_RMapaRegistroPHV6>(nullptr, day.connection());
        // Shown only for its show handler, which sets the defaults.
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        window->DBLookupComboBoxLinha->setKeyValue(selection.idLinhaProducao);
        window->DBLookupComboBoxLinhaCloseUp(window->DBLookupComboBoxLinha);
        window->cxDateEditDataAbate->setDate(selection.dataAbate);

        if (parser.isSet(previewOnly)) {
            // As Visualiza starts the run before it opens the preview.
            window->Relatorio.start(window->choices());
            const PreviewMemory preview = previewMemory(*window, selection);
            std::printf(
                "Visualização com o dia aberto, num processo só para ela: memória residente %.0f MiB com as %d "
                "páginas geradas, %.0f MiB após rolar todas (meta no dia de 100.000 leituras: até 200 MiB)\n",
                preview.residentLaidOut, preview.pages, preview.residentLaidOut + preview.afterLastPage.residentGrowth);
            return 0;
        }

        std::vector<bench::Execution> reportExecutions;
        std::vector<bench::Execution> baselineExecutions;
        {
            bench::ExecutionRecorder recorder(day.connection());
            printThroughWindow(*window, reportPdf);
            reportExecutions = recorder.take();
            bench::fetchBaseline(day.connection(), selection);
            baselineExecutions = recorder.take();
        }
        const int chambers = chambersOf(window->Dados.cds_Relatorio);
        std::printf("Relatório pela janela (Imprime para PDF)\n");
        bench::printRoundTrips(reportExecutions, kDefaultPrefetchRows, chambers);
        std::printf("Mínimo (cada conjunto de dados uma vez)\n");
        bench::printRoundTrips(baselineExecutions, kDefaultPrefetchRows, chambers);

        const PreviewTimes preview = previewTimes(*window, selection);
        std::printf("Visualização: página 1 em %.1f ms, a última (%d) em %.1f ms: %.0f%% (meta: até 25%%)\n\n",
                    preview.firstPage, preview.pages, preview.lastPage, 100 * preview.firstPage / preview.lastPage);

        const PreviewMemory scrolled = previewMemory(*window, selection);
        std::printf(
            "Visualização contínua, todas as páginas roladas na largura da página (meta: limitada, não cresce "
            "com o número de páginas):\n"
            "  figuras das páginas guardadas: %.1f MiB após a página 20, %.1f após a %d, %.1f após a %d "
            "(limite %.0f MiB)\n"
            "  memória residente acrescida desde a geração: %.1f MiB após a página 20, %.1f após a %d, "
            "%.1f após a %d\n\n",
            scrolled.afterPage20.pictures, scrolled.afterMiddlePage.pictures, scrolled.pages / 2,
            scrolled.afterLastPage.pictures, scrolled.pages, report::Viewer::pictureBudget() / 1048576.0,
            scrolled.afterPage20.residentGrowth, scrolled.afterMiddlePage.residentGrowth, scrolled.pages / 2,
            scrolled.afterLastPage.residentGrowth, scrolled.pages);

        // The pages the window printed, laid out again on the data sets it left open.
        window->Dados.openRelatorio(selection);
        const report::Document pages = report::ReportGenerator(window->ppRelatorio).generate();
        const double model = double(pages.bytes()) / 1048576.0;
        std::printf(
            "Modelo das páginas em memória até a pintura: %.1f MiB, %.1f KiB por página (meta no dia de 100.000 "
            "leituras: até 60 MiB)\n\n",
            model, model * 1024 / pages.pageCount());
        const int roundCount = parser.value(rounds).toInt();
        if (roundCount < 1) return 0;
        Run report;
        Run baseline;
        std::vector<double> reportPainting;
        std::vector<double> baselinePainting;
        for (int round = 0; round < roundCount; ++round) {
            Run reportRound = printThroughWindow(*window, reportPdf);
            reportPainting.push_back(reportRound.phases.back().ms);
            keepFastest(report, std::move(reportRound));
            Run baselineRound = runBaseline(day.connection(), selection, pages, baselinePdf);
            baselinePainting.push_back(baselineRound.phases.back().ms);
            keepFastest(baseline, std::move(baselineRound));
        }
        printRun("Relatório pela janela (Imprime para PDF)", report);
        printRun("Mínimo (sem motor de relatório)", baseline);
        std::printf("Relatório / mínimo: %.2fx (meta: até 1,5x); melhor de %s execuções de cada\n",
                    report.total() / baseline.total(), qPrintable(parser.value(rounds)));
        std::printf("Pintura / pintura do mínimo: %.2fx (meta: até 1,02x); medianas de %s execuções alternadas\n",
                    median(reportPainting) / median(baselinePainting), qPrintable(parser.value(rounds)));
        std::printf("Memória máxima do processo: %.0f MiB\n", peakMemoryMiB());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Erro: %s\n", e.what());
        return 1;
    }
    return 0;
}
