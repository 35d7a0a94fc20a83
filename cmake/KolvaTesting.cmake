# kolva_add_test(<name> [QT_APP] SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest executable and registers its tests with CTest.
# QT_APP adds the environment that creates the offscreen QApplication that
# widget tests need before any test runs.
function(kolva_add_test name)
  cmake_parse_arguments(ARG "QT_APP" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_QT_APP)
    list(APPEND ARG_SOURCES ${CMAKE_SOURCE_DIR}/tests/support/QtTestApp.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# kolva_add_bench(<name> SOURCES <files...> LIBS <targets...>)
function(kolva_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
