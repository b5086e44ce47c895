# The libraries of the Windows build, from the prefix that
# scripts/build-windows-deps.sh fills (VT_WINDOWS_PREFIX, handed on by the
# toolchain file). They get the names the Linux build finds them under, so
# the targets below them stay the same.
if(NOT VT_WINDOWS_PREFIX)
  message(FATAL_ERROR "The Windows build needs VT_WINDOWS_PREFIX: use make windows")
endif()
set(VT_BENCH OFF CACHE BOOL "" FORCE)

find_package(SDL2 REQUIRED CONFIG)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
endif()
find_package(nlohmann_json 3 REQUIRED)
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)

add_library(PkgConfig::SPNG STATIC IMPORTED)
set_target_properties(PkgConfig::SPNG PROPERTIES
  IMPORTED_LOCATION ${VT_WINDOWS_PREFIX}/lib/libspng.a
  INTERFACE_INCLUDE_DIRECTORIES ${VT_WINDOWS_PREFIX}/include
  INTERFACE_COMPILE_DEFINITIONS SPNG_STATIC
  INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
add_library(PkgConfig::STB STATIC IMPORTED)
set_target_properties(PkgConfig::STB PROPERTIES
  IMPORTED_LOCATION ${VT_WINDOWS_PREFIX}/lib/libstb.a
  INTERFACE_INCLUDE_DIRECTORIES ${VT_WINDOWS_PREFIX}/include/stb)
# SimpleIni takes its bytes as they are (UTF-8 in, UTF-8 out), as with ICU.
add_library(PkgConfig::ICU INTERFACE IMPORTED)
set_target_properties(PkgConfig::ICU PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${VT_WINDOWS_PREFIX}/include)
set(VT_INI_CONVERSION SI_NO_CONVERSION)
# OpenAL Soft is LGPL, so it ships as OpenAL32.dll beside the game.
add_library(PkgConfig::OPENAL SHARED IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES
  IMPORTED_LOCATION ${VT_WINDOWS_PREFIX}/bin/OpenAL32.dll
  IMPORTED_IMPLIB ${VT_WINDOWS_PREFIX}/lib/libOpenAL32.dll.a
  INTERFACE_INCLUDE_DIRECTORIES ${VT_WINDOWS_PREFIX}/include)
# curl's pkg-config file lacks CURL_STATICLIB; its CMake package has it.
find_package(CURL CONFIG)
if(CURL_FOUND)
  add_library(PkgConfig::CURL INTERFACE IMPORTED)
  set_target_properties(PkgConfig::CURL PROPERTIES INTERFACE_LINK_LIBRARIES CURL::libcurl)
endif()

# SDL's main wrapper is not needed: MinGW starts a plain main in the GUI
# subsystem too. UTF-8 everywhere: the manifest sets the process code page.
add_compile_definitions(SDL_MAIN_HANDLED _WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX)
add_link_options(-static -static-libgcc -static-libstdc++)

# The script tests start the game through Wine.
set(VT_SCRIPT_GAME ${CMAKE_BINARY_DIR}/vantorra-wine)
