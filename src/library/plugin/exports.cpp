// The plug-in's only visible symbols: thin forwards to the library.
#define PHREGISTRY_BUILDING
#include "phregistry.h"

#include "library/library.h"

extern "C" {

// Gives the host entry points with C linkage that hold no state: unnamed pointer arguments are
// dropped, the others reach the library's function of the same name unchanged.
PHREGISTRY_API void PHREGISTRY_CALL DBSyncXE(void*, void*, const char* settings) { ph::library::DBSyncXE(settings); }

PHREGISTRY_API void PHREGISTRY_CALL SetEmpresa(double company) { ph::library::SetEmpresa(company); }

PHREGISTRY_API void PHREGISTRY_CALL Ex_F_RMapaRegistroPHV6(void*, unsigned int modal) {
    ph::library::Ex_F_RMapaRegistroPHV6(modal);
}

PHREGISTRY_API void PHREGISTRY_CALL LibExit(void) { ph::library::LibExit(); }
}
