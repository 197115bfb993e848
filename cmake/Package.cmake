# The Debian package: `cmake --build <dir> --target package` or `cpack` in the build
# directory makes zorvane_<version>-<release>_<arch>.deb.
if(NOT TARGET zorvane)
    return()
endif()

set(ZORVANE_PACKAGE_RELEASE "1" CACHE STRING "Debian revision of the package")
set(ZORVANE_PACKAGE_MAINTAINER "Zorvane developers <zorvane@example.org>" CACHE STRING
    "Maintainer field of the package")
set(ZORVANE_DEB_VERSION "${PROJECT_VERSION}-${ZORVANE_PACKAGE_RELEASE}")

# Debian wants a copyright file and a compressed change log in the package's doc directory.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/zorvane)
set(staged ${CMAKE_BINARY_DIR}/install-files)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in ${staged}/changelog.Debian
               @ONLY)
add_custom_command(
    OUTPUT ${staged}/changelog.Debian.gz
    COMMAND gzip -9n -c ${staged}/changelog.Debian > ${staged}/changelog.Debian.gz
    DEPENDS ${staged}/changelog.Debian
    VERBATIM)
add_custom_target(zorvane_changelog ALL DEPENDS ${staged}/changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${staged}/changelog.Debian.gz
        DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvane)
set(CPACK_PACKAGE_VENDOR "Zorvane developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${ZORVANE_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop monitor for deal tips with a voice alert")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Zorvane shows one list page of a deal tips web site: the time and the text of\n"
    "each free offer or bargain. It pages through the site's list, reloads it every\n"
    "ten seconds, speaks an alert when a new tip tops the first page, and opens a\n"
    "tip's article in a browser window. A label shows Beijing time taken from the\n"
    "network, and minimising hides the window in the notification area.\n"
    "\n"
    "The package also holds zorvane-demo-site, a stand-in tips site on the loopback\n"
    "address, and the zorvane-demo launcher that runs the program against it.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZORVANE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZORVANE_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGING_INSTALL_PREFIX ${ZORVANE_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Libraries come from the binaries; these the binaries cannot show: the GStreamer plugins
# that decode the alert clip, the CJK font the layout was measured with, and the desktop's
# URL opener for the maker's site and the contact link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, fonts-noto-cjk, xdg-utils")

include(CPack)
