# Installation (cmake --install): the program, its desktop entry, icons, AppStream metadata,
# manual pages and notes. tools/make-deb makes the Debian package from such an installation.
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

# The manual pages in English (man/en/) and in Dutch, the program's own language, where man
# looks for every locale it has no other for; so man chooses by the locale as lumacrest-check
# does. The Dutch pages are in man/nl/ as well, where man looks first for a Dutch locale:
# else a list of languages ("nl:en", as desktops set LANGUAGE) would have it take English.
# Compressed as the distributions keep them (no name or time stamp inside).
find_program(GZIP gzip REQUIRED)
set(_manpages "")
foreach(page lumacrest lumacrest-check)
  foreach(lang nl en)
    if(lang STREQUAL "nl")
      set(_source ${PROJECT_SOURCE_DIR}/packaging/${page}.1)
      set(_dir ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_MANDIR}/nl/man1)
    else()
      set(_source ${PROJECT_SOURCE_DIR}/packaging/${page}.${lang}.1)
      set(_dir ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
    endif()
    set(_out ${CMAKE_BINARY_DIR}/man/${lang}/${page}.1.gz)
    add_custom_command(
      OUTPUT ${_out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man/${lang}
      COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${GZIP} ${_source} ${_out}
      DEPENDS ${_source} VERBATIM)
    list(APPEND _manpages ${_out})
    foreach(dir IN LISTS _dir)
      install(FILES ${_out} DESTINATION ${dir})
    endforeach()
  endforeach()
endforeach()
add_custom_target(manpage ALL DEPENDS ${_manpages})
add_dependencies(lumacrest manpage)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/LEESMIJ.txt
        DESTINATION ${LUMACREST_DOCDIR})
