# cmake -D prefix=PREFIX -P BUILD/uninstall.cmake removes the files that
# `cmake --install BUILD --prefix PREFIX` put there, and only those; the folders stay.
#
# Each install keeps a record of its own in BUILD/installed, named by where it went. CMake's own
# install_manifest.txt cannot serve: it holds the last install of any kind, and cpack, which
# installs into a folder of its own, replaces it too.
if(NOT DEFINED prefix)
    message(FATAL_ERROR "Usage: cmake -D prefix=PREFIX -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
# As `cmake --install --prefix` takes it: relative to the current folder.
get_filename_component(where "${prefix}" ABSOLUTE)
string(MD5 key "${where}")
set(record "${CMAKE_CURRENT_LIST_DIR}/installed/${key}")
if(NOT EXISTS "${record}")
    message(FATAL_ERROR "Nothing from this build is installed under '${where}'")
endif()
file(STRINGS "${record}" files)
foreach(file IN LISTS files)
    if(IS_ABSOLUTE "${file}")
        set(path "${file}")
    else()
        set(path "${where}/${file}")
    endif()
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        message(STATUS "Removing: ${path}")
        file(REMOVE "${path}")
    else()
        message(STATUS "Already gone: ${path}")
    endif()
endforeach()
file(REMOVE "${record}")
