# What every Linux install holds besides the faces' own programs, pages and desktop files, which
# each face installs itself (cmake/face.cmake).

# The changelog is installed compressed, as Debian has it.
find_program(LINKSTOW_GZIP gzip REQUIRED)
set(linkstow_changelog ${CMAKE_CURRENT_BINARY_DIR}/compressed/changelog.gz)
add_custom_command(OUTPUT ${linkstow_changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/compressed
    COMMAND ${LINKSTOW_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/data/changelog > ${linkstow_changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog VERBATIM)
add_custom_target(linkstow_compressed_docs ALL DEPENDS ${linkstow_changelog})
install(FILES ${linkstow_changelog} data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/linkstow)

# The settings every user starts from: Quick Save writes into the home folder. LinkStow looks for
# them in /etc/xdg, so a program installed into /usr (the package) puts them there; any other
# prefix keeps them in its own etc/xdg, for XDG_CONFIG_DIRS to name.
install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
        set(linkstow_settings_folder /etc/xdg/linkstow)
    else()
        set(linkstow_settings_folder \${CMAKE_INSTALL_PREFIX}/etc/xdg/linkstow)
    endif()
    file(INSTALL DESTINATION \${linkstow_settings_folder} TYPE FILE FILES \"${PROJECT_SOURCE_DIR}/data/linkstow.ini\")
")
