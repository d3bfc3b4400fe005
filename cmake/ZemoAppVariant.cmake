# zemo_app_variant(NAME SETTINGS VAR=VALUE...): the player's own code built once more with other build
# settings, for tests that run the app against servers of their own. The ZEMO_* variables named are
# replaced, the rest stay as configured; their header goes to a folder of its own, and radio_model,
# radio_screens and radio_app are compiled against it as radio_model_NAME, radio_screens_NAME and
# radio_app_NAME. A target that includes the header itself needs ${NAME_CONFIGURATION_DIR} first on its
# include path (target_include_directories(... BEFORE PRIVATE ...)).
function(zemo_app_variant name)
    cmake_parse_arguments(ARG "" "" "SETTINGS" ${ARGN})
    foreach(setting IN LISTS ARG_SETTINGS)
        string(FIND "${setting}" "=" split)
        string(SUBSTRING "${setting}" 0 ${split} variable)
        math(EXPR value_start "${split} + 1")
        string(SUBSTRING "${setting}" ${value_start} -1 value)
        set(${variable} "${value}")
    endforeach()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}-generated)
    zemo_write_configuration(${dir})

    set(modules radio_model radio_screens radio_app)
    foreach(module IN LISTS modules)
        get_target_property(module_sources ${module} SOURCES)
        get_target_property(module_dir ${module} SOURCE_DIR)
        set(sources)
        foreach(source IN LISTS module_sources)
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${module_dir})
            list(APPEND sources ${source})
        endforeach()
        get_target_property(links ${module} LINK_LIBRARIES)
        foreach(other IN LISTS modules)
            list(TRANSFORM links REPLACE "^${other}$" "${other}_${name}")
        endforeach()
        zemo_module(${module}_${name} SOURCES ${sources} LINK ${links})
        target_include_directories(${module}_${name} BEFORE PUBLIC ${dir})
    endforeach()
    set(${name}_CONFIGURATION_DIR ${dir} PARENT_SCOPE)
endfunction()
