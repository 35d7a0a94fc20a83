# kolva_precompile_widgets(<target>)
# The target's files start from Qt's Core, Gui and Widgets headers compiled
# once for the target: for libraries of many screens, where parsing those
# headers again in every file costs more than compiling them once.
function(kolva_precompile_widgets target)
  if(KOLVA_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE <QtCore> <QtGui> <QtWidgets>)
  endif()
endfunction()

# kolva_precompile_test(<target>)
# Every test starts from one precompiled header of GoogleTest, GoogleMock and
# Qt's Core, Gui and Widgets headers, compiled once for all tests by the
# target kolva_test_pch. A test whose flags would make the compiler refuse it
# gets a warning (-Winvalid-pch), so the build says so instead of silently
# parsing everything again.
function(kolva_precompile_test target)
  kolva_test_code_flags(${target})
  if(NOT KOLVA_PRECOMPILED_HEADERS)
    return()
  endif()
  if(NOT TARGET kolva_test_pch)
    add_executable(kolva_test_pch ${CMAKE_SOURCE_DIR}/tests/support/PrecompiledTestMain.cpp)
    kolva_test_code_flags(kolva_test_pch)
    target_link_libraries(kolva_test_pch PRIVATE Qt6::Widgets GTest::gtest GTest::gmock)
    target_precompile_headers(kolva_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <QtCore> <QtGui> <QtWidgets>)
  endif()
  target_precompile_headers(${target} REUSE_FROM kolva_test_pch)
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# kolva_test_code_flags(<target>)
# The tests' own code (not the libraries they test, which keep the release
# flags) is compiled with light optimisation and line tables only: a failing
# test still gives a backtrace with files and lines, and the tests, which are
# most of the files, compile in about two thirds of the time.
function(kolva_test_code_flags target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
endfunction()
