# A Debian package of the installed program: `cmake --build build --target package`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelvaro)
set(CPACK_PACKAGE_VERSION ${QUELVARO_VERSION_TEXT})
set(CPACK_PACKAGE_VENDOR ${QUELVARO_MAKER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reader for a catalogue of traditional Chinese medicinal-wine recipes")
set(CPACK_PACKAGE_DESCRIPTION
    "${QUELVARO_PRODUCT_TITLE} lists 200 traditional Chinese medicinal-wine recipes in their fixed order and shows the page of the selected one.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
string(REGEX REPLACE "^[a-z]+://(www\\.)?([^/:]+).*" "\\2" site_domain "${QUELVARO_SITE_BASE_URL}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUELVARO_MAKER} <packages@${site_domain}>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUELVARO_SITE_BASE_URL})
# The libraries come from the executable itself; the font and the link opener it asks for by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, xdg-utils")
# The toolkit's Wayland platform: without it the program still runs in a Wayland session, through the
# session's X server, after a warning on every start. (docs/platforms.md.)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# The AppArmor profile (see Install.cmake): a configuration file of the system's, loaded as the package
# is installed and unloaded as it is removed.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/data/linux/debian/postinst ${PROJECT_SOURCE_DIR}/data/linux/debian/prerm
    ${PROJECT_SOURCE_DIR}/data/linux/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
