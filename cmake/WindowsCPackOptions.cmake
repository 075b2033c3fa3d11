# Read by CPack for each generator (CPACK_PROJECT_CONFIG_FILE): the zip
# unpacks into one folder, named like the package; the installer puts the
# folder's contents where the user chooses.
if(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
