#pragma once

// What every test host does with the plug-in, as a host developer would:
// load it with the system's loader, call the entry points in the host's
// order, unload it and check that it really left the process. No Qt here:
// the plain host has none of its own.
#include "phregistry.h"

#include <functional>
#include <string>

namespace ph::boundary {

// The plug-in loaded into the process; unload() closes it and checks that it
// is gone (a library that cannot leave memory cannot be loaded again fresh).
class Plugin {
public:
    explicit Plugin(std::string path);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    DBSyncXEProc DBSyncXE = nullptr;
    SetEmpresaProc SetEmpresa = nullptr;
    Ex_F_RMapaRegistroPHV6Proc Ex_F_RMapaRegistroPHV6 = nullptr;
    LibExitProc LibExit = nullptr;

    void unload();
    // The host exits with the plug-in still loaded.
    void leaveLoaded() { handle_ = nullptr; }

private:
    std::string path_;
    void* handle_ = nullptr;
};

// The command line of a test host: the plug-in and the host database.
struct HostArguments {
    std::string plugin;
    std::string database;
};
HostArguments hostArguments(int argc, char** argv);

// Settings texts for the test database: good ones, a refused password, a
// server that does not exist.
std::string goodSettings(const HostArguments& args);
std::string wrongPasswordSettings(const HostArguments& args);
std::string missingServerSettings();

// Records a failed check; the host exits with status 1 if any failed.
void check(bool condition, const std::string& what);
int exitStatus();

// Runs the call and checks that it raised an error whose text contains
// `expected`.
void expectError(const std::function<void()>& call, const std::string& expected, const std::string& what);
// Runs the call and checks that it raised nothing.
void expectSuccess(const std::function<void()>& call, const std::string& what);

// The report entry point, called without waiting: the window opens.
void openReportWithoutWaiting(Plugin& plugin);

// The host kinds' common run: load, DBSyncXE, SetEmpresa, the report (by
// `openReport`), LibExit, unload, then load, DBSyncXE, LibExit, unload again;
// then the failing DBSyncXE variants, each followed by LibExit and unload.
// `afterUnload` runs after every unload (a host serving its events).
void runHostSequence(const HostArguments& args, const std::function<void(Plugin&)>& openReport,
                     const std::function<void()>& afterUnload);

}  // namespace ph::boundary
