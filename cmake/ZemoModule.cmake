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

# zemo_test(NAME SOURCES... [LINK libs...]): a GoogleTest binary registered with ctest.
function(zemo_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE zemo_options GTest::gtest GTest::gmock GTest::gtest_main ${ARG_LINK})
    set(properties TIMEOUT 120)
    if(ARG_LABELS)
        list(APPEND properties LABELS "${ARG_LABELS}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
