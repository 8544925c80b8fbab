# stana_component_tests(<name> LINK <libraries...> [PROGRAMS <targets...>])
#
# The unit and program tests of one component: every tests/*.cpp of the
# calling folder goes into <name>tests, registered with CTest. Each program
# among PROGRAMS is built first, and the tests find its file through the
# definition <PROGRAM>_PATH (rdsamp: RDSAMP_PATH). A program that is not a
# target, or a component without tests, stops the configuration.
function(stana_component_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK;PROGRAMS")
  if(NOT STANA_BUILD_TESTS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "${name}: no tests/*.cpp in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(target ${name}tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${arg_LINK} testsupport GTest::gtest_main)
  stana_hand_programs_to(${target} ${arg_PROGRAMS})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30)
endfunction()

# stana_hand_programs_to(<test target> <programs...>)
#
# Builds each program before the test target and defines <PROGRAM>_PATH there
# as the program's file. The programs must be targets already: the folder
# that defines a program comes before the folders whose tests run it.
function(stana_hand_programs_to target)
  foreach(program ${ARGN})
    if(NOT TARGET ${program})
      message(FATAL_ERROR "${target} runs the program ${program}, which is no target (yet)")
    endif()
    string(TOUPPER ${program} upper)
    target_compile_definitions(${target} PRIVATE "${upper}_PATH=\"$<TARGET_FILE:${program}>\"")
    add_dependencies(${target} ${program})
  endforeach()
endfunction()
