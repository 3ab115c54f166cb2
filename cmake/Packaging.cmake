# Installation (cmake --install) and the Debian package (cpack in the build folder).
set(CMAKE_INSTALL_DOCDIR share/doc/lumacrest)
include(GNUInstallDirs)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lumacrest.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/lumacrest.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/LEESMIJ.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumacrest)
set(CPACK_PACKAGE_VENDOR "Tarnwick")
set(CPACK_PACKAGE_CONTACT "Tarnwick <cd@tarnwick.nl>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Menu program for software CDs and USB sticks")
set(CPACK_PACKAGE_DESCRIPTION
    "Shows the programs of a software CD or USB stick, described by Lumacrest.ini, and starts their installers.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its window system plugins (X11, Wayland) in qt6-qpa-plugins; SDL2 and libsndfile
# are opened when the first sound plays: no library dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libsdl2-2.0-0, libsndfile1, fonts-liberation2, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei")  # draws Chinese, Japanese and Korean descriptions
set(CPACK_STRIP_FILES ON)
include(CPack)
