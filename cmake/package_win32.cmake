# The ZIP for Windows users: cpack -G ZIP in the build folder. The programs the faces install
# (the window and its console program linkstow-find), a short read-me and a sample settings file,
# all in one folder that runs where it is unpacked.
install(FILES docs/windows-readme.txt DESTINATION . RENAME readme.txt)
install(FILES data/windows/linkstow.ini DESTINATION .)

set(CPACK_PACKAGE_NAME LinkStow)
set(CPACK_PACKAGE_VENDOR "The LinkStow developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Save web links from the clipboard as Internet Shortcut files")
set(CPACK_SYSTEM_NAME windows-x64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The MSI package for one user (make_msi.sh, with wixl): cmake --build --target msi, which writes
# LinkStow-<version>-windows-x64.msi into the build folder. A program it installs is listed here and
# in linkstow.wxs. It installs the window: a build without it has no MSI.
if(NOT TARGET linkstow)
    return()
endif()
set(LINKSTOW_MSI_PROGRAMS linkstow linkstow-find)
set(linkstow_msi_program_files)
foreach(program IN LISTS LINKSTOW_MSI_PROGRAMS)
    list(APPEND linkstow_msi_program_files $<TARGET_FILE:${program}>)
endforeach()
set(LINKSTOW_MSI ${PROJECT_BINARY_DIR}/LinkStow-${PROJECT_VERSION}-windows-x64.msi)
add_custom_command(OUTPUT ${LINKSTOW_MSI}
    COMMAND ${PROJECT_SOURCE_DIR}/app/win32/installer/make_msi.sh ${CMAKE_STRIP} ${PROJECT_VERSION} ${LINKSTOW_MSI}
            $<TARGET_FILE:close_running> ${linkstow_msi_program_files}
    DEPENDS close_running ${LINKSTOW_MSI_PROGRAMS} app/win32/installer/linkstow.wxs app/win32/installer/make_msi.sh
            docs/windows-readme.txt data/windows/linkstow.ini app/win32/icons/mainicon.ico
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
add_custom_target(msi DEPENDS ${LINKSTOW_MSI})
