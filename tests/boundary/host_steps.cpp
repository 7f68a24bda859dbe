#include "host_steps.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace ph::boundary {

namespace {

int failures = 0;

template <typename Proc>
Proc resolve(void* handle, const char* name) {
    auto proc = reinterpret_cast<Proc>(dlsym(handle, name));
    if (!proc) throw std::runtime_error(std::string("entry point not found: ") + name);
    return proc;
}

std::string settings(const std::string& server, const std::string& password) {
    return "SERVER NAME=" + server + "\r\nUSER NAME=DEMO\r\nPASSWORD=" + password + "\r\nDEFAULT COMPANY=1\r\n";
}

std::string demoPassword() {
    const char* value = std::getenv("PHREGISTRY_DEMO_PASSWORD");
    return value ? value : "";
}

}  // namespace

Plugin::Plugin(std::string path) : path_(std::move(path)) {
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error(std::string("dlopen: ") + dlerror());
    DBSyncXE = resolve<DBSyncXEProc>(handle_, "DBSyncXE");
    SetEmpresa = resolve<SetEmpresaProc>(handle_, "SetEmpresa");
    Ex_F_RMapaRegistroPHV6 = resolve<Ex_F_RMapaRegistroPHV6Proc>(handle_, "Ex_F_RMapaRegistroPHV6");
    LibExit = resolve<LibExitProc>(handle_, "LibExit");
}

Plugin::~Plugin() {
    if (handle_) dlclose(handle_);
}

void Plugin::unload() {
    dlclose(handle_);
    handle_ = nullptr;
    void* still = dlopen(path_.c_str(), RTLD_NOW | RTLD_NOLOAD);
    check(still == nullptr, "the plug-in leaves the process when it is unloaded");
    if (still) dlclose(still);
}

HostArguments hostArguments(int argc, char** argv) {
    if (argc != 3) throw std::runtime_error("usage: HOST PLUGIN DATABASE");
    return HostArguments{argv[1], argv[2]};
}

std::string goodSettings(const HostArguments& args) { return settings("sqlite:" + args.database, demoPassword()); }
std::string wrongPasswordSettings(const HostArguments& args) {
    return settings("sqlite:" + args.database, demoPassword() + "-errada");
}
std::string missingServerSettings() { return settings("sqlite:/nao/existe/plant.sqlite", demoPassword()); }

void check(bool condition, const std::string& what) {
    if (condition) return;
    ++failures;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
}

int exitStatus() { return failures == 0 ? 0 : 1; }

void expectError(const std::function<void()>& call, const std::string& expected, const std::string& what) {
    try {
        call();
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
    for (const auto& f : failing) {
        Plugin plugin(args.plugin);
        expectError([&] { plugin.DBSyncXE(nullptr, nullptr, f.settings.c_str()); }, f.expected, "failing DBSyncXE");
        expectSuccess([&] { plugin.LibExit(); }, "LibExit after a failing DBSyncXE");
        plugin.unload();
        afterUnload();
    }
}

}  // namespace ph::boundary
