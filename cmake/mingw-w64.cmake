# Cross build for 64-bit Windows with the MinGW-w64 compiler (Debian: g++-mingw-w64-x86-64).
#   cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DSTANA_BUILD_TESTS=OFF
# Every .exe carries its C and C++ runtimes, so it runs with no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_target x86_64-w64-mingw32)

# Debian ships two variants of the compiler. The win32-threads one (GCC 12) leaves std::thread
# and std::mutex out of its standard library; the POSIX-threads one has the whole library. Other
# distributions ship only the plain name, usually the POSIX-threads build.
find_program(CMAKE_CXX_COMPILER NAMES ${mingw_target}-g++-posix ${mingw_target}-g++)
find_program(CMAKE_C_COMPILER NAMES ${mingw_target}-gcc-posix ${mingw_target}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${mingw_target}-windres)
if(NOT CMAKE_CXX_COMPILER)
  message(FATAL_ERROR "${mingw_target}-g++ not found (Debian: apt-get install g++-mingw-w64-x86-64)")
endif()

# Libraries and headers come from the target's tree only; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static also takes the winpthreads library that the POSIX-threads runtime needs as an archive;
# what is left to import is KERNEL32.dll and msvcrt.dll, which are part of Windows itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
