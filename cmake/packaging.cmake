# Installing and the Debian package (cpack -G DEB): the game in bin/, its
# data in share/vantorra/data (found from the binary's place), a menu entry,
# an icon in the hicolor theme and AppStream metainfo.
set(VT_VERSION 0.1.0)
include(GNUInstallDirs)
install(TARGETS vantorra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vantorra/data
  PATTERN "*.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vantorra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vantorra.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vantorra.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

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
