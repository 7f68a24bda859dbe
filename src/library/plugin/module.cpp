// Start-up when the host loads the plug-in, release when it unloads it.
#include "library/library.h"

namespace {

struct Module {
    Module() { ph::library::load(); }
    ~Module() { ph::library::unload(); }
};

const Module module;

}  // namespace
