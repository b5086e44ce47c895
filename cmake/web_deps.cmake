# The browser build's libraries, under the same target names the desktop
# build finds on the system: SDL2, zlib and libspng built for WebAssembly into
# VT_WEB_PREFIX (scripts/build-web-deps.sh), the header-only ones linked into
# it, OpenAL from Emscripten itself. ICU is not needed: the INI reader uses
# only its char interface.
if(NOT VT_WEB_PREFIX)
  message(FATAL_ERROR "VT_WEB_PREFIX: the folder scripts/build-web-deps.sh filled")
endif()
foreach(f lib/libSDL2.a lib/libz.a lib/libspng.a include/SDL2/SDL.h include/stb/stb_image.h include/nlohmann/json.hpp)
  if(NOT EXISTS ${VT_WEB_PREFIX}/${f})
    message(FATAL_ERROR "${VT_WEB_PREFIX}/${f} is missing: run scripts/build-web-deps.sh")
  endif()
endforeach()

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 INTERFACE ${VT_WEB_PREFIX}/include/SDL2)
target_link_libraries(SDL2::SDL2 INTERFACE ${VT_WEB_PREFIX}/lib/libSDL2.a)
add_library(ZLIB::ZLIB INTERFACE IMPORTED)
target_include_directories(ZLIB::ZLIB INTERFACE ${VT_WEB_PREFIX}/include)
target_link_libraries(ZLIB::ZLIB INTERFACE ${VT_WEB_PREFIX}/lib/libz.a)
add_library(PkgConfig::SPNG INTERFACE IMPORTED)
target_include_directories(PkgConfig::SPNG INTERFACE ${VT_WEB_PREFIX}/include)
target_compile_definitions(PkgConfig::SPNG INTERFACE SPNG_STATIC)
target_link_libraries(PkgConfig::SPNG INTERFACE ${VT_WEB_PREFIX}/lib/libspng.a ZLIB::ZLIB)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${VT_WEB_PREFIX}/include)
# The desktop links Debian's libstb for the implementations; here they are
# compiled in (src/platform/web_stb.c).
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB INTERFACE ${VT_WEB_PREFIX}/include ${VT_WEB_PREFIX}/include/stb)
add_library(PkgConfig::ICU INTERFACE IMPORTED)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::OPENAL INTERFACE openal)
add_library(Threads::Threads INTERFACE IMPORTED)
set(VT_INI_CONVERSION SI_NO_CONVERSION)
set(CURL_FOUND FALSE)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
