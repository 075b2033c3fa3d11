# Each start-up program in a folder of its own, deployed as the program's is
# (cmake/WindowsDeploy.cmake): the executable, the Qt and MinGW libraries it
# imports, the platform plugin and qt.conf; the program's also its Russian Qt
# texts and, like the stock window, the memo's face. Made by
#   cmake --install build-windows --component bench --prefix <folder>
# and left out of the program's own folder and packages.
set(bench_translations ${PROFTEST_QTBASE_RU_QM})
set(bench_fonts ${PROJECT_SOURCE_DIR}/resources/fonts/URWBookman-Demi.otf
                ${PROJECT_SOURCE_DIR}/resources/fonts/URWBookman-LICENSE.txt)
foreach(program bench_floor bench_stock bench_startup)
    set(options COMPONENT bench EXCLUDE_FROM_ALL)
    install(TARGETS ${program} RUNTIME DESTINATION ${program} ${options})
    install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
            DESTINATION ${program}/platforms ${options})
    install(FILES ${proftest_qt_conf} DESTINATION ${program} ${options})
    if(NOT program STREQUAL "bench_floor")
        install(FILES ${bench_fonts} DESTINATION ${program}/fonts ${options})
    endif()
    if(program STREQUAL "bench_startup")
        install(FILES ${bench_translations} DESTINATION ${program}/translations ${options})
    endif()
    install(CODE "
        set(BINARIES \"$<TARGET_FILE:${program}>\"
            \"$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>\")
        set(DLL_DIRS \"${PROFTEST_WINDOWS_DLL_DIRS}\")
        set(OBJDUMP \"${PROFTEST_PE_OBJDUMP}\")
        set(DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${program}\")
        include(\"${PROJECT_SOURCE_DIR}/cmake/WindowsRuntimeDlls.cmake\")
    " ${options})
endforeach()
