#pragma once
// Calls of the display engine (sprites, palettes, backgrounds, fades,
// animation records), the wide-view layer, the options overlay and the
// neighbouring subsystems that the text, message-window and first screens
// make. Until their owners land, engine_calls_standin.cpp gives weak
// defaults; each owner's header replaces the matching section here.
#include "gba/types.h"

// Sprite resources and drawing. The records are the engine's; the screens
// only hold pointers to them.
struct ObjTiles;
struct ObjPalette;
struct ObjAffine;

ObjTiles* LoadObjTiles(const void* src, u32 size);
ObjTiles* AllocObjTiles(u32 size, const void* owner);
void ReleaseObjTiles(ObjTiles* tiles);
ObjPalette* LoadObjPalette(const void* src, u32 size);
void ReleaseObjPalette(ObjPalette* palette);
void LoadObjPaletteBank(u8 bank, const void* src);
u16 GetObjPaletteIndex(const ObjPalette* palette);
ObjAffine* AllocObjAffine(u8 angle, s32 sx, s32 sy, u8 doubleSize);
u8 DrawSprite(s16 x, s16 y, const void* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine, u16 flags,
              u16 priority);
u8 DrawSpriteUnsorted(s16 x, s16 y, const void* sprite, ObjTiles* tiles, ObjPalette* palette, u16 flags);
u8 DrawMenuHeader(s16 x, s16 y, const void* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine, u16 flags,
                  u16 priority);

#define SPRITE_FLAG_HFLIP 1

// Animation records (a few words in the owner's work block).
#define ANIM_STATE_SIZE 24
struct AnimState;
void AnimInit(AnimState* anim, const void* anims, const void* gfxTable);
void AnimStart(AnimState* anim, u16 id, u16 flags);
const void* AnimUpdate(AnimState* anim);
#define ANIM_FLAG_LOOP 1

// Fades and palettes.
void FadeStartIn(u8 mode, u16 frames);
void FadeStartOut(u8 mode, u16 frames);
void FadeLock();
u8 FadeIsActive();
void FadeSetPaletteExcluded(u8 slot, u8 value);
void SetPaletteEffect(s32 v);
s32 GetPaletteEffect();
void LoadPalette(const void* src, u32 dst, u32 size);
#define FADE_MODE_BLACK 0
#define FADE_MODE_WHITE 1
#define FADE_MODE_WHITE_LOGO 2

// Backgrounds.
void SetBgMode0();
void SetBgMode1();
void SetBgLayer(u8 bg, u8 charBase, u8 screenBase, u8 priority);
void SetBgPriority(u8 bg, u8 priority);
void SetBgScroll(u8 bg, s16 x, s16 y);
void EnableBg(u8 bg);
void DisableBg(u8 bg);
void LoadBgTiles(u8 bg, const void* src, u32 size);
void LoadBgTilesLz77(u8 bg, const void* src);
void LoadBgMap(u8 bg, const void* src, u32 size);
void LoadBgMapLz77(u8 bg, const void* src);
void LoadBgPalette(u8 bg, const void* src, u32 size);
u32 GetBgCharBase(u8 bg);
u8 SetBgMapBlocks(u8 bg, const void* const* blocks, u8 w, u8 h);
void SetBgAffine(u8 bg, u8 angle, s32 sx, s32 sy, s32 x, s32 y);
void SetBgBlend(u8 target, u8 a, u8 b);
extern u16 gBldCnt;
extern u16 gBldAlpha;

// Wide view and presentation marks.
extern int gPortSpriteShiftX;
extern int gPortTextChar;
void PortDockBg(int bg, int shift);
int PortWideMarginX();
int PortScreenMarginX();

// Options overlay: its screens open from here; until they exist they report
// themselves closed.
void PortUiOpenNewGame();
void PortUiOpenOptions();
void PortUiTitleHint();

// Backdrop colour fade beside the screen fade.
void BackdropFadeReset();
void BackdropFadeSetColor(u8 r, u8 g, u8 b);
void BackdropFadeStartIn(u8 mode, u16 frames);
void BackdropFadeStartOut(u8 mode, u16 frames);
void BackdropFadeUpdate();

// Field, story, link and mini-game entry points.
void RequestMapMode();
void RequestEventMode(u16 eventId);
const u8* GetMapWorldName(u8 world);
void ClearSioBattleFileLoaded();

// Sound: fade out the music player that plays `song`.
void FadeOutSong(u16 song, u16 speed);

// Story presentation: the talking portraits and the map blocks of the
// message window, by window position.
struct MsgFaceAnim {
    const void* tiles;
    const void* palette;
    const void* gfxTable;
    const void* anims;
    u8 animCount;  // more than 1: animation 1 is the talking one
    u8 animFlags;
};
#define MSG_FACE_PORTRAIT_COUNT 62
extern const MsgFaceAnim* const gMsgFaceAnims[MSG_FACE_PORTRAIT_COUNT];
extern const void* const* const gMsgwinMapBlocks[4];
