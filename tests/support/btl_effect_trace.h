#pragma once
// Recorder of the attack boxes effects apply or test, with their attack ids,
// for effect tests. The test program wraps ApplyAttackBox and TestAttackBox;
// while a recorder lives every call from another file is recorded and, when
// `answer` is set, answered by it instead of the real hit resolution.
#include <functional>
#include <vector>

#include "gba/types.h"

struct BgAnimationDef;
struct SyntheticCart;

struct EffectBoxCall {
    char kind;   // 'A' applied, 'T' tested
    s32 attack;  // -1 for tests
    s32 x, y, z;
    s16 halfX, halfY, halfZ;
    int frame;  // the recorder's frame when called
};

struct EffectBoxRecorder {
    std::vector<EffectBoxCall> calls;
    int frame = 0;
    std::function<s32(const EffectBoxCall&)> answer;
    EffectBoxRecorder();
    ~EffectBoxRecorder();
};

// Visible art for one effect definition: its palette, a square of tile 1
// about the anchor in its map, and tile 1 filled in every frame of its
// chunks (tile 0 stays clear, so the rest of the layer shows the scene).
void PutEffectArt(SyntheticCart& cart, const BgAnimationDef& def);
