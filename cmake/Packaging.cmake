# Packages of what Install.cmake installs: run "cpack" in the build folder to
# get proftest_<version>_<architecture>.deb on Linux. The Windows packages
# (an NSIS installer, an MSI, a zip) are made from the installed folder by
# scripts/windows/package.sh, which strips and signs what they carry.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME proftest)
set(CPACK_PACKAGE_VENDOR "ГЭР «Солмарта»")
set(CPACK_PACKAGE_CONTACT "ГЭР «Солмарта» <${PROFTEST_CONTACT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocational guidance questionnaire")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DESCRIPTION
"Proftest shows 100 statements about kinds of work, one at a time, and asks
how much you would like to do each of them, on a scale from 0 to 10. When
all of them are rated, it shows the scores in 20 vocational categories as a
bar chart, which can be printed.

Психологический тест ГЭР «Солмарта»: профориентационная анкета из 100
утверждений, каждое из которых оценивается от 0 до 10, и диаграмма баллов
по 20 профессиональным направлениям с возможностью печати.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)

# What the program needs at run time besides the libraries it links: the faces
# its layouts are measured in (Liberation Sans for the sans serif and Arial,
# URW Bookman for the memo's Bookman Old Style), Qt's own texts in Russian,
# which it loads at start-up, and libcups, which it loads when it prints. The
# xcb platform plugin comes with libqt6gui6.
set(proftest_depends "fonts-liberation, fonts-urw-base35, qt6-translations-l10n")
if(PROFTEST_USE_CUPS)
    string(APPEND proftest_depends ", libcups2 (>= 2.2)")
endif()
# The libraries themselves, with their versions, come from dpkg-shlibdeps
# (package dpkg-dev) where it is installed: those the program loads. Otherwise
# they are named here: those it is linked with.
find_program(PROFTEST_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(PROFTEST_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    string(PREPEND proftest_depends
        "libc6, libstdc++6, libgcc-s1, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), "
        "libqt6widgets6 (>= 6.4), ")
    if(NOT PROFTEST_USE_CUPS)
        string(APPEND proftest_depends ", libqt6printsupport6 (>= 6.4)")
    endif()
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${proftest_depends})
unset(proftest_depends)
# On a Wayland session Qt runs on its wayland platform where it has one, and
# on XWayland otherwise.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

include(${CMAKE_CURRENT_LIST_DIR}/DebianDocs.cmake)
include(CPack)
