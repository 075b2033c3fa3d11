# proftest_private_fontconfig(<variable> <name> <family>...)
#
# Makes a fontconfig file that knows only the given families (their TrueType
# and OpenType files on this machine, linked into a folder of their own) and
# sets <variable> to its path, for a test's FONTCONFIG_FILE: the test then
# sees what a machine with only those faces would, whatever else is installed.
find_program(PROFTEST_FC_LIST fc-list REQUIRED)

function(proftest_private_fontconfig variable name)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/fontconfig-${name})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder}/fonts)
    foreach(family IN LISTS ARGN)
        execute_process(COMMAND ${PROFTEST_FC_LIST} -f "%{file}\n" "${family}"
                        OUTPUT_VARIABLE files OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        string(REPLACE "\n" ";" files "${files}")
        list(FILTER files INCLUDE REGEX "\\.(ttf|otf)$")
        if(NOT files)
            message(FATAL_ERROR "No font files of ${family} for the tests (scripts/setup.sh --tests installs them)")
        endif()
        foreach(file IN LISTS files)
            cmake_path(GET file FILENAME filename)
            file(CREATE_LINK ${file} ${folder}/fonts/${filename} SYMBOLIC)
        endforeach()
    endforeach()
    file(WRITE ${folder}/fonts.conf [=[<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
]=] "  <dir>${folder}/fonts</dir>\n  <cachedir>${folder}/cache</cachedir>\n</fontconfig>\n")
    set(${variable} ${folder}/fonts.conf PARENT_SCOPE)
endfunction()
