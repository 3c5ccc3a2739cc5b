# The window's icon, the 48 px picture the desktop entry's icons come from, built into the program as
# bytes so that a window opened from any tree (source, build or installed) carries it.
set(KEL_WINDOW_ICON ${PROJECT_SOURCE_DIR}/dist/icons/kelmirad-48.png)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KEL_WINDOW_ICON})
file(READ ${KEL_WINDOW_ICON} kel_icon_hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," kel_icon_bytes "${kel_icon_hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    "
       kel_icon_bytes "${kel_icon_bytes}")
set(kel_icon_text "// Made by cmake/WindowIcon.cmake from dist/icons/kelmirad-48.png.\n#pragma once\n\nstatic const unsigned char kWindowIconPng[] = {\n    ${kel_icon_bytes}\n};\n")
# written only when it changes, so that a fresh configure rebuilds nothing
set(kel_icon_header ${PROJECT_BINARY_DIR}/generated/WindowIcon.h)
if(EXISTS ${kel_icon_header})
    file(READ ${kel_icon_header} kel_icon_old)
else()
    set(kel_icon_old "")
endif()
if(NOT kel_icon_old STREQUAL kel_icon_text)
    file(WRITE ${kel_icon_header} "${kel_icon_text}")
endif()
