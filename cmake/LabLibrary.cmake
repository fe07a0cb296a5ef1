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
  # moc runs again when a file comes or goes, not only when one changes:
  # a changed list of files drops the autogen step's time stamp.
  list(SORT sources)
  string(SHA1 digest "${sources}")
  set(listfile ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
  set(previous "")
  if(EXISTS ${listfile})
    file(READ ${listfile} previous)
  endif()
  if(NOT previous STREQUAL digest)
    file(WRITE ${listfile} "${digest}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${LIB_DEPS})
endfunction()
