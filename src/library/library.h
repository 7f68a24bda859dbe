#pragma once

#include <QDateTime>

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
// For systems that run a library's start-up under their loader lock
// (Windows), where making the application, its windows or COM objects may
// deadlock the host: load() then runs at the first entry point, and LibExit
// also does unload()'s work, both on the host's thread.
void deferLoadToFirstCall();

LibraryApplication& application();

// Reads the settings text and (re)connects the main connection.
void DBSyncXE(const char* settings);
// Selects the company in the database session.
void SetEmpresa(double company);
// Opens a new report window: without waiting, or modally once the server's
// clock is found within 3 hours of the computer's; only the low byte of the
// modal flag counts. A modal window is freed before the call returns.
void Ex_F_RMapaRegistroPHV6(unsigned int modal);
// Whether the two clocks are within 3 hours of each other, bounds included.
bool serverClockAgrees(const QDateTime& server, const QDateTime& local);
// Frees the library-wide objects before the host unloads the library.
void LibExit();

}  // namespace ph::library
