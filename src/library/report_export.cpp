#include "library/report_export.h"

#include "library/export_options.h"
#include "library/library.h"
#include "library/readings_csv.h"
#include "library/settings_text.h"
#include "platform/core/format_settings.h"
#include "platform/core/shown_value.h"
#include "platform/data/transaction.h"
#include "platform/errors.h"
#include "platform/files/checked_copy.h"
#include "platform/files/output_target.h"
#include "platform/files/system_error.h"
#include "platform/report/output.h"
#include "platform/report/printing.h"
#include "reports/ph_registry/document_name.h"
#include "reports/ph_registry/ph_registry_run.h"
#include "reports/ph_registry/printed_readings.h"
#include "session/global_library.h"
#include "session/server_routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTextStream>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace ph::library {

namespace {

// Windows has neither FIFOs to wait on nor descendants to inherit a descriptor.
#ifdef _WIN32
constexpr int kSettingsOpenFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
#else
constexpr int kSettingsOpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
#endif

const char* const kUsage =
    "Uso: phregistry-export --settings ARQUIVO --output SAIDA.pdf [--csv LEITURAS.csv] [opções]\n"
    "     phregistry-export --settings ARQUIVO --csv LEITURAS.csv [opções]\n"
    "     phregistry-export --settings ARQUIVO --list-lines [--company N]\n"
    "Imprime o relatório \"R10 - Registro de pH em Meias Carcaças\" em um arquivo PDF.\n"
    "\n"
    "  --settings ARQUIVO        texto de conexão, como o sistema o passa à biblioteca\n"
    "  --output SAIDA.pdf        arquivo PDF a gravar\n"
    "  --csv LEITURAS.csv        grava também (ou só) as leituras do relatório em CSV para planilha\n"
    "                            (UTF-8, \";\" entre valores, vírgula decimal)\n"
    "  --company N               empresa selecionada na sessão\n"
    "  --line ID                 linha de produção (padrão: a primeira da lista)\n"
    "  --date DD/MM/AAAA         data do abate (padrão: hoje)\n"
    "  --situation 0|1|2         0 Conforme, 1 Não Conforme, 2 Todas (padrão)\n"
    "  --qualifications A,B      habilitações, uma por linha da lista\n"
    "  --lots 12,15              lotes\n"
    "  --chambers 3,4            câmaras\n"
    "  --from DD/MM/AAAA --to DD/MM/AAAA --output-dir PASTA\n"
    "                            um PDF por dia com leituras, R10-<linha>-<aaaa-mm-dd>.pdf na pasta;\n"
    "                            o andamento e os dias pulados ou com falha vão para a saída de erros\n"
    "  --force                   aceita um período de mais de 366 dias\n"
    "  --list-lines              lista as linhas de produção que o usuário pode ver\n"
    "                            (id, empresa e descrição, separados por tabulação) em vez de imprimir\n"
    "  -h, --help                mostra esta ajuda\n"
    "  --version                 mostra a versão\n"
    "\n"
    "Ambiente:\n"
    "  PHREGISTRY_ROLE_PASSWORD  senha do papel do banco de dados habilitado na sessão\n"
    "  Não precisa de tela: as páginas são montadas fora da tela (plataforma offscreen do Qt),\n"
    "  seja qual for DISPLAY ou QT_QPA_PLATFORM.\n"
    "\n"
    "Saída:\n"
    "  0  o relatório inteiro foi gravado (um dia sem leituras também: o aviso vai para a saída de erros)\n"
    "  1  opções inválidas, algum dia do período com falha, conexão recusada, erro do banco de dados ou falha de "
    "gravação;\n"
    "     o arquivo de saída fica como estava\n";

// A settings text is a few lines: anything but a small regular file is a
// mistake. Opened without waiting, as a FIFO would have it wait for a writer.
QByteArray readSettings(const QString& fileName) {
    constexpr qint64 kMostBytes = qint64(1024) * 1024;
    const QString shown = QDir::toNativeSeparators(fileName);
    const auto unreadable = [&](const QString& reason) {
        return Error(QStringLiteral("Não foi possível ler o texto de conexão \"%1\": %2").arg(shown, reason));
    };
    const int fd = ::open(QFile::encodeName(fileName).constData(), kSettingsOpenFlags);
#ifdef _WIN32
    // Windows refuses to open a folder as a file, and says only that access is denied.
    if (fd < 0 && QFileInfo(fileName).isDir()) throw unreadable(systemErrorText(EISDIR));
#endif
    if (fd < 0) throw unreadable(systemErrorText(errno));
    QFile file;
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) throw unreadable(systemErrorText(EISDIR));
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw Error(QStringLiteral("O texto de conexão \"%1\" não é um arquivo comum.").arg(shown));
    QByteArray text = file.read(kMostBytes + 1);
    if (file.error() != QFileDevice::NoError) throw unreadable(file.errorString());
    if (text.size() > kMostBytes)
        throw Error(
            QStringLiteral("O texto de conexão \"%1\" tem mais de 1 MiB: não é um texto de conexão.").arg(shown));
    return text;
}

// The library started as a host starts it, released on every path.
class StartedLibrary {
public:
    StartedLibrary() { load(); }
    ~StartedLibrary() {
        LibExit();
        unload();
    }
    StartedLibrary(const StartedLibrary&) = delete;
    StartedLibrary& operator=(const StartedLibrary&) = delete;
};

// The files a report must never replace: the settings text and the
// embedded database it names.
std::vector<KeptFile> keptFiles(const QString& settingsFile, const QByteArray& settings) {
    std::vector<KeptFile> kept = filesUsedBy(settings);
    kept.push_back({settingsFile, QStringLiteral("o texto de conexão"), {}});
    return kept;
}

// The library started as a host starts it, connected with the settings text
// and the company selected. Everything is released on every path.
class ReportSession {
public:
    ReportSession(const QByteArray& settings, std::optional<double> company) {
        DBSyncXE(settings.constData());
        if (company) {
            SetEmpresa(*company);
            if (!EmpresaSelecionadaExiste())
                throw Error(QStringLiteral("A empresa %1 não existe no banco de dados.").arg(*company, 0, 'f', 0));
        }
    }
    ReportSession(const ReportSession&) = delete;
    ReportSession& operator=(const ReportSession&) = delete;

private:
    StartedLibrary library_;
};

// The settings text the options name, read and checked.
QByteArray settingsOption(const ExportOptions& options) {
    QByteArray settings = readSettings(options.settingsFile);
    requireEightBitSettingsText(settings);
    return settings;
}

// The report as the window's user would run it: the lines the user may see,
// the options' choices over the window's defaults (the first line, today,
// every situation).
class ChosenReport {
public:
    ChosenReport(Connection& connection, const ChoiceOptions& options) : connection_(connection), run_(connection) {
        ClientDataSet& lines = run_.data().cds_LinhaProducao;
        run_.data().openLinhaProducao();
        int row = lines.isEmpty() ? -1 : 0;
        if (options.line) {
            row = -1;
            for (int index = 0; index < lines.recordCount() && row < 0; ++index) {
                if (lineValue(index, "ID_LINHA_PRODUCAO") == *options.line) row = index;
            }
            if (row < 0)
                throw Error(QStringLiteral("A linha de produção %1 não está na lista da empresa.")
                                .arg(shownValue(options.lineGiven)));
        }
        choices_.idLinhaProducao = options.line.value_or(row < 0 ? 0.0 : lineValue(row, "ID_LINHA_PRODUCAO"));
        company_ = row < 0 ? 0 : qint64(lineValue(row, "CODIGO_EMPRESA"));
        choices_.lineText =
            row < 0 ? QString()
                    : listedTexts(lines, QStringLiteral("DESCRICAO"), kLineDetailField, kLineDetailCaption).value(row);
        choices_.printsEmissionDate = run_.data().printsEmissionDate(double(company_));
        choices_.dataAbate = options.date.value_or(QDate::currentDate());
        choices_.situacao = options.situation.value_or(2);
        choices_.lists = {options.qualifications.value_or(QStringList()), options.lots.value_or(QStringList()),
                          options.chambers.value_or(QStringList())};
    }

    void setDay(const QDate& day) { choices_.dataAbate = day; }
    const RunChoices& choices() const { return choices_; }
    PhRegistryRun& run() { return run_; }

    // Spells the qualifications as the database has them and returns the
    // first list value that the window's lookups would not offer for the
    // line and the day, or none.
    std::optional<RefusedLine> refusedValue() {
        OfferedCodes offered(connection_, company_, choices_.dataAbate);
        choices_.lists.qualifications = offered.spelledQualifications(choices_.lists.qualifications);
        return offered.firstRefused(choices_.lists);
    }

    // Runs the report into the PDF file, when one is given, in one read of
    // the database; returns its number of pages.
    int print(const std::optional<QString>& fileName) {
        ReadSnapshot snapshot(connection_);
        run_.start(choices_);
        const report::Document document = run_.document();
        if (fileName) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(*fileName);
            report::print(document, printer);
        }
        snapshot.commit();
        return document.pageCount();
    }

    bool hasReadings() const { return !run_.data().cds_Relatorio.isEmpty(); }
    // What the page says when there are no readings.
    const QString& noReadingsText() const { return run_.layout().noReadings.text; }

private:
    double lineValue(int row, const char* field) const {
        const ClientDataSet& lines = run_.data().cds_LinhaProducao;
        return lines.valueAt(row, lines.fieldIndex(QString::fromLatin1(field))).toDouble();
    }

    Connection& connection_;
    PhRegistryRun run_;
    RunChoices choices_;
    qint64 company_ = 0;
};

// The production lines the user may see, as the window's list has them.
QString listLines(const ExportOptions& options) {
    const QByteArray settings = settingsOption(options);
    const ReportSession session(settings, options.company);
    PhRegistryData data(mainConnection());
    data.openLinhaProducao();
    ClientDataSet& lines = data.cds_LinhaProducao;
    const auto number = [&lines](const char* field) {
        return QString::number(lines.value(QString::fromLatin1(field)).toDouble(), 'g', 15);
    };
    // One line of three fields each: a tab or line end inside a description
    // would make more of them.
    const auto oneField = [](QString text) {
        for (QChar& c : text) {
            if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                c = QLatin1Char(' ');
        }
        return text;
    };
    QString listed;
    for (lines.first(); !lines.eof(); lines.next())
        listed += QStringLiteral("%1\t%2\t%3\n")
                      .arg(number("ID_LINHA_PRODUCAO"), number("CODIGO_EMPRESA"),
                           oneField(lines.value(QStringLiteral("DESCRICAO")).toString()));
    return listed;
}

// The files written, and what the report had to say about its data.
struct Exported {
    QStringList outputs;
    QString notice;
};

Exported exportReport(const ExportOptions& options) {
    const QByteArray settings = settingsOption(options);
    const std::vector<KeptFile> kept = keptFiles(options.settingsFile, settings);
    std::optional<OutputFile> pdf;
    if (options.output) pdf.emplace(*options.output, kept);
    std::optional<OutputFile> csv;
    if (options.csv) {
        std::vector<KeptFile> keptFromCsv = kept;
        if (pdf) {
            // Two names of one place (a link, a link to its folder) are one file, existing or not.
            if (resolvedOutputPath(*options.csv) == pdf->path())
                throw Error(QStringLiteral("--csv e --output nomeiam o mesmo arquivo \"%1\".")
                                .arg(QDir::toNativeSeparators(pdf->path())));
            keptFromCsv.push_back({pdf->path(), QStringLiteral("o relatório em PDF"), {}});
        }
        csv.emplace(*options.csv, keptFromCsv);
    }

    std::optional<CheckedCopy> copy;
    if (pdf) copy.emplace(pdf->pending());
    QString notice;
    {
        const ReportSession session(settings, options.company);
        ChosenReport report(mainConnection(), options.choices);
        if (const std::optional<RefusedLine> refused = report.refusedValue()) throw Error(refused->message);
        // The readings of the CSV are those of the run that lays the pages out;
        // kept only when a CSV is asked for, as they take more than the pages.
        std::optional<PrintedReadingsRecorder> printed;
        if (csv) printed.emplace(report.run());
        report.print(copy ? std::optional<QString>(copy->path()) : std::nullopt);
        if (printed) {
            const QByteArray text = readingsCsv(printed->readings(), FormatSettings::process());
            csv->pending().write(text.constData(), std::size_t(text.size()));
        }
        if (!report.hasReadings()) notice = report.noReadingsText();
    }
    Exported exported{{}, notice};
    if (copy) copy->finish();
    std::vector<OutputFile*> files;
    for (std::optional<OutputFile>* file : {&pdf, &csv}) {
        if (!*file) continue;
        files.push_back(&**file);
        exported.outputs << QDir::toNativeSeparators((*file)->path());
    }
    publishTogether(files);
    return exported;
}

// A range of days, one PDF per day with readings in a folder, over one
// connection and one run. Progress, skipped and failed days go to `err`;
// a day that fails leaves the other days' files. Returns whether every day
// was exported or skipped, and a listed lot or chamber was found on some day.
class RangeExport {
public:
    RangeExport(const ExportOptions& options, QTextStream& out, QTextStream& err)
        : options_(options), range_(*options.range), out_(out), err_(err) {
        const QFileInfo folder(range_.outputDir);
        if (!folder.isDir())
            throw Error(QStringLiteral("A pasta de saída \"%1\" não existe ou não é uma pasta.")
                            .arg(QDir::toNativeSeparators(folder.filePath())));
        folder_ = QDir(folder.absoluteFilePath());
    }

    bool run() {
        const QByteArray settings = settingsOption(options_);
        const std::vector<KeptFile> kept = keptFiles(options_.settingsFile, settings);
        const ReportSession session(settings, options_.company);
        ChosenReport report(mainConnection(), options_.choices);
        const qint64 days = range_.from.daysTo(range_.to) + 1;
        // A qualification code is of every day: one that does not exist ends the export.
        report.setDay(range_.from);
        if (const std::optional<RefusedLine> refused = report.refusedValue();
            refused && refused->list == RefusedLine::List::Qualifications)
            throw Error(refused->message);
        bool allDone = true;
        bool listsOfferedOnSomeDay = false;
        bool skippedForValues = false;
        for (qint64 index = 1; index <= days; ++index) {
            const QDate day = range_.from.addDays(index - 1);
            const QString progress = QStringLiteral("dia %1 de %2: %3").arg(index).arg(days).arg(shownDay(day));
            try {
                report.setDay(day);
                // A lot or a chamber is of some days only: the other days have nothing of it to print.
                if (const std::optional<RefusedLine> refused = report.refusedValue()) {
                    err_ << progress << ", pulado: " << refused->message << Qt::endl;
                    skippedForValues = true;
                    continue;
                }
                listsOfferedOnSomeDay = true;
                const QString output = folder_.filePath(registryPdfFileName(report.choices().idLinhaProducao, day));
                if (const std::optional<int> pages = exportDay(report, output, kept)) {
                    err_ << progress << ", " << *pages << " páginas" << Qt::endl;
                    out_ << QDir::toNativeSeparators(output) << Qt::endl;
                } else {
                    err_ << progress << ", sem leituras: pulado" << Qt::endl;
                }
            } catch (const std::exception& e) {
                allDone = false;
                err_ << progress << ", falhou: " << QString::fromUtf8(e.what()) << Qt::endl;
            }
        }
        if (skippedForValues && !listsOfferedOnSomeDay) {
            // A value found on no day is a mistyped one, not a quiet period.
            err_ << QStringLiteral("Os lotes e câmaras pedidos não foram encontrados em nenhum dia do período.")
                 << Qt::endl;
            return false;
        }
        return allDone;
    }

private:
    // The day's report in `output`, or nothing for a day without readings.
    static std::optional<int> exportDay(ChosenReport& report, const QString& output,
                                        const std::vector<KeptFile>& kept) {
        // What sits at the name matters only for a day that prints.
        PendingFile pdf(resolvedOutputPath(output));
        CheckedCopy copy(pdf);
        const int pages = report.print(copy.path());
        copy.finish();
        if (!report.hasReadings()) return std::nullopt;
        pdf.publish(checkedOutputPath(output, kept));
        return pages;
    }

    const ExportOptions& options_;
    const RangeOptions& range_;
    QTextStream& out_;
    QTextStream& err_;
    QDir folder_;
};

}  // namespace

int runReportExport(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    try {
        if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
            out << kUsage;
            return 0;
        }
        if (arguments.contains(QStringLiteral("--version"))) {
            out << "phregistry-export " << PH_VERSION << '\n';
            return 0;
        }
        const ExportOptions options = parseOptions(arguments);
        if (options.range) return RangeExport(options, out, err).run() ? 0 : 1;
        if (options.listLines) {
            const QString listed = listLines(options);
            if (listed.isEmpty())
                err << "phregistry-export: nenhuma linha de produção ativa que o usuário possa ver.\n";
            out << listed;
            return 0;
        }
        const Exported exported = exportReport(options);
        if (!exported.notice.isEmpty()) err << "phregistry-export: " << exported.notice << '\n';
        for (const QString& output : exported.outputs) out << output << '\n';
        return 0;
    } catch (const UsageError& e) {
        err << "phregistry-export: " << e.message() << "\nUse --help para ver as opções.\n";
        return 1;
    } catch (const std::exception& e) {
        err << "phregistry-export: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
}

}  // namespace ph::library
