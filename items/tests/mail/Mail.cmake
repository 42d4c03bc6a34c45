# The mail items' test files: the .dbx files written from the format's tables (with the manifests of
# what a reader must find, and their damaged variants), made at build time into fixtures\dbx\.
if(ZELVO_TESTS AND TARGET items_tests)
  find_program(ZELVO_PYTHON NAMES python3 REQUIRED)
  set(MAIL_DBX_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/fixtures/dbx)
  set(MAIL_DBX_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/mail/dbxsamples.py ${CMAKE_CURRENT_SOURCE_DIR}/tests/mail/dbxfile.py)
  add_custom_command(OUTPUT ${MAIL_DBX_FIXTURES}/Folders.dbx
    COMMAND ${ZELVO_PYTHON} -B ${CMAKE_CURRENT_SOURCE_DIR}/tests/mail/dbxsamples.py ${MAIL_DBX_FIXTURES}
    DEPENDS ${MAIL_DBX_SCRIPTS}
    COMMENT "Making the .dbx test files")
  add_custom_target(items_dbx_fixtures ALL DEPENDS ${MAIL_DBX_FIXTURES}/Folders.dbx)
  add_dependencies(items_tests items_dbx_fixtures)
endif()

# What the mail programs leave on a machine (mailsetup.py), for the mail items' restore tests,
# which run in items_restore_tests with the helpers of the item tests they share.
if(ZELVO_TESTS AND TARGET items_restore_tests)
  set(MAIL_LAYOUT ${CMAKE_CURRENT_BINARY_DIR}/fixtures/mail)
  add_custom_command(OUTPUT ${MAIL_LAYOUT}/stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${MAIL_LAYOUT}
    COMMAND ${ZELVO_PYTHON} -B ${CMAKE_CURRENT_SOURCE_DIR}/tests/mail/mailsetup.py ${MAIL_LAYOUT}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/mail/mailsetup.py ${MAIL_DBX_SCRIPTS}
    COMMENT "Making the mail programs' test files")
  add_custom_target(items_mail_fixtures ALL DEPENDS ${MAIL_LAYOUT}/stamp)
  add_dependencies(items_restore_tests items_mail_fixtures items_dbx_fixtures)
  target_sources(items_restore_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests/CheckTreeWindow.cpp
                 ${PROJECT_SOURCE_DIR}/engine/tests/BackupRunSupport.cpp)
endif()
