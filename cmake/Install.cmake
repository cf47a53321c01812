# Installing as a desktop program: the organiser (its pictures, sounds and
# help are built into it), a launcher that starts it in the user's data
# folder, a desktop entry that names the launcher and the icon in the
# hicolor theme. `cmake --install build [--prefix DIR]`, or a .deb through
# `cpack -G DEB` in the build folder.
include(GNUInstallDirs)

install(TARGETS vendrolix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS assets/desktop/vendrolix-desktop.sh DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME vendrolix-desktop)
install(FILES assets/desktop/vendrolix.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
# The entry names the launcher by its full path under the prefix the files
# are installed to, which `cmake --install --prefix` may choose only then.
install(CODE "
  set(VEN_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vendrolix-desktop\")
  configure_file(\"${PROJECT_SOURCE_DIR}/assets/desktop/vendrolix.desktop.in\"
                 \"${PROJECT_BINARY_DIR}/install/vendrolix.desktop\" @ONLY)
")
install(FILES ${PROJECT_BINARY_DIR}/install/vendrolix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_PACKAGE_NAME vendrolix)
set(CPACK_PACKAGE_VENDOR "Vendrolix")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop personal organiser")
set(CPACK_PACKAGE_CONTACT "Vendrolix <vendrolix@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries it links to; the sound plug-ins and the server are recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-pulseaudio, qt6-image-formats-plugins")
include(CPack)
