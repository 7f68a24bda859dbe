// Writes the embedded demo database of the host product.
//   phregistry-demodb --output PATH [--seed N] [--date DD/MM/YYYY] [--days N]
//                     [--chambers N] [--readings N]
// By default one slaughter day, today, of a mid-size plant. The demo
// account's password and the role password come from the environment
// (PHREGISTRY_DEMO_PASSWORD, PHREGISTRY_ROLE_PASSWORD).
#include "hostdb/demo_plant.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <cstdio>
#include <exception>
#include <optional>

namespace {

// toInt sets ok to false for text that isn't a whole number or doesn't fit an int, so "abc", "2.5"
// and "3000000000" give nullopt, as do "0" and "-3", which parse but fail the range test. "12"
// gives 12.
std::optional<int> positiveNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value > 0 ? std::optional<int>(value) : std::nullopt;
}

// Tries day/month/year first and ISO second, so "05/03/2024" and "2024-03-05" both give 5 March
// 2024. Text that fits neither comes back as an invalid QDate, which the caller has to test with
// isValid.
QDate dateOption(const QString& text) {
    QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid()) date = QDate::fromString(text, Qt::ISODate);
    return date;
}

// Returns the exit status so that main can print and leave in one statement. Status 2 means
// rejected arguments or environment; a failed write gives 1.
int usage(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QGuiApplication is constructed, because that is when Qt picks its
    // platform plugin. With offscreen no display is needed; a value already set in the environment
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The defaults are turned into option text below, so an omitted option goes through the same
    // parsing and checks as a typed one.
    const ph::hostdb::DemoPlantOptions defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Escreve o banco de demonstração do frigorífico."));
    parser.addHelpOption();
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("Arquivo do banco."),
                                    QStringLiteral("PATH"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Semente dos dados."), QStringLiteral("N"),
                                  QString::number(defaults.seed));
    const QCommandLineOption date(QStringLiteral("date"), QStringLiteral("Último dia de abate (padrão: hoje)."),
                                  QStringLiteral("DD/MM/YYYY"),
                                  defaults.slaughterDate.toString(QStringLiteral("dd/MM/yyyy")));
    const QCommandLineOption days(QStringLiteral("days"), QStringLiteral("Dias de abate até a data."),
                                  QStringLiteral("N"), QString::number(defaults.days));
    const QCommandLineOption chambers(QStringLiteral("chambers"),
                                      QStringLiteral("Câmaras de resfriamento abertas por dia na linha principal."),
                                      QStringLiteral("N"), QString::number(defaults.chambers));
    const QCommandLineOption readings(QStringLiteral("readings"),
                                      QStringLiteral("Leituras de pH (meias carcaças) por dia na linha principal."),
                                      QStringLiteral("N"), QString::number(defaults.readings));
    parser.addOptions({output, seed, date, days, chambers, readings});
    // process() ends the program itself on --help or an unknown option, so the code below only
    // sees a command line that parsed.
    parser.process(app);

    ph::hostdb::DemoPlantOptions options;
    bool seedOk = false;
    options.seed = parser.value(seed).toUInt(&seedOk);
    options.slaughterDate = dateOption(parser.value(date));
    const std::optional<int> dayCount = positiveNumber(parser.value(days));
    const std::optional<int> chamberCount = positiveNumber(parser.value(chambers));
    const std::optional<int> readingCount = positiveNumber(parser.value(readings));
    if (!seedOk || !options.slaughterDate.isValid() || !dayCount || !chamberCount || !readingCount)
        return usage(
            "Opção inválida: --seed, --days, --chambers e --readings são números positivos; --date é DD/MM/AAAA.");
    // The optionals may be dereferenced only after the check above has ruled out nullopt.
    options.days = *dayCount;
    options.chambers = *chamberCount;
    options.readings = *readingCount;
    // An unset variable reads as an empty string, so the isEmpty test below covers both unset and
    // empty.
    options.password = qEnvironmentVariable("PHREGISTRY_DEMO_PASSWORD");
    options.rolePassword = qEnvironmentVariable("PHREGISTRY_ROLE_PASSWORD");
    const QString path = parser.value(output);
    if (path.isEmpty() || options.password.isEmpty() || options.rolePassword.isEmpty())
        return usage("Informe --output e as variáveis PHREGISTRY_DEMO_PASSWORD e PHREGISTRY_ROLE_PASSWORD.");

    // SQLite would open an existing file and keep its contents, so the old one is removed first.
    // This comes after the checks, so a rejected command line leaves the existing file alone.
    QFile::remove(path);
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
        db.setDatabaseName(path);
        // open() reports failure by returning false; throwing sends it down the same path as an
        // exception from writeDemoPlant.
        if (!db.open()) throw std::runtime_error("não foi possível criar o banco");
        ph::hostdb::writeDemoPlant(db, options);
        db.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Erro ao escrever o banco de demonstração: %s\n", e.what());
        // Removes what was written before the failure, so a partial database isn't left at the
        // output path.
        QFile::remove(path);
        return 1;
    }
    std::printf("Banco de demonstração escrito em %s (%d dia(s) até %s, %d câmaras, %d leituras por dia)\n",
                qPrintable(path), options.days,
                qPrintable(options.slaughterDate.toString(QStringLiteral("dd/MM/yyyy"))), options.chambers,
                options.readings);
    return 0;
}
