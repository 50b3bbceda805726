# GoogleTest: the system build natively, built from source with the cross
# compiler (or with MinGW on Windows). Without it the programs still build.
set(GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest sources")
set(TEMPRA_TESTS ON)
if(NOT WIN32)
  find_package(GTest QUIET)
endif()
if(NOT TARGET GTest::gtest_main)
  if(EXISTS ${GTEST_SOURCE_DIR}/CMakeLists.txt)
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    target_compile_options(gtest PRIVATE -w)
    target_compile_options(gtest_main PRIVATE -w)
    if(NOT TARGET GTest::gtest_main)
      add_library(GTest::gtest ALIAS gtest)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  else()
    message(WARNING "GoogleTest not found (set GTEST_SOURCE_DIR): the tests are not built")
    set(TEMPRA_TESTS OFF)
  endif()
endif()

# One test executable per area, registered as one CTest test. Under the cross
# build CMake runs it through CMAKE_CROSSCOMPILING_EMULATOR (Wine).
# LABELS dpi marks the GUI tests that the test command runs again at 144 and
# 192 dpi (scripts/test.sh).
function(tempra_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  # tests/scratch_path.h and the like
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# The checks the GUI tests make at every DPI (tests/win/common/dpi_checks.h).
set(DPI_CHECKS_SOURCE ${CMAKE_SOURCE_DIR}/tests/win/common/dpi_checks.cpp)
