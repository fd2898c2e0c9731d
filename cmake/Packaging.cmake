# Installation into the usual places (cmake --install) and the Debian package (cpack).
include(GNUInstallDirs)

set(VOMAR_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
# The program links only system libraries, so it needs no run path of its own.
set_target_properties(vomar-instalator PROPERTIES INSTALL_RPATH "")
install(TARGETS vomar-instalator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VOMAR_PACKAGING_DIR}/${VOMAR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VOMAR_PACKAGING_DIR}/vomar-instalator.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${VOMAR_PACKAGING_DIR}/vomar-instalator.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)

set(generated ${CMAKE_BINARY_DIR}/packaging)
# The newest entry of the changelog is the release: its version must be the project's, and its date
# is the release date of the software centre's metadata.
file(STRINGS ${VOMAR_PACKAGING_DIR}/changelog changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VOMAR_PACKAGING_DIR}/changelog)
list(GET changelog 0 newest)
if(NOT newest MATCHES "^vomar-instalator \\(([^)]+)\\)" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog: the newest entry is not version ${PROJECT_VERSION}: ${newest}")
endif()
list(FILTER changelog INCLUDE REGEX "^ -- .*  [A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ ")
list(GET changelog 0 trailer)
string(REGEX REPLACE "^ -- .*  " "" released "${trailer}")
# The day for the metadata; the time for the manual page's date, which is the release's too, not the
# day of the build.
execute_process(COMMAND date -u -d ${released} "+%F;%s" OUTPUT_VARIABLE released
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
list(GET released 0 VOMAR_RELEASE_DATE)
list(GET released 1 release_epoch)
configure_file(${VOMAR_PACKAGING_DIR}/${VOMAR_APP_ID}.metainfo.xml.in ${generated}/${VOMAR_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${VOMAR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page is written for scdoc; Debian keeps manual pages and changelogs compressed to the
# full, without a time stamp (gzip -n), so that builds of the same sources are the same.
find_program(SCDOC_EXECUTABLE scdoc REQUIRED)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(OUTPUT ${generated}/vomar-instalator.1.gz
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${release_epoch}
          ${SCDOC_EXECUTABLE} < ${VOMAR_PACKAGING_DIR}/vomar-instalator.1.scd > ${generated}/vomar-instalator.1
  COMMAND ${GZIP_EXECUTABLE} -9nf ${generated}/vomar-instalator.1
  DEPENDS ${VOMAR_PACKAGING_DIR}/vomar-instalator.1.scd
  COMMENT "Writing the manual page")
add_custom_command(OUTPUT ${generated}/changelog.gz
  COMMAND ${GZIP_EXECUTABLE} -9nc ${VOMAR_PACKAGING_DIR}/changelog > ${generated}/changelog.gz
  DEPENDS ${VOMAR_PACKAGING_DIR}/changelog)
add_custom_target(package_docs ALL DEPENDS ${generated}/vomar-instalator.1.gz ${generated}/changelog.gz)
install(FILES ${generated}/vomar-instalator.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${generated}/changelog.gz ${VOMAR_PACKAGING_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Lintian's findings that the package knowingly keeps, each with its reason on the line above
# (packaging/check-package holds it to that). There are none yet.
if(EXISTS ${VOMAR_PACKAGING_DIR}/lintian-overrides)
  install(FILES ${VOMAR_PACKAGING_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME vomar-instalator)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vomar-instalator)
set(CPACK_PACKAGE_VENDOR Vomar)
set(CPACK_PACKAGE_CONTACT "Vomar <kontakt@vomar.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "installs and looks after the Vomar accounting programs")
# Lines of at most 79 characters, as Debian's tools ask.
set(CPACK_PACKAGE_DESCRIPTION
    "A single-window tool with which an accounting office installs the ten
accounting programs of the Vomar family, downloads their current installers
from the maker's site, opens a new accounting year and tidies data folders.
Windows drive letters map to host folders (VOMAR_DRIVES or a Wine prefix).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The Qt libraries and everything else the program links come from dpkg-shlibdeps. The platform
# plugins (xcb, wayland) are only recommended by libqt6gui6, and without one no window opens. The
# DOS programs' installers run in DOSBox. The Windows programs (VGi, VQi) start only in Wine: the
# wine command comes with wine, and wine64 runs the 64-bit programs and installers the tool meets.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, dosbox")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wine, wine64")
include(CPack)

# Builds the package and checks what it holds and how it installs.
add_test(NAME package COMMAND ${VOMAR_PACKAGING_DIR}/check-package ${CMAKE_BINARY_DIR})
set_tests_properties(package PROPERTIES TIMEOUT 300)
