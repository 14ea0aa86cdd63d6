# Where the desktop and the browser differ, a file of each pair is named for its target:
# foo_desktop.cpp and foo_web.cpp behind one foo.h. Only this target's file of each pair is built.
function(br_keep_this_targets_sources var)
  if(EMSCRIPTEN)
    list(FILTER ${var} EXCLUDE REGEX "_desktop\\.cpp$")
  else()
    list(FILTER ${var} EXCLUDE REGEX "_web\\.cpp$")
  endif()
  set(${var} ${${var}} PARENT_SCOPE)
endfunction()

# br_module(NAME DIR DEPS...): a static library from every .cpp under DIR.
# Each folder is its own library so that one unfinished module does not stop the others building.
function(br_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  br_keep_this_targets_sources(srcs)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# br_test(NAME DIR DEPS...): one GoogleTest program from every .cpp under DIR, registered with CTest.
# br_test_flat does the same with only the .cpp files directly in DIR, leaving its sub-folders to
# programs of their own.
function(br_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  br_test_sources(${name} "${srcs}" ${ARGN})
endfunction()

function(br_test_flat name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  br_test_sources(${name} "${srcs}" ${ARGN})
endfunction()

function(br_test_sources name srcs)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE BR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             BR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # A hang guard only: a whole game played under the sanitizers on a small machine takes minutes.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 900)
endfunction()
