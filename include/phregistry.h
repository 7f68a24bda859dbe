/* The four entry points of the pH registry report plug-in (libphregistry.so,
 * phregistry.dll). Call them from the host's user-interface thread, in this
 * order: DBSyncXE; SetEmpresa any number of times; Ex_F_RMapaRegistroPHV6 any
 * number of times; LibExit; then unload the library. Errors leave the entry
 * points as C++ exceptions (std::exception; what() holds the UTF-8 message). */
#ifndef PHREGISTRY_H
#define PHREGISTRY_H

#if defined(_WIN32)
#if defined(PHREGISTRY_BUILDING)
#define PHREGISTRY_API __declspec(dllexport)
#else
#define PHREGISTRY_API __declspec(dllimport)
#endif
#if defined(_WIN64)
#define PHREGISTRY_CALL
#else
#define PHREGISTRY_CALL __stdcall
#endif
#else
#define PHREGISTRY_API __attribute__((visibility("default")))
#define PHREGISTRY_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the connection settings text (8-bit, system code page, lines of
 * NAME=VALUE: SERVER NAME, USER NAME, PASSWORD, DEFAULT COMPANY) and connects.
 * The first two arguments are ignored. */
PHREGISTRY_API void PHREGISTRY_CALL DBSyncXE(void* reserved1, void* reserved2, const char* settings);

/* Selects the company in the database session. */
PHREGISTRY_API void PHREGISTRY_CALL SetEmpresa(double company);

/* Opens the report window "R10 - Registro de pH em Meias Carcaças"; modal when
 * the low byte of `modal` is not zero. The first argument is ignored. */
PHREGISTRY_API void PHREGISTRY_CALL Ex_F_RMapaRegistroPHV6(void* reserved, unsigned int modal);

/* Frees the library's objects; nothing may be called afterwards. */
PHREGISTRY_API void PHREGISTRY_CALL LibExit(void);

#ifdef __cplusplus
}
#endif

/* Function pointer types for hosts that load the library at run time. */
typedef void(PHREGISTRY_CALL* DBSyncXEProc)(void*, void*, const char*);
typedef void(PHREGISTRY_CALL* SetEmpresaProc)(double);
typedef void(PHREGISTRY_CALL* Ex_F_RMapaRegistroPHV6Proc)(void*, unsigned int);
typedef void(PHREGISTRY_CALL* LibExitProc)(void);

#endif
