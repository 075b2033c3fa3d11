# The Windows program installs as one folder that runs where it is put:
# proftest.exe with the Qt and MinGW libraries it loads, the platform plugin,
# Qt's own messages in Russian, and the face the questionnaire's text is laid
# out in. No other plugins: its images are PNG, which Qt Gui reads itself, and
# its style is Fusion, which is part of Qt Widgets. "cmake --install" makes
# that folder; CPack packs the same files.

install(TARGETS proftest RUNTIME DESTINATION .)

install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)

# Qt finds its plugins and translations relative to the folder of the program.
# (Not written beside the built executables, which use the Qt they were built
# with.)
set(proftest_qt_conf ${CMAKE_CURRENT_BINARY_DIR}/windows-deploy/qt.conf)
file(WRITE ${proftest_qt_conf} "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
install(FILES ${proftest_qt_conf} DESTINATION .)

# Qt's standard dialogs and buttons in Russian, from the host's Qt translations
# (Debian package qt6-translations-l10n): they are the same for every platform.
find_file(PROFTEST_QTBASE_RU_QM qtbase_ru.qm
    PATHS /usr/share/qt6/translations ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT PROFTEST_QTBASE_RU_QM)
    message(FATAL_ERROR "qtbase_ru.qm not found: install qt6-translations-l10n, or set "
        "PROFTEST_QTBASE_RU_QM to the file")
endif()
install(FILES ${PROFTEST_QTBASE_RU_QM} DESTINATION translations)

# Bookman Old Style comes with office suites, not with Windows.
install(FILES ${PROJECT_SOURCE_DIR}/resources/fonts/URWBookman-Demi.otf
              ${PROJECT_SOURCE_DIR}/resources/fonts/URWBookman-LICENSE.txt
        DESTINATION fonts)

# The libraries: those the program and its plugins import, found in Qt's and
# the compiler's folders; the rest are Windows' own. (This is MinGW's way;
# with MSVC, Qt's windeployqt does it.)
if(NOT MINGW)
    return()
endif()
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
    OUTPUT_VARIABLE proftest_triplet OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(PROFTEST_PE_OBJDUMP NAMES ${proftest_triplet}-objdump objdump REQUIRED)
set(proftest_dll_dirs ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
        OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${runtime_path}")
        get_filename_component(runtime_dir ${runtime_path} DIRECTORY)
        get_filename_component(runtime_dir ${runtime_dir} REALPATH)
        list(APPEND proftest_dll_dirs ${runtime_dir})
    endif()
endforeach()
list(REMOVE_DUPLICATES proftest_dll_dirs)
# Where the tests find the same libraries when they run under Wine.
set(PROFTEST_WINDOWS_DLL_DIRS ${proftest_dll_dirs})

install(CODE "
    set(BINARIES \"$<TARGET_FILE:proftest>\"
        \"$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>\")
    set(DLL_DIRS \"${proftest_dll_dirs}\")
    set(OBJDUMP \"${PROFTEST_PE_OBJDUMP}\")
    set(DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/WindowsRuntimeDlls.cmake\")
")

# The terms of the program and the notices of what it carries, in Russian
# (also the installer's licence page), and the licences they refer to, from
# the Debian packages the parts come from. UTF-8 with a byte order mark and
# Windows line ends, for any Notepad.
execute_process(COMMAND dpkg-query -W -f=\${Version} qt6-base-dev
    OUTPUT_VARIABLE QT_DEBIAN_VERSION RESULT_VARIABLE failed ERROR_QUIET)
if(failed OR NOT QT_DEBIAN_VERSION)
    message(FATAL_ERROR "The version of Debian's qt6-base-dev, which the notices name, is unknown")
endif()
set(QT_VERSION ${Qt6_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/licence.txt.in
    ${CMAKE_CURRENT_BINARY_DIR}/windows-deploy/licence-utf8.txt @ONLY)
file(READ ${CMAKE_CURRENT_BINARY_DIR}/windows-deploy/licence-utf8.txt proftest_licence)
string(REPLACE "\n" "\r\n" proftest_licence "${proftest_licence}")
string(ASCII 239 187 191 proftest_bom)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/windows-deploy/licence.txt "${proftest_bom}${proftest_licence}")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/windows-deploy/licence.txt DESTINATION .)
unset(proftest_licence)
unset(proftest_bom)

foreach(licence IN ITEMS
        "LGPL-3.txt=/usr/share/common-licenses/LGPL-3"
        "GPL-3.txt=/usr/share/common-licenses/GPL-3"
        "Qt.txt=/usr/share/doc/libqt6core6/copyright"
        "GCC.txt=/usr/share/doc/g++-mingw-w64-x86-64-posix/copyright"
        "mingw-w64.txt=/usr/share/doc/mingw-w64-common/copyright")
    string(REPLACE "=" ";" licence "${licence}")
    list(GET licence 0 name)
    list(GET licence 1 source)
    if(NOT EXISTS ${source})
        message(FATAL_ERROR "${source}, whose text goes with the program as licences/${name}, is missing")
    endif()
    install(FILES ${source} DESTINATION licences RENAME ${name})
endforeach()
