# Helpers shared by every folder's CMakeLists.

# The project's own code: warnings on, and any warning fails the build. A CString passed through
# "..." (to a printf-style function) would arrive as garbage: -Wconditionally-supported refuses it.
function(zelvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wconditionally-supported -Werror)
endfunction()

# A static library named after its folder; includes name folders from the repository root.
function(zelvo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  zelvo_warnings(${name})
  # The Windows headers take most of each file's compile time: the files of a library are compiled
  # in batches, so that the headers are parsed once per batch. Names a file keeps to itself must
  # therefore be unique within its library.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# A GoogleTest program run by CTest under Wine (through the emulator wrapper).
function(zelvo_test name)
  if(NOT ZELVO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} gmock gtest_main)
  zelvo_warnings(${name})
  # The tests' own code needs no optimisation, and the test macros take the longest to optimise.
  target_compile_options(${name} PRIVATE -O0)
  # Runs only for the architecture this machine can execute.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    add_test(NAME ${name} COMMAND ${name})
    # One at a time: the test programs share the environment's display, and a window another
    # program activates meanwhile would take the keyboard focus a window test relies on.
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 600 RUN_SERIAL TRUE)
  endif()
endfunction()
