# The browser's page: brine.html, brine.js, brine.wasm and brine.data (the UI font), built from
# the same game code and scenes as the desktop game, on the web backend in platform/web/.
add_executable(brine ${PROJECT_SOURCE_DIR}/src/app/web/main.cpp)
set_target_properties(brine PROPERTIES SUFFIX ".html")
target_link_libraries(brine PRIVATE brine_game brine_warnings)
set(BRINE_WEB_FONT /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
target_link_options(brine PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=ccall
  # Debian's emscripten 3.1.6 calls a missing html minifier wrongly; the page is small anyway.
  -sMINIFY_HTML=0
  --shell-file ${PROJECT_SOURCE_DIR}/src/app/web/shell.html
  # The UI font at the path the renderer looks for, as on a Debian desktop.
  --preload-file ${BRINE_WEB_FONT}@${BRINE_WEB_FONT})
set_property(TARGET brine APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/web/shell.html)
