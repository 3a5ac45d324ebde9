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
    s32 scaleX, scaleY;  // of the affine matrix; 0 without one
    u8 doubleSize;
    s8 hudX, hudY;  // HUD anchor; 0, 0 outside PortHudBegin/End
    u8 hud;         // inside PortHudBegin/End
    u8 hdHudPart;   // redrawn-HUD tags while drawn
    u8 hudDigit;
};
struct SpriteDrawRecorder {
    std::vector<SpriteDraw> draws;
    SpriteDrawRecorder();
    ~SpriteDrawRecorder();
};

// What the redrawn HUD layer answers while one lives (the test program wraps
// PortHdHudEnemy and PortHdHudPlayerFrameReady); outside, the layer's own answer.
struct HdHudAnswer {
    int enemy, playerFrame;
    HdHudAnswer(int enemyAnswer, int playerFrameAnswer);
    ~HdHudAnswer();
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
