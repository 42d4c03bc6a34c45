# What the self-extractor and scheduling tests need beside transfer_tests:
# - SfxTestStub.exe, a stand-in for the restore program that reads the table at the end of its
#   own file, and SfxTestResources.dll, which carries it as the "SFX_EXE" resource 283;
# - CommandRecorder.exe, which writes down the command line and folder it was started with;
# - the container files of fixtures/make-sfx-fixtures.py in fixtures\;
# - the check of the backups the tests take out of self-extractors (written\) with Debian's unzip.
if(ZELVO_TESTS AND TARGET transfer_tests)
  find_program(ZELVO_PYTHON NAMES python3 REQUIRED)

  add_executable(SfxTestStub tests/programs/SfxTestStub.cpp)
  target_link_libraries(SfxTestStub PRIVATE transfer)
  # Without debug information: the stub goes into every test program the builder makes.
  target_link_options(SfxTestStub PRIVATE -s)
  zelvo_warnings(SfxTestStub)
  add_executable(CommandRecorder tests/programs/CommandRecorder.cpp)
  zelvo_warnings(CommandRecorder)

  set(stub ${CMAKE_CURRENT_BINARY_DIR}/SfxTestStub.exe)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/SfxTestResources.rc)
  file(WRITE ${rc} "283 SFX_EXE \"${stub}\"\n")
  add_library(SfxTestResources MODULE ${rc})
  set_target_properties(SfxTestResources PROPERTIES PREFIX "" SUFFIX ".dll" LINKER_LANGUAGE C)
  target_link_options(SfxTestResources PRIVATE -nostdlib -Wl,--entry=0)
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${stub})
  add_dependencies(SfxTestResources SfxTestStub)

  set(fixtures ${CMAKE_CURRENT_BINARY_DIR}/fixtures)
  set(script ${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures/make-sfx-fixtures.py)
  add_custom_command(OUTPUT ${fixtures}/stamp
    COMMAND ${ZELVO_PYTHON} -B ${script} ${fixtures} ${stub}
    DEPENDS ${script} SfxTestStub
    COMMENT "Making the self-extractor test files")
  add_custom_target(transfer_sfx_fixtures ALL DEPENDS ${fixtures}/stamp)
  add_dependencies(transfer_tests transfer_sfx_fixtures SfxTestResources CommandRecorder Vaultra)

  if(TEST transfer_tests)
    set_tests_properties(transfer_tests PROPERTIES FIXTURES_SETUP transfer_written)
    add_test(NAME transfer_written_check
      COMMAND ${ZELVO_PYTHON} -B ${CMAKE_CURRENT_SOURCE_DIR}/tests/check-written.py
              ${CMAKE_CURRENT_BINARY_DIR}/written ${fixtures}/backup.zbm)
    set_tests_properties(transfer_written_check PROPERTIES FIXTURES_REQUIRED transfer_written TIMEOUT 120)
  endif()
endif()
