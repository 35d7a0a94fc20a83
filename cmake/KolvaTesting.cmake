# The private PostgreSQL server of a test run (scripts/pg-test-server.sh): CTest
# starts it before the first test that needs it and stops it after the last.
# Its folder is fixed per build folder (a short path: the socket's name has a
# length limit).
string(MD5 KOLVA_PG_HASH "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${KOLVA_PG_HASH}" 0 12 KOLVA_PG_HASH)
set(KOLVA_TEST_PG_DIR "/tmp/kolva-pg-${KOLVA_PG_HASH}")
add_test(NAME postgres_server_start COMMAND ${CMAKE_SOURCE_DIR}/scripts/pg-test-server.sh start ${KOLVA_TEST_PG_DIR})
set_tests_properties(postgres_server_start PROPERTIES FIXTURES_SETUP postgres_server TIMEOUT 120)
add_test(NAME postgres_server_stop COMMAND ${CMAKE_SOURCE_DIR}/scripts/pg-test-server.sh stop ${KOLVA_TEST_PG_DIR})
set_tests_properties(postgres_server_stop PROPERTIES FIXTURES_CLEANUP postgres_server)

# The run's template databases of the embedded engine (tests/support/DemoFolder.h):
# made by the first test that needs each, copied by the others, emptied when a
# run starts and when it ends, so that a run never copies one an older build made.
set(KOLVA_TEST_TEMPLATES "${CMAKE_BINARY_DIR}/test-templates")
add_test(NAME test_templates_reset COMMAND ${CMAKE_COMMAND} -E rm -rf ${KOLVA_TEST_TEMPLATES})
add_test(NAME test_templates_remove COMMAND ${CMAKE_COMMAND} -E rm -rf ${KOLVA_TEST_TEMPLATES})
set_tests_properties(test_templates_reset PROPERTIES FIXTURES_SETUP "test_templates;postgres_server")
set_tests_properties(test_templates_remove PROPERTIES FIXTURES_CLEANUP "test_templates;postgres_server")

# kolva_add_test(<name> [QT_APP] [POSTGRES] SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest executable and registers its tests with CTest.
# QT_APP adds the environment that creates the offscreen QApplication that
# widget tests need before any test runs. POSTGRES: the tests use the test
# run's PostgreSQL server (tests/support/EngineDatabase.h).
function(kolva_add_test name)
  cmake_parse_arguments(ARG "QT_APP;POSTGRES" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_QT_APP)
    list(APPEND ARG_SOURCES ${CMAKE_SOURCE_DIR}/tests/support/QtTestApp.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # Qt Widgets for every test: the shared precompiled header holds its headers.
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Qt6::Widgets)
  kolva_precompile_test(${name})
  # The server's fixture includes the templates' (one name only: the
  # discovered tests' properties take no lists).
  set(fixture test_templates)
  if(ARG_POSTGRES)
    target_compile_definitions(${name} PRIVATE KOLVA_TEST_PG_HOST="${KOLVA_TEST_PG_DIR}/run")
    set(fixture postgres_server)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "KOLVA_TEST_TEMPLATES=set:${KOLVA_TEST_TEMPLATES}"
               FIXTURES_REQUIRED ${fixture})
endfunction()

# kolva_add_bench(<name> SOURCES <files...> LIBS <targets...>)
# Every benchmark program also runs the yardstick BM_PlainSqliteLoop
# (bench/support/Yardstick.h), the measure its goals are stated against.
function(kolva_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TARGET kolva_bench_yardstick)
    find_package(SQLite3 REQUIRED)
    add_library(kolva_bench_yardstick OBJECT ${CMAKE_SOURCE_DIR}/bench/support/Yardstick.cpp)
    target_link_libraries(kolva_bench_yardstick PUBLIC kolva_db kolva_rtl Qt6::Core SQLite::SQLite3 benchmark::benchmark)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kolva_bench_yardstick benchmark::benchmark benchmark::benchmark_main)
endfunction()
