# cmake -DSOURCES=<core .cpp files, |-separated> -DPROGRAM=<a test linked with the core only>
#       -P layers.cmake
# Holds the line between a core library and the windows above it: core files include only core
# headers and no QtGui/QtWidgets header, and a program built on the core alone loads neither
# library.
cmake_minimum_required(VERSION 3.18)
string(REPLACE "|" ";" SOURCES "${SOURCES}")
foreach(source IN LISTS SOURCES)
    get_filename_component(name ${source} NAME_WE)
    get_filename_component(dir ${source} DIRECTORY)
    list(APPEND core_headers "${name}.h")
    list(APPEND core_files ${source})
    if(EXISTS ${dir}/${name}.h)
        list(APPEND core_files ${dir}/${name}.h)
    endif()
endforeach()

set(failures "")
foreach(file IN LISTS core_files)
    file(STRINGS ${file} includes REGEX "^#include ")
    foreach(line IN LISTS includes)
        if(line MATCHES "^#include \"([^\"]+)\"" AND NOT CMAKE_MATCH_1 IN_LIST core_headers)
            string(APPEND failures "${file}: ${line} is not a core header\n")
        elseif(line MATCHES "Qt(Gui|Widgets)/")
            string(APPEND failures "${file}: ${line} is a window header\n")
        endif()
    endforeach()
endforeach()

execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE linked RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    string(APPEND failures "ldd ${PROGRAM} failed\n")
elseif(linked MATCHES "libQt5(Gui|Widgets)")
    string(APPEND failures "${PROGRAM} loads libQt5${CMAKE_MATCH_1}\n")
endif()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
list(LENGTH core_files checked)
message(STATUS "${checked} core files and ${PROGRAM} checked")
