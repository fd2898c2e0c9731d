# Cross-building for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix: the
# threads of the C++ library on winpthreads, which std::thread and std::mutex need).
#   cmake -S . -B build-windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake
# Programs are linked statically (the C++ runtime and winpthreads included), so that a test program
# runs under Wine, or on Windows, without DLLs beside it. CTest runs them through Wine (wine64 of
# Debian's wine64 package): scripts/test --windows gives it a prefix of its own.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Windows 10 and later: the calls the layer makes (GetLocaleInfoEx, FindFirstFileExW's large fetch,
# SetFileInformationByHandle) are there, none newer is taken by accident.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE)

find_program(VOMAR_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(VOMAR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VOMAR_WINE})
endif()
