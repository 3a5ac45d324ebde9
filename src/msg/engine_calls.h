#pragma once
// The display engine and wide-view calls the text, message windows and first
// screens use, and the options overlay's calls.
#include "anim.h"
#include "backdrop_fade.h"
#include "engine.h"
#include "gba/types.h"
#include "port/ui.h"
#include "port/wideview.h"


// Story presentation: the talking portraits (each a list of expressions) and
// the map blocks of the message window, by window position. Cartridge
// addresses; the tables are data (data/evt_portraits.cpp).
struct MsgFaceAnim {
    u32 tiles;     // 4800 bytes
    u32 palette;   // 16 colours
    u32 gfxTable;  // AnimGfxEntry table
    u32 anims;     // AnimTableEntry table
    u8 animCount;  // more than 1: animation 1 is the talking one
    u8 animFlags;
};
#define MSG_FACE_PORTRAIT_COUNT 62
#define MSG_FACE_TILES_SIZE 4800
extern const MsgFaceAnim* const gMsgFaceAnims[MSG_FACE_PORTRAIT_COUNT];
extern const u8 gMsgFaceExpressionCounts[MSG_FACE_PORTRAIT_COUNT];
// A portrait's expression: the cartridge's list when it was found, else the
// data layer's; null for none or a record that fails the checks.
const MsgFaceAnim* MsgFaceExpression(u32 portrait, u32 expression);
extern const struct RomTableShape gMsgFaceTableShape;
extern const u32 gMsgwinMapBlocks[4];  // a table of 2 x 1 block addresses each
