// Start-up when the host loads the plug-in, release when it unloads it.
#include "library/library.h"

namespace {

// Nothing may escape into the host's loader: a start-up that fails leaves the
// library unloaded, and its entry points say so.
struct Module {
    Module() {
        try {
            ph::library::load();
        } catch (...) {
            ph::library::unload();
        }
    }
    ~Module() { ph::library::unload(); }
};

const Module module;

}  // namespace
