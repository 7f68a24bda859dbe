#include "library/report_export.h"

#include "library/library.h"
#include "library/library_application.h"
#include "platform/errors.h"
#include "platform/report/print_dialog.h"
#include "platform/ui/form.h"
#include "reports/ph_registry/f_rmapa_registro_ph_v6.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTextStream>

#include <filesystem>
#include <map>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace ph::library {

namespace {

const char* const kUsage =
    "Uso: phregistry-export --settings ARQUIVO --output SAIDA.pdf [opções]\n"
    "Imprime o relatório \"R10 - Registro de pH em Meias Carcaças\" em um arquivo PDF.\n"
    "\n"
    "  --settings ARQUIVO        texto de conexão, como o sistema o passa à biblioteca\n"
    "  --output SAIDA.pdf        arquivo PDF a gravar\n"
    "  --company N               empresa selecionada na sessão\n"
    "  --line ID                 linha de produção (padrão: a primeira da lista)\n"
    "  --date DD/MM/AAAA         data do abate (padrão: hoje)\n"
    "  --situation 0|1|2         0 Conforme, 1 Não Conforme, 2 Todas (padrão)\n"
    "  --qualifications A,B      habilitações, uma por linha da lista\n"
    "  --lots 12,15              lotes\n"
    "  --chambers 3,4            câmaras\n"
    "  --help                    mostra esta ajuda\n";

const QStringList kValueOptions = {QStringLiteral("settings"), QStringLiteral("output"), QStringLiteral("company"),
                                   QStringLiteral("line"),     QStringLiteral("date"),   QStringLiteral("situation"),
                                   QStringLiteral("qualifications"), QStringLiteral("lots"), QStringLiteral("chambers")};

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
            throw UsageError(QStringLiteral("Argumento inesperado: %1").arg(argument));
        QString name = argument.mid(2);
        std::optional<QString> value;
        if (const int equals = int(name.indexOf(QLatin1Char('='))); equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        if (name == QStringLiteral("help")) {
            options[name] = QString();
            continue;
        }
        if (!kValueOptions.contains(name)) throw UsageError(QStringLiteral("Opção desconhecida: --%1").arg(name));
        if (!value) {
            if (i + 1 >= arguments.size()) throw UsageError(QStringLiteral("Falta o valor da opção --%1.").arg(name));
            value = arguments[++i];
        }
        if (options.count(name)) throw UsageError(QStringLiteral("A opção --%1 foi dada mais de uma vez.").arg(name));
        options[name] = *value;
    }
    for (const char* required : {"settings", "output"}) {
        if (!options.count(QString::fromLatin1(required)))
            throw UsageError(QStringLiteral("Falta a opção --%1.").arg(QString::fromLatin1(required)));
    }
    return options;
}

double numberOption(const Options& options, const QString& name, const QString& what) {
    bool ok = false;
    const double value = options.at(name).trimmed().toDouble(&ok);
    if (!ok) throw Error(QStringLiteral("%1 deve ser um número: \"%2\".").arg(what, options.at(name)));
    return value;
}

QByteArray readSettings(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o texto de conexão \"%1\": %2").arg(fileName, file.errorString()));
    return file.readAll();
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

// Sets the window's controls as the options name them, as a user would.
void chooseFromOptions(TF_RMapaRegistroPHV6& window, const Options& options) {
    if (options.count(QStringLiteral("line"))) {
        const double line = numberOption(options, QStringLiteral("line"), QStringLiteral("A linha de produção"));
        window.DBLookupComboBoxLinha->setKeyValue(line);
        if (window.DBLookupComboBoxLinha->currentIndex() < 0)
            throw Error(QStringLiteral("A linha de produção %1 não está na lista da empresa.").arg(options.at(QStringLiteral("line"))));
        window.DBLookupComboBoxLinhaCloseUp(window.DBLookupComboBoxLinha);
    }
    if (options.count(QStringLiteral("date"))) {
        const QDate date = QDate::fromString(options.at(QStringLiteral("date")), QStringLiteral("dd/MM/yyyy"));
        if (!date.isValid())
            throw Error(QStringLiteral("Data do abate inválida: \"%1\" (use DD/MM/AAAA).").arg(options.at(QStringLiteral("date"))));
        window.cxDateEditDataAbate->setDate(date);
    }
    if (options.count(QStringLiteral("situation"))) {
        const QString situation = options.at(QStringLiteral("situation")).trimmed();
        if (situation != QStringLiteral("0") && situation != QStringLiteral("1") && situation != QStringLiteral("2"))
            throw Error(QStringLiteral("Situação inválida: \"%1\" (use 0, 1 ou 2).").arg(situation));
        window.rgSituacao->setItemIndex(situation.toInt());
    }
    const std::pair<const char*, Memo*> lists[] = {
        {"qualifications", window.edtDestinos}, {"lots", window.edtLote}, {"chambers", window.edtCamara}};
    for (const auto& [name, list] : lists) {
        const auto given = options.find(QString::fromLatin1(name));
        if (given != options.end()) list->setPlainText(given->second.split(QLatin1Char(',')).join(QLatin1Char('\n')));
    }
}

// Prints the report through the window's Imprime path into `fileName`.
void printToPdf(TF_RMapaRegistroPHV6& window, const QString& fileName) {
    bool printed = false;
    auto previous = report::PrintDialog::setHandler([&](QPrinter& printer, int, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fileName);
        printed = true;
        return true;
    });
    const auto restore = qScopeGuard([&] { report::PrintDialog::setHandler(std::move(previous)); });
    window.B_Imprime->OnClick(window.B_Imprime);
    if (!printed) throw Error(QStringLiteral("O relatório não foi impresso."));
}

// A temporary file is private to its owner; the report takes the permissions
// of the file it replaces, or those the user's new files get.
void giveOutputPermissions(const std::filesystem::path& partial, const std::filesystem::path& output) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::perms wanted = fs::status(output, ignored).permissions();
    if (wanted == fs::perms::unknown) {
#ifdef Q_OS_UNIX
        const mode_t mask = ::umask(0);
        ::umask(mask);
        wanted = fs::perms(0666 & ~mask);
#else
        return;
#endif
    }
    fs::permissions(partial, wanted, ignored);
}

// The file written, and what the report had to say about its data.
struct Exported {
    QString output;
    QString notice;
};

Exported exportReport(const Options& options) {
    const QString output = QFileInfo(options.at(QStringLiteral("output"))).absoluteFilePath();
    const QByteArray settings = readSettings(options.at(QStringLiteral("settings")));
    std::optional<double> company;
    if (options.count(QStringLiteral("company")))
        company = numberOption(options, QStringLiteral("company"), QStringLiteral("A empresa"));

    // Written beside the output and renamed over it only once complete.
    QTemporaryFile partial(QFileInfo(output).dir().filePath(QStringLiteral(".phregistry-export-XXXXXX.pdf")));
    if (!partial.open())
        throw Error(QStringLiteral("Não foi possível gravar em \"%1\": %2").arg(QFileInfo(output).path(), partial.errorString()));
    partial.close();

    StartedLibrary library;
    DBSyncXE(settings.constData());
    if (company) SetEmpresa(*company);
    std::unique_ptr<TF_RMapaRegistroPHV6> window = createForm<TF_RMapaRegistroPHV6>(&application().owner());
    // Shown only for its show handler, which sets the defaults.
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
    chooseFromOptions(*window, options);
    printToPdf(*window, partial.fileName());
    const QString notice = window->cds_Relatorio.isEmpty() ? window->Layout.noReadings.text : QString();
    window.reset();

    const std::filesystem::path partialPath = QFile::encodeName(partial.fileName()).toStdString();
    const std::filesystem::path outputPath = QFile::encodeName(output).toStdString();
    giveOutputPermissions(partialPath, outputPath);
    std::error_code failed;
    std::filesystem::rename(partialPath, outputPath, failed);
    if (failed)
        throw Error(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(output, QString::fromLocal8Bit(failed.message())));
    partial.setAutoRemove(false);
    return {output, notice};
}

}  // namespace

int runReportExport(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    try {
        const Options options = arguments.contains(QStringLiteral("--help")) ? Options{{QStringLiteral("help"), {}}}
                                                                            : parseOptions(arguments);
        if (options.count(QStringLiteral("help"))) {
            out << kUsage;
            return 0;
        }
        const Exported exported = exportReport(options);
        if (!exported.notice.isEmpty()) err << "phregistry-export: " << exported.notice << '\n';
        out << exported.output << '\n';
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
