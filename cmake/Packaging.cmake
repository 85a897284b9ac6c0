# Install rules and CPack settings: a Debian package of the GUI and the command-line
# tool on Linux, a zip of the command-line tool on Windows. scripts/package runs it.
include(GNUInstallDirs)

if(TARGET controller)
  install(TARGETS controller RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/controller.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/controller.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
if(WIN32)
  # The zip unpacks into one folder holding the program and a short README for the
  # technician (quick start, COM ports, the adapter's latency timer), not the
  # developers' one: nothing to install, the program runs from wherever the folder is put.
  install(TARGETS controller-cli RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt DESTINATION . RENAME README.txt)
else()
  install(TARGETS controller-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/controller)
endif()

set(CPACK_PACKAGE_NAME controller)
set(CPACK_PACKAGE_VENDOR "Controller developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Configuration and transfer tool for stage and architectural lighting controllers")
set(CPACK_PACKAGE_CONTACT "Controller developers <controller@example.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "controller-cli-${PROJECT_VERSION}-windows")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
  # The run-time libraries (Qt 6, libstdc++) are found by dpkg-shlibdeps from the
  # binaries themselves, so the package names exactly what this build links.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The SVG icon engine of the tool-bar icons is a plug-in loaded at run time, which
  # dpkg-shlibdeps cannot see.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
endif()

include(CPack)
