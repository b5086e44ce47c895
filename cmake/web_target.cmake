# Link options of the browser build. The page (web/index.html) is our own:
# it loads vantorra.js, which fetches vantorra.wasm and vantorra.data (the
# first screen's data), and data.js, which fetches the rest in parts
# (vantorra-data-N.data) while the game runs.
# Ahead of Emscripten's own SDL 1 headers, which it puts on every system path.
target_include_directories(vt_core BEFORE PUBLIC ${VT_WEB_PREFIX}/include/SDL2)
target_sources(vt_core PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/web_stb.c)
target_link_options(vantorra PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=1048576
  -sEXIT_RUNTIME=1
  -sFORCE_FILESYSTEM=1
  -sFETCH=1
  -sMIN_WEBGL_VERSION=1
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,NODEFS,ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency]
  -sEXPORTED_FUNCTIONS=[_main,_vt_state,_vt_web_text,_vt_web_key,_vt_web_hidden]
  -sENVIRONMENT=web,node
  -lidbfs.js -lnodefs.js
  --preload-file ${CMAKE_BINARY_DIR}/data-start@/data
)
set_target_properties(vantorra PROPERTIES SUFFIX ".js")
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/page.js ${CMAKE_BINARY_DIR}/page.js
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/page.css ${CMAKE_BINARY_DIR}/page.css
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/data.js ${CMAKE_BINARY_DIR}/data.js
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/packaging/vantorra.png ${CMAKE_BINARY_DIR}/vantorra.png
  VERBATIM)
# The data is staged first (smaller where nobody can tell) and split into
# the first screen's and the parts fetched later (tools/web/stage_data.py).
add_custom_target(web_data ALL
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/stage_data.py ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/data-web
    ${CMAKE_BINARY_DIR}/data-start ${CMAKE_BINARY_DIR}
  VERBATIM)
add_dependencies(vantorra web_data)
set_property(TARGET vantorra APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/data-web.stamp)
# Compressed copies beside every file, for servers that send them.
add_custom_target(web_compressed ALL
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/compress-web.sh ${CMAKE_BINARY_DIR}
  VERBATIM)
add_dependencies(web_compressed vantorra web_page web_data)
