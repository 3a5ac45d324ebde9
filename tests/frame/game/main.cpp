// Test entry of the frame-cycle tests: either the test game as a whole
// program (child runs), or the tests with the platform set up for in-process
// frames (GBA region, canvas, events, pacing off).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "harness.h"
#include "port/game.h"
#include "port/memory.h"
#include "port/ppu.h"
#include "test_game.h"

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], FRAME_GAME_FLAG) == 0) return FrameGameMain(argc - 1, argv + 1);
    setenv("TAVRO_FAST", "1", 1);
    PortMemoryInit();
    PortCanvasAlloc();
    PortPaceInit();
    PortSetGame(&gTestGame);
    SDL_Init(SDL_INIT_EVENTS);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
