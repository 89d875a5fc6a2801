# Install rules and the Debian package. The game finds its resources from the binary
# (PREFIX/bin/../share/quillory), so an installed tree works from any prefix.
include(GNUInstallDirs)
set(QUILLORY_INSTALL_RESOURCES ${CMAKE_INSTALL_DATADIR}/quillory)

install(TARGETS quillory RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quillory-server)
  install(TARGETS quillory-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${QUILLORY_RESOURCE_DIR}/ DESTINATION ${QUILLORY_INSTALL_RESOURCES})

install(FILES ${CMAKE_SOURCE_DIR}/packaging/quillory.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${QUILLORY_ICON_SIZES})
  install(FILES ${QUILLORY_RESOURCE_DIR}/icons/quillory-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quillory.png)
endforeach()
install(FILES ${QUILLORY_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The man page names the version; gzip -n keeps the package reproducible (no time stamp).
set(QUILLORY_VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/packaging/quillory.6 ${CMAKE_BINARY_DIR}/packaging/quillory.6 @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/quillory.6.gz
  COMMAND ${GZIP} -9nf -k ${CMAKE_BINARY_DIR}/packaging/quillory.6
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/quillory.6 VERBATIM)
add_custom_target(quillory_manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/quillory.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/quillory.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillory)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillory developers")
set(CPACK_PACKAGE_CONTACT "The Quillory developers <maintainers@quillory.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "timed word game with seven letter tiles")
set(CPACK_PACKAGE_DESCRIPTION
    "Spell words of three to seven letters from seven tiles against a 60-second clock, find each "
    "level's required word, earn apples and trade them for power-ups. Includes the tournament "
    "server for versus play.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME quillory_${PROJECT_VERSION}_amd64.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUILLORY_SOCIAL_PAGE})
# Only the game's own components: no test or benchmark binaries end up in the package.
set(CPACK_STRIP_FILES ON)
include(CPack)
