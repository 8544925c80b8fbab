# stana_component_tests(<name> LINK <libraries...> [PROGRAMS <targets...>])
#
# The unit and program tests of one component: every tests/*.cpp of the
# calling folder goes into <name>_tests, registered with CTest. Each program
# among PROGRAMS that exists is built first, and the tests find its file
# through the definition <PROGRAM>_PROGRAM (rdsamp: RDSAMP_PROGRAM).
function(stana_component_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK;PROGRAMS")
  if(NOT STANA_BUILD_TESTS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target ${name}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${arg_LINK} testsupport GTest::gtest_main)
  foreach(program ${arg_PROGRAMS})
    if(TARGET ${program})
      string(TOUPPER ${program} upper)
      target_compile_definitions(${target} PRIVATE "${upper}_PROGRAM=\"$<TARGET_FILE:${program}>\"")
      add_dependencies(${target} ${program})
    endif()
  endforeach()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30)
endfunction()
