# Installing and the Debian package (cpack -G DEB): the game in games/, as
# Debian wants a game, its data in share/vantorra/data (found from the
# binary's place), a menu entry, an icon in the hicolor theme, AppStream
# metainfo, the manual page made from --help, the copyright and changelog.
set(VT_VERSION 0.1.0)
include(GNUInstallDirs)
install(TARGETS vantorra RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vantorra/data
  PATTERN "*.md" EXCLUDE)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/vantorra.6.gz
  COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/make-manpage.sh $<TARGET_FILE:vantorra> ${VT_VERSION}
    ${CMAKE_BINARY_DIR}/vantorra.6.gz
  DEPENDS vantorra ${CMAKE_SOURCE_DIR}/packaging/make-manpage.sh VERBATIM)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/vantorra.6.gz ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/vantorra.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vantorra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vantorra.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.vantorra.Vantorra.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME vantorra)
set(CPACK_PACKAGE_VERSION ${VT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vantorra")
set(CPACK_PACKAGE_CONTACT "Vantorra <vantorra@packages.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D action platformer demo: a cook, a pizzeria and a butcher's shop")
set(CPACK_PACKAGE_DESCRIPTION "Run, jump, sprint, slap and body-slam through a five-room tutorial\nand a twelve-room butcher's shop while the butcher hunts you.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game opens libcurl itself at its first request, where the scan of its
# linked libraries cannot see it; 7.66 brought curl_multi_poll.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.84.0)")
set(CPACK_GENERATOR DEB)
include(CPack)
