# Installs the program's AppArmor profile beside a system's programs: with the prefix /usr (a package's,
# or its staging folder's .../usr), in the system's /etc/apparmor.d, naming the executable as the system
# will have it. Elsewhere (/usr/local, a user's folder) AppArmor would not read it: nothing.
if(NOT CMAKE_INSTALL_PREFIX MATCHES "(^|/)usr/?$")
    return()
endif()
cmake_path(GET CMAKE_INSTALL_PREFIX PARENT_PATH root)
cmake_path(APPEND root etc apparmor.d quelvaro OUTPUT_VARIABLE profile)
set(QUELVARO_INSTALLED_EXECUTABLE /usr/${QUELVARO_INSTALL_DIR}/quelvaro)
configure_file(${QUELVARO_APPARMOR_TEMPLATE} "$ENV{DESTDIR}${profile}" @ONLY)
message(STATUS "Installing: $ENV{DESTDIR}${profile}")
