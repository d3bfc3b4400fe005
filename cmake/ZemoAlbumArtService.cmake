# zemo_album_art_from_metadata_service(OUT USE_METADATA_SERVICE API_KEY): ON when album art is to be looked
# up at the music-metadata service. That service answers a request without a key with nothing, so a build
# without one asks the store search service, which needs none; with a key the switch stays as set.
function(zemo_album_art_from_metadata_service out use_metadata_service api_key)
    if(use_metadata_service AND NOT "${api_key}" STREQUAL "")
        set(${out} ON PARENT_SCOPE)
    else()
        set(${out} OFF PARENT_SCOPE)
    endif()
endfunction()
