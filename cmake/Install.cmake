# What "cmake --install" puts where: the program in bin and, on freedesktop.org
# desktops, its desktop entry, icons and AppStream metainfo under share; on
# Windows, one folder with all the program needs (WindowsDeploy.cmake).
include(GNUInstallDirs)

# The reverse-DNS name shared by the desktop entry, the metainfo and the icon.
set(PROFTEST_APP_ID ru.solmarta.proftest)
set(PROFTEST_FREEDESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/freedesktop)
set(PROFTEST_DESKTOP_FILE ${PROFTEST_FREEDESKTOP_DIR}/${PROFTEST_APP_ID}.desktop)
set(PROFTEST_METAINFO_FILE ${PROFTEST_FREEDESKTOP_DIR}/${PROFTEST_APP_ID}.metainfo.xml)
set(PROFTEST_ICON_SIZES 16 32 48 64 128 256)

if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsDeploy.cmake)
else()
    # The program has no libraries of its own to look for next to it; the
    # system's are found without a search path.
    set_target_properties(proftest PROPERTIES INSTALL_RPATH "")
    install(TARGETS proftest RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(UNIX AND NOT APPLE)
    install(FILES ${PROFTEST_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROFTEST_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    # The icon files are named after the program; the theme wants the id.
    foreach(size IN LISTS PROFTEST_ICON_SIZES)
        install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/${size}x${size}/proftest.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${PROFTEST_APP_ID}.png)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/scalable/proftest.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${PROFTEST_APP_ID}.svg)
endif()

# The metainfo's newest release (the first listed) is the version being built.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROFTEST_METAINFO_FILE})
file(STRINGS ${PROFTEST_METAINFO_FILE} proftest_release REGEX "<release " LIMIT_COUNT 1)
if(NOT proftest_release MATCHES "version=\"([^\"]*)\"" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "${PROFTEST_METAINFO_FILE}: the first <release> is not version "
        "${PROJECT_VERSION}; add the new release there")
endif()
unset(proftest_release)
