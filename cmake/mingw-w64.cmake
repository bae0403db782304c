# Cross-build for 64-bit Windows with mingw-w64 (Debian's g++-mingw-w64-x86-64).
#   cmake --preset windows    (the preset of CMakePresets.json that uses this file)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_PREFIX x86_64-w64-mingw32)
# The win32 thread model: the package program runs on one thread, and with
# this model the C++ runtime brings in no winpthreads library, neither as a
# DLL nor linked in.
find_program(CMAKE_C_COMPILER NAMES ${MINGW_PREFIX}-gcc-win32 ${MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${MINGW_PREFIX}-g++-win32 ${MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Without exceptions the program needs no unwind tables; on this target they
# would also keep every function alive through the linker's section
# collection, since the table of each function is always kept.
set(CMAKE_CXX_FLAGS_INIT "-fno-asynchronous-unwind-tables -fno-unwind-tables")
