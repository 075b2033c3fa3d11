# Configures the project beside this file once for each case and checks that
# the test registration's guard lets through, or refuses, what it should.
#   cmake -DSOURCE=<this folder> -DBUILD=<scratch folder> -DMODULE=<Tests.cmake> -P check.cmake
function(configure case expected_result expected_output)
    string(MAKE_C_IDENTIFIER "${case}" folder)
    file(REMOVE_RECURSE ${BUILD}/${folder})
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD}/${folder} -DMODULE=${MODULE} "-DCASE=${case}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if((expected_result EQUAL 0) AND NOT (result EQUAL 0))
        message(FATAL_ERROR "${case}: refused\n${output}")
    elseif(NOT (expected_result EQUAL 0) AND (result EQUAL 0))
        message(FATAL_ERROR "${case}: let through\n${output}")
    elseif(NOT output MATCHES "${expected_output}")
        message(FATAL_ERROR "${case}: no \"${expected_output}\" in\n${output}")
    endif()
    message(STATUS "${case}: as expected")
endfunction()

configure("through the function" 0 "Generating done")
configure("windows without the lock" 1
          "Test on_windows runs on the windows platform without the display lock")
configure("no time limit" 1 "Test unlimited has no TIMEOUT")

# What the function gave the tests it added.
file(READ ${BUILD}/through_the_function/CTestTestfile.cmake registered)
foreach(expected
        "on_windows]=] PROPERTIES[^\n]*ENVIRONMENT \"QT_QPA_PLATFORM=windows;XDG_RUNTIME_DIR=[^;\"]+\"[^\n]*RESOURCE_LOCK \"display\""
        "on_windows]=] PROPERTIES[^\n]*TIMEOUT \"30\""
        "offscreen]=] PROPERTIES[^\n]*ENVIRONMENT \"QT_QPA_PLATFORM=offscreen:configfile=[^;\"]+/desktop.json;XDG_RUNTIME_DIR=")
    if(NOT registered MATCHES "${expected}")
        message(FATAL_ERROR "not registered: ${expected}\n${registered}")
    endif()
endforeach()
if(registered MATCHES "offscreen]=] PROPERTIES[^\n]*RESOURCE_LOCK")
    message(FATAL_ERROR "an offscreen test holds the display lock\n${registered}")
endif()
