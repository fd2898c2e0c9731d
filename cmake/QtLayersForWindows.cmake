# The layers with Qt (main/, selection/, web/, and operations/ above them) compiled for Windows,
# syntax only. Debian has no Qt for Windows, but its Qt headers hold Qt's Windows branches, so
# MinGW-w64 proves with them that no source of these layers calls POSIX or includes a host header:
# those live in src/platform/, behind its interfaces. Nothing is generated or linked; this is not
# a Windows build of the window (README: "Building on Windows"). Part of the Windows build's ALL,
# so scripts/test --windows runs it.

set(VOMAR_QT_HEADERS /usr/include/x86_64-linux-gnu/qt6 CACHE PATH "Qt 6's headers (Debian's)")
set(VOMAR_OPENSSL_HEADERS /usr/include/openssl /usr/include/x86_64-linux-gnu/openssl
    CACHE STRING "the folders of OpenSSL's headers (Debian's)")
if(NOT EXISTS ${VOMAR_QT_HEADERS}/QtCore/QString)
  message(FATAL_ERROR "no Qt 6 headers in ${VOMAR_QT_HEADERS} (Debian packages qt6-base-dev, qt6-webengine-dev)")
endif()

set(check_dir ${CMAKE_BINARY_DIR}/qt-layers)
# OpenSSL's headers alone: the rest of the build machine's /usr/include holds POSIX's headers.
file(MAKE_DIRECTORY ${check_dir}/include/openssl)
foreach(folder ${VOMAR_OPENSSL_HEADERS})
  file(GLOB openssl_headers ${folder}/*.h)
  foreach(header ${openssl_headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${check_dir}/include/openssl/${name} SYMBOLIC)
  endforeach()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/src/main/Config.h.in ${check_dir}/generated/main/Config.h @ONLY)

set(check_flags -std=c++20 -Wall -Wextra -DUNICODE -D_UNICODE -I${PROJECT_SOURCE_DIR}/src -I${check_dir}/generated
    -isystem ${VOMAR_QT_HEADERS})
foreach(module QtCore QtGui QtWidgets QtNetwork QtWebEngineCore QtWebEngineWidgets)
  list(APPEND check_flags -isystem ${VOMAR_QT_HEADERS}/${module})
endforeach()
list(APPEND check_flags -isystem ${check_dir}/include)

# Qt's headers are most of the work: compiled once, as the Linux build's own precompiled header.
file(CONFIGURE OUTPUT ${check_dir}/qt.h CONTENT
     "#include <QApplication>\n#include <QListWidget>\n#include <QPushButton>\n#include <QLineEdit>\n#include <QWebEngineView>\n#include <QNetworkAccessManager>\n#include <string>\n#include <vector>\n")
add_custom_command(OUTPUT ${check_dir}/qt.h.gch
  COMMAND ${CMAKE_CXX_COMPILER} ${check_flags} -x c++-header ${check_dir}/qt.h -o ${check_dir}/qt.h.gch
  DEPENDS ${check_dir}/qt.h
  COMMENT "Compiling Qt's headers for Windows"
  VERBATIM)

file(GLOB_RECURSE checked_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/main/*.cpp
     ${PROJECT_SOURCE_DIR}/src/selection/*.cpp ${PROJECT_SOURCE_DIR}/src/web/*.cpp
     ${PROJECT_SOURCE_DIR}/src/operations/*.cpp)
set(stamps)
foreach(source ${checked_sources})
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR}/src ${source})
  set(stamp ${check_dir}/checked/${name}.stamp)
  get_filename_component(stamp_dir ${stamp} DIRECTORY)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stamp_dir}
    COMMAND ${CMAKE_CXX_COMPILER} ${check_flags} -include ${check_dir}/qt.h -Winvalid-pch -fsyntax-only
            -MD -MF ${stamp}.d -MT ${stamp} ${source}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${source} ${check_dir}/qt.h.gch
    DEPFILE ${stamp}.d
    COMMENT "Compiling ${name} for Windows, syntax only"
    VERBATIM)
  list(APPEND stamps ${stamp})
endforeach()
add_custom_target(qt_layers_for_windows ALL DEPENDS ${stamps})
