# vomar_add_layer(name [LIBS ...] [EXCLUDE regex]): one static library per layer, from the .cpp
# files of its folder and of its sub-folders (one concern each). A file named Posix* or Win32*
# belongs to that host and is built only for it; EXCLUDE leaves out the files whose paths match.
function(vomar_add_layer name)
  cmake_parse_arguments(L "" "EXCLUDE" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  vomar_other_host_regex(other)
  list(FILTER sources EXCLUDE REGEX "${other}")
  list(FILTER headers EXCLUDE REGEX "${other}")
  if(L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${L_EXCLUDE}")
    list(FILTER headers EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  add_library(vomar_${name} STATIC ${sources} ${headers})
  set_target_properties(vomar_${name} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(vomar_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(vomar_${name} PUBLIC ${L_LIBS} PRIVATE vomar_warnings)
endfunction()

# The file names of the host this build is not for: Win32* on POSIX systems, Posix* on Windows.
function(vomar_other_host_regex out)
  if(WIN32)
    set(${out} "/Posix[^/]*$" PARENT_SCOPE)
  else()
    set(${out} "/Win32[^/]*$" PARENT_SCOPE)
  endif()
endfunction()
