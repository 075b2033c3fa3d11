# Run at install time (see WindowsDeploy.cmake): installs into DESTINATION the
# DLLs that the files in BINARIES import, and theirs in turn, from the folders
# in DLL_DIRS. Windows matches DLL names without regard to case, so this does
# too; CMake's file(GET_RUNTIME_DEPENDENCIES) does not find Qt6Core.dll as
# qt6core.dll on a Linux file system. DLLs found in none of the folders are
# Windows' own, but a Qt or MinGW one (Qt6*, lib*) missing is an error.
cmake_minimum_required(VERSION 3.21)

foreach(dir IN LISTS DLL_DIRS)
    file(GLOB dlls LIST_DIRECTORIES false "${dir}/*.dll")
    foreach(dll IN LISTS dlls)
        get_filename_component(name ${dll} NAME)
        string(TOLOWER ${name} key)
        if(NOT DEFINED "dll_${key}")
            set("dll_${key}" ${dll})
        endif()
    endforeach()
endforeach()

set(queue ${BINARIES})
set(seen)
set(found)
while(queue)
    list(POP_FRONT queue binary)
    execute_process(COMMAND ${OBJDUMP} -p ${binary}
        OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${OBJDUMP} could not read ${binary}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "^DLL Name: " "" name "${import}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" key)
        if(key IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${key})
        if(DEFINED "dll_${key}")
            list(APPEND found ${dll_${key}})
            list(APPEND queue ${dll_${key}})
        elseif(key MATCHES "^(qt6|lib)")
            message(FATAL_ERROR "${binary} needs ${name}, which is in none of: ${DLL_DIRS}")
        endif()
    endforeach()
endwhile()

list(SORT found)
file(INSTALL ${found} DESTINATION "${DESTINATION}")
