#pragma once
// Recorders for battle tests: the sounds started, the sprites queued and the
// attack boxes recorded while one lives. They hook the calls at link time
// (the test program wraps m4aSongNumStart, DrawSprite and BtlRecordAttackBox),
// so the game code runs unchanged; only calls from other files are seen.
#include <vector>

#include "gba/types.h"

struct SoundRecorder {
    std::vector<u16> songs;
    SoundRecorder();
    ~SoundRecorder();
};

struct SpriteDraw {
    s16 x, y;
    const u16* frame;
    u16 flags, priority;
};
struct SpriteDrawRecorder {
    std::vector<SpriteDraw> draws;
    SpriteDrawRecorder();
    ~SpriteDrawRecorder();
};

struct AttackBox {
    s32 x, y, z;
    s16 halfX, halfY, halfZ;
};
struct AttackBoxRecorder {
    std::vector<AttackBox> boxes;
    AttackBoxRecorder();
    ~AttackBoxRecorder();
};
