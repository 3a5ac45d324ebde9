#pragma once
// Pieces shared by the character, system and choice windows: their work
// records, the wait icon, hand cursor, yes/no box and words, and the
// cartridge assets they come from.
#include "asset_addresses.h"
#include "msgwin.h"

#define ROM_MSGWIN_TILES AssetAddr(ASSET_MSGWIN_TILES)
#define ROM_MSGWIN_PALETTE AssetAddr(ASSET_MSGWIN_PALETTE)
#define ROM_FEVENT_TILES 0x093EFE1Eu
#define ROM_FEVENT_ANIMS 0x09F7AF1Cu
#define ROM_FEVENT_FRAMES 0x09F7AE90u
#define ROM_BSTATES_PALETTE AssetAddr(ASSET_BSTATES_PALETTE)
#define ROM_HAND_CURSOR_TILES AssetAddr(ASSET_HAND_CURSOR_TILES)
#define ROM_HAND_CURSOR_ANIMS AssetAddr(ASSET_HAND_CURSOR_ANIMS)
#define ROM_HAND_CURSOR_FRAMES AssetAddr(ASSET_HAND_CURSOR_FRAMES)
#define ROM_DIALOG_BOX_PALETTE AssetAddr(ASSET_DIALOG_BOX_PALETTE)
#define ROM_MSG_BOX_TILES AssetAddr(ASSET_MSG_BOX_TILES)
#define ROM_MSG_BOX_FRAMES AssetAddr(ASSET_MSG_BOX_FRAMES)
#define ROM_CARD00_PALETTE AssetAddr(ASSET_CARD00_PALETTE)
#define ROM_SYS_MSG_WIN_TILES 0x09530064u
#define ROM_SYS_MSG_WIN_MAP 0x09544324u
#define ROM_LARGE_DIALOG_BOX_TILES AssetAddr(ASSET_LARGE_DIALOG_BOX_TILES)
#define ROM_LARGE_DIALOG_BOX_FRAMES AssetAddr(ASSET_LARGE_DIALOG_BOX_FRAMES)
#define ROM_SYS_MSG_WIN_FALLBACK_TILES 0x095301A4u
#define ROM_SYS_MSG_WIN_FALLBACK_FRAMES 0x09F7C5E4u
#define ROM_CONFIRM_WIN_TILES 0x0994B170u
#define ROM_CONFIRM_WIN_MAP 0x0998BF30u
#define ROM_DIALOG_BOX_TILES AssetAddr(ASSET_DIALOG_BOX_TILES)
#define ROM_DIALOG_BOX_FRAMES AssetAddr(ASSET_DIALOG_BOX_FRAMES)

#define MSGWIN_WAIT_ANIM 2
#define MSGWIN_WAIT_CLOSE_ANIM 3
#define MSGWIN_CURSOR_ANIM 2
#define MSGWIN_WORD_SLOTS 10
#define MSGWIN_OPEN_STEPS 8
#define MSGWIN_CLOSE_FRAMES 16
#define MSGWIN_CURSOR_STEPS 4
#define MSGWIN_BG_PALETTE_BANK15 0x050001E0u

enum MsgwinSound : u16 {
    SE_MSG_TYPE = 116,
    SE_MSG_CONFIRM = 102,
    SE_MSG_CURSOR = 101,
    SE_MSG_CANCEL = 104,
};

// The wait icon, the hand cursor, the yes/no box and its two words.
struct MsgwinParts {
    GbaPtr<ObjTiles> waitTiles;
    GbaPtr<ObjPalette> waitPalette;
    GbaPtr<ObjTiles> cursorTiles;
    GbaPtr<ObjPalette> cursorPalette;
    GbaPtr<ObjTiles> boxTiles;
    GbaPtr<ObjPalette> boxPalette;
    GbaPtr<ObjPalette> textPalette;
    TextSlot yesSlots[MSGWIN_WORD_SLOTS];
    TextSlot noSlots[MSGWIN_WORD_SLOTS];
    u8 yesCount, noCount;
    AnimState waitAnim;
    AnimState cursorAnim;
    GbaPtr<const u16> waitGfx;  // the frames shown this frame
    GbaPtr<const u16> cursorGfx;
};

struct CardMsgWinWork {
    GbaPtr<ObjTiles> faceTiles;
    GbaPtr<ObjPalette> facePalette;
    MsgwinParts parts;
    AnimState faceAnim;
    GbaPtr<const u16> faceGfx;
    CardMessageArgs args;
    GbaPtr<const CardMessageDef> messageDef;
    s32 x;  // the window background's horizontal scroll
    s32 faceX, faceY, cursorX, cursorY;
    GbaPtr<const u8> nextText;
    u16 glyphPaletteIndex;
    s16 closeTimer;
    u8 steps, shownChars, charTimer, charCount, choice, cursorSteps;
    u8 waitIconVisible, textVisible, faceFlip, messagePending, keepOpen;
    u8 position;
};
static_assert(sizeof(CardMsgWinWork) == 336);

struct SysMsgWinWork {
    MsgwinParts parts;
    GbaPtr<ObjTiles> frameTiles;
    GbaPtr<ObjPalette> framePalette;
    CardMessageArgs args;
    GbaPtr<const CardMessageDef> messageDef;
    s32 x, cursorY;  // the hand cursor
    s32 frameX, frameY;
    GbaPtr<const u8> nextText;
    u16 glyphPaletteIndex;
    s16 closeTimer;
    u8 steps, shownChars, charCount, choice, cursorSteps;
    u8 waitIconVisible, messagePending, keepOpen, choiceVisible, fallbackFrame;
    u8 position;
    // The window's block is 328 bytes; the fields above are all it keeps
    // (303 bytes), so the rest is spare and stays zero.
    u8 spare[25];
};
static_assert(offsetof(SysMsgWinWork, spare) == 303);
static_assert(sizeof(SysMsgWinWork) == 328);

extern CardMsgWinWork* sActiveCardMsgwin;
extern SysMsgWinWork* sActiveSysmsgwin;

static inline AnimState* AsAnim(AnimState& anim) { return &anim; }

// Entry `index` of a cartridge frame table, or null when it points outside.
const u16* RomFrame(u32 table, u32 index);
void MsgwinPlaySound(u16 se);
// Approaches a value toward a target over the remaining steps.
void MsgwinApproach(s32* value, s32 target, u8 steps);

void MsgwinLoadWaitIcon(MsgwinParts* parts, u32 palette);
void MsgwinReleaseWaitIcon(MsgwinParts* parts);
void MsgwinLoadChoice(MsgwinParts* parts);
void MsgwinReleaseAll(MsgwinParts* parts);
void MsgwinDrawWaitIcon(MsgwinParts* parts, s16 x, s16 y, u16 priority);
void MsgwinDrawCursor(MsgwinParts* parts, s16 x, s16 y, u16 priority);
void MsgwinDrawBox(MsgwinParts* parts, s16 x, s16 y, u16 priority);
