# Shared compile settings for every target of the project.
add_library(zemo_options INTERFACE)
target_include_directories(zemo_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
target_compile_options(zemo_options INTERFACE -Wall -Wextra -Wpedantic)
find_package(Threads REQUIRED)
target_link_libraries(zemo_options INTERFACE Threads::Threads)

# zemo_module(NAME SOURCES... [LINK libs...]): one library per folder.
function(zemo_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC zemo_options ${ARG_LINK})
endfunction()

# zemo_test(NAME SOURCES... [LINK libs...] [LABELS labels...] [RESOURCE_LOCK names...] [TEST_PREFIX text]):
# a GoogleTest binary registered with ctest. Tests that hold the same resource lock never run at the same
# time; the prefix tells apart the tests of binaries built from the same sources.
function(zemo_test name)
    cmake_parse_arguments(ARG "" "TEST_PREFIX" "SOURCES;LINK;LABELS;RESOURCE_LOCK" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE zemo_options GTest::gtest GTest::gmock GTest::gtest_main
                                          third_party_leak_suppressions ${ARG_LINK})
    set(properties TIMEOUT 120)
    if(ARG_LABELS)
        list(APPEND properties LABELS "${ARG_LABELS}")
    endif()
    if(ARG_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${ARG_TEST_PREFIX}" PROPERTIES ${properties})
endfunction()
