include(GoogleTest)

# Qt's and GoogleTest's headers dominate the build time of every test: they are compiled once per
# folder, by the first test program of a kind that asks, and the others of that kind take the
# compiled header. The compiler options are the same throughout; of the -D names only Qt Test's
# build folder reaches these headers, and it is the same within a folder.
function(vomar_shared_precompiled_headers target kind)
  get_property(donor DIRECTORY PROPERTY VOMAR_PCH_DONOR_${kind})
  if(donor)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_property(DIRECTORY PROPERTY VOMAR_PCH_DONOR_${kind} ${target})
  endif()
endfunction()

# vomar_qt_precompiled_headers(target [kind]): a test program built without the test support
# library (and so without its -D names) names a kind of its own.
function(vomar_qt_precompiled_headers target)
  set(kind qt)
  if(ARGC GREATER 1)
    set(kind ${ARGV1})
  endif()
  vomar_shared_precompiled_headers(${target} ${kind} <gtest/gtest.h> <QApplication> <QListWidget> <QPushButton>
                                   <QLineEdit> <QRadioButton> <QTest> <QWebEngineView> <string> <vector>)
endfunction()

# Every test program without Qt, so that they can be built and run alone (scripts/test --qt-free).
add_custom_target(qt_free_tests)

# vomar_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [QT] [TIMEOUT seconds])
# One GoogleTest executable registered with CTest. Every test runs headless and with a drive map of
# its own (an empty VOMAR_DRIVES), so that nothing reaches the real home folder or a Wine prefix;
# the data and state folders (the log kept on disk) lie in the build folder.
# A home of the tests' own, so that nothing they start (Qt's and the graphics driver's caches,
# DOSBox, Wine) writes into the home of whoever runs them. Under test-xdg, which an ordinary user's
# run (scripts/test-as-user) may write.
set(VOMAR_TEST_HOME "HOME=${CMAKE_BINARY_DIR}/test-xdg/home;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-xdg/config;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-xdg/cache")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-xdg/home)

function(vomar_add_test)
  cmake_parse_arguments(T "QT" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest vomar_warnings vomar_testsupport)
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test)
    vomar_qt_precompiled_headers(${T_NAME})
  else()
    vomar_shared_precompiled_headers(${T_NAME} gtest <gtest/gtest.h> <string> <vector>)
  endif()
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  if(T_QT)
    set(kind qt)
  else()
    set(kind qt-free)
    add_dependencies(qt_free_tests ${T_NAME})
  endif()
  if(WIN32)
    # The state folder (%LOCALAPPDATA%\vomar-instalator) in the build folder. The test programs are
    # listed when the tests run, not when they are built, so that a build starts no Wine.
    vomar_test_host_path(${CMAKE_BINARY_DIR}/test-localappdata local_app_data)
    gtest_discover_tests(${T_NAME}
      NO_PRETTY_VALUES
      DISCOVERY_TIMEOUT 60
      DISCOVERY_MODE PRE_TEST
      PROPERTIES
        LABELS ${kind}
        ENVIRONMENT "LOCALAPPDATA=${local_app_data}"
        TIMEOUT ${T_TIMEOUT})
    return()
  endif()
  # Each test is named as GoogleTest names it: a table's case by its name generator, without the
  # printed value of its parameter, which for a record is a dump of its bytes.
  gtest_discover_tests(${T_NAME}
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS ${kind}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;VOMAR_DRIVES=;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-xdg;XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-xdg-state;${VOMAR_TEST_HOME}"
      TIMEOUT ${T_TIMEOUT})
endfunction()

# The path by which a test program reaches a folder of the build machine: under Wine through its
# drive Z:, which leads to the host's "/" in every prefix Wine makes; on Windows the folder itself.
# Forward slashes, which Windows takes as well, pass through CTest's files unescaped.
function(vomar_test_host_path path out)
  if(CMAKE_CROSSCOMPILING)
    set(${out} "Z:${path}" PARENT_SCOPE)
  else()
    set(${out} "${path}" PARENT_SCOPE)
  endif()
endfunction()
