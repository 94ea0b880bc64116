# The programs and what the desktop needs to show and start them, in the usual places.
include(GNUInstallDirs)

install(TARGETS linkstow linkstow-open RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/org.linkstow.LinkStow.desktop data/org.linkstow.LinkStow.Open.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/org.linkstow.LinkStow.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Manual pages and the changelog are installed compressed, as Debian has them.
find_program(LINKSTOW_GZIP gzip REQUIRED)
set(linkstow_compressed)
foreach(source docs/man/linkstow.1 docs/man/linkstow-open.1 data/changelog)
    get_filename_component(name ${source} NAME)
    set(target ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name}.gz)
    add_custom_command(OUTPUT ${target}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/compressed
        COMMAND ${LINKSTOW_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/${source} > ${target}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
    list(APPEND linkstow_compressed ${target})
endforeach()
add_custom_target(linkstow_compressed_docs ALL DEPENDS ${linkstow_compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/compressed/linkstow.1.gz ${CMAKE_CURRENT_BINARY_DIR}/compressed/linkstow-open.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/compressed/changelog.gz data/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/linkstow)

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
