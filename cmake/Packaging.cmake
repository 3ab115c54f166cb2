# Installation (cmake --install): the program, its desktop entry, icons, AppStream metadata,
# manual page and notes. tools/make-deb makes the Debian package from such an installation.
include(GNUInstallDirs)
set(LUMACREST_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/lumacrest)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/lumacrest.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/nl.tarnwick.lumacrest.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME lumacrest.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/lumacrest.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page, compressed as the distributions keep them (no name or time stamp inside).
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/lumacrest.1.gz
  COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${GZIP} ${PROJECT_SOURCE_DIR}/packaging/lumacrest.1
          ${CMAKE_BINARY_DIR}/lumacrest.1.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/lumacrest.1 VERBATIM)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/lumacrest-check.1.gz
  COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${GZIP} ${PROJECT_SOURCE_DIR}/packaging/lumacrest-check.1
          ${CMAKE_BINARY_DIR}/lumacrest-check.1.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/lumacrest-check.1 VERBATIM)
add_custom_target(manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/lumacrest.1.gz ${CMAKE_BINARY_DIR}/lumacrest-check.1.gz)
add_dependencies(lumacrest manpage)
install(FILES ${CMAKE_BINARY_DIR}/lumacrest.1.gz ${CMAKE_BINARY_DIR}/lumacrest-check.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/LEESMIJ.txt
        DESTINATION ${LUMACREST_DOCDIR})
