// The demo host: loads the plug-in as the host product does, hands it the
// connection settings and calls the entry points in the host's order.
//   phregistry-host --library PATH --settings FILE [--company N] [--modal]
#include "phregistry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QLibrary>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <exception>

namespace {

template <typename Proc>
Proc resolve(QLibrary& library, const char* name) {
    auto proc = reinterpret_cast<Proc>(library.resolve(name));
    if (!proc) throw std::runtime_error(std::string("entry point not found: ") + name);
    return proc;
}

void step(const char* text) { std::printf("host: %s\n", text), std::fflush(stdout); }

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A Brazilian host speaks Portuguese in Qt's own dialogs (the printer
    // dialog among them); the library leaves a host's translations alone.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Programa hospedeiro de demonstração do relatório R10."));
    parser.addHelpOption();
    const QCommandLineOption libraryOption(QStringLiteral("library"), QStringLiteral("A biblioteca."),
                                           QStringLiteral("PATH"));
    const QCommandLineOption settingsOption(QStringLiteral("settings"),
                                            QStringLiteral("Arquivo com o texto de conexão."), QStringLiteral("FILE"));
    const QCommandLineOption companyOption(QStringLiteral("company"), QStringLiteral("Empresa para SetEmpresa."),
                                           QStringLiteral("N"));
    const QCommandLineOption modalOption(QStringLiteral("modal"), QStringLiteral("Abre o relatório modal."));
    parser.addOptions({libraryOption, settingsOption, companyOption, modalOption});
    parser.process(app);

    double company = 0;
    if (parser.isSet(companyOption)) {
        bool numeric = false;
        company = parser.value(companyOption).toDouble(&numeric);
        if (!numeric) {
            std::fprintf(stderr, "host: a empresa de --company deve ser um número: %s\n",
                         qPrintable(parser.value(companyOption)));
            return 2;
        }
    }

    QFile settingsFile(parser.value(settingsOption));
    if (!settingsFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "host: não foi possível ler o texto de conexão %s\n", qPrintable(settingsFile.fileName()));
        return 2;
    }
    const QByteArray settings = settingsFile.readAll();

    QLibrary library(parser.value(libraryOption));
    if (!library.load()) {
        std::fprintf(stderr, "host: %s\n", qPrintable(library.errorString()));
        return 2;
    }
    int status = 0;
    try {
        const auto dbSync = resolve<DBSyncXEProc>(library, "DBSyncXE");
        const auto setEmpresa = resolve<SetEmpresaProc>(library, "SetEmpresa");
        const auto openReport = resolve<Ex_F_RMapaRegistroPHV6Proc>(library, "Ex_F_RMapaRegistroPHV6");
        const auto libExit = resolve<LibExitProc>(library, "LibExit");

        // The host's order holds also when a call fails: LibExit comes before
        // the unload in every case.
        try {
            step("DBSyncXE");
            dbSync(nullptr, nullptr, settings.constData());
            if (parser.isSet(companyOption)) {
                step("SetEmpresa");
                setEmpresa(company);
            }
            step("Ex_F_RMapaRegistroPHV6");
            try {
                openReport(nullptr, parser.isSet(modalOption) ? 1u : 0u);
                // Without a screen nobody could close the window: show it and go on.
                if (!parser.isSet(modalOption)) {
                    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
                        QCoreApplication::processEvents();
                    else app.exec();
                }
            } catch (const std::exception& e) {
                std::printf("host: the report reported: %s\n", e.what());
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "host: erro: %s\n", e.what());
            status = 1;
        }
        step("LibExit");
        libExit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "host: erro: %s\n", e.what());
        status = 1;
    }
    step("unload");
    library.unload();
    std::printf("host: textos do Qt: %s\n", qPrintable(QCoreApplication::translate("QPrintDialog", "Print")));
    return status;
}
