# Cross-compiling for Windows with MinGW-w64's posix-thread compilers (std::thread
# and std::mutex need them). PH_WINDOWS_TRIPLET comes from the file that includes
# this one; PH_WINDOWS_PREFIX is where the cross-built Qt and SQLite are installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${PH_WINDOWS_PROCESSOR})
set(CMAKE_C_COMPILER ${PH_WINDOWS_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PH_WINDOWS_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PH_WINDOWS_TRIPLET}-windres)

# Try-compiles read the toolchain again in a project of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PH_WINDOWS_PREFIX)

# Qt's component packages find each other only inside the find root.
set(CMAKE_FIND_ROOT_PATH /usr/${PH_WINDOWS_TRIPLET} ${PH_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
