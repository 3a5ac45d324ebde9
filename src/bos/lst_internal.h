#pragma once
// What the final boss's task, its move modes and its attacks share.
#include "bos/lst.h"

constexpr s32 kBosLstPx = 256;  // one pixel, 8.8

BtlObj* BosLstPlayer();
bool BosLstPlayerCardAction();
bool BosLstSummonAway();
s32 BosLstHomeX(const BosLstWork* w);
void BosLstTrace(const char* what, int a = -1);
bool BosLstPlayerBehind(const BosLstWork* w);
void BosLstRequestCardUse(BosLstWork* w);

// The card countdown; true when it asked for a card.
bool BosLstCountdown(BosLstWork* w);
void BosLstSetAnim(BosLstWork* w, s16 animId, u16 flags, bool change);
void BosLstIdleAnim(BosLstWork* w);
void BosLstSetFacing(BosLstWork* w, s16 facing);
void BosLstFacePlayer(BosLstWork* w);
void BosLstUpdateBob(BosLstWork* w);
void BosLstSetSubAnim(BosLstWork* w, s16 animId);
void BosLstSpawnFal(BosLstWork* w, s32 kind, u8 angle = 0);
Task* BosLstTaskAt(BosLstWork* w, s32 i);
bool BosLstAnyBitAlive(BosLstWork* w);
bool BosLstAnyBitFiring(BosLstWork* w, s32 index);
bool BosLstAnyBitScaling(BosLstWork* w);
void BosLstHoverBits(BosLstWork* w);
void BosLstReturnBits(BosLstWork* w);
bool BosLstFireBits(BosLstWork* w, s32 index, s16 shots);
s32 BosLstDefeatedSubs(const BosLstWork* w);

// Keeps a created drone or projectile; a full table refuses it (and it ends).
bool BosLstKeepTask(BosLstWork* w, Task* t);

// Three drones of a kind from the body, spaced by `dx`, `dy` and `dz`.
void BosLstCreateBits(BosLstWork* w, s32 kind, s32 zStart, s32 dx, s32 dy, s32 dz);
void BosLstEnterMode(BosLstWork* w, s16 mode, s16 kind);
void BosLstSetDashStep(BosLstWork* w, s16 step);
void BosLstUpdateMove(BosLstWork* w);
void BosLstSetPlatformColliders(BosLstWork* w, u8 on);
void BosLstStartAttack(BosLstWork* w);
void BosLstUpdateAttack(BosLstWork* w);
