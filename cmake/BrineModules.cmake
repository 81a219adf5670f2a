# Layers the build enforces.
#
# Every folder of src/ is a module: an object library whose headers are visible only to the
# modules that may use it. A module's include root, under the build folder, holds links to its
# own headers and nothing else, so including a header of a module outside one's layer does not
# compile. Engine modules form a graph without cycles and say what they use with
# target_link_libraries; the game's folders refer to one another by design, so each names the
# folders it uses and sees their headers (and those of the folders they use in turn).
#
# Third-party headers sit in /usr/include, where no include root can hide them, so a build step
# per module (CheckThirdPartyIncludes.cmake) fails the build when a module includes a library it
# does not wrap.

set(BRINE_LAYER_ROOT ${PROJECT_BINARY_DIR}/layers)
set(BRINE_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

# Headers of the libraries we wrap, as include-name patterns; a module may include those it
# names with ALLOW.
set(BRINE_THIRD_PARTY_HEADERS
  "^SDL" "^bt" "^Bullet" "^LinearMath/" "^epoxy/" "^GL/" "^GLES" "^imgui" "^stb"
  "^httplib\\.h$" "^pugixml\\.hpp$" "^nlohmann/" "^sqlite3\\.h$" "^zlib\\.h$" "^emscripten" "^AL/")

# Collects the sources and headers of a folder of src/, leaving out sub-folders that are modules
# of their own.
function(_brine_module_files folder skip out_sources out_headers)
  set(dir ${BRINE_SOURCE_ROOT}/${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)
  foreach(sub IN LISTS skip)
    list(FILTER sources EXCLUDE REGEX "^${dir}/${sub}/")
    list(FILTER headers EXCLUDE REGEX "^${dir}/${sub}/")
  endforeach()
  set(${out_sources} ${sources} PARENT_SCOPE)
  set(${out_headers} ${headers} PARENT_SCOPE)
endfunction()

# Builds the include root that shows exactly these headers, at their paths under src/.
function(_brine_include_root target headers)
  set(root ${BRINE_LAYER_ROOT}/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH relative ${BRINE_SOURCE_ROOT} ${header})
    get_filename_component(parent ${root}/${relative} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${header} ${root}/${relative} SYMBOLIC)
  endforeach()
endfunction()

# A build step that fails when the module's files include a third-party header it may not use.
function(_brine_third_party_check target files allow)
  set(list_file ${BRINE_LAYER_ROOT}/${target}.files)
  string(REPLACE ";" "\n" lines "${files}")
  file(WRITE ${list_file} "${lines}\n")
  set(stamp ${BRINE_LAYER_ROOT}/${target}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DMODULE=${target} -DFILE_LIST=${list_file}
            "-DTHIRD_PARTY=${BRINE_THIRD_PARTY_HEADERS}" "-DALLOW=${allow}" -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckThirdPartyIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckThirdPartyIncludes.cmake
    COMMENT "Checking the third-party includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# brine_module(<target> <folder> [TYPE OBJECT|STATIC] [SKIP sub-folders...] [EXCLUDE regexes...]
#              [ALLOW third-party header patterns...])
# Links and include directories are added by the caller (engine modules) or by
# brine_game_folders (game folders).
function(brine_module target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "TYPE" "SKIP;EXCLUDE;ALLOW")
  if(NOT arg_TYPE)
    set(arg_TYPE OBJECT)
  endif()
  _brine_module_files(${folder} "${arg_SKIP}" sources headers)
  foreach(pattern IN LISTS arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    set(empty ${BRINE_LAYER_ROOT}/${target}_empty.cpp)
    file(WRITE ${empty} "")
    set(sources ${empty})
  endif()
  _brine_include_root(${target} "${headers}")
  add_library(${target} ${arg_TYPE} ${sources})
  target_include_directories(${target} PUBLIC ${BRINE_LAYER_ROOT}/${target})
  target_link_libraries(${target} PRIVATE brine_warnings)
  _brine_third_party_check(${target} "${sources};${headers}" "${arg_ALLOW}")
endfunction()

# brine_game_folders(<folder>[=<used>,<used>...] ...): one object library brine_<folder> per
# game folder, on the engine's game-facing modules, seeing the headers of the folders it uses
# and, in turn, of theirs.
function(brine_game_folders)
  set(folders "")
  foreach(entry IN LISTS ARGN)
    string(REPLACE "=" ";" parts "${entry}")
    list(POP_FRONT parts folder)
    string(REPLACE "," ";" uses "${parts}")
    list(APPEND folders ${folder})
    set(uses_${folder} ${uses})
    brine_module(brine_${folder} ${folder})
    target_link_libraries(brine_${folder} PUBLIC brine_engine_api)
  endforeach()
  foreach(folder IN LISTS folders)
    set(seen "")
    set(pending ${uses_${folder}})
    while(pending)
      list(POP_FRONT pending next)
      if(NOT next IN_LIST seen AND NOT next STREQUAL folder)
        list(APPEND seen ${next})
        list(APPEND pending ${uses_${next}})
      endif()
    endwhile()
    foreach(used IN LISTS seen)
      target_include_directories(brine_${folder} PRIVATE ${BRINE_LAYER_ROOT}/brine_${used})
    endforeach()
  endforeach()
  set(BRINE_GAME_FOLDER_TARGETS "")
  foreach(folder IN LISTS folders)
    list(APPEND BRINE_GAME_FOLDER_TARGETS brine_${folder})
  endforeach()
  set(BRINE_GAME_FOLDER_TARGETS ${BRINE_GAME_FOLDER_TARGETS} PARENT_SCOPE)
endfunction()
