# The one way to add a test, for tests/ and bench/ alike:
#
#   proftest_add_test(<name> [LIBRARIES <library>...] [SOURCES <file>...]
#                     [COMMAND <command> [<argument>...]] [PLATFORM <platform>]
#                     [ENVIRONMENT <VAR=value>...] [TIMEOUT <seconds>])
#
# Without COMMAND it builds the QtTest executable <name> from <name>.cpp and
# SOURCES, linked to LIBRARIES, and runs it; with COMMAND it runs that. Every
# test has a time limit (PROFTEST_TEST_TIMEOUT unless TIMEOUT says otherwise),
# so that a window or message box left open fails it in seconds rather than at
# QtTest's watchdog after five minutes. Every test's environment has Qt's
# platform (PROFTEST_TEST_SCREEN unless PLATFORM names another) and a private
# runtime folder, then the ENVIRONMENT given. A test on the windows platform
# has the display to itself: windows of two tests at once would take the
# focus from each other. Other properties (labels, skip and fail expressions)
# are set on the test afterwards as usual.

# Offscreen, on a screen of a common desktop's size (the offscreen default,
# 800 x 800, is too small for the results window). A cross build for Windows
# sets its own before it adds its tests.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH proftest_source_dir)
set(PROFTEST_TEST_SCREEN "offscreen:configfile=${proftest_source_dir}/tests/screens/desktop.json")
set(PROFTEST_TEST_TIMEOUT 30)

# Qt wants a private runtime folder.
set(PROFTEST_TEST_RUNTIME_DIR ${PROJECT_BINARY_DIR}/xdg-runtime)
file(MAKE_DIRECTORY ${PROFTEST_TEST_RUNTIME_DIR})
file(CHMOD ${PROFTEST_TEST_RUNTIME_DIR} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

function(proftest_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PLATFORM;TIMEOUT"
                          "LIBRARIES;SOURCES;COMMAND;ENVIRONMENT")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "proftest_add_test(${name}): unknown ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_PLATFORM)
        set(arg_PLATFORM ${PROFTEST_TEST_SCREEN})
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT ${PROFTEST_TEST_TIMEOUT})
    endif()

    if(arg_COMMAND)
        add_test(NAME ${name} COMMAND ${arg_COMMAND})
    else()
        qt_add_executable(${name} ${name}.cpp ${arg_SOURCES})
        target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} Qt6::Test)
        add_test(NAME ${name} COMMAND ${name})
    endif()
    set(environment QT_QPA_PLATFORM=${arg_PLATFORM} XDG_RUNTIME_DIR=${PROFTEST_TEST_RUNTIME_DIR}
                    ${arg_ENVIRONMENT})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT} ENVIRONMENT "${environment}")
    if(arg_PLATFORM STREQUAL "windows")
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
    endif()
endfunction()

# Called at the end of a folder with tests: each must have a time limit, and
# each that runs on the windows platform the display lock, whichever way it
# was added.
function(proftest_check_tests)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} TIMEOUT timeout)
        if(NOT timeout)
            message(FATAL_ERROR "Test ${test} has no TIMEOUT")
        endif()
        get_test_property(${test} ENVIRONMENT environment)
        get_test_property(${test} RESOURCE_LOCK locks)
        if(environment MATCHES "(^|;)QT_QPA_PLATFORM=windows(;|$)" AND NOT "display" IN_LIST locks)
            message(FATAL_ERROR "Test ${test} runs on the windows platform without the display lock")
        endif()
    endforeach()
endfunction()
