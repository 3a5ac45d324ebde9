#pragma once
// What the stand-in display engine (engine_calls_standin.cpp) records, so
// that tests of the text and the screens can see their sprites before the
// real engine lands. With the real engine linked nothing is recorded and
// StandinEngineActive() is false.
#include "engine_calls.h"

struct StandinDraw {
    s16 x, y;
    const void* sprite;
    ObjTiles* tiles;
    ObjPalette* palette;
    u16 flags, priority;
    int textChar;  // gPortTextChar at the draw
    u8 sorted;
};

#define STANDIN_DRAW_MAX 512

bool StandinEngineActive();
void StandinResetDraws();
int StandinDrawCount();
const StandinDraw* StandinDraws();
int StandinLiveTiles();
int StandinLivePalettes();
const void* StandinTilesSource(const ObjTiles* tiles);
