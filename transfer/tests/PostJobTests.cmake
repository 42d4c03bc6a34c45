# The steps after a job run by the backup manager with this library's services, against servers
# on 127.0.0.1 (transfer_postjob_tests). Its resource library PostJobResources.dll carries
# Pentra's texts and dialogs with the restore program Vaultrex (built in extractor/) as the
# "SFX_EXE" resource 283, as the shipped Pentra does (plain Pentra.dll has no stub: the tests use
# it for a missing one).
if(ZELVO_TESTS AND TARGET transfer_tests)
  set(stub ${CMAKE_BINARY_DIR}/extractor/Vaultrex.exe)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/PostJobResources.rc)
  file(WRITE ${rc} "#include \"resources/Pentra.rc\"\n283 SFX_EXE \"${stub}\"\n")
  add_library(PostJobResources MODULE ${rc})
  target_include_directories(PostJobResources PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(PostJobResources PROPERTIES PREFIX "" SUFFIX ".dll" LINKER_LANGUAGE C)
  target_link_options(PostJobResources PRIVATE -nostdlib -Wl,--entry=0)
  file(GLOB pentra_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.rc ${PROJECT_SOURCE_DIR}/resources/*.h
    ${PROJECT_SOURCE_DIR}/resources/texts/* ${PROJECT_SOURCE_DIR}/resources/reports/* ${PROJECT_SOURCE_DIR}/resources/art/*)
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${stub} ${pentra_sources})
  add_dependencies(PostJobResources Vaultrex Pentra)

  file(GLOB POSTJOB_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/postjob/*.cpp)
  zelvo_test(transfer_postjob_tests SOURCES ${POSTJOB_TEST_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/tests/TransferTestSupport.cpp
             ${PROJECT_SOURCE_DIR}/engine/tests/EngineTestSupport.cpp ${PROJECT_SOURCE_DIR}/engine/tests/BackupRunSupport.cpp
             LIBS transfer mfc_testkit)
  add_dependencies(transfer_postjob_tests PostJobResources Pagrel)
endif()
