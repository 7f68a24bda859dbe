/*
 * Carries a test host through the plug-in's life and counts what goes wrong. Plugin loads the
 * library and looks up its entry points through thin wrappers over each system's loader, and
 * runHostSequence drives good, reloaded and failing connections through it. The expect functions
 * turn exceptions into calls to check, which adds to one process-wide counter and lets the run go
 * on. The exit status is read from that counter, so a host returns it after its last check. A
 * library that cannot be loaded throws instead and ends the sequence.
 */
#include "host_steps.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace ph::boundary {

namespace {

int failures = 0;

// The loader's calls, as a host developer on each system writes them.
#ifdef _WIN32
void* openLibrary(const std::string& path) { return LoadLibraryA(path.c_str()); }
std::string loaderError() { return "LoadLibrary: error " + std::to_string(GetLastError()); }
void* symbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void closeLibrary(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
bool stillLoaded(const std::string& path) { return GetModuleHandleA(path.c_str()) != nullptr; }
#else
void* openLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
// dlerror() hands over the latest error and clears it, so it is read once, straight after the
// failed dlopen.
std::string loaderError() { return std::string("dlopen: ") + dlerror(); }
void* symbol(void* handle, const char* name) { return dlsym(handle, name); }
void closeLibrary(void* handle) { dlclose(handle); }
bool stillLoaded(const std::string& path) {
    // RTLD_NOLOAD loads nothing: it yields a handle only if the library is still in the process.
    // That handle adds a reference, which must be given back or the probe itself would keep the
    // library loaded.
    void* still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (still) dlclose(still);
    return still != nullptr;
}
#endif

template <typename Proc>
Proc resolve(void* handle, const char* name) {
    auto proc = reinterpret_cast<Proc>(symbol(handle, name));
    if (!proc) throw std::runtime_error(std::string("entry point not found: ") + name);
    return proc;
}

std::string settings(const std::string& server, const std::string& password) {
    return "SERVER NAME=" + server + "\r\nUSER NAME=DEMO\r\nPASSWORD=" + password + "\r\nDEFAULT COMPANY=1\r\n";
}

std::string demoPassword() {
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    const char* value = std::getenv("PHREGISTRY_DEMO_PASSWORD");
    return value ? value : "";
}

}  // namespace

Plugin::Plugin(std::string path) : path_(std::move(path)) {
    handle_ = openLibrary(path_);
    if (!handle_) throw std::runtime_error(loaderError());
    DBSyncXE = resolve<DBSyncXEProc>(handle_, "DBSyncXE");
    SetEmpresa = resolve<SetEmpresaProc>(handle_, "SetEmpresa");
    Ex_F_RMapaRegistroPHV6 = resolve<Ex_F_RMapaRegistroPHV6Proc>(handle_, "Ex_F_RMapaRegistroPHV6");
    LibExit = resolve<LibExitProc>(handle_, "LibExit");
}

Plugin::~Plugin() {
    // The handle is null after unload() or leaveLoaded(), so the library is not closed a second
    // time.
    if (handle_) closeLibrary(handle_);
}

void Plugin::unload() {
    // Needs a loaded handle. The entry point members keep their old addresses afterwards and must
    // not be called again.
    closeLibrary(handle_);
    handle_ = nullptr;
    check(!stillLoaded(path_), "the plug-in leaves the process when it is unloaded");
}

HostArguments hostArguments(int argc, char** argv) {
    if (argc != 3) throw std::runtime_error("usage: HOST PLUGIN DATABASE");
    return HostArguments{argv[1], argv[2]};
}

std::string goodSettings(const HostArguments& args) { return settings("sqlite:" + args.database, demoPassword()); }
std::string wrongPasswordSettings(const HostArguments& args) {
    // The suffix makes the password differ from the configured one, whatever the variable holds.
    return settings("sqlite:" + args.database, demoPassword() + "-errada");
}
std::string missingServerSettings() { return settings("sqlite:/nao/existe/plant.sqlite", demoPassword()); }

void check(bool condition, const std::string& what) {
    if (condition) return;
    ++failures;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
}

// The count itself would not do as a status: POSIX keeps its low eight bits, so 256 failures would
// read as 0, a success.
int exitStatus() { return failures == 0 ? 0 : 1; }

void expectError(const std::function<void()>& call, const std::string& expected, const std::string& what) {
    try {
        call();
        // check() does not throw, so this failure is not caught by the handler below.
        check(false, what + ": no error");
    } catch (const std::exception& e) {
        check(std::string(e.what()).find(expected) != std::string::npos,
              what + ": \"" + e.what() + "\" does not say \"" + expected + "\"");
    }
}

void expectSuccess(const std::function<void()>& call, const std::string& what) {
    try {
        call();
    } catch (const std::exception& e) {
        check(false, what + ": " + e.what());
    }
}

void openReportWithoutWaiting(Plugin& plugin) {
    expectSuccess([&] { plugin.Ex_F_RMapaRegistroPHV6(nullptr, 0); }, "Ex_F_RMapaRegistroPHV6 without waiting");
}

void runHostSequence(const HostArguments& args, const std::function<void(Plugin&)>& openReport,
                     const std::function<void()>& afterUnload) {
    const std::string good = goodSettings(args);
    {
        Plugin plugin(args.plugin);
        expectSuccess([&] { plugin.DBSyncXE(nullptr, nullptr, good.c_str()); }, "DBSyncXE");
        expectSuccess([&] { plugin.SetEmpresa(1); }, "SetEmpresa");
        openReport(plugin);
        expectSuccess([&] { plugin.LibExit(); }, "LibExit");
        // Has to run before unload(): the refusal comes from the library's own code, which must
        // still be in memory.
        expectError([&] { plugin.SetEmpresa(1); }, "liberada", "SetEmpresa after LibExit");
        plugin.unload();
        afterUnload();
    }
    {
        Plugin plugin(args.plugin);
        expectSuccess([&] { plugin.DBSyncXE(nullptr, nullptr, good.c_str()); }, "DBSyncXE after a reload");
        expectSuccess([&] { plugin.LibExit(); }, "LibExit after a reload");
        plugin.unload();
        afterUnload();
    }
    const struct {
        std::string settings;
        const char* expected;
    } failing[] = {
        {wrongPasswordSettings(args), "ORA-01017"},
        {missingServerSettings(), "não encontrado"},
    };
    // Each case loads the plug-in anew, so the second does not start from what the first left in
    // it.
    for (const auto& f : failing) {
        Plugin plugin(args.plugin);
        expectError([&] { plugin.DBSyncXE(nullptr, nullptr, f.settings.c_str()); }, f.expected, "failing DBSyncXE");
        expectSuccess([&] { plugin.LibExit(); }, "LibExit after a failing DBSyncXE");
        plugin.unload();
        afterUnload();
    }
}

}  // namespace ph::boundary
