# cmake -DTOOL=<validator> -DPACKAGE=<Debian package> [-DARGS=<a,b>] -DFILE=<file> -P Validate.cmake
# Runs a desktop validator on an installed file. Without the validator on this machine the test is skipped,
# saying so (ctest matches the "skipped:" line); scripts/install-deps installs it.
cmake_minimum_required(VERSION 3.25)
find_program(tool ${TOOL})
if(NOT tool)
    message(STATUS "skipped: ${TOOL} is not installed (Debian package ${PACKAGE}; scripts/install-deps installs it)")
    return()
endif()
string(REPLACE "," ";" args "${ARGS}")
execute_process(COMMAND ${tool} ${args} ${FILE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
# desktop-file-validate exits 0 after printing warnings; a warning fails here as well
if(NOT rc EQUAL 0 OR (TOOL STREQUAL "desktop-file-validate" AND NOT "${out}${err}" STREQUAL ""))
    message(FATAL_ERROR "${TOOL} refuses ${FILE} (${rc}):\n${out}\n${err}")
endif()
message(STATUS "${TOOL}: ${FILE} is valid\n${out}")
