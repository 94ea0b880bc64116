# The package holds what the install rules put in place (cmake/install.cmake and the faces').
# A Debian package: cpack -G DEB in the build folder. The library dependencies are found by
# dpkg-shlibdeps; Qt's X11 platform plugin is loaded at run time, so it is named here, and the
# Wayland plugin is recommended: without it Qt falls back to XWayland. Qt's translations give
# the save dialog and the boxes' buttons the system's language; a platform theme gives Save In
# the desktop's own file chooser.
set(CPACK_PACKAGE_NAME linkstow)
set(CPACK_PACKAGE_VENDOR "The LinkStow developers")
# Debian needs an address here; the project has none yet, so it names the reserved top-level
# domain "invalid", which can never be delivered to anyone.
set(CPACK_PACKAGE_CONTACT "The LinkStow developers <developers@linkstow.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "save web links from the clipboard as Internet Shortcut files")
# Debian's extended description, below the summary: lines of at most 80 columns.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Copy a passage that holds web addresses and press Find URL: LinkStow
finds the first address, proposes a file name from the text beside it
and leaves the rest on the clipboard for the next press. Quick Save and
Save In write the address as an Internet Shortcut (.url) file.
.
linkstow-open opens the web or mail address of a saved shortcut in the
desktop's browser, and refuses any other kind of address. linkstow-find
lists or saves every address of a text at once, named as Find URL names
them, for scripts and batches.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-gtk-platformtheme, qt6-xdgdesktopportal-platformtheme")
set(CPACK_STRIP_FILES ON)
# The settings in /etc are the administrator's: an upgrade keeps an edited file.
file(WRITE ${PROJECT_BINARY_DIR}/debian/conffiles "/etc/xdg/linkstow/linkstow.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/conffiles)
include(CPack)
