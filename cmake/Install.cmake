# The installed program: the executable, its web engine module and its page folder side by side in
# lib/quelvaro (the program finds both beside its real executable), a bin/quelvaro link to it, and what a desktop looks for in
# share/: the entry, the icons and the AppStream metainfo.
set(QUELVARO_INSTALL_DIR lib/quelvaro)

install(TARGETS quelvaro RUNTIME DESTINATION ${QUELVARO_INSTALL_DIR})
install(TARGETS quelvaro_webengine LIBRARY DESTINATION ${QUELVARO_INSTALL_DIR} RUNTIME DESTINATION ${QUELVARO_INSTALL_DIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/txt/ DESTINATION ${QUELVARO_INSTALL_DIR}/txt)
install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK ../${QUELVARO_INSTALL_DIR}/quelvaro \"\${bin}/quelvaro\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/quelvaro -> ../${QUELVARO_INSTALL_DIR}/quelvaro\")
")

# The desktop entry and the metainfo, named by and filled in from the product's identity.
set(QUELVARO_DESKTOP_FILE ${PROJECT_BINARY_DIR}/data/${QUELVARO_APP_ID}.desktop)
set(QUELVARO_METAINFO_FILE ${PROJECT_BINARY_DIR}/data/${QUELVARO_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/data/linux/quelvaro.desktop.in ${QUELVARO_DESKTOP_FILE} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/linux/quelvaro.metainfo.xml.in ${QUELVARO_METAINFO_FILE} @ONLY)
install(FILES ${QUELVARO_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUELVARO_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY $<TARGET_PROPERTY:quelvaro_icons,QUELVARO_ICONS_DIR>/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/src/app/icons/quelvaro.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${QUELVARO_APP_ID}.svg)

# Where AppArmor restricts user namespaces, a profile that gives the program's web engine those of its
# sandbox (see InstallAppArmorProfile.cmake).
install(CODE "set(QUELVARO_APPARMOR_TEMPLATE \"${PROJECT_SOURCE_DIR}/data/linux/quelvaro.apparmor.in\")
set(QUELVARO_INSTALL_DIR \"${QUELVARO_INSTALL_DIR}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallAppArmorProfile.cmake)
