#pragma once
// The test game run as a whole program: scenarios chosen by
// FRAMETEST_SCENARIO, reporting on standard error as "frametest: ..." lines.

#define FRAME_GAME_FLAG "--frame-game"

// Runs the whole program (start-up, then the test game); returns only when
// start-up fails.
int FrameGameMain(int argc, char** argv);
