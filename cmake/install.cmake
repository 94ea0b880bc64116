# The program and what the desktop needs to show and start it, in the usual places.
include(GNUInstallDirs)

install(TARGETS linkstow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/linkstow.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/org.linkstow.LinkStow.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
