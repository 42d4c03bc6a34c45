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

# The one place that puts a library beside a program (the resource libraries a program loads from
# its own folder). Each library gets one copy target per folder of the build tree, which every
# program of that folder naming it depends on: the library is in place before the program is built,
# whatever order the build runs in, and nothing else writes that file. Two different libraries of
# one file name for one folder (the shipped Pentra beside the main program and the plain one, say)
# stop the configuration.
function(zelvo_beside target)
  get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT dir)
    set(dir ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${dir})
  foreach(library ${ARGN})
    string(MAKE_C_IDENTIFIER "beside_${folder}_${library}" copy)
    if(NOT TARGET ${copy})
      add_custom_target(${copy} COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${library}> ${dir} VERBATIM)
      add_dependencies(${copy} ${library})
      set_property(GLOBAL APPEND PROPERTY ZELVO_BESIDE "${dir}|${library}")
    endif()
    add_dependencies(${target} ${copy})
  endforeach()
  get_property(checking GLOBAL PROPERTY ZELVO_BESIDE_CHECK)
  if(NOT checking)
    set_property(GLOBAL PROPERTY ZELVO_BESIDE_CHECK ON)
    # At the end of the configuration, when every library is known with its file name.
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zelvo_check_beside)
  endif()
endfunction()

function(zelvo_check_beside)
  get_property(pairs GLOBAL PROPERTY ZELVO_BESIDE)
  foreach(pair ${pairs})
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 dir)
    list(GET parts 1 library)
    get_target_property(name ${library} OUTPUT_NAME)
    if(NOT name)
      set(name ${library})
    endif()
    string(TOLOWER "${dir}/${name}" file)
    string(MAKE_C_IDENTIFIER "${file}" key)
    if(DEFINED owner_${key} AND NOT owner_${key} STREQUAL library)
      message(FATAL_ERROR "${dir}: ${library} and ${owner_${key}} would both be ${name} there")
    endif()
    set(owner_${key} ${library})
  endforeach()
endfunction()
