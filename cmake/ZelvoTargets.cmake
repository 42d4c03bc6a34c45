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

set(ZELVO_TEST_BATCH_SIZE 8 CACHE STRING
  "Test files compiled in one batch (0: each test program's files all in one, which shows every name two files share)")

# What every test program is compiled and linked with, including those a script runs.
function(zelvo_test_program name)
  target_link_libraries(${name} PRIVATE gmock gtest_main)
  zelvo_warnings(${name})
  # The tests' own code needs no optimisation, and the test macros take the longest to optimise;
  # nor debug information, which costs a fifth of their compile time (a failing check names its
  # file and line by itself).
  target_compile_options(${name} PRIVATE -O0 -g0 -Wno-subobject-linkage)
  # The Windows and GoogleTest headers are more than half of a test file's compile time: they are
  # compiled once, for every test program, and a program's files are compiled in batches, which
  # load them once per batch. Names a test file keeps to itself (its anonymous namespace, its
  # static functions) must therefore be unique within its program; a fixture of a file's anonymous
  # namespace is then, to the compiler, one of a header's: hence no warning for the test classes
  # deriving from it.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZELVO_TEST_BATCH_SIZE})
  if(NOT name STREQUAL zelvo_test_headers)
    target_precompile_headers(${name} REUSE_FROM zelvo_test_headers)
    set_property(GLOBAL APPEND PROPERTY ZELVO_TEST_PROGRAMS ${name})
  endif()
  get_property(sharing GLOBAL PROPERTY ZELVO_TEST_SHARING)
  if(NOT sharing)
    set_property(GLOBAL PROPERTY ZELVO_TEST_SHARING ON)
    # At the end of the configuration, when every test program has all its sources.
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zelvo_share_test_sources)
  endif()
endfunction()

# A test support file several test programs are built with (a fixture, a host window, a tree
# maker) is compiled once, as an object library of its own, and its objects take its place in
# each program's sources, so the link order stays as it was.
function(zelvo_share_test_sources)
  get_property(programs GLOBAL PROPERTY ZELVO_TEST_PROGRAMS)
  set(seen "")
  foreach(program ${programs})
    get_target_property(sources ${program} SOURCES)
    get_target_property(dir ${program} SOURCE_DIR)
    foreach(source ${sources})
      if(source MATCHES "\\.(cpp|c)$")
        get_filename_component(file ${source} ABSOLUTE BASE_DIR ${dir})
        string(MAKE_C_IDENTIFIER "${file}" key)
        list(APPEND users_${key} ${program})
        list(APPEND seen ${key})
        set(file_${key} ${file})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES seen)
  foreach(key ${seen})
    list(LENGTH users_${key} count)
    if(count LESS 2)
      continue()
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${file_${key}})
    string(MAKE_C_IDENTIFIER "test_shared_${relative}" shared)
    add_library(${shared} OBJECT ${file_${key}})
    # The usage requirements (include folders, definitions) of the libraries its first program
    # links: every program it serves links what it needs.
    list(GET users_${key} 0 first)
    get_target_property(libraries ${first} LINK_LIBRARIES)
    target_link_libraries(${shared} PRIVATE ${libraries})
    zelvo_test_program(${shared})
    foreach(program ${users_${key}})
      get_target_property(sources ${program} SOURCES)
      get_target_property(dir ${program} SOURCE_DIR)
      set(replaced "")
      foreach(source ${sources})
        get_filename_component(file ${source} ABSOLUTE BASE_DIR ${dir})
        if(file STREQUAL file_${key})
          list(APPEND replaced $<TARGET_OBJECTS:${shared}>)
        else()
          list(APPEND replaced ${source})
        endif()
      endforeach()
      set_property(TARGET ${program} PROPERTY SOURCES ${replaced})
    endforeach()
  endforeach()
endfunction()

# A GoogleTest program run by CTest under Wine (through the emulator wrapper).
function(zelvo_test name)
  if(NOT ZELVO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  zelvo_test_program(${name})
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
