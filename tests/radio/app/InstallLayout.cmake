cmake_minimum_required(VERSION 3.20)
# Installs the build into a scratch prefix and checks that the program, its resources (where the Bundle
# looks next to the installed program: ../share/zemo-wave/resources), the desktop entry and the icon are
# where the desktop's menus and the media controls' DesktopEntry "zemo-wave" find them.
set(prefix "${SCRATCH}/prefix")
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path
        bin/zemo-wave
        share/zemo-wave/resources/Main.storyboard.json
        share/zemo-wave/resources/Info.json
        share/zemo-wave/resources/stations.json
        share/zemo-wave/resources/NowPlayingBars@2x.png
        share/applications/zemo-wave.desktop
        share/icons/hicolor/scalable/apps/zemo-wave.svg)
    if(NOT EXISTS "${prefix}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
if(NOT IS_DIRECTORY "${prefix}/bin/../share/zemo-wave/resources")
    message(FATAL_ERROR "the installed program would not find its resources")
endif()
file(STRINGS "${prefix}/share/applications/zemo-wave.desktop" entry)
foreach(line "Type=Application" "Name=ZEMO Wave" "Exec=zemo-wave" "Icon=zemo-wave")
    if(NOT line IN_LIST entry)
        message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
    endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
