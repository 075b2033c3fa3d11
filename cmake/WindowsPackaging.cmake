# The Windows packages of the folder that WindowsDeploy.cmake installs: an NSIS
# installer and a zip to unpack and run anywhere, both named
# proftest-<version>-win64. The installer puts the folder in Program Files and
# the program in the Start menu of all users when run by an administrator,
# else in the user's Documents and Start menu; it adds an uninstaller, listed
# in Windows' installed programs. Included from Packaging.cmake.

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_FILE_NAME proftest-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Proftest)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Proftest)
# NSIS strings quote with $\", and a Windows file name cannot hold a quote.
set(CPACK_PACKAGE_VENDOR "ГЭР $\\\"Солмарта$\\\"")
# Also the name of the Start-menu folder.
set(CPACK_NSIS_PACKAGE_NAME Proftest)
set(CPACK_NSIS_DISPLAY_NAME "Proftest — психологический тест")
set(CPACK_NSIS_CONTACT ${PROFTEST_CONTACT_EMAIL})
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit installer for the 64-bit program (32-bit Windows cannot run it
# anyway), and a Unicode one, which shows the Russian texts on any locale.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")

# The Start-menu entry; its icon is the one in proftest.exe.
set(CPACK_PACKAGE_EXECUTABLES proftest "Психологический тест")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME proftest.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/proftest.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/proftest.ico)
# A new version replaces the old one instead of landing beside it.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)

set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/WindowsCPackOptions.cmake)

include(CPack)
