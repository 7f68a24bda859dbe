// Writes the embedded demo database of the host product.
//   phregistry-demodb --output PATH [--seed N]
// The demo account's password and the role password come from the
// environment (PHREGISTRY_DEMO_PASSWORD, PHREGISTRY_ROLE_PASSWORD).
#include "hostdb/demo_plant.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Escreve o banco de demonstração do frigorífico."));
    parser.addHelpOption();
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("Arquivo do banco."), QStringLiteral("PATH"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Semente dos dados."), QStringLiteral("N"),
                                  QStringLiteral("20261215"));
    parser.addOptions({output, seed});
    parser.process(app);

    ph::hostdb::DemoPlantOptions options;
    options.seed = parser.value(seed).toUInt();
    options.password = qEnvironmentVariable("PHREGISTRY_DEMO_PASSWORD");
    options.rolePassword = qEnvironmentVariable("PHREGISTRY_ROLE_PASSWORD");
    const QString path = parser.value(output);
    if (path.isEmpty() || options.password.isEmpty() || options.rolePassword.isEmpty()) {
        std::fprintf(stderr, "Informe --output e as variáveis PHREGISTRY_DEMO_PASSWORD e PHREGISTRY_ROLE_PASSWORD.\n");
        return 2;
    }
    QFile::remove(path);
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
        db.setDatabaseName(path);
        if (!db.open()) throw std::runtime_error("não foi possível criar o banco");
        db.transaction();
        ph::hostdb::writeDemoPlant(db, options);
        db.commit();
        db.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Erro ao escrever o banco de demonstração: %s\n", e.what());
        return 1;
    }
    std::printf("Banco de demonstração escrito em %s\n", qPrintable(path));
    return 0;
}
