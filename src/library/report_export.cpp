#include "library/report_export.h"

#include "platform/files/checked_copy.h"
#include "library/library.h"
#include "library/library_application.h"
#include "platform/files/output_target.h"
#include "library/readings_csv.h"
#include "library/settings_text.h"
#include "platform/files/system_error.h"
#include "platform/data/transaction.h"
#include "platform/errors.h"
#include "platform/report/output.h"
#include "platform/ui/shown_value.h"
#include "platform/ui/format_settings.h"
#include "reports/ph_registry/ph_registry_run.h"
#include "reports/ph_registry/printed_readings.h"
#include "session/global_library.h"
#include "session/server_routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextStream>

#include <utility>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <map>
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
    "  1  opções inválidas, algum dia do período com falha, conexão recusada, erro do banco de dados ou falha de gravação;\n"
    "     o arquivo de saída fica como estava\n";

const QStringList kValueOptions = {QStringLiteral("settings"), QStringLiteral("output"), QStringLiteral("csv"), QStringLiteral("company"),
                                   QStringLiteral("line"),     QStringLiteral("date"),   QStringLiteral("situation"),
                                   QStringLiteral("qualifications"), QStringLiteral("lots"), QStringLiteral("chambers"),
                                   QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("output-dir")};
const QStringList kFlagOptions = {QStringLiteral("list-lines"), QStringLiteral("force")};

// The command line itself is wrong: the help says how it goes.
class UsageError : public Error {
public:
    using Error::Error;
};

// What the report prints, as the options choose it; what is not given is
// the window's default.
struct ChoiceOptions {
    std::optional<double> line;
    QString lineGiven;  // as typed, to name it
    std::optional<QDate> date;
    std::optional<int> situation;
    std::optional<QStringList> qualifications;
    std::optional<QStringList> lots;
    std::optional<QStringList> chambers;
};

// A range of days, one PDF per day in a folder.
struct RangeOptions {
    QDate from;
    QDate to;
    QString outputDir;
};

// The command line, parsed and checked once.
struct ExportOptions {
    QString settingsFile;
    std::optional<double> company;
    bool listLines = false;
    std::optional<QString> output;
    std::optional<QString> csv;
    std::optional<RangeOptions> range;
    ChoiceOptions choices;
};

using GivenOptions = std::map<QString, QString>;

// --name VALUE or --name=VALUE, each option at most once, in a combination
// that makes sense.
GivenOptions splitOptions(const QStringList& arguments) {
    GivenOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QStringLiteral("--")))
            throw UsageError(QStringLiteral("Argumento inesperado: %1").arg(shownValue(argument)));
        QString name = argument.mid(2);
        std::optional<QString> value;
        if (const int equals = int(name.indexOf(QLatin1Char('='))); equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        if (kFlagOptions.contains(name)) {
            if (value) throw UsageError(QStringLiteral("A opção --%1 não leva valor: use só --%1.").arg(name));
            if (options.count(name)) throw UsageError(QStringLiteral("A opção --%1 foi dada mais de uma vez.").arg(name));
            options[name] = QString();
            continue;
        }
        if (!kValueOptions.contains(name)) throw UsageError(QStringLiteral("Opção desconhecida: --%1").arg(shownValue(name)));
        if (!value) {
            if (i + 1 >= arguments.size()) throw UsageError(QStringLiteral("Falta o valor da opção --%1.").arg(name));
            value = arguments[++i];
        }
        if (options.count(name)) throw UsageError(QStringLiteral("A opção --%1 foi dada mais de uma vez.").arg(name));
        options[name] = *value;
    }
    if (!options.count(QStringLiteral("settings"))) throw UsageError(QStringLiteral("Falta a opção --settings."));
    for (const char* file : {"output", "csv"}) {
        const auto given = options.find(QString::fromLatin1(file));
        if (given != options.end() && given->second == QStringLiteral("-"))
            throw UsageError(QStringLiteral("A opção --%1 pede o nome de um arquivo: \"-\" não é a saída padrão aqui "
                                            "(para um arquivo chamado assim, use ./-).").arg(given->first));
    }
    const bool range = options.count(QStringLiteral("from")) || options.count(QStringLiteral("to")) ||
                       options.count(QStringLiteral("output-dir"));
    if (range) {
        for (const char* needed : {"from", "to", "output-dir"}) {
            if (!options.count(QString::fromLatin1(needed)))
                throw UsageError(QStringLiteral("Um período pede --from, --to e --output-dir: falta --%1.").arg(QString::fromLatin1(needed)));
        }
        for (const char* alone : {"date", "output", "csv", "list-lines"}) {
            if (options.count(QString::fromLatin1(alone)))
                throw UsageError(QStringLiteral("A opção --%1 não vale com um período (--from, --to).").arg(QString::fromLatin1(alone)));
        }
        return options;
    }
    if (options.count(QStringLiteral("force")))
        throw UsageError(QStringLiteral("A opção --force vale só com um período (--from, --to)."));
    const bool writes = options.count(QStringLiteral("output")) || options.count(QStringLiteral("csv"));
    if (options.count(QStringLiteral("list-lines")) && writes)
        throw UsageError(QStringLiteral("A opção --list-lines não grava arquivos: não vale com --output ou --csv."));
    if (!options.count(QStringLiteral("list-lines")) && !writes)
        throw UsageError(QStringLiteral("Falta a opção --output (ou --csv)."));
    return options;
}

std::optional<QString> optional(const GivenOptions& options, const char* name) {
    const auto given = options.find(QString::fromLatin1(name));
    if (given == options.end()) return std::nullopt;
    return given->second;
}

double numberOption(const QString& given, const QString& what) {
    bool ok = false;
    const double value = given.trimmed().toDouble(&ok);
    if (!ok) throw Error(QStringLiteral("%1 deve ser um número: \"%2\".").arg(what, shownValue(given)));
    return value;
}

QDate dateOption(const QString& given, const char* name) {
    // Four digits of year, no sign: Qt would also read "-2026" or "+2026".
    static const QRegularExpression kDayForm(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    const QDate date = kDayForm.match(given).hasMatch() ? QDate::fromString(given, QStringLiteral("dd/MM/yyyy")) : QDate();
    if (!date.isValid())
        throw Error(QStringLiteral("Data do abate inválida em --%1: \"%2\" (use DD/MM/AAAA).")
                        .arg(QString::fromLatin1(name), shownValue(given)));
    return date;
}

// Company codes have four digits.
constexpr int kLastCompany = 9999;

double companyOption(const QString& given) {
    const double company = numberOption(given, QStringLiteral("A empresa"));
    const QString shown = shownValue(given);
    if (!std::isfinite(company) || company < 0)
        throw Error(QStringLiteral("A empresa deve ser um número não negativo: \"%1\".").arg(shown));
    if (company > kLastCompany || company != std::floor(company))
        throw Error(QStringLiteral("A empresa \"%1\" não existe: o código de uma empresa é um número inteiro de 0 a %2.")
                        .arg(shown).arg(kLastCompany));
    return company;
}

// A list option, one value per line of the window's list. Lots and chambers
// are integers: a bad one is told with the option that gave it, as the
// window would read it.
std::optional<QStringList> listOption(const GivenOptions& options, const char* name, bool integers) {
    const std::optional<QString> given = optional(options, name);
    if (!given) return std::nullopt;
    const QStringList values = given->split(QLatin1Char(','));
    if (!integers) return values;
    const FormatSettings& settings = FormatSettings::process();
    for (const QString& value : values) {
        if (value.trimmed().isEmpty()) continue;
        try {
            settings.strToInt(value);
        } catch (const ConversionError& e) {
            throw Error(QStringLiteral("--%1: %2").arg(QString::fromLatin1(name), e.message()));
        }
    }
    return values;
}

ChoiceOptions choiceOptions(const GivenOptions& options) {
    ChoiceOptions choices;
    if (const std::optional<QString> line = optional(options, "line")) {
        choices.line = numberOption(*line, QStringLiteral("A linha de produção"));
        choices.lineGiven = *line;
    }
    if (const std::optional<QString> date = optional(options, "date")) choices.date = dateOption(*date, "date");
    if (const std::optional<QString> given = optional(options, "situation")) {
        const QString situation = given->trimmed();
        if (situation != QStringLiteral("0") && situation != QStringLiteral("1") && situation != QStringLiteral("2"))
            throw Error(QStringLiteral("Situação inválida: \"%1\" (use 0, 1 ou 2).").arg(shownValue(situation)));
        choices.situation = situation.toInt();
    }
    choices.qualifications = listOption(options, "qualifications", false);
    choices.lots = listOption(options, "lots", true);
    choices.chambers = listOption(options, "chambers", true);
    return choices;
}

// A year: a longer range asks for --force.
constexpr qint64 kMostDaysUnforced = 366;

QString shownDay(const QDate& day) { return day.toString(QStringLiteral("dd/MM/yyyy")); }

RangeOptions rangeOptions(const GivenOptions& options) {
    RangeOptions range{dateOption(options.at(QStringLiteral("from")), "from"),
                       dateOption(options.at(QStringLiteral("to")), "to"), options.at(QStringLiteral("output-dir"))};
    if (range.to < range.from)
        throw Error(QStringLiteral("O período termina (%1) antes de começar (%2).").arg(shownDay(range.to), shownDay(range.from)));
    if (range.from.daysTo(range.to) + 1 > kMostDaysUnforced && !options.count(QStringLiteral("force")))
        throw Error(QStringLiteral("O período tem %1 dias, mais de %2: pode levar horas. Para exportá-lo mesmo assim, "
                                   "acrescente --force.").arg(range.from.daysTo(range.to) + 1).arg(kMostDaysUnforced));
    return range;
}

ExportOptions parseOptions(const QStringList& arguments) {
    const GivenOptions given = splitOptions(arguments);
    ExportOptions options;
    options.settingsFile = given.at(QStringLiteral("settings"));
    options.output = optional(given, "output");
    options.csv = optional(given, "csv");
    options.listLines = given.count(QStringLiteral("list-lines")) != 0;
    if (given.count(QStringLiteral("from"))) options.range = rangeOptions(given);
    if (const std::optional<QString> company = optional(given, "company")) options.company = companyOption(*company);
    // Listing the lines chooses nothing.
    if (!options.listLines) options.choices = choiceOptions(given);
    return options;
}

// A settings text is a few lines: anything but a small regular file is a
// mistake. Opened without waiting, as a FIFO would have it wait for a writer.
QByteArray readSettings(const QString& fileName) {
    constexpr qint64 kMostBytes = 1024 * 1024;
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
    const QByteArray text = file.read(kMostBytes + 1);
    if (file.error() != QFileDevice::NoError) throw unreadable(file.errorString());
    if (text.size() > kMostBytes)
        throw Error(QStringLiteral("O texto de conexão \"%1\" tem mais de 1 MiB: não é um texto de conexão.").arg(shown));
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
    const QByteArray settings = readSettings(options.settingsFile);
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
            for (int index = 0; index < lines.recordCount(); ++index) {
                if (lines.valueAt(index, lines.fieldIndex(QStringLiteral("ID_LINHA_PRODUCAO"))).toDouble() == *options.line)
                    row = index;
            }
            if (row < 0)
                throw Error(QStringLiteral("A linha de produção %1 não está na lista da empresa.").arg(shownValue(options.lineGiven)));
        }
        choices_.idLinhaProducao = options.line.value_or(row < 0 ? 0.0 : lineValue(row, "ID_LINHA_PRODUCAO"));
        company_ = row < 0 ? 0 : qint64(lineValue(row, "CODIGO_EMPRESA"));
        choices_.lineText = row < 0 ? QString() : listedTexts(lines, QStringLiteral("DESCRICAO"), kLineDetailField, kLineDetailCaption).value(row);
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
        listed += QStringLiteral("%1\t%2\t%3\n").arg(number("ID_LINHA_PRODUCAO"), number("CODIGO_EMPRESA"),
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
                throw Error(QStringLiteral("--csv e --output nomeiam o mesmo arquivo \"%1\".").arg(QDir::toNativeSeparators(pdf->path())));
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
        // The readings of the CSV are those of the run that lays the pages out.
        const PrintedReadingsRecorder printed(report.run());
        report.print(copy ? std::optional<QString>(copy->path()) : std::nullopt);
        if (csv) {
            const QByteArray text = readingsCsv(printed.readings(), FormatSettings::process());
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
        const QString line = QString::number(report.choices().idLinhaProducao, 'g', 15);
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
                const QString output = folder_.filePath(QStringLiteral("R10-%1-%2.pdf").arg(line, day.toString(Qt::ISODate)));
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
            err_ << QStringLiteral("Os lotes e câmaras pedidos não foram encontrados em nenhum dia do período.") << Qt::endl;
            return false;
        }
        return allDone;
    }

private:
    // The day's report in `output`, or nothing for a day without readings.
    static std::optional<int> exportDay(ChosenReport& report, const QString& output, const std::vector<KeptFile>& kept) {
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
            if (listed.isEmpty()) err << "phregistry-export: nenhuma linha de produção ativa que o usuário possa ver.\n";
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
