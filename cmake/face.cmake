# What every face of LinkStow needs, written once. A face is a folder of app/: a window shell named
# in LINKSTOW_SHELLS, or the console program linkstow-find, which every configuration builds. Its
# CMakeLists.txt makes its own libraries and programs, and calls these for what all of them share.

include(GNUInstallDirs)

# Where the programs are installed: the system's folder of programs, or the top of the folder that
# a Windows user unpacks.
if(LINKSTOW_PLATFORM STREQUAL "win32")
    set(linkstow_program_destination .)
else()
    set(linkstow_program_destination ${CMAKE_INSTALL_BINDIR})
endif()

# linkstow_add_face_program(<target> [WIN32] [SETTINGS] SOURCES <file>... LIBRARIES <library>...)
# The program, built with the project's warnings and installed with the others. SETTINGS puts a
# copy of the settings file that the package installs beside the program in the build folder,
# where the activation step looks first; the copy is made once, so that edits to it stay.
function(linkstow_add_face_program target)
    cmake_parse_arguments(PARSE_ARGV 1 face "WIN32;SETTINGS" "" "SOURCES;LIBRARIES")
    if(face_WIN32)
        add_executable(${target} WIN32 ${face_SOURCES})
    else()
        add_executable(${target} ${face_SOURCES})
    endif()
    target_link_libraries(${target} PRIVATE ${face_LIBRARIES} linkstow_warnings)
    install(TARGETS ${target} RUNTIME DESTINATION ${linkstow_program_destination})
    if(face_SETTINGS)
        if(LINKSTOW_PLATFORM STREQUAL "win32")
            set(settings ${PROJECT_SOURCE_DIR}/data/windows/linkstow.ini)
        else()
            set(settings ${PROJECT_SOURCE_DIR}/data/linkstow.ini)
        endif()
        if(NOT EXISTS ${CMAKE_CURRENT_BINARY_DIR}/linkstow.ini)
            file(COPY ${settings} DESTINATION ${CMAKE_CURRENT_BINARY_DIR})
        endif()
    endif()
endfunction()

# linkstow_add_face_tests(<folder of tests/>...): the face's tests, added once the core's test
# helpers stand (tests/CMakeLists.txt); a folder that two faces name is added once. Each test in a
# shared folder names the program it drives only where that program is built.
function(linkstow_add_face_tests)
    set_property(GLOBAL APPEND PROPERTY LINKSTOW_FACE_TEST_FOLDERS ${ARGN})
endfunction()

# linkstow_install_manual_page(<page in docs/man>): installed compressed, as Debian has them.
find_program(LINKSTOW_GZIP gzip)
function(linkstow_install_manual_page page)
    if(NOT LINKSTOW_GZIP OR LINKSTOW_PLATFORM STREQUAL "win32")
        return()
    endif()
    set(source ${PROJECT_SOURCE_DIR}/docs/man/${page})
    set(target ${PROJECT_BINARY_DIR}/compressed/${page}.gz)
    add_custom_command(OUTPUT ${target}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/compressed
        COMMAND ${LINKSTOW_GZIP} -9 -n -c ${source} > ${target}
        DEPENDS ${source} VERBATIM)
    add_custom_target(linkstow_manual_${page} ALL DEPENDS ${target})
    install(FILES ${target} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
