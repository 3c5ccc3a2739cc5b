# kel_room(NAME [LIBS ...]): a platform room built from the .cpp files in its folder.
function(kel_room name)
    cmake_parse_arguments(R "" "" "LIBS" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(kel_${name} STATIC ${srcs})
    target_include_directories(kel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(kel_${name} PUBLIC ${R_LIBS})
    set_property(GLOBAL APPEND PROPERTY KEL_ROOMS kel_${name})
endfunction()

# kel_test(NAME [LABELS ...] SOURCES ... LIBS ...): one GoogleTest executable under CTest.
function(kel_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_BINARY_DIR}/generated)
    # GoogleTest's EXPECT macros expand to an if/else, so `if (x) EXPECT_EQ(...)` reads as ambiguous to GCC
    # (a false positive: the macros guard against it); clang sees through them
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-else>)
    # tests that open windows each get an X display of their own, so they never share focus
    if("window" IN_LIST T_LABELS OR "scenarios" IN_LIST T_LABELS)
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/own-display)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES LABELS "${T_LABELS}")
endfunction()
