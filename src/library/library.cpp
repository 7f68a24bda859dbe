#include "library/library.h"

#include "json_mapping/de_dados_para_json.h"
#include "library/library_application.h"
#include "library/settings_text.h"
#include "lookup/pesquisa_global7.h"
#include "lookup/pesquisa_global7_report.h"
#include "platform/errors.h"
#include "platform/ui/fonts.h"
#include "platform/ui/format_settings.h"
#include "session/global_library.h"

#include <memory>
#include <utility>

namespace ph::library {

namespace {

const QString kDefaultCompany = QStringLiteral("DEFAULT COMPANY");

// A function-local static, made during load after the module's own objects,
// so that it is still there when the module is finalised.
std::unique_ptr<LibraryApplication>& libraryApplicationHolder() {
    static std::unique_ptr<LibraryApplication> holder;
    return holder;
}

// Frees a library-wide object, clearing its global reference first.
template <typename T>
void release(T*& reference) {
    std::unique_ptr<T> object(std::exchange(reference, nullptr));
}

}  // namespace

LibraryApplication& application() {
    if (!libraryApplicationHolder()) throw Error(QStringLiteral("A biblioteca de relatórios não foi carregada."));
    return *libraryApplicationHolder();
}

void load() {
    BuildMappingTables();
    libraryApplicationHolder() = std::make_unique<LibraryApplication>();
    substituteFonts();
    Global_Library = new TGlobal_Library(&application().owner());
    // The lookups' data sets run on the data module's main connection.
    F_PesquisaGlobal7 = ph::createForm<TF_PesquisaGlobal7>(&application().owner()).release();
    F_PesquisaGlobal7Report = ph::createForm<TF_PesquisaGlobal7Report>(&application().owner()).release();
    FormatSettings::process().shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

void unload() {
    ReleaseMappingTables();
    // If LibExit was not called, these go with their owner.
    F_PesquisaGlobal7 = nullptr;
    F_PesquisaGlobal7Report = nullptr;
    Global_Library = nullptr;
    libraryApplicationHolder().reset();
}

void DBSyncXE(const char* settings) {
    application().owner();
    const ConnectionSettings values = readConnectionSettings(decodeSettingsText(settings));
    Connection& connection = mainConnection();
    connection.setDatabase(values.serverName);
    connection.setUserName(values.userName);
    connection.setPassword(values.password);
    if (values.defaultCompany.isEmpty()) connection.removeParam(kDefaultCompany);
    else connection.setParam(kDefaultCompany, values.defaultCompany);
    connection.open();
}

void SetEmpresa(double company) {
    globalLibrary().SetEmpresa(company);
}

void Ex_F_RMapaRegistroPHV6(unsigned int) {
    throw Error(QStringLiteral(
        "O relatório \"R10 - Registro de pH em Meias Carcaças\" ainda não está disponível nesta versão da biblioteca."));
}

void LibExit() {
    release(F_PesquisaGlobal7);
    release(F_PesquisaGlobal7Report);
    release(Global_Library);
}

}  // namespace ph::library
