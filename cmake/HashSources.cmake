# cmake -DOUT=<header> -DNAME=<constant> -DFILES="a;b;c" -P HashSources.cmake
# Writes a header holding one string constant: the SHA-256 of the files' contents, in order.
# The header is rewritten only when the hash changes, so an unchanged source rebuilds nothing.
set(all "")
foreach(f ${FILES})
    file(SHA256 ${f} h)
    string(APPEND all "${h}\n")
endforeach()
string(SHA256 hash "${all}")
set(text "// Made by the build from the sources it names; do not edit.\n#pragma once\ninline constexpr char ${NAME}[] = \"${hash}\";\n")
if(EXISTS ${OUT})
    file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
    file(WRITE ${OUT} "${text}")
endif()
