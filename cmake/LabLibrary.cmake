# One static library per layer, its sources found by folder so that a new
# screen or class needs no edit here.
function(lab_library name)
  cmake_parse_arguments(LIB "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS LIB_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${LIB_DEPS})
endfunction()
