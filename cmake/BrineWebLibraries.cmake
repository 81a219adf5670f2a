# The third-party libraries of the web build, as scripts/build-web-deps leaves them: static
# emscripten archives and headers under one prefix, compiled from Debian's source packages.
# Everything the browser gives for free (WebGL 2, HTML5 events, OpenAL, fetch, IDBFS) comes from
# emscripten's own JavaScript libraries; no emscripten port is used, since ports download.
set(BRINE_WEB_DEPS_DIR "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Prefix of the libraries built by scripts/build-web-deps")
if(NOT EXISTS "${BRINE_WEB_DEPS_DIR}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "No web libraries in ${BRINE_WEB_DEPS_DIR}: run scripts/build-web-deps")
endif()

# The libraries under the names the desktop build finds them by, so each engine module links the
# same targets in both builds.
set(_web_include ${BRINE_WEB_DEPS_DIR}/include)
set(_web_lib ${BRINE_WEB_DEPS_DIR}/lib)
function(_brine_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;ARCHIVES")
  add_library(${name} INTERFACE IMPORTED)
  if(arg_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}")
  endif()
  if(arg_ARCHIVES)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_ARCHIVES}")
  endif()
endfunction()
_brine_web_library(pugixml::pugixml INCLUDES ${_web_include} ARCHIVES ${_web_lib}/libpugixml.a)
_brine_web_library(nlohmann_json::nlohmann_json INCLUDES ${_web_include})
_brine_web_library(SQLite::SQLite3 INCLUDES ${_web_include} ARCHIVES ${_web_lib}/libsqlite3.a)
_brine_web_library(PkgConfig::STB INCLUDES ${_web_include}/stb ARCHIVES ${_web_lib}/libstb.a)
_brine_web_library(PkgConfig::IMGUI INCLUDES ${_web_include}/imgui ${_web_include}/stb
  ARCHIVES ${_web_lib}/libimgui.a ${_web_lib}/libstb.a)
set(BULLET_INCLUDE_DIRS ${_web_include}/bullet)
set(BULLET_LIBRARIES ${_web_lib}/libBulletDynamics.a ${_web_lib}/libBulletCollision.a
  ${_web_lib}/libLinearMath.a)
# The page runs on one thread: no pthreads (std::thread is never started there, see WorkerPool).
_brine_web_library(Threads::Threads)
# No such libraries in a browser: the sources that use them are left out of the web build
# (src/CMakeLists.txt), and these stand in for their names; emscripten's own OpenGL ES headers,
# OpenAL, fetch and IndexedDB file system take their place.
_brine_web_library(SDL2::SDL2)
_brine_web_library(SDL2_mixer::SDL2_mixer)
_brine_web_library(PkgConfig::EPOXY)
_brine_web_library(PkgConfig::HTTPLIB)

# The engine catches what a component or a scene builder throws and goes on; WebAssembly's own
# exception handling keeps that free until something throws (emscripten's default aborts, and its
# JavaScript-based handling slows every call made inside a try).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Coroutines hand over to each other by tail calls (symmetric transfer); browsers have them.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# C++20 coroutines under their standard names on emscripten's libc++ 13 (see the header).
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web-compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
