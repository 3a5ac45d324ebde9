/*
 * Puts test hooks between the game code and a few of its functions. Each recorder or answer object
 * registers itself in a static pointer when built and clears it when destroyed, and the wrappers
 * look at that pointer on every call. The recording wrappers note the arguments and then call the
 * original, while the HUD wrappers give the test's answer instead of calling it.
 */
#include "btl_recorders.h"

#include "port/hd_hud.h"
#include "port/wideview.h"
#include "ppu/wideview_state.h"
#include "sprite.h"

// One object of each kind can be registered: a second one takes over the pointer, and its
// destructor leaves null rather than the first, so lifetimes of one kind must not overlap.
static SoundRecorder* sSounds;
static SpriteDrawRecorder* sDraws;
static AttackBoxRecorder* sBoxes;
static HdHudAnswer* sHdHud;

SoundRecorder::SoundRecorder() { sSounds = this; }
SoundRecorder::~SoundRecorder() { sSounds = nullptr; }
SpriteDrawRecorder::SpriteDrawRecorder() { sDraws = this; }
SpriteDrawRecorder::~SpriteDrawRecorder() { sDraws = nullptr; }
AttackBoxRecorder::AttackBoxRecorder() { sBoxes = this; }
AttackBoxRecorder::~AttackBoxRecorder() { sBoxes = nullptr; }
HdHudAnswer::HdHudAnswer(int enemyAnswer, int playerFrameAnswer) : enemy(enemyAnswer), playerFrame(playerFrameAnswer) {
    sHdHud = this;
}
HdHudAnswer::~HdHudAnswer() { sHdHud = nullptr; }

// The link wraps the mangled names; these asm labels give the wrappers and
// the originals their linker names.
#define SONG_START "_Z15m4aSongNumStartt"
// The mangled name encodes the parameter types, so a change to a wrapped function's signature must
// be carried over to its string here and to the linker's wrap options.
#define DRAW_SPRITE "_Z10DrawSpritessPKtP8ObjTilesP10ObjPaletteP9ObjAffinett"
#define RECORD_BOX "_Z18BtlRecordAttackBoxiiisss"
#define HD_HUD_ENEMY "_Z14PortHdHudEnemyiii"
#define HD_HUD_FRAME "_Z25PortHdHudPlayerFrameReadyv"

void RealSongStart(u16 song) __asm__("__real_" SONG_START);
u8 RealDrawSprite(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine, u16 flags,
                  u16 priority) __asm__("__real_" DRAW_SPRITE);
void RealRecordBox(s32 x, s32 y, s32 z, s16 halfX, s16 halfY, s16 halfZ) __asm__("__real_" RECORD_BOX);

// The asm label has to sit on a separate declaration, since the compiler does not accept one on a
// function definition; hence each wrapper is declared and then defined.
void WrapSongStart(u16 song) __asm__("__wrap_" SONG_START);
void WrapSongStart(u16 song) {
    if (sSounds) sSounds->songs.push_back(song);
    RealSongStart(song);
}

u8 WrapDrawSprite(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine, u16 flags,
                  u16 priority) __asm__("__wrap_" DRAW_SPRITE);
u8 WrapDrawSprite(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine, u16 flags,
                  u16 priority) {
    if (sDraws) {
        SpriteDraw d = {x, y, sprite, flags, priority, 0, 0, 0, 0, 0, 0, 0, 0};
        // The matrix values are copied at the time of the call, so later changes to the matrix do
        // not alter the record. The sprite itself is kept only as a pointer.
        if (affine) {
            d.scaleX = affine->sx;
            d.scaleY = affine->sy;
            d.doubleSize = affine->doubleSize;
        }
        // The HUD state lives in globals that hold for the current draw, so it must be read now;
        // outside a HUD section the anchor is recorded as 0, 0.
        d.hud = sHudDepth > 0;
        d.hudX = d.hud ? s8(sHudAx) : 0;
        d.hudY = d.hud ? s8(sHudAy) : 0;
        d.hdHudPart = u8(gPortHdHudPart);
        d.hudDigit = u8(gPortHudDigit);
        sDraws->draws.push_back(d);
    }
    return RealDrawSprite(x, y, sprite, tiles, palette, affine, flags, priority);
}

void WrapRecordBox(s32 x, s32 y, s32 z, s16 halfX, s16 halfY, s16 halfZ) __asm__("__wrap_" RECORD_BOX);
void WrapRecordBox(s32 x, s32 y, s32 z, s16 halfX, s16 halfY, s16 halfZ) {
    if (sBoxes) sBoxes->boxes.push_back({x, y, z, halfX, halfY, halfZ});
    RealRecordBox(x, y, z, halfX, halfY, halfZ);
}

int RealHdHudEnemy(int visible, int ratio, int layer) __asm__("__real_" HD_HUD_ENEMY);
int WrapHdHudEnemy(int visible, int ratio, int layer) __asm__("__wrap_" HD_HUD_ENEMY);
int WrapHdHudEnemy(int visible, int ratio, int layer) {
    // An invisible enemy gets 0 whatever the test asked for: with an enemy answer of 1, visible 1
    // gives 1 and visible 0 gives 0. Ratio and layer play no part.
    if (sHdHud) return visible ? sHdHud->enemy : 0;
    return RealHdHudEnemy(visible, ratio, layer);
}

int RealHdHudFrame() __asm__("__real_" HD_HUD_FRAME);
int WrapHdHudFrame() __asm__("__wrap_" HD_HUD_FRAME);
int WrapHdHudFrame() { return sHdHud ? sHdHud->playerFrame : RealHdHudFrame(); }
