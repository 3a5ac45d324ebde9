# Compile flags of the game logic: the handheld's integer and aliasing semantics.
function(vl_game_flags target)
  target_compile_options(${target} PRIVATE -fwrapv -fno-strict-aliasing -ffp-contract=off)
endfunction()

# Links a program that runs game code: the game and platform libraries, the
# vldata/vlbss sections, and code placed at 0x10000000, clear of the GBA region.
# PORT <library>: another build of the platform library (the game program's in
# a sanitizer build, see VL_SANITIZE_GAME_RENDERER).
function(vl_link_program target)
  cmake_parse_arguments(ARG "" "PORT" "" ${ARGN})
  if(NOT ARG_PORT)
    set(ARG_PORT vlport)
  endif()
  target_link_libraries(${target} PRIVATE
    vlgame ${ARG_PORT})
  target_link_options(${target} PRIVATE
    ${VL_IMAGE_BASE_OPTION}
    -Wl,-T,${PROJECT_SOURCE_DIR}/cmake/vlsections.ld)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/vlsections.ld)
endfunction()

# Test code: line tables only in the default build's debug info (the game and
# platform libraries keep full -g), and GoogleTest's header precompiled once
# per program (NO_PCH for targets whose sources seldom include it). The test
# programs' own files are optimised at -O1 in the default build: they are most
# of the compile time and little of the run time, which goes to the game code.
#
# The header is taken from the system include path (<gtest/gtest.h>), so
# GoogleTest's and the standard library's code keeps its system-header status.
# What GCC (12) does not keep in a precompiled header are the standard
# library's `#pragma GCC diagnostic ignored` regions: char_traits.h turns off
# -Warray-bounds, -Wstringop-overflow and -Wstringop-overread around the string
# copies, whose known false positives then surface once inlined into a test.
# Those three are turned off for the programs with the header, as libstdc++
# does for its own code; every other warning stays on.
function(vl_test_flags target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
  if(NOT "NO_PCH" IN_LIST ARGN)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1>)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread>)
    endif()
  endif()
endfunction()

# The in-process order check of a test program: its tests in one process in a
# shuffled order (a fixed seed; docs/DEVELOPMENT.md names others to try), which fails when
# a test depends on what an earlier one left. ctest starts it first, as it is
# the longest. Options: FILTER <gtest filter>, LABELS <labels>, WINDOWED (the
# display CI gives, rather than SDL's dummy drivers).
function(vl_order_check target)
  cmake_parse_arguments(ARG "WINDOWED" "FILTER" "LABELS" ${ARGN})
  set(args --gtest_shuffle --gtest_random_seed=2026)
  if(ARG_FILTER)
    list(APPEND args "--gtest_filter=${ARG_FILTER}")
  endif()
  add_test(NAME ${target}.InOneProcessShuffled COMMAND ${target} ${args})
  if(VL_SANITIZE)
    set(timeout 900)
  else()
    set(timeout 300)
  endif()
  set_tests_properties(${target}.InOneProcessShuffled PROPERTIES TIMEOUT ${timeout} COST 100000)
  if(NOT ARG_WINDOWED)
    set_tests_properties(${target}.InOneProcessShuffled PROPERTIES
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endif()
  if(ARG_LABELS)
    set_tests_properties(${target}.InOneProcessShuffled PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# Registers a test program's GoogleTest tests with ctest (discovered after each
# link), headless: SDL's dummy video and audio drivers, and a time limit per
# test (longer in sanitizer builds). Options: TEST_FILTER <gtest filter> to
# register only some of the program's tests, LABELS <labels>.
#
# The environment is set by a ctest script of the folder rather than through
# gtest_discover_tests' PROPERTIES, which (CMake 3.25) splits a list value such
# as "A=1;B=2" into separate arguments and so mangles every property after it.
set(VL_SLOW_SANITIZE_TESTS StateFile.MutatedFilesAreRefusedUntouched)

function(vl_discover_tests target)
  cmake_parse_arguments(ARG "" "TEST_FILTER" "LABELS" ${ARGN})
  if(VL_SANITIZE)
    set(timeout 360)
  else()
    set(timeout 120)
  endif()
  set(props TIMEOUT ${timeout})
  if(ARG_LABELS)
    list(APPEND props LABELS ${ARG_LABELS})
  endif()
  get_property(n DIRECTORY PROPERTY VL_DISCOVERED_LISTS)
  list(LENGTH n count)
  set(list_var "VL_DISCOVERED_${target}_${count}")
  set(filter)
  if(DEFINED ARG_TEST_FILTER)
    set(filter TEST_FILTER "${ARG_TEST_FILTER}")
  endif()
  gtest_discover_tests(${target} ${filter}
    DISCOVERY_TIMEOUT 120
    TEST_LIST ${list_var}
    PROPERTIES ${props})
  set_property(DIRECTORY APPEND PROPERTY VL_DISCOVERED_LISTS ${list_var})
  set_property(DIRECTORY PROPERTY VL_TARGET_${list_var} ${target})
  set_property(DIRECTORY PROPERTY VL_LABELS_${list_var} "${ARG_LABELS}")
  set(script "${CMAKE_CURRENT_BINARY_DIR}/vl_headless_tests.cmake")
  set(content "# Written by vl_discover_tests (cmake/Velmark.cmake).\n")
  foreach(var ${n} ${list_var})
    get_property(var_target DIRECTORY PROPERTY VL_TARGET_${var})
    get_property(var_labels DIRECTORY PROPERTY VL_LABELS_${var})
    string(APPEND content "if(${var})\n"
      "  set_tests_properties(\${${var}} PROPERTIES ENVIRONMENT \"SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy\")\n")
    # A program that was not built stands for its tests with one failing
    # placeholder; it keeps their labels, so a part that leaves them out
    # (the plain part leaves out "sanitize") leaves it out too.
    if(var_labels)
      string(APPEND content "else()\n"
        "  set_tests_properties(${var_target}_NOT_BUILT PROPERTIES LABELS \"${var_labels}\")\n")
    endif()
    string(APPEND content "endif()\n")
    # Tests whose big buffers make the sanitizer fault in fresh pages on every
    # round: correct but slow, so they get a longer limit there.
    if(VL_SANITIZE)
      foreach(slow ${VL_SLOW_SANITIZE_TESTS})
        string(APPEND content "list(FIND ${var} \"${slow}\" vl_at)\n"
          "if(NOT vl_at EQUAL -1)\n"
          "  set_tests_properties(\"${slow}\" PROPERTIES TIMEOUT 900)\n"
          "endif()\n")
      endforeach()
    endif()
  endforeach()
  file(WRITE ${script} "${content}")
  # Included after the discovered tests' own files, which are added before it.
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  list(REMOVE_ITEM includes ${script})
  list(APPEND includes ${script})
  set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES ${includes})
endfunction()
