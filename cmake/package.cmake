# A Debian package: cpack -G DEB in the build folder. The library dependencies are found by
# dpkg-shlibdeps; the Wayland platform plugin is loaded at run time, so it is named here.
set(CPACK_PACKAGE_NAME linkstow)
set(CPACK_PACKAGE_VENDOR "The LinkStow developers")
set(CPACK_PACKAGE_CONTACT "The LinkStow developers <developers@linkstow.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Save web links from the clipboard as Internet Shortcut files")
set(CPACK_PACKAGE_DESCRIPTION
    "Copy a passage that holds web addresses and press Find URL: LinkStow finds the first address, \
proposes a file name from the text beside it and leaves the rest on the clipboard for the next press. \
Quick Save and Save In write the address as an Internet Shortcut (.url) file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://linkstow.org/")
set(CPACK_STRIP_FILES ON)
include(CPack)
