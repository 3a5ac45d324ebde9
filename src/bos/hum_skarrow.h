#pragma once
// The pirate captain on a rocking deck: lunges and slashes, jumps away from
// the player's card play, throws bouncing bombs, and has two combinations: a
// chasing flurry of slashes and a barrage of six bombs.
#include <cstddef>

#include "bos/hum_common.h"

enum HumSkarrowState : u32 {
    HUM_SKARROW_STATE_LUNGE = HUM_STATE_OWN,
    HUM_SKARROW_STATE_SLASH,
    HUM_SKARROW_STATE_DASH_SLASH,
    HUM_SKARROW_STATE_JUMP_CROUCH,
    HUM_SKARROW_STATE_JUMP_AIR,
    HUM_SKARROW_STATE_JUMP_LAND,
    HUM_SKARROW_STATE_BOMB_THROW,
    HUM_SKARROW_STATE_FLURRY,
    HUM_SKARROW_STATE_FLURRY_FINISH,
    HUM_SKARROW_STATE_BOMB_SCATTER,
    HUM_SKARROW_STATE_BOMB_BARRAGE,
};

constexpr u32 kMoveSkarrowFlurry = 3977967293u;
constexpr u32 kMoveSkarrowBarrage = 3977977543u;

enum SkarrowFlag : u16 { SKARROW_FLAG_BOMB_THROWN = 1, SKARROW_FLAG_POST_THROW_ANIM = 2 };

enum HumSkarrowBombState : s32 { HUM_SKARROW_BOMB_STATE_BOUNCE = 0, HUM_SKARROW_BOMB_STATE_EXPLODE = 1 };
enum HumSkarrowBombVariant : u16 {
    HUM_SKARROW_BOMB_AIMED = 0,
    HUM_SKARROW_BOMB_SCATTER = 1,
    HUM_SKARROW_BOMB_BARRAGE = 2,
};

#define SKARROW_BOMB_POOL 3

// A bomb the boss waits on: the task and the serial its work was made with,
// so an ended bomb whose task record was reused is not mistaken for it.
struct SkarrowBombRef {
    GbaPtr<Task> task;
    u32 serial;
};

struct SkarrowWork {
    HumWork h;
    s32 speed;  // jump take-off
    s32 playerSlide, slide;
    u16 angle;      // roll phase
    u16 rollLevel;  // 0 to 7
    u16 flags;      // SkarrowFlag
    u16 pad;
    TaskPool bombs;
    SkarrowBombRef bomb[3];
    s32 goalX, goalY;
    s32 startX;  // the body's x at the card action
    u32 bombSerial;
    GbaPtr<const HumCardParams> params;
};
static_assert(offsetof(SkarrowWork, speed) == 400);
static_assert(offsetof(SkarrowWork, bombs) == 420);

struct SkarrowMoonWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    u16 angle;
    u8 backdropSet;  // the backdrop colour is ours to restore
    u8 pad;
};
static_assert(sizeof(SkarrowMoonWork) == 12);

struct SkarrowBombWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    s32 x, y, z;
    u8 facingLeft;
    u8 visible;
    u8 angle;
    u8 exploding;  // the explosion animation has started
    s32 vz;
    s32 state;  // HumSkarrowBombState
    s16 timer;
    s16 bounceCount;
    s16 maxBounces;
    u16 variant;  // HumSkarrowBombVariant
    GbaPtr<ObjTiles> shadowTiles;
    GbaPtr<ObjPalette> shadowPalette;
    s32 speed;
    u32 serial;
    GbaPtr<const u16> gfx;
};

// What a bomb is created with.
struct SkarrowBombArgs {
    s32 x, y, z;
    s16 facingLeft;
    u16 variant;
    u32 serial;
};

// The move table: the state a card move enters, or -1.
s32 SkarrowStateForMove(u32 move);
void SkarrowJumpOffset(SkarrowWork* w, s32 distance, s32 speed);
void SkarrowJumpTo(SkarrowWork* w, s32 x, s32 y);
bool SkarrowTryJumpAway(SkarrowWork* w);
// The roll of the battle view at a phase and level.
u8 SkarrowRollRotation(u16 angle, u16 level);
// One step of the rolling deck (rotation, level, slides); nothing at 0 hp.
void SkarrowRoll(SkarrowWork* w);
// The backdrop colour (5-bit BGR) during a fade of `mode` at whole amount c (0 = none).
u16 SkarrowBackdropColour(u32 mode, s32 c);
// A bomb in the pool; the handle's task is null when none was made.
SkarrowBombRef SkarrowThrowBomb(SkarrowWork* w, s32 x, s32 y, s32 z, bool facingLeft, u16 variant);
bool SkarrowBombLive(const SkarrowBombRef& ref);
