# kelo_add_tests(NAME SOURCES... LIBS... [GUI])
# One GoogleTest binary per library. Each test runs in a scratch directory of its own (see
# tests/support/ScratchMain.cpp), since the system reads and writes files in the working directory.
# GUI tests get the label "gui" and run one at a time: they share one X server.
include(GoogleTest)
find_package(GTest REQUIRED)

function(kelo_add_tests name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  if((T_GUI AND NOT KELO_GUI) OR NOT T_SOURCES)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} kelo_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KELO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KELO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(T_GUI)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS gui RUN_SERIAL TRUE TIMEOUT 120)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()
