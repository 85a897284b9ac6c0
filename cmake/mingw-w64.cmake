# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix threads, so that
# std::thread and std::mutex work). Used by scripts/windows-build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest runs the cross-built tests under Wine.
find_program(CONTROLLER_WINE NAMES wine64 wine)
if(CONTROLLER_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CONTROLLER_WINE})
endif()

# The runtime libraries are linked in, so that the .exe files run on a bare Windows
# and under Wine without copying MinGW's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Releases at -O2, as the Linux ones are built.
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")

# GCC 12 warns falsely inside mingw's std::string and std::vector once they are
# inlined (-Wrestrict, GCC bug 105329; -Warray-bounds and -Wstringop-overread on
# vector::insert), dozens of times, which would bury a real warning. The Linux build
# of the same sources keeps these warnings on.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict -Wno-array-bounds -Wno-stringop-overread")
