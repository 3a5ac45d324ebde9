# Compile flags of the game logic: the handheld's integer and aliasing semantics.
function(vl_game_flags target)
  target_compile_options(${target} PRIVATE -fwrapv -fno-strict-aliasing -ffp-contract=off)
endfunction()

# Links a program that runs game code: the game and platform libraries, the
# vldata/vlbss sections, and code placed at 0x10000000, clear of the GBA region.
function(vl_link_program target)
  target_link_libraries(${target} PRIVATE
    vlgame vlport)
  target_link_options(${target} PRIVATE
    -Wl,-Ttext-segment=0x10000000
    -Wl,-T,${PROJECT_SOURCE_DIR}/cmake/vlsections.ld)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/vlsections.ld)
endfunction()

# Test code: line tables only in the default build's debug info (the game and
# platform libraries keep full -g).
function(vl_test_flags target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
endfunction()
