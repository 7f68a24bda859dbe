#include "library/report_export.h"

#include "platform/files/checked_copy.h"
#include "library/library.h"
#include "library/library_application.h"
#include "platform/files/output_target.h"
#include "library/readings_csv.h"
#include "library/settings_text.h"
#include "platform/files/system_error.h"
#include "platform/errors.h"
#include "platform/ui/message_box.h"
#include "platform/core/shown_value.h"
#include "platform/report/print_dialog.h"
#include "platform/ui/form.h"
#include "platform/core/format_settings.h"
#include "reports/ph_registry/f_rmapa_registro_ph_v6.h"
#include "reports/ph_registry/printed_readings.h"
#include "session/server_routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopeGuard>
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

using Options = std::map<QString, QString>;

// The command line itself is wrong: the help says how it goes.
class UsageError : public Error {
public:
    using Error::Error;
};

// --name VALUE or --name=VALUE, each option at most once.
Options parseOptions(const QStringList& arguments) {
    Options options;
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

double numberOption(const Options& options, const QString& name, const QString& what) {
    bool ok = false;
    const double value = options.at(name).trimmed().toDouble(&ok);
    if (!ok) throw Error(QStringLiteral("%1 deve ser um número: \"%2\".").arg(what, shownValue(options.at(name))));
    return value;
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

QDate dateOption(const Options& options, const QString& name) {
    // Four digits of year, no sign: Qt would also read "-2026" or "+2026".
    static const QRegularExpression kDayForm(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    const QString& given = options.at(name);
    const QDate date = kDayForm.match(given).hasMatch() ? QDate::fromString(given, QStringLiteral("dd/MM/yyyy")) : QDate();
    if (!date.isValid())
        throw Error(QStringLiteral("Data do abate inválida em --%1: \"%2\" (use DD/MM/AAAA).").arg(name, shownValue(options.at(name))));
    return date;
}

// Lots and chambers are integers: a bad one is told with the option that
// gave it, as the window would read it.
void requireIntegers(const QString& option, const QStringList& values) {
    const FormatSettings& settings = FormatSettings::process();
    for (const QString& value : values) {
        if (value.trimmed().isEmpty()) continue;
        try {
            settings.strToInt(value);
        } catch (const ConversionError& e) {
            throw Error(QStringLiteral("--%1: %2").arg(option, e.message()));
        }
    }
}

// Sets the window's controls as the options name them, as a user would.
void chooseFromOptions(TF_RMapaRegistroPHV6& window, const Options& options) {
    if (options.count(QStringLiteral("line"))) {
        const double line = numberOption(options, QStringLiteral("line"), QStringLiteral("A linha de produção"));
        window.DBLookupComboBoxLinha->setKeyValue(line);
        if (window.DBLookupComboBoxLinha->currentIndex() < 0)
            throw Error(QStringLiteral("A linha de produção %1 não está na lista da empresa.").arg(shownValue(options.at(QStringLiteral("line")))));
        window.DBLookupComboBoxLinhaCloseUp(window.DBLookupComboBoxLinha);
    }
    if (options.count(QStringLiteral("date"))) window.cxDateEditDataAbate->setDate(dateOption(options, QStringLiteral("date")));
    if (options.count(QStringLiteral("situation"))) {
        const QString situation = options.at(QStringLiteral("situation")).trimmed();
        if (situation != QStringLiteral("0") && situation != QStringLiteral("1") && situation != QStringLiteral("2"))
            throw Error(QStringLiteral("Situação inválida: \"%1\" (use 0, 1 ou 2).").arg(shownValue(situation)));
        window.rgSituacao->setItemIndex(situation.toInt());
    }
    const std::pair<const char*, Memo*> lists[] = {
        {"qualifications", window.edtDestinos}, {"lots", window.edtLote}, {"chambers", window.edtCamara}};
    for (const auto& [name, list] : lists) {
        const auto given = options.find(QString::fromLatin1(name));
        if (given == options.end()) continue;
        const QStringList values = given->second.split(QLatin1Char(','));
        if (list != window.edtDestinos) requireIntegers(given->first, values);
        list->setPlainText(values.join(QLatin1Char('\n')));
    }
}

// A list value that the window's lookups would not offer for the line and
// day ends the export with the window's own words.
void refuseValuesNotOffered(TF_RMapaRegistroPHV6& window) {
    if (const std::optional<RefusedLine> refused = window.conferirListas()) throw Error(refused->message);
}

// Runs the report through the window's Imprime path, printing into the PDF
// file when one is given, else cancelling the printer dialog (which comes
// once the pages are laid out); returns its number of pages.
int printToPdf(TF_RMapaRegistroPHV6& window, const std::optional<QString>& fileName) {
    std::optional<int> pages;
    auto previous = report::PrintDialog::setHandler([&](QPrinter& printer, int, int lastPage) {
        pages = lastPage;
        if (!fileName) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*fileName);
        return true;
    });
    const auto restore = qScopeGuard([&] { report::PrintDialog::setHandler(std::move(previous)); });
    window.B_Imprime->OnClick(window.B_Imprime);
    if (!pages) throw Error(QStringLiteral("O relatório não foi impresso."));
    return *pages;
}

// Nobody sees the window: a box it raises (an error its show handler met)
// ends the export with the box's text instead of waiting for a click.
class BoxesEndTheExport {
public:
    BoxesEndTheExport()
        : previous_(setMessageBoxHandler([this](const MessageBoxRequest& request) {
              if (text_.isEmpty()) text_ = request.text;
              return closingAnswer(request);
          })) {}
    ~BoxesEndTheExport() { setMessageBoxHandler(std::move(previous_)); }
    BoxesEndTheExport(const BoxesEndTheExport&) = delete;
    BoxesEndTheExport& operator=(const BoxesEndTheExport&) = delete;

    // Raises the text of the first box since the last call.
    void raiseAny() {
        if (!text_.isEmpty()) throw Error(std::exchange(text_, QString()));
    }

private:
    QString text_;
    MessageBoxHandler previous_;
};

// The files a report must never replace: the settings text and the
// embedded database it names.
std::vector<KeptFile> keptFiles(const QString& settingsFile, const QByteArray& settings) {
    std::vector<KeptFile> kept = filesUsedBy(settings);
    kept.push_back({settingsFile, QStringLiteral("o texto de conexão"), {}});
    return kept;
}

// Company codes have four digits.
constexpr int kLastCompany = 9999;

// The company the options select, checked.
std::optional<double> companyOption(const Options& options) {
    if (!options.count(QStringLiteral("company"))) return std::nullopt;
    const double company = numberOption(options, QStringLiteral("company"), QStringLiteral("A empresa"));
    const QString shown = shownValue(options.at(QStringLiteral("company")));
    if (!std::isfinite(company) || company < 0)
        throw Error(QStringLiteral("A empresa deve ser um número não negativo: \"%1\".").arg(shown));
    if (company > kLastCompany || company != std::floor(company))
        throw Error(QStringLiteral("A empresa \"%1\" não existe: o código de uma empresa é um número inteiro de 0 a %2.")
                        .arg(shown).arg(kLastCompany));
    return company;
}

// The report window as a host's user would have it: the library started,
// connected with the settings text, the company selected, and the window
// opened unseen with its defaults. Everything is released on every path.
class ReportSession {
public:
    ReportSession(const QByteArray& settings, std::optional<double> company) {
        DBSyncXE(settings.constData());
        if (company) {
            SetEmpresa(*company);
            if (!EmpresaSelecionadaExiste())
                throw Error(QStringLiteral("A empresa %1 não existe no banco de dados.").arg(*company, 0, 'f', 0));
        }
        window_ = createForm<TF_RMapaRegistroPHV6>(&application().owner());
        // Shown only for its show handler, which sets the defaults.
        window_->setAttribute(Qt::WA_DontShowOnScreen);
        window_->show();
        boxes_.raiseAny();
    }
    ReportSession(const ReportSession&) = delete;
    ReportSession& operator=(const ReportSession&) = delete;

    TF_RMapaRegistroPHV6& window() { return *window_; }
    void raiseAny() { boxes_.raiseAny(); }

private:
    StartedLibrary library_;
    BoxesEndTheExport boxes_;
    std::unique_ptr<TF_RMapaRegistroPHV6> window_;
};

// The settings text the options name, read and checked.
QByteArray settingsOption(const Options& options) {
    const QByteArray settings = readSettings(options.at(QStringLiteral("settings")));
    requireEightBitSettingsText(settings);
    return settings;
}

// The production lines the user may see, as the window's list has them.
QString listLines(const Options& options) {
    const QByteArray settings = settingsOption(options);
    ReportSession session(settings, companyOption(options));
    ClientDataSet& lines = session.window().cds_LinhaProducao;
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

Exported exportReport(const Options& options) {
    const QString settingsFile = options.at(QStringLiteral("settings"));
    const QByteArray settings = settingsOption(options);
    const std::optional<double> company = companyOption(options);
    const std::vector<KeptFile> kept = keptFiles(settingsFile, settings);
    std::optional<OutputFile> pdf;
    if (options.count(QStringLiteral("output"))) pdf.emplace(options.at(QStringLiteral("output")), kept);
    std::optional<OutputFile> csv;
    if (options.count(QStringLiteral("csv"))) {
        std::vector<KeptFile> keptFromCsv = kept;
        if (pdf) {
            // Two names of one place (a link, a link to its folder) are one file, existing or not.
            if (resolvedOutputPath(options.at(QStringLiteral("csv"))) == pdf->path())
                throw Error(QStringLiteral("--csv e --output nomeiam o mesmo arquivo \"%1\".").arg(QDir::toNativeSeparators(pdf->path())));
            keptFromCsv.push_back({pdf->path(), QStringLiteral("o relatório em PDF"), {}});
        }
        csv.emplace(options.at(QStringLiteral("csv")), keptFromCsv);
    }

    std::optional<CheckedCopy> copy;
    if (pdf) copy.emplace(pdf->pending());
    QString notice;
    {
        ReportSession session(settings, company);
        TF_RMapaRegistroPHV6& window = session.window();
        chooseFromOptions(window, options);
        refuseValuesNotOffered(window);
        // The readings of the CSV are those of the run that lays the pages out.
        const PrintedReadingsRecorder printed(window);
        printToPdf(window, copy ? std::optional<QString>(copy->path()) : std::nullopt);
        session.raiseAny();
        if (csv) {
            const QByteArray text = readingsCsv(printed.readings(), FormatSettings::process());
            csv->pending().write(text.constData(), std::size_t(text.size()));
        }
        if (window.cds_Relatorio.isEmpty()) notice = window.Layout.noReadings.text;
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
// connection and one window. Progress, skipped and failed days go to `err`;
// a day that fails leaves the other days' files. Returns whether every day
// was exported or skipped, and a listed lot or chamber was found on some day.
class RangeExport {
public:
    RangeExport(const Options& options, QTextStream& out, QTextStream& err) : options_(options), out_(out), err_(err) {
        from_ = dateOption(options, QStringLiteral("from"));
        to_ = dateOption(options, QStringLiteral("to"));
        if (to_ < from_)
            throw Error(QStringLiteral("O período termina (%1) antes de começar (%2).").arg(shownDay(to_), shownDay(from_)));
        if (from_.daysTo(to_) + 1 > kMostDaysUnforced && !options.count(QStringLiteral("force")))
            throw Error(QStringLiteral("O período tem %1 dias, mais de %2: pode levar horas. Para exportá-lo mesmo assim, "
                                       "acrescente --force.").arg(from_.daysTo(to_) + 1).arg(kMostDaysUnforced));
        const QFileInfo folder(options.at(QStringLiteral("output-dir")));
        if (!folder.isDir())
            throw Error(QStringLiteral("A pasta de saída \"%1\" não existe ou não é uma pasta.")
                            .arg(QDir::toNativeSeparators(folder.filePath())));
        folder_ = QDir(folder.absoluteFilePath());
    }

    bool run() {
        const QByteArray settings = settingsOption(options_);
        const std::vector<KeptFile> kept = keptFiles(options_.at(QStringLiteral("settings")), settings);
        ReportSession session(settings, companyOption(options_));
        TF_RMapaRegistroPHV6& window = session.window();
        chooseFromOptions(window, options_);
        const QString line = QString::number(window.DBLookupComboBoxLinha->keyValue(), 'g', 15);
        const qint64 days = from_.daysTo(to_) + 1;
        // A qualification code is of every day: one that does not exist ends the export.
        window.cxDateEditDataAbate->setDate(from_);
        if (const std::optional<RefusedLine> refused = window.conferirListas();
            refused && refused->list == RefusedLine::List::Qualifications)
            throw Error(refused->message);
        bool allDone = true;
        bool listsOfferedOnSomeDay = false;
        bool skippedForValues = false;
        for (qint64 index = 1; index <= days; ++index) {
            const QDate day = from_.addDays(index - 1);
            const QString progress = QStringLiteral("dia %1 de %2: %3").arg(index).arg(days).arg(shownDay(day));
            try {
                window.cxDateEditDataAbate->setDate(day);
                // A lot or a chamber is of some days only: the other days have nothing of it to print.
                if (const std::optional<RefusedLine> refused = window.conferirListas()) {
                    err_ << progress << ", pulado: " << refused->message << Qt::endl;
                    skippedForValues = true;
                    continue;
                }
                listsOfferedOnSomeDay = true;
                const QString output = folder_.filePath(QStringLiteral("R10-%1-%2.pdf").arg(line, day.toString(Qt::ISODate)));
                if (const std::optional<int> pages = exportDay(session, output, kept)) {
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
    // A year: a longer range asks for --force.
    static constexpr qint64 kMostDaysUnforced = 366;

    static QString shownDay(const QDate& day) { return day.toString(QStringLiteral("dd/MM/yyyy")); }

    // The day's report in `output`, or nothing for a day without readings.
    static std::optional<int> exportDay(ReportSession& session, const QString& output, const std::vector<KeptFile>& kept) {
        // What sits at the name matters only for a day that prints.
        PendingFile pdf(resolvedOutputPath(output));
        CheckedCopy copy(pdf);
        const int pages = printToPdf(session.window(), copy.path());
        copy.finish();
        session.raiseAny();
        if (session.window().cds_Relatorio.isEmpty()) return std::nullopt;
        pdf.publish(checkedOutputPath(output, kept));
        return pages;
    }

    const Options& options_;
    QTextStream& out_;
    QTextStream& err_;
    QDate from_;
    QDate to_;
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
        const Options options = parseOptions(arguments);
        if (options.count(QStringLiteral("from"))) return RangeExport(options, out, err).run() ? 0 : 1;
        if (options.count(QStringLiteral("list-lines"))) {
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
