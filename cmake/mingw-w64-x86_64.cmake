# Cross-building for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# so std::thread and std::mutex work). The dependencies live in a prefix
# given as VT_WINDOWS_PREFIX; nothing is looked up on the build machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VT_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${VT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VT_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${VT_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VT_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT VT_WINDOWS_PREFIX AND DEFINED ENV{VT_WINDOWS_PREFIX})
  set(VT_WINDOWS_PREFIX $ENV{VT_WINDOWS_PREFIX})
endif()
# try_compile projects see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VT_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${VT_MINGW_TRIPLE})
if(VT_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${VT_WINDOWS_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH ${VT_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest and GoogleTest's test discovery run the programs under Wine.
find_program(VT_WINE NAMES wine)
if(VT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VT_WINE})
endif()
