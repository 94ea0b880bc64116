# The one place that says which system LinkStow is built for. A source file that talks to the
# system carries the system's suffix: _posix on Linux, _win32 on Windows. A library names the stem
# of such a file once, and linkstow_platform_sources() picks the file of this system.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(LINKSTOW_PLATFORM win32)
    # The folder of app/ that holds the program's window and its system adapters.
    set(LINKSTOW_SHELL win32)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(LINKSTOW_PLATFORM posix)
    set(LINKSTOW_SHELL qt)
else()
    message(FATAL_ERROR "LinkStow builds for Linux or Windows, not ${CMAKE_SYSTEM_NAME}")
endif()

# linkstow_platform_sources(<target> <stem>...): adds <stem>_<platform>.cpp for each stem, and
# <stem>_<platform>.h where this system's file has a header of its own.
function(linkstow_platform_sources target)
    foreach(stem IN LISTS ARGN)
        target_sources(${target} PRIVATE ${stem}_${LINKSTOW_PLATFORM}.cpp)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}_${LINKSTOW_PLATFORM}.h)
            target_sources(${target} PRIVATE ${stem}_${LINKSTOW_PLATFORM}.h)
        endif()
    endforeach()
endfunction()

# A Windows build made on Linux runs its tests under Wine, in a prefix inside the build folder.
if(LINKSTOW_PLATFORM STREQUAL "win32" AND CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(LINKSTOW_WINE wine)
    if(LINKSTOW_WINE)
        set(LINKSTOW_WINE_ROOT ${PROJECT_BINARY_DIR}/wine)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/wine/wine_run.sh ${LINKSTOW_WINE_ROOT})
    endif()
endif()
