#pragma once

// The library's life as the host sees it: loading, the entry points in the
// order the host calls them, and unloading.
namespace ph::library {

class LibraryApplication;

// Module start-up, once when the host loads the library: the mapping tables,
// the application object, the data module, the two lookup dialogs, the short
// date format.
void load();
// Module finalisation, when the host unloads the library: the mapping tables
// and the application object with whatever it still owns.
void unload();

LibraryApplication& application();

// Reads the settings text and (re)connects the main connection.
void DBSyncXE(const char* settings);
// Selects the company in the database session.
void SetEmpresa(double company);
// Opens the report window; only the low byte of the modal flag counts.
void Ex_F_RMapaRegistroPHV6(unsigned int modal);
// Frees the library-wide objects before the host unloads the library.
void LibExit();

}  // namespace ph::library
