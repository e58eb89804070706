# Tests exist only with BUILD_TESTING (CTest's option): the programs build without
# GoogleTest. Test-only code in the subdirectories sits inside if(BUILD_TESTING).
if(BUILD_TESTING)
  # GoogleTest: the Debian package's own CMake files for native builds; its sources
  # (/usr/src/googletest) when cross-compiling, where no prebuilt library fits.
  if(CMAKE_CROSSCOMPILING)
    set(ORVEX_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${ORVEX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    if(NOT TARGET GTest::gtest_main)
      add_library(GTest::gtest ALIAS gtest)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  else()
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
endif()

# orvex_add_test(name SOURCES a_test.cpp ... LIBS lib ...)
# One GoogleTest binary; its cases are registered one by one with CTest. Nothing without
# BUILD_TESTING. ORVEX_TEST_LAUNCHER (e.g. wine) runs test binaries of a cross build.
function(orvex_add_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${ORVEX_TEST_LAUNCHER} $<TARGET_FILE:${name}>)
    # A launcher that cannot run the binary may still exit 0 (Wine without its 32-bit
    # part does): only GoogleTest's own verdict counts.
    set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
      PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [0-9]+ test"
      FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
    if(T_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
    endif()
  else()
    # gtest_discover_tests flattens a list of labels: one label per binary.
    if(NOT T_LABELS)
      set(T_LABELS unit)
    endif()
    gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABELS} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
