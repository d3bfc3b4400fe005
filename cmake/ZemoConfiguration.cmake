# Build-time settings of the player: CMake cache variables turned into one generated header of constants,
# radio/app/Configuration.h under ${PROJECT_BINARY_DIR}/generated.
#
# Keys and tokens have no value in the source. Give them on the command line (-DZEMO_..._KEY=...) or, to keep
# them out of the cache, in a CMake file of set() lines named by ZEMO_SECRETS_FILE. They are never printed.

option(ZEMO_DEBUG_LOGGING "Print the player's diagnostic console lines" ON)
option(ZEMO_USE_BUNDLED_STATION_LIST "Read the station catalogue from resources/stations.json" OFF)
set(ZEMO_STATION_LIST_URL "https://api.zemo-wave.de/api/stations" CACHE STRING "Address of the station catalogue")
option(ZEMO_USE_METADATA_SERVICE_ARTWORK
       "Look album art up at the music-metadata service (OFF: at the store search service)" ON)
set(ZEMO_METADATA_SERVICE_BASE_URL "https://ws.audioscrobbler.com" CACHE STRING
    "Scheme and host of the music-metadata service")
set(ZEMO_STORE_SEARCH_BASE_URL "https://itunes.apple.com" CACHE STRING "Scheme and host of the store search service")
set(ZEMO_SUPPORT_MAIL_ADDRESS "support@zemo-wave.de" CACHE STRING "Address of the about screen's support mail")
set(ZEMO_PRODUCT_WEBSITE_URL "https://www.zemo-wave.de" CACHE STRING "The product's website")

set(ZEMO_SECRETS_FILE "" CACHE FILEPATH "CMake file of set() lines giving the keys and tokens below")
set(zemo_secret_settings
    ZEMO_METADATA_SERVICE_API_KEY
    ZEMO_AB_TESTING_TOKEN
    ZEMO_BACKEND_APPLICATION_ID
    ZEMO_BACKEND_CLIENT_KEY)
foreach(secret IN LISTS zemo_secret_settings)
    set(${secret} "" CACHE STRING "Secret build setting (empty by default)")
    mark_as_advanced(${secret})
endforeach()

# The secrets file's set() lines become normal variables that take precedence over the cache entries.
if(ZEMO_SECRETS_FILE)
    if(NOT EXISTS "${ZEMO_SECRETS_FILE}")
        message(FATAL_ERROR "ZEMO_SECRETS_FILE names a file that does not exist")
    endif()
    include("${ZEMO_SECRETS_FILE}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZEMO_SECRETS_FILE}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/ZemoAlbumArtService.cmake)
zemo_album_art_from_metadata_service(zemo_metadata_service_in_use "${ZEMO_USE_METADATA_SERVICE_ARTWORK}"
                                     "${ZEMO_METADATA_SERVICE_API_KEY}")
if(ZEMO_USE_METADATA_SERVICE_ARTWORK AND NOT zemo_metadata_service_in_use)
    message(STATUS "Album art: no music-metadata API key, so the store search service is asked instead")
endif()

# zemo_cxx_bool(OUT value): "true" or "false".
function(zemo_cxx_bool out value)
    if(value)
        set(${out} "true" PARENT_SCOPE)
    else()
        set(${out} "false" PARENT_SCOPE)
    endif()
endfunction()

# zemo_cxx_string(OUT value): value as a C++ string literal, quotes included. Backslashes go first so the
# escapes added after them are not doubled.
function(zemo_cxx_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    string(REPLACE "\r" "\\r" value "${value}")
    string(REPLACE "\t" "\\t" value "${value}")
    set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# zemo_write_configuration(DIR): radio/app/Configuration.h under DIR from the ZEMO_* variables as the
# caller sees them, so a function that sets some of them first gets a build of other settings.
function(zemo_write_configuration dir)
    zemo_cxx_bool(ZEMO_CXX_DEBUG_LOGGING "${ZEMO_DEBUG_LOGGING}")
    zemo_cxx_bool(ZEMO_CXX_USE_BUNDLED_STATION_LIST "${ZEMO_USE_BUNDLED_STATION_LIST}")
    zemo_album_art_from_metadata_service(use_metadata_service "${ZEMO_USE_METADATA_SERVICE_ARTWORK}"
                                         "${ZEMO_METADATA_SERVICE_API_KEY}")
    zemo_cxx_bool(ZEMO_CXX_USE_METADATA_SERVICE_ARTWORK "${use_metadata_service}")
    foreach(text IN ITEMS STATION_LIST_URL METADATA_SERVICE_BASE_URL STORE_SEARCH_BASE_URL SUPPORT_MAIL_ADDRESS
                          PRODUCT_WEBSITE_URL METADATA_SERVICE_API_KEY AB_TESTING_TOKEN BACKEND_APPLICATION_ID
                          BACKEND_CLIENT_KEY)
        zemo_cxx_string(ZEMO_CXX_${text} "${ZEMO_${text}}")
    endforeach()
    configure_file(${PROJECT_SOURCE_DIR}/radio/app/Configuration.h.in ${dir}/radio/app/Configuration.h @ONLY)
endfunction()

zemo_write_configuration(${PROJECT_BINARY_DIR}/generated)
