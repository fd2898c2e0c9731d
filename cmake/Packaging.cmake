# Installation into the usual places (cmake --install) and the Debian package (cpack).
include(GNUInstallDirs)

set(VOMAR_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
# The program links only system libraries, so it needs no run path of its own.
set_target_properties(vomar-instalator PROPERTIES INSTALL_RPATH "")
install(TARGETS vomar-instalator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VOMAR_PACKAGING_DIR}/vomar-instalator.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VOMAR_PACKAGING_DIR}/vomar-instalator.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${VOMAR_PACKAGING_DIR}/vomar-instalator.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vomar-instalator)
set(CPACK_PACKAGE_VENDOR Vomar)
set(CPACK_PACKAGE_CONTACT "Vomar <kontakt@vomar.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "installs and looks after the Vomar accounting programs")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-window tool with which an accounting office installs the ten accounting programs of the
Vomar family, downloads their current installers from the maker's site, opens a new accounting year
and tidies data folders. Windows drive letters map to host folders (VOMAR_DRIVES or a Wine prefix).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The Qt libraries and everything else the program links come from dpkg-shlibdeps. The platform
# plugins (xcb, wayland) are only recommended by libqt6gui6, and without one no window opens. The
# DOS programs' installers run in DOSBox.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, dosbox")
include(CPack)

# Builds the package and checks what it holds and how it installs.
add_test(NAME package COMMAND ${VOMAR_PACKAGING_DIR}/check-package ${CMAKE_BINARY_DIR})
set_tests_properties(package PROPERTIES TIMEOUT 300)
