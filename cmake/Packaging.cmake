# The Debian package of the program, made by `cpack -G DEB` in a configured build
# (scripts/package does it all). It holds what `cmake --install` lays out, under /usr.
#
# The library dependencies are not written here: dpkg-shlibdeps reads them off the installed
# executable, so the package names exactly the Qt and zlib packages the build linked against.
# Only what no library link shows is named by hand: Wine, which starts the simulator.

set(HANGARNET_PACKAGE_MAINTAINER "Hangarnet developers <hangarnet@maintainer.invalid>"
    CACHE STRING "Maintainer field of the Debian package (name <address>)")
set(HANGARNET_PACKAGE_HOMEPAGE ""
    CACHE STRING "Homepage field of the Debian package; left out when empty")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hangarnet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Hangarnet developers")
set(CPACK_PACKAGE_CONTACT "${HANGARNET_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "lobby client for online games of IL-2 Sturmovik Forgotten Battles")
# The extended description, below the summary line; CPack indents it for the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Hangarnet logs into a lobby server for the flight simulator IL-2 Sturmovik
Forgotten Battles. It shows every pilot in the lobby and the four game slots
with their seats, and lets the player chat with colours and smileys, take a
seat, host or join a game, send private pager messages, download coop
missions and look up pilot statistics.
.
The simulator is a Windows program, started through Wine.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # hangarnet_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HANGARNET_PACKAGE_MAINTAINER}")
if(HANGARNET_PACKAGE_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${HANGARNET_PACKAGE_HOMEPAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wine")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
# Folders in the package get 0755 and files 0644 (the program 0755), whatever the umask of
# the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
