// Weak stand-ins of the calls in engine_calls.h. Each owner's definition
// replaces its stand-in at link time. The sprite stand-ins keep shared tile
// and palette slots with reference counts and record the draws for tests;
// fades end at once and the options overlay stays closed.
#include "engine_calls_standin.h"

#include <cstdint>

#include "game_state.h"
#include "mode_table.h"
#include "port/port.h"

#define WEAK __attribute__((weak))

struct ObjTiles {
    const void* src;
    u16 refCount;
    u8 live;
};
struct ObjPalette {
    const void* src;
    u16 refCount;
    u16 index;
    u8 live;
};
struct AnimState {
    const void* anims;
    const void* gfxTable;
    u16 id;
};
static_assert(sizeof(AnimState) <= ANIM_STATE_SIZE);

static ObjTiles sTiles[128];
static ObjPalette sPalettes[16];
static StandinDraw sDraws[STANDIN_DRAW_MAX];
static int sDrawCount;
static bool sActive;

bool StandinEngineActive() { return sActive; }
void StandinResetDraws() { sDrawCount = 0; }
int StandinDrawCount() { return sDrawCount; }
const StandinDraw* StandinDraws() { return sDraws; }
const void* StandinTilesSource(const ObjTiles* tiles) { return tiles ? tiles->src : nullptr; }

int StandinLiveTiles() {
    int n = 0;
    for (const ObjTiles& t : sTiles) n += t.live ? 1 + t.refCount : 0;
    return n;
}

int StandinLivePalettes() {
    int n = 0;
    for (const ObjPalette& p : sPalettes) n += p.live ? 1 + p.refCount : 0;
    return n;
}

WEAK ObjTiles* LoadObjTiles(const void* src, u32 size) {
    sActive = true;
    if (!src || !size) return nullptr;
    for (ObjTiles& t : sTiles)
        if (t.live && t.src == src) {
            t.refCount++;
            return &t;
        }
    for (ObjTiles& t : sTiles)
        if (!t.live) {
            t = {src, 0, 1};
            return &t;
        }
    return nullptr;
}

WEAK ObjTiles* AllocObjTiles(u32 size, const void* owner) {
    if (!size) return nullptr;
    for (ObjTiles& t : sTiles)
        if (!t.live) {
            t = {owner, 0, 1};
            return &t;
        }
    return nullptr;
}

WEAK void ReleaseObjTiles(ObjTiles* tiles) {
    if (!tiles || !tiles->live) return;
    if (tiles->refCount)
        tiles->refCount--;
    else
        tiles->live = 0;
}

WEAK ObjPalette* LoadObjPalette(const void* src, u32 size) {
    sActive = true;
    if (!src || !size) return nullptr;
    for (ObjPalette& p : sPalettes)
        if (p.live && p.src == src) {
            p.refCount++;
            return &p;
        }
    for (ObjPalette& p : sPalettes)
        if (!p.live) {
            p = {src, 0, u16(&p - sPalettes), 1};
            return &p;
        }
    return nullptr;
}

WEAK void ReleaseObjPalette(ObjPalette* palette) {
    if (!palette || !palette->live) return;
    if (palette->refCount)
        palette->refCount--;
    else
        palette->live = 0;
}

WEAK void LoadObjPaletteBank(u8, const void*) {}
WEAK u16 GetObjPaletteIndex(const ObjPalette* palette) { return palette ? palette->index : 0; }
WEAK ObjAffine* AllocObjAffine(u8, s32, s32, u8) { return nullptr; }

static u8 RecordDraw(s16 x, s16 y, const void* sprite, ObjTiles* tiles, ObjPalette* palette, u16 flags, u16 priority,
                     u8 sorted) {
    sActive = true;
    if (!tiles || !palette || !sprite) return 0;
    if (sDrawCount < STANDIN_DRAW_MAX)
        sDraws[sDrawCount++] = {x, y, sprite, tiles, palette, flags, priority, gPortTextChar, sorted};
    return 1;
}

WEAK u8 DrawSprite(s16 x, s16 y, const void* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine*, u16 flags,
                   u16 priority) {
    return RecordDraw(x, y, sprite, tiles, palette, flags, priority, 1);
}

WEAK u8 DrawSpriteUnsorted(s16 x, s16 y, const void* sprite, ObjTiles* tiles, ObjPalette* palette, u16 flags) {
    return RecordDraw(x, y, sprite, tiles, palette, flags, 0, 0);
}

WEAK u8 DrawMenuHeader(s16 x, s16 y, const void* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine*, u16 flags,
                       u16 priority) {
    return RecordDraw(x, y, sprite, tiles, palette, flags, priority, 1);
}

WEAK void AnimInit(AnimState* anim, const void* anims, const void* gfxTable) {
    if (!anim) return;
    anim->anims = anims;
    anim->gfxTable = gfxTable;
}
WEAK void AnimStart(AnimState* anim, u16 id, u16) {
    if (anim) anim->id = id;
}
WEAK const void* AnimUpdate(AnimState*) { return nullptr; }

WEAK void FadeStartIn(u8, u16) {}
WEAK void FadeStartOut(u8, u16) {}
WEAK void FadeLock() {}
WEAK u8 FadeIsActive() { return 0; }
WEAK void FadeSetPaletteExcluded(u8, u8) {}
static s32 sPaletteEffect;
WEAK void SetPaletteEffect(s32 v) { sPaletteEffect = v; }
WEAK s32 GetPaletteEffect() { return sPaletteEffect; }
WEAK void LoadPalette(const void*, u32, u32) {}

WEAK void SetBgMode0() {}
WEAK void SetBgMode1() {}
WEAK void SetBgLayer(u8, u8, u8, u8) {}
WEAK void SetBgPriority(u8, u8) {}
WEAK void SetBgScroll(u8, s16, s16) {}
WEAK void EnableBg(u8) {}
WEAK void DisableBg(u8) {}
WEAK void LoadBgTiles(u8, const void*, u32) {}
WEAK void LoadBgTilesLz77(u8, const void*) {}
WEAK void LoadBgMap(u8, const void*, u32) {}
WEAK void LoadBgMapLz77(u8, const void*) {}
WEAK void LoadBgPalette(u8, const void*, u32) {}
WEAK u32 GetBgCharBase(u8 bg) { return 0x06000000u + 0x4000u * (bg & 3); }
WEAK u8 SetBgMapBlocks(u8, const void* const*, u8, u8) { return 1; }
WEAK void SetBgAffine(u8, u8, s32, s32, s32, s32) {}
WEAK void SetBgBlend(u8, u8, u8) {}
WEAK u16 gBldCnt;
WEAK u16 gBldAlpha;

WEAK int gPortSpriteShiftX;
WEAK int gPortTextChar;
WEAK void PortDockBg(int, int) {}
WEAK int PortWideMarginX() { return 0; }
WEAK int PortScreenMarginX() { return 0; }

WEAK void PortUiOpenNewGame() {}
WEAK void PortUiOpenOptions() {}
WEAK void PortUiTitleHint() {}

WEAK void BackdropFadeReset() {}
WEAK void BackdropFadeSetColor(u8, u8, u8) {}
WEAK void BackdropFadeStartIn(u8, u16) {}
WEAK void BackdropFadeStartOut(u8, u16) {}
WEAK void BackdropFadeUpdate() {}

WEAK void RequestMapMode() {
    if (gGameState.world == 13)
        ModeRequest(&gModeBramble, 1);
    else
        ModeRequest(&gModeMapFld, 0);
}
WEAK void RequestEventMode(u16 eventId) { ModeRequest(&gModeEvent, eventId); }
WEAK const u8* GetMapWorldName(u8) { return reinterpret_cast<const u8*>("WORLD"); }
WEAK void ClearSioBattleFileLoaded() {}
WEAK void FadeOutSong(u16, u16) {}

WEAK extern const MsgFaceAnim* const gMsgFaceAnims[MSG_FACE_PORTRAIT_COUNT] = {};
WEAK extern const void* const* const gMsgwinMapBlocks[4] = {};
