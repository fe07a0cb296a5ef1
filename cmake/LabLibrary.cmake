# One library per layer, its sources found by folder (DIRS, with their
# sub-folders; FILES, globs of one folder) so that a new screen or class
# needs no edit here. Static by default; LAB_SHARED_LIBS makes them shared,
# so that a change relinks one library instead of every program.
function(lab_library name)
  cmake_parse_arguments(LIB "" "" "DIRS;FILES;DEPS" ${ARGN})
  set(sources)
  foreach(pattern IN LISTS LIB_FILES)
    file(GLOB found CONFIGURE_DEPENDS ${pattern})
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS LIB_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  if(LAB_SHARED_LIBS)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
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

# A subsystem of the application: the folder NAME at the top of the project,
# built as the library lab_NAME once the folder exists. DEPS names the
# subsystems it stands on (core is always one, but for core itself). Its
# screens are registered by NAME::registerScreens (NAME/registration.cpp),
# which the application calls at start; see docs/new-screen.md.
function(lab_subsystem name)
  cmake_parse_arguments(SUB "" "" "DEPS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/${name})
  if(NOT IS_DIRECTORY ${dir})
    return()
  endif()
  set(deps lab_platform)
  if(NOT name STREQUAL "core")
    list(APPEND deps lab_core)
  endif()
  get_property(built GLOBAL PROPERTY LAB_SUBSYSTEMS)
  foreach(dep IN LISTS SUB_DEPS)
    if(dep IN_LIST built)
      list(APPEND deps lab_${dep})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES deps)
  lab_library(lab_${name} DIRS ${dir} DEPS ${deps})
  set_property(GLOBAL APPEND PROPERTY LAB_SUBSYSTEMS ${name})
  target_link_libraries(lab_subsystems INTERFACE lab_${name})
  # A folder with needs of its own adds them in its own CMakeLists.txt.
  if(EXISTS ${dir}/CMakeLists.txt)
    add_subdirectory(${dir} ${PROJECT_BINARY_DIR}/${name})
  endif()
endfunction()
