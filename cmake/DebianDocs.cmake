# What Debian wants in /usr/share/doc/<package>: the copyright file, in the
# machine-readable format, and the changelog of a native package, made from
# the AppStream metainfo's releases (one history for both) and compressed as
# Debian compresses it (gzip -9n: no name or time inside, so the package
# builds the same twice). And the manual pages, Russian and English, made
# from what the built program's --help prints.
set(proftest_doc_dir ${CMAKE_BINARY_DIR}/debian-doc)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${proftest_doc_dir}/copyright
    @ONLY)

# Appends text to the variable out as changelog bullets: "  * " and then
# lines of at most 78 columns, continued four columns in.
function(proftest_changelog_bullet out text)
    string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
    string(STRIP "${text}" text)
    string(REPLACE " " ";" words "${text}")
    set(line "  *")
    set(lines "")
    foreach(word IN LISTS words)
        string(LENGTH "${line} ${word}" length)
        if(length GREATER 78 AND NOT line STREQUAL "  *" AND NOT line STREQUAL "   ")
            string(APPEND lines "${line}\n")
            set(line "   ")
        endif()
        string(APPEND line " ${word}")
    endforeach()
    set(${out} "${${out}}${lines}${line}\n" PARENT_SCOPE)
endfunction()

file(READ ${PROFTEST_METAINFO_FILE} proftest_metainfo)
string(REGEX MATCHALL "<release [^>]*>.*</release>" proftest_releases "${proftest_metainfo}")
string(REPLACE "</release>" "</release>;" proftest_releases "${proftest_releases}")
set(proftest_changelog "")
foreach(release IN LISTS proftest_releases)
    if(NOT release MATCHES "version=\"([^\"]+)\"[^>]*date=\"([^\"]+)\"")
        continue()
    endif()
    set(version ${CMAKE_MATCH_1})
    set(date ${CMAKE_MATCH_2})
    # The newest release, listed first, dates the manual pages.
    if(NOT DEFINED proftest_release_date)
        set(proftest_release_date ${date})
    endif()
    # Debian's date format, in English whatever the build's locale.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${date}
        OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(entry "${PROJECT_NAME} (${version}) unstable; urgency=medium\n\n")
    string(REGEX MATCHALL "<(p|li)>[^<]*</(p|li)>" items "${release}")
    foreach(item IN LISTS items)
        string(REGEX REPLACE "</?(p|li)>" "" item "${item}")
        proftest_changelog_bullet(entry "${item}")
    endforeach()
    string(APPEND entry "\n -- ${CPACK_PACKAGE_CONTACT}  ${stamp}\n")
    if(proftest_changelog)
        string(APPEND proftest_changelog "\n")
    endif()
    string(APPEND proftest_changelog "${entry}")
endforeach()
if(NOT proftest_changelog)
    message(FATAL_ERROR "${PROFTEST_METAINFO_FILE} lists no release for the changelog")
endif()
# Written only when it changes, so that a new configure rebuilds nothing.
set(proftest_old_changelog "")
if(EXISTS ${proftest_doc_dir}/changelog)
    file(READ ${proftest_doc_dir}/changelog proftest_old_changelog)
endif()
if(NOT proftest_old_changelog STREQUAL proftest_changelog)
    file(WRITE ${proftest_doc_dir}/changelog "${proftest_changelog}")
endif()

find_program(PROFTEST_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${proftest_doc_dir}/changelog.gz
    COMMAND ${PROFTEST_GZIP} -9nkf ${proftest_doc_dir}/changelog
    DEPENDS ${proftest_doc_dir}/changelog
    COMMENT "Compressing the Debian changelog")

# --help is the manual's source: the Russian page is its words, the English
# one takes the same options' texts from manpage-en.txt, so that an option
# added to --help and not described there fails the build.
set(proftest_manpage_dir ${PROJECT_SOURCE_DIR}/packaging/debian)
set(proftest_manpages "")
foreach(language IN ITEMS en ru)
    if(language STREQUAL "en")
        set(page ${proftest_doc_dir}/proftest.1.gz)
        set(english ${proftest_manpage_dir}/manpage-en.txt)
        set(destination ${CMAKE_INSTALL_MANDIR}/man1)
    else()
        set(page ${proftest_doc_dir}/ru/proftest.1.gz)
        set(english "")
        set(destination ${CMAKE_INSTALL_MANDIR}/ru/man1)
    endif()
    add_custom_command(OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${proftest_doc_dir}/ru
        COMMAND sh ${proftest_manpage_dir}/manpage.sh $<TARGET_FILE:proftest> ${PROJECT_VERSION}
            ${proftest_release_date} "${english}" ${page}
        DEPENDS proftest ${proftest_manpage_dir}/manpage.sh ${proftest_manpage_dir}/manpage.awk
            ${proftest_manpage_dir}/manpage-en.txt
        COMMENT "Making the manual page (${language}) from proftest --help"
        VERBATIM)
    list(APPEND proftest_manpages ${page})
    install(FILES ${page} DESTINATION ${destination})
endforeach()

add_custom_target(proftest_debian_doc ALL DEPENDS ${proftest_doc_dir}/changelog.gz
    ${proftest_manpages})
install(FILES ${proftest_doc_dir}/copyright ${proftest_doc_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
