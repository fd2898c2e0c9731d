# cmake -DSOURCE_DIR=src -P CheckHostHeaders.cmake
# Fails when a file of src/ outside platform/ includes a header of the host (POSIX, the C library's
# own, Windows): outside the platform layer a file includes the project's headers ("..."), the C++
# standard library's (<string>, <cstdio>), Qt's (<QString>, <qdrawutil.h>) and OpenSSL's alone.
file(GLOB_RECURSE files ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.h.in)
set(found "")
foreach(file ${files})
  file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
  if(name MATCHES "^platform/")
    continue()
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*$" "\\1" header "${line}")
    if(NOT header MATCHES "^([a-z_]+|Q[A-Za-z0-9]+|q[a-z0-9_]+\\.h|openssl/[a-z0-9_]+\\.h|gtest/.*)$")
      string(APPEND found "  ${name}: <${header}>\n")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "host headers outside src/platform/ (put the host's part behind the platform layer):\n${found}")
endif()
