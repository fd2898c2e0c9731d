# vomar_add_layer(name [LIBS ...]): one static library per layer, from the .cpp files of its folder
# and of its sub-folders (one concern each).
function(vomar_add_layer name)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(vomar_${name} STATIC ${sources} ${headers})
  set_target_properties(vomar_${name} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(vomar_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(vomar_${name} PUBLIC ${L_LIBS} PRIVATE vomar_warnings)
endfunction()
