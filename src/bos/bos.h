#pragma once
// Bosses and humanoid opponents as the battle sees them: the task of each
// (created in the actor pool without argument; each runs its whole fight),
// the humanoids' card keys and battle 149's arena clamp.
#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "gba/types.h"
#include "taskpool.h"

extern const TaskDesc gTaskDescBosGa;
extern const TaskDesc gTaskDescBosZq;
extern const TaskDesc gTaskDescBosJg;
extern const TaskDesc gTaskDescBosNethra;
extern const TaskDesc gTaskDescBosPc;
extern const TaskDesc gTaskDescBosGh;
extern const TaskDesc gTaskDescBosGcs;
extern const TaskDesc gTaskDescBosGrubwell;
extern const TaskDesc gTaskDescBosLst;
extern const TaskDesc gTaskDescPcAcddmg;  // argument: the playable body
extern const TaskDesc gTaskDescHumArdwyn;
extern const TaskDesc gTaskDescHumSkarrow;
extern const TaskDesc gTaskDescHumRavik;
extern const TaskDesc gTaskDescHumMorvath;
extern const TaskDesc gTaskDescHumDorran;
extern const TaskDesc gTaskDescHumBrannoch;
extern const TaskDesc gTaskDescHumYsolde;
extern const TaskDesc gTaskDescHumCalder;
extern const TaskDesc gTaskDescHumTessaly;
extern const TaskDesc gTaskDescHumVeyrad;
extern const TaskDesc gTaskDescHumGrummond;
extern const TaskDesc gTaskDescHumRobe;

// Clamps a position into the battle's arena; nonzero when it moved. The floor
// stays level (floorZ 0).
u8 ClampBosZqBounds(s32* x, s32* y, s32* z, s32* floorZ);

// Virtual keys of the opponent's card logic in `dorranKeys` of gBtlWork: the
// opponent's task presses them, the handlers below read and clear them once a
// frame (the phase machine calls them in IDLE and CARD_PLAY).
enum DorranKey : u8 {
    DORRAN_KEY_NEXT = 0x01,    // turn to the next card
    DORRAN_KEY_PREV = 0x02,    // turn to the previous card
    DORRAN_KEY_RELOAD = 0x04,  // hold: charge the reload card
    DORRAN_KEY_USE = 0x20,     // play the selected card
};
void HandleDorranAiCardInput();
// The tutorial's: only DORRAN_KEY_USE is honoured.
void HandleDorranTutorialCardInput();

// The humanoid's card choice for this frame: reloads when the reload card is
// up, turns past a card it may not play, plays when the player stands within
// its reach. `timer` holds the pause between keys; `interval` is the pause
// after a play. Deterministic: no random draw.
void BosChooseDorranKeys(const BtlObj* body, s16* timer, u16 interval);
