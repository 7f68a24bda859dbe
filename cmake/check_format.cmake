# Fails when a C++ file of the project is not as .clang-format lays it out.
# The files are listed when the test runs, so a new file is checked too.
#   cmake -DSOURCE_DIR=<project> -DCLANG_FORMAT=<program> -P check_format.cmake
cmake_minimum_required(VERSION 3.25)

set(files "")
foreach(area src host include tests bench fuzz)
  file(GLOB_RECURSE found ${SOURCE_DIR}/${area}/*.h ${SOURCE_DIR}/${area}/*.cpp)
  list(APPEND files ${found})
endforeach()
if(NOT files)
  message(FATAL_ERROR "No C++ files under ${SOURCE_DIR}")
endif()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
  RESULT_VARIABLE result ERROR_VARIABLE complaints)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Not formatted (clang-format -i on these files):\n${complaints}")
endif()
