# cmake -DBUILD_DIR=<build> -DROOT=<scratch> -DVERSION=<x.y.z> -P InstalledTree.cmake
# Installs the game from BUILD_DIR into a prefix under ROOT, moves the whole tree to another folder (the
# prefix the build was configured for is never used), and starts it from there: `--version` names the game's
# version and its libraries, and a headless run loads the town from the moved tree's own content.
cmake_minimum_required(VERSION 3.25)
set(app org.kelmirad.Kelmirad)
file(REMOVE_RECURSE ${ROOT})
file(MAKE_DIRECTORY ${ROOT})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${ROOT}/staged
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()
file(RENAME ${ROOT}/staged ${ROOT}/moved)
set(prefix ${ROOT}/moved)

foreach(f bin/kelmirad share/kelmirad/town/layout.json share/kelmirad/menu share/kelmirad/prompts/prompts.json
          share/kelmirad/cutscenes/cutscenes.json share/applications/${app}.desktop share/metainfo/${app}.metainfo.xml
          share/icons/hicolor/48x48/apps/${app}.png share/icons/hicolor/128x128/apps/${app}.png
          share/icons/hicolor/256x256/apps/${app}.png share/icons/hicolor/scalable/apps/${app}.svg)
    if(NOT EXISTS ${prefix}/${f})
        message(FATAL_ERROR "the install has no ${f}")
    endif()
endforeach()
if(EXISTS ${prefix}/share/kelmirad/scripts)
    message(FATAL_ERROR "the QA scripts were installed with the content")
endif()

execute_process(COMMAND ${prefix}/bin/kelmirad --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^kelmirad ${VERSION}\n")
    message(FATAL_ERROR "--version exited with ${rc} and printed:\n${out}\n${err}")
endif()
foreach(library "SDL2" "Bullet" "OpenAL" "SQLite" "libcurl" "Dear ImGui" "Recast/Detour")
    if(NOT out MATCHES "\n  ${library} [^\n]*[0-9]")
        message(FATAL_ERROR "--version gives no version of ${library}:\n${out}")
    endif()
endforeach()

# the run must say it plays the moved tree's content, and the town must load and stand from it
file(WRITE ${ROOT}/visit.script "scene 2\nexpect-log content: ${prefix}/share/kelmirad\nexpect-log scene 2 loaded\n"
                                "dump Player_start\nwait 0.5\nquit\n")
execute_process(COMMAND ${prefix}/bin/kelmirad --headless --seed 1 --offline --quiet --data-dir ${ROOT}/data
                        --script ${ROOT}/visit.script
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc EQUAL 0 OR out MATCHES "\"error\"" OR NOT out MATCHES "\"command\":\"dump\"")
    message(FATAL_ERROR "the installed game's town visit exited with ${rc}:\n${out}\n${err}")
endif()
message(STATUS "the moved install in ${prefix} played its own content")
