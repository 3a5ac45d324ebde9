#pragma once
// What the battle mode, the bodies and the attacks call of parts of the game
// that are built elsewhere: the rest of the battle core, the card battle, the
// actors, the bosses, the field and the developer modes.
#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "gba/types.h"
#include "taskpool.h"

// Battle core: intro, HUD pieces, pause, tutorial, acid gauge, pops, effect slot.
extern const TaskDesc gTaskDescBtlStart;
extern const TaskDesc gTaskDescBtlLockon;
extern const TaskDesc gTaskDescBtlHpply;
extern const TaskDesc gTaskDescBtlHpenm;
extern const TaskDesc gTaskDescBtlExp;
extern const TaskDesc gTaskDescBtlEscape;
extern const TaskDesc gTaskDescBtlPause;
extern const TaskDesc gTaskDescTutorial;
extern const TaskDesc gTaskDescGulpgage;
extern const TaskDesc gTaskDescBtlPop;
extern const TaskDesc gTaskDescBtlPopCb;
// Drop shadow (argument: the body), prize orb (argument: BtlPrizeSrc), lock-on choice.
extern const TaskDesc gTaskDescBtlShadow;
extern const TaskDesc gTaskDescBtlPrize;
void SelectLockonTarget();
#include "btl/btl_hud.h"  // gauges, pops, shadows and status icons
#include "btl/btl_effect.h"
u8 ClampBosGrubwellBounds(s32* x, s32* y, s32* z, s32* floorZ);

// Enemy spawning: the formation task (argument: the battle's BtlFormList).
#include "btl/btl_form.h"

// Card battle: the friend-card pickup; the moves of the stocked play.
#include "card/pickup_card.h"
u8 GetStockMoveCount();

// Battle actors: the two playable characters (no argument).
extern const TaskDesc gTaskDescBtlKeldan;
extern const TaskDesc gTaskDescBtlDorran;

// What the player actor calls of others: the cards' moves (six slots), the
// shadow and status icon, the level-up spark, and the friend and summon
// tasks (argument: SmnArgs of btl/btl_smn.h).
s32 ResolveActiveCardsMove(s32* out);
s32 ResolveLinkActiveCardsMove(s32* out, s32 side);
extern const TaskDesc gTaskDescBtlShadow;
extern const TaskDesc gTaskDescBtlBadstatus;
u8 CreateLevelUpEffectTask(BtlObj* target, TaskPool* pool);
void SelectLockonTarget();
extern const TaskDesc gTaskDescFrdQuillan, gTaskDescFrdTumbrel, gTaskDescFrdRashadel, gTaskDescFrdLirienne,
    gTaskDescFrdGrimsby, gTaskDescFrdLark, gTaskDescFrdGrawl;
extern const TaskDesc gTaskDescSmnFawnlet, gTaskDescSmnFiz, gTaskDescSmnEmberlin, gTaskDescSmnMahrex,
    gTaskDescSmnDjarro, gTaskDescSmnFlapwing, gTaskDescSmnRavik, gTaskDescSmnKing;

// Bosses and humanoid opponents, their card keys and arena clamp.
#include "bos/bos.h"

// Card collection: the level-up screen task (lowers the battle's pending level-ups).
#include "card/level_up.h"
// Prizes and pickups.
#include "btl/btl_prize.h"

// Field and developer modes.
void AdvanceFloorStory();
void ChkBtlSpawnEnemy();
