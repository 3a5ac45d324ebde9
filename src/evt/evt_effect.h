#pragma once
// Small sprite effects attached to event characters: exclamation, balloon,
// question mark, smoke, glows, circling feathers, falling petals and the
// fairy's sparkles. Each lives in its character's task pool.
#include <cstddef>

#include "anim.h"
#include "evt/evt_chara.h"
#include "gba/ptr.h"
#include "taskpool.h"

#define EFFECT_EXCLAMATION_FRAMES 50
#define EFFECT_GLOW_FRAMES 45
#define EFFECT_GLOW2_FRAMES 9
#define EFFECT_FEATHERS 8
#define EFFECT_PETALS 16
#define EFFECT_FIZZLE_POOL 8
#define EFFECT_FIZZLE_MAX 4
#define EFFECT_FIZZLE_EVERY 5

enum HanabiraCState : u8 {
    HANABIRA_C_STATE_RISE = 0,
    HANABIRA_C_STATE_FLUTTER = 1,
};

struct DownWork {
    s32 x[EFFECT_FEATHERS], y[EFFECT_FEATHERS];
    u8 wobble[EFFECT_FEATHERS];
    u16 angle[EFFECT_FEATHERS];
};

struct EffectWork {
    GbaPtr<EventCharaWork> actor;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    GbaPtr<DownWork> down;
    AnimState anim;
    s32 x, y, z, z2, vx, vz;
    u16 timer, age;
    u8 followFlip, state;
    TaskPool tasks;
};

extern const TaskDesc gTaskDescExclamation, gTaskDescBalloon, gTaskDescQuestion, gTaskDescSmoke, gTaskDescGlowNose,
    gTaskDescGlowNose2, gTaskDescDown, gTaskDescHanabira, gTaskDescHanabiraC, gTaskDescFizzle, gTaskDescFizzleParticle;

// Each creates its effect in the character's pool; null (one log line) when it cannot.
Task* CreateExclamationTask(EventCharaWork* work);
Task* CreateBalloonTask(EventCharaWork* work);
Task* CreateQuestionTask(EventCharaWork* work);
Task* CreateSmokeTask(EventCharaWork* work);
Task* CreateGlowNoseTask(EventCharaWork* work);
Task* CreateGlowNose2Task(EventCharaWork* work);
Task* CreateDownTask(EventCharaWork* work);
Task* CreateHanabiraTask(EventCharaWork* work);
Task* CreateFizzleTask(EventCharaWork* work);

// The same as keyframe callbacks.
void EvtFxExclamation(EventCharaWork* work);
void EvtFxBalloon(EventCharaWork* work);
void EvtFxQuestion(EventCharaWork* work);
void EvtFxSmoke(EventCharaWork* work);
void EvtFxGlowNose(EventCharaWork* work);
void EvtFxGlowNose2(EventCharaWork* work);
void EvtFxDown(EventCharaWork* work);
void EvtFxHanabira(EventCharaWork* work);
