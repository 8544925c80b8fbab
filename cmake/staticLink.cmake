# stana_link_statically(<target>)
#
# Links a program statically where the toolchain allows (else its C++ and
# GCC runtimes at least): for the tools whose start-up, the dynamic loader's
# relocations and lookups, is a visible share of their run. Sanitizer runtimes
# need the dynamic loader, so sanitizer builds stay dynamic.
function(stana_link_statically target)
  if(STANA_SANITIZE OR APPLE OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
  endif()
  if(NOT DEFINED STANA_FULLY_STATIC_LINKS)
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static)
    check_cxx_source_compiles("#include <cstdio>\nint main() { std::puts(\"\"); }" STANA_FULLY_STATIC_LINKS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
  endif()
  if(STANA_FULLY_STATIC_LINKS)
    target_link_options(${target} PRIVATE -static)
  else()
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# stana_compile_in_sections(<target>)
#
# A section for each function and datum of the target's code, so that a
# program linked with --gc-sections (rdsamp) keeps only what it calls: the
# code it runs at start lies on fewer pages, and each page of code touched is
# a page fault. Each library that rdsamp links asks for it itself.
function(stana_compile_in_sections target)
  if(STANA_SANITIZE OR APPLE OR WIN32 OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
  endif()
  target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
endfunction()
