#pragma once
// Battle bodies: the part of every fighter's work block that attacks reach.
// Attacks leave pending bits and values; the owner turns them into exactly one
// reaction a frame with UpdateBtlObjReaction. z grows downward.
#include <cstddef>

#include "btl/btl_collider.h"
#include "btl/btl_work.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "listpool.h"
#include "records/battle_obj.h"

s32 UpdateBtlObjReaction(BtlObj* obj);
s32 ApplyBtlObjHit(BtlObj* obj);
u8 TryStartCardAction(BtlObj* obj);
void InitEnemyBtlObj(BtlObj* obj, const EmyKind* kind, s32 x, s32 y, s32 z);
void ReleaseEnemyBtlObj(BtlObj* obj);
void SetEnemyHpFromStats(BtlObj* obj, u16 kind, s32 hpScale);
void SetEnemyKindFlags(BtlObj* obj);
void SetEnemyPipwickFlag(BtlObj* obj);
void BeginBossDefeat(BtlObj* boss);
void EndBossDefeat();
void MakeOpponentsHittable();
void ClearBtlObjActionFlags(BtlObj* obj);
void SetBtlObjUnhittable(BtlObj* obj, u8 on);
void SetBtlObjParent(BtlObj* obj, BtlObj* parent);
u8 StepHitFlash(BtlObj* obj);
u8 StepHitFlashSolid(BtlObj* obj);
void CreateBtlPopTask(BtlObj* obj, u16 kind);
void DropFriendCard(s32 x, s32 y, s32 z);

// The argument of the word and number pops (copied by their init).
struct BtlPopArgs {
    s32 x, y, z;
    s16 kind;  // BtlPopKind, or the number of a number pop
};
