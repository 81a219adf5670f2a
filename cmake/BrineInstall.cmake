# Installing like a desktop game: the two programs under bin/, a menu entry, the icon in two
# forms, AppStream metadata for software centres, and man pages made from each program's --help.
# `cmake --install build/release --prefix DIR` installs; `cpack -G DEB` (in the build folder)
# packs the same files under /usr into brine_<version>_<arch>.deb.
include(GNUInstallDirs)

install(TARGETS brine brine-backend RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/brine.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/brine.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/brine.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
configure_file(${PROJECT_SOURCE_DIR}/data/brine.metainfo.xml
               ${PROJECT_BINARY_DIR}/data/brine.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/brine.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page is the help text itself, so the two cannot drift apart.
find_program(BRINE_HELP2MAN help2man)
find_program(BRINE_GZIP gzip)
if(BRINE_HELP2MAN AND BRINE_GZIP)
  set(BRINE_MAN_PAGES "")
  # program section summary [extra help2man arguments]
  function(brine_man_page program section summary)
    set(man_page ${PROJECT_BINARY_DIR}/data/${program}.${section})
    add_custom_command(
      OUTPUT ${man_page}.gz
      COMMAND ${BRINE_HELP2MAN} --no-info --no-discard-stderr --section=${section}
              "--name=${summary}" ${ARGN} --output=${man_page} $<TARGET_FILE:${program}>
      COMMAND ${BRINE_GZIP} -9nf ${man_page}
      DEPENDS ${program}
      COMMENT "Making the ${program}(${section}) man page from ${program} --help"
      VERBATIM)
    install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    set(BRINE_MAN_PAGES ${BRINE_MAN_PAGES} ${man_page}.gz PARENT_SCOPE)
  endfunction()
  brine_man_page(brine 6 "ocean survival game: hunt as an orca and find your family")
  # The server has no --version of its own.
  brine_man_page(brine-backend 1 "development server of the game's online content"
                 --version-string=${PROJECT_VERSION})
  add_custom_target(brine_man ALL DEPENDS ${BRINE_MAN_PAGES})
else()
  message(WARNING "help2man or gzip not found: no man page is made or installed "
                  "(scripts/install-deps installs help2man)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brine)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ocean survival game: hunt as an orca and find your family")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "You are an orca in an open sea: hunt nine kinds of sea creature, earn meat, buy upgrades, "
       "beat the bosses and find your family. Includes brine-backend, the development server of "
       "the game's online content.")
set(CPACK_PACKAGE_CONTACT "Brine developers <brine-dev@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps names the shared libraries the programs link; OpenGL is loaded at run time by
# SDL and libepoxy, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
# The UI's font is read at run time when installed; without it the built-in font stands in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, xdg-utils, fonts-comfortaa")
include(CPack)
