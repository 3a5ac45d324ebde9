#pragma once
// The display engine and wide-view calls the text, message windows and first
// screens use, the options overlay's calls, and the neighbouring subsystems'
// calls that have no owner's code yet (field, story, link):
// those have weak defaults in engine_calls_standin.cpp until their owners
// land; each owner's header then replaces its section here.
#include "anim.h"
#include "brm/backdrop_fade.h"
#include "engine.h"
#include "gba/types.h"
#include "port/ui.h"
#include "port/wideview.h"


// Field, story, link and mini-game entry points.
void RequestMapMode();
void RequestEventMode(u16 eventId);
const u8* GetMapWorldName(u8 world);
void ClearSioBattleFileLoaded();

// Story presentation: the talking portraits and the map blocks of the
// message window, by window position.
struct MsgFaceAnim {
    const void* tiles;
    const void* palette;
    const AnimGfxEntry* gfxTable;
    const AnimTableEntry* anims;
    u8 animCount;  // more than 1: animation 1 is the talking one
    u8 animFlags;
};
#define MSG_FACE_PORTRAIT_COUNT 62
extern const MsgFaceAnim* const gMsgFaceAnims[MSG_FACE_PORTRAIT_COUNT];
extern const BgMapBlock* const gMsgwinMapBlocks[4];
