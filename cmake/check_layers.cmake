# Fails when code below the widgets includes widgets: a header of the widget
# areas of src/, or of Qt Widgets or Qt Print Support (whose headers are
# listed from WIDGET_HEADER_DIRS). WIDGET_FILES_BELOW matches the files of the
# folders below that are widgets (src/CMakeLists.txt puts them in a widget
# area). Run as a test:
#   cmake -DSOURCE_DIR=<src> -DWIDGET_HEADER_DIRS=<dir;dir> -DWIDGET_FILES_BELOW=<regex> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)

set(lower_areas platform/core platform/files platform/data platform/report hostdb session json_mapping)
set(widget_areas "platform/ui/|forms/|lookup/|reports/|library/")
set(widget_files_below "${WIDGET_FILES_BELOW}")
if(NOT widget_files_below)
  message(FATAL_ERROR "WIDGET_FILES_BELOW is not set")
endif()

set(files ${SOURCE_DIR}/platform/errors.h)
foreach(area IN LISTS lower_areas)
  file(GLOB_RECURSE found ${SOURCE_DIR}/${area}/*.h ${SOURCE_DIR}/${area}/*.cpp)
  list(APPEND files ${found})
endforeach()
list(FILTER files EXCLUDE REGEX "/(${widget_files_below})")

set(qt_widget_headers "")
foreach(dir IN LISTS WIDGET_HEADER_DIRS)
  file(GLOB names RELATIVE ${dir} ${dir}/Q*)
  list(APPEND qt_widget_headers ${names})
endforeach()
if(NOT qt_widget_headers)
  message(FATAL_ERROR "No Qt Widgets headers found in '${WIDGET_HEADER_DIRS}'")
endif()

set(faults "")
foreach(file IN LISTS files)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
    if(header MATCHES "^(${widget_areas}|${widget_files_below})"
       OR header MATCHES "^Qt(Widgets|PrintSupport)(/|$)"
       OR header IN_LIST qt_widget_headers)
      list(APPEND faults "${shown}: ${header}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "Widgets included below the widget areas:\n  ${shown}")
endif()
list(LENGTH files count)
message(STATUS "${count} files below the widgets include none")
