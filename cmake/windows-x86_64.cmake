# 64-bit Windows.
set(PH_WINDOWS_TRIPLET x86_64-w64-mingw32)
set(PH_WINDOWS_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/windows-common.cmake)
