#include "library/library.h"

#include "json_mapping/de_dados_para_json.h"
#include "library/library_application.h"
#include "library/settings_text.h"
#include "lookup/pesquisa_global7.h"
#include "lookup/pesquisa_global7_report.h"
#include "platform/core/fonts.h"
#include "platform/core/format_settings.h"
#include "platform/data/oracle_options.h"
#include "platform/errors.h"
#include "platform/ui/message_box.h"
#include "reports/ph_registry/f_rmapa_registro_ph_v6.h"
#include "session/global_library.h"
#include "session/server_routines.h"

#include <QPixmapCache>

#include <memory>
#include <utility>

namespace ph::library {

namespace {

const QString kDefaultCompany = QStringLiteral("DEFAULT COMPANY");

// Whether LibExit has released the library-wide objects; nothing but unload
// may follow.
bool released = false;

// Whether start-up waits for the first entry point (see deferLoadToFirstCall).
bool loadDeferred = false;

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

// LibExit's order: the two dialogs, then the data module.
void releaseLibraryWideObjects() {
    release(F_PesquisaGlobal7);
    release(F_PesquisaGlobal7Report);
    release(Global_Library);
}

// Every entry point but LibExit starts with this.
void requireStarted() {
    if (released)
        throw Error(QStringLiteral(
            "A biblioteca de relatórios já foi liberada (LibExit): carregue-a de novo antes de usá-la."));
    if (!loadDeferred || libraryApplicationHolder()) return;
    try {
        load();
    } catch (...) {
        unload();
        throw;
    }
}

}  // namespace

LibraryApplication& application() {
    if (!libraryApplicationHolder()) throw Error(QStringLiteral("A biblioteca de relatórios não foi carregada."));
    return *libraryApplicationHolder();
}

void load() {
    released = false;
    BuildMappingTables();
    libraryApplicationHolder() = std::make_unique<LibraryApplication>(releaseLibraryWideObjects);
    substituteFonts();
    Global_Library = new TGlobal_Library(&application().objectOwner());
    // The lookups' data sets run on the data module's main connection. A
    // console host has no widgets: its entry points that need windows say so.
    if (application().windowSupport() != WindowSupport::None) {
        F_PesquisaGlobal7 = ph::createForm<TF_PesquisaGlobal7>(&application().owner()).release();
        F_PesquisaGlobal7Report = ph::createForm<TF_PesquisaGlobal7Report>(&application().owner()).release();
    }
    FormatSettings::process().shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

void unload() {
    ReleaseMappingTables();
    // If LibExit was not called, these go with their owner.
    F_PesquisaGlobal7 = nullptr;
    F_PesquisaGlobal7Report = nullptr;
    Global_Library = nullptr;
    libraryApplicationHolder().reset();
    removeFontSubstitutes();
    setFilesInUse({});
    // Qt's pixmap cache cannot tell the library's entries (its icons in each
    // state, style pieces drawn in its windows' palettes) from the host's:
    // emptied, the host's are drawn again when next needed.
    QPixmapCache::clear();
}

void deferLoadToFirstCall() { loadDeferred = true; }

void DBSyncXE(const char* settings) {
    requireStarted();
    application().objectOwner();
    if (settings) requireEightBitSettingsText(settings);
    const QString text = decodeSettingsText(settings);
    const ConnectionSettings values = readConnectionSettings(text);
    // Checked whatever the database: a wrong value is wrong before it matters.
    if (!values.prefetchRows.isEmpty()) prefetchRowsOf(values.prefetchRows);
    // No window's Salvar PDF or print to file may replace them.
    setFilesInUse(settings ? filesUsedBy(settings) : std::vector<KeptFile>());
    Connection& connection = mainConnection();
    connection.setDatabase(values.serverName);
    connection.setUserName(values.userName);
    connection.setPassword(values.password);
    if (values.defaultCompany.isEmpty()) connection.removeParam(kDefaultCompany);
    else connection.setParam(kDefaultCompany, values.defaultCompany);
    // Written only when it changes: a write reconnects.
    const QString prefetch = QLatin1String(kPrefetchRowsParam);
    if (values.prefetchRows.isEmpty()) connection.removeParam(prefetch);
    else if (values.prefetchRows != connection.param(prefetch)) connection.setParam(prefetch, values.prefetchRows);
    if (values.serverName.trimmed().isEmpty()) {
        connection.close();
        throw DatabaseError(missingServerNameText(text));
    }
    connection.open();
}

void SetEmpresa(double company) {
    requireStarted();
    globalLibrary().SetEmpresa(company);
}

void Ex_F_RMapaRegistroPHV6(unsigned int modal) {
    requireStarted();
    application().requireWindows((modal & 0xFFu) != 0);
    std::unique_ptr<TF_RMapaRegistroPHV6> window = createForm<TF_RMapaRegistroPHV6>(&application().owner());
    F_RMapaRegistroPHV6 = window.get();
    if ((modal & 0xFFu) == 0) {
        // Lives with the library's application object; closing only hides it.
        window.release()->show();
        return;
    }
    // The server's clock first, then the computer's: the round trip to the
    // server must not count against the tolerance.
    const QDateTime server = DataHoraServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!serverClockAgrees(server, local)) {
        showMessageBox({QMessageBox::Warning, QString(),
                        QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                        QMessageBox::Ok});
        return;
    }
    window->exec();
}

bool serverClockAgrees(const QDateTime& server, const QDateTime& local) {
    constexpr double kTolerance = 0.125;  // days: 3 hours
    const double serverDays = dateTimeToDays(server);
    const double localDays = dateTimeToDays(local);
    return !(serverDays - kTolerance > localDays || serverDays + kTolerance < localDays);
}

void LibExit() {
    releaseLibraryWideObjects();
    setFilesInUse({});
    if (libraryApplicationHolder()) libraryApplicationHolder()->removeTranslator();
    released = true;
    if (loadDeferred) unload();
}

}  // namespace ph::library
