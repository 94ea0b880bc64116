# The ZIP for Windows users: cpack -G ZIP in the build folder. The program, a short read-me and a
# sample settings file, all in one folder that runs where it is unpacked.
install(TARGETS linkstow RUNTIME DESTINATION .)
install(FILES docs/windows-readme.txt DESTINATION . RENAME readme.txt)
install(FILES data/windows/linkstow.ini DESTINATION .)

set(CPACK_PACKAGE_NAME LinkStow)
set(CPACK_PACKAGE_VENDOR "The LinkStow developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Save web links from the clipboard as Internet Shortcut files")
set(CPACK_SYSTEM_NAME windows-x64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
