# Run with cmake -P: which album-art service a build asks, for each switch and key ("-": no key).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ZemoAlbumArtService.cmake)

set(cases
    "ON 0e2e5ca1ab1e ON"
    "ON - OFF"
    "OFF 0e2e5ca1ab1e OFF"
    "OFF - OFF")
foreach(case IN LISTS cases)
    separate_arguments(fields UNIX_COMMAND "${case}")
    list(GET fields 0 switch)
    list(GET fields 1 key)
    list(GET fields 2 expected)
    if(key STREQUAL "-")
        set(key "")
    endif()
    zemo_album_art_from_metadata_service(result "${switch}" "${key}")
    if(NOT result STREQUAL expected)
        message(FATAL_ERROR "switch ${switch}, key '${key}': ${result}, expected ${expected}")
    endif()
endforeach()
