# Shows that the build refuses an include across layers. Each case compiles a one-line file with
# the flags the build uses for a real file of a module (from compile_commands.json), or runs the
# third-party include check on it, and expects it to fail or, for the controls, to pass.
# Run: cmake -DBUILD_DIR=<build folder> -DSOURCE_DIR=<checkout> -P LayeringTest.cmake
file(READ ${BUILD_DIR}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
set(scratch ${BUILD_DIR}/layering-test)
file(MAKE_DIRECTORY ${scratch})
set(failures 0)

# The compile command of the first file of the build under src/<folder>/.
function(command_for folder out)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON file GET "${commands}" ${index} file)
    if(file MATCHES "/src/${folder}/[^/]+\\.cpp$")
      string(JSON command GET "${commands}" ${index} command)
      set(${out} "${command}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no compiled file under src/${folder}")
endfunction()

# expect_compile(<folder> <include line> <expect: PASS|FAIL>)
function(expect_compile folder include expect)
  # A refused include must be refused for its layer, not because the header is missing.
  string(REGEX REPLACE "^#include \"([^\"]+)\"$" "\\1" header "${include}")
  if(NOT EXISTS ${SOURCE_DIR}/src/${header})
    message(FATAL_ERROR "src/${header} does not exist; the case would prove nothing")
  endif()
  command_for(${folder} command)
  string(MAKE_C_IDENTIFIER "${folder}_${include}" name)
  set(file ${scratch}/${name}.cpp)
  file(WRITE ${file} "${include}\n")
  string(REGEX REPLACE " -o [^ ]+" "" command "${command}")
  string(REGEX REPLACE " -c [^ ]+" " -fsyntax-only ${file}" command "${command}")
  separate_arguments(arguments UNIX_COMMAND "${command}")
  execute_process(COMMAND ${arguments} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 AND NOT errors MATCHES "No such file or directory")
    message(STATUS "BAD  ${folder}: ${include} failed for another reason than its layer\n${errors}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
    return()
  endif()
  report("${folder}: ${include}" ${result} ${expect} "${errors}")
endfunction()

# expect_check(<module> <include line> <allowed pattern> <expect>)
function(expect_check module include allow expect)
  string(MAKE_C_IDENTIFIER "${module}_${include}" name)
  set(file ${scratch}/${name}.cpp)
  file(WRITE ${file} "${include}\n")
  file(WRITE ${scratch}/${name}.files "${file}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DMODULE=${module} -DFILE_LIST=${scratch}/${name}.files
      "-DTHIRD_PARTY=^SDL;^sqlite3\\.h$" "-DALLOW=${allow}" -DSTAMP=${scratch}/${name}.stamp
      -P ${SOURCE_DIR}/cmake/CheckThirdPartyIncludes.cmake
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  report("${module}: ${include} (allowed: ${allow})" ${result} ${expect} "${errors}")
endfunction()

function(report what result expect errors)
  if(result EQUAL 0)
    set(got PASS)
  else()
    set(got FAIL)
  endif()
  if(got STREQUAL expect)
    message(STATUS "ok   ${what}: ${got} as expected")
  else()
    message(STATUS "BAD  ${what}: ${got}, expected ${expect}\n${errors}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

# The engine's core sees itself and math, not the modules above it, and never the game.
expect_compile(platform/core "#include \"platform/core/Engine.h\"" PASS)
expect_compile(platform/core "#include \"platform/math/Vector3.h\"" PASS)
expect_compile(platform/core "#include \"platform/physics/PhysicsWorld.h\"" FAIL)
expect_compile(platform/storage "#include \"player/BrinePlayer.h\"" FAIL)
# A game folder sees the engine's game-facing modules and the folders it names, not the scenes or
# the window.
expect_compile(ads "#include \"platform/services/Services.h\"" PASS)
expect_compile(ads "#include \"scenes/BattlePlaces.h\"" FAIL)
expect_compile(player "#include \"platform/window/Window.h\"" FAIL)
# A third-party header only in the module that wraps it.
expect_check(brine_ads "#include <sqlite3.h>" "" FAIL)
expect_check(brine_storage "#include <sqlite3.h>" "^sqlite3\\.h$" PASS)
expect_check(brine_storage "#include <SDL.h>" "^sqlite3\\.h$" FAIL)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layering case(s) did not behave as expected")
endif()
