# 32-bit Windows, the bitness the host's stdcall entry points are declared for.
set(PH_WINDOWS_TRIPLET i686-w64-mingw32)
set(PH_WINDOWS_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/windows-common.cmake)
