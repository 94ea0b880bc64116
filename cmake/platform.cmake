# The one place that says which system LinkStow is built for. A source file that talks to the
# system carries the system's suffix: _posix on Linux, _win32 on Windows. A library names the stem
# of such a file once, and linkstow_platform_sources() picks the file of this system.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(LINKSTOW_PLATFORM win32)
    set(linkstow_system_shell win32)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(LINKSTOW_PLATFORM posix)
    set(linkstow_system_shell qt)
else()
    message(FATAL_ERROR "LinkStow builds for Linux or Windows, not ${CMAKE_SYSTEM_NAME}")
endif()
# The window shells to build, each a folder of app/ with its widgets and system adapters; the
# system's own by default. One build may hold several.
set(LINKSTOW_SHELLS ${linkstow_system_shell} CACHE STRING "The window shells to build (folders of app/)")

# The Windows headers as every Windows target of the project sees them: the W calls alone (text
# is UTF-8 inside and UTF-16 at the system), no min/max macros, Windows 7's API.
add_library(linkstow_platform INTERFACE)
if(LINKSTOW_PLATFORM STREQUAL "win32")
    target_compile_definitions(linkstow_platform INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE _WIN32_WINNT=0x0601)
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
