# Install rules: the program, the demo site and its launcher, the desktop entry, the theme
# icons, the AppStream metainfo, the manual page and an example settings file.
include(GNUInstallDirs)

set(ZORVANE_APP_ID "io.github.zorvane.Zorvane")
set(ZORVANE_HOMEPAGE "https://github.com/zorvane/zorvane" CACHE STRING "Project home page")
set(ZORVANE_SCREENSHOT_URL
    "https://raw.githubusercontent.com/zorvane/zorvane/main/resources/screenshots/main-window.png"
    CACHE STRING "Screenshot shown by software centres")
set(ZORVANE_PACKAGE_PREFIX "/usr" CACHE PATH "Install prefix inside the Debian package")

# A program found in one of these directories keeps its files in the user's data directory.
set(ZORVANE_INSTALL_FULL_BINDIR "${CMAKE_INSTALL_FULL_BINDIR}")
set(ZORVANE_PACKAGE_FULL_BINDIR "${ZORVANE_PACKAGE_PREFIX}/${CMAKE_INSTALL_BINDIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/install_dirs.h.in
               ${CMAKE_BINARY_DIR}/generated/install_dirs.h @ONLY)

if(NOT TARGET zorvane)
    return()
endif()

# Built for the local demo site, the program has nothing to read until that site runs, and
# its update check would end it at once; the menu then starts the launcher, which runs the
# program against the site a settings file names, or else brings the demo site up first.
set(demo_site "http://127.0.0.1:${ZORVANE_DEMO_PORT}")
if(ZORVANE_TIPS_SITE STREQUAL demo_site OR ZORVANE_VERSION_NOTE_URL MATCHES "^${demo_site}/")
    set(ZORVANE_DESKTOP_EXEC zorvane-demo)
else()
    set(ZORVANE_DESKTOP_EXEC zorvane)
endif()

set(staged ${CMAKE_BINARY_DIR}/install-files)
configure_file(${PROJECT_SOURCE_DIR}/packaging/zorvane-demo.in ${staged}/zorvane-demo @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/${ZORVANE_APP_ID}.desktop.in
               ${staged}/${ZORVANE_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/${ZORVANE_APP_ID}.metainfo.xml.in
               ${staged}/${ZORVANE_APP_ID}.metainfo.xml @ONLY)

# Manual pages are shipped compressed, without a time stamp in the gzip header; the two
# helper programs share the page.
add_custom_command(
    OUTPUT ${staged}/zorvane.1.gz
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/zorvane.1 > ${staged}/zorvane.1.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/zorvane.1
    VERBATIM)
add_custom_target(zorvane_manual ALL DEPENDS ${staged}/zorvane.1.gz)
foreach(alias zorvane-demo zorvane-demo-site)
    file(CREATE_LINK zorvane.1.gz ${staged}/${alias}.1.gz SYMBOLIC)
endforeach()

install(TARGETS zorvane zorvane-demo-site RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zorvane_browser LIBRARY DESTINATION ${ZORVANE_BROWSER_MODULE_DIR})
install(PROGRAMS ${staged}/zorvane-demo DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${staged}/${ZORVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${staged}/${ZORVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${staged}/zorvane.1.gz ${staged}/zorvane-demo.1.gz ${staged}/zorvane-demo-site.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zorvane.conf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvane/examples)
