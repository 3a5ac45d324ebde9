// Family sprites of the picture-book world's small tasks: tiles and palette
// from the family's slot, rows from its animation table, drawn against the
// map's scroll.
#include "asset_addresses.h"
#include "brm/brm_effects.h"
#include "brm/brm_map.h"
#include "brm_decor_art.h"
#include "gba/memory.h"

static bool IsRowOnCart(const BrmArt& a, u16 row) {
    if (!IsRomAddress(a.anims + 4u * row, 4, 4) || !IsRomAddress(a.frames, 4, 4)) return false;
    return IsRomAddress(*GBA_PTR(const u32, a.anims + 4u * row), 6);
}

bool BrmArtSpriteLoad(BrmArtSprite* s, u32 art) {
    *s = BrmArtSprite{};
    s->art = art;
    AnimInit(&s->anim, nullptr, nullptr);
    if (art >= BRM_ART_COUNT) return false;
    BrmArt a = BrmArtAt(art);
    if (!IsRomAddress(a.tiles, BRM_ART_TILE_BYTES) || !IsRomAddress(a.palettes, BRM_ART_PALETTE_BYTES)) return false;
    s->tiles = AllocObjTiles(BRM_ART_TILE_BYTES, nullptr);
    if (s->tiles) SetObjTileSource(s->tiles, GBA_PTR(const void, a.tiles));
    s->palette = LoadObjPalette(GBA_PTR(const void, a.palettes), BRM_ART_PALETTE_BYTES);
    return s->tiles != nullptr;
}

void BrmArtSpriteSetRow(BrmArtSprite* s, u16 row, u16 flags) {
    if (s->art >= BRM_ART_COUNT) return;
    BrmArt a = BrmArtAt(s->art);
    if (!IsRowOnCart(a, row)) return;
    // The same row restarts: the caller asks for a fresh run.
    s->anim.animId = 0xFFFF;
    AnimChangeWithTables(&s->anim, row, flags, GBA_PTR(const AnimTableEntry, a.anims),
                         GBA_PTR(const AnimGfxEntry, a.frames));
    s->gfx = AnimGetGfx(&s->anim);
}

void BrmArtSpriteSetFrame(BrmArtSprite* s, u16 index) {
    s->gfx = nullptr;
    if (s->art >= BRM_ART_COUNT) return;
    u32 entry = BrmArtAt(s->art).frames + 4u * index;
    if (!IsRomAddress(entry, 4, 4)) return;
    u32 frame = *GBA_PTR(const u32, entry);
    if (IsRomAddress(frame, 2, 2)) s->gfx = GBA_PTR(const u16, frame);
}

void BrmArtSpriteStep(BrmArtSprite* s) {
    if (s->anim.frames) s->gfx = AnimUpdate(&s->anim);
}

// A row missing from the cartridge counts as ended, so nothing waits on it.
bool BrmArtSpriteRowEnded(const BrmArtSprite* s) { return !s->anim.frames || AnimIsFinished(&s->anim); }

s32 BrmScreenX(s32 x) { return (x >> 8) - s16(gBrmScrollX); }
s32 BrmScreenY(s32 y) { return (y >> 8) - s16(gBrmScrollY); }
u16 BrmDepthKey(s32 y) { return u16(-4 * (y >> 8) - BRM_DEPTH_BASE); }

void BrmArtSpriteDraw(const BrmArtSprite* s, s32 x, s32 y, ObjAffine* affine, u16 flags, u16 key) {
    if (s->gfx == nullptr || s->tiles == nullptr) return;
    DrawSprite(s16(x), s16(y), s->gfx, s->tiles, s->palette, affine, flags, key);
}

void BrmArtSpriteRelease(BrmArtSprite* s) {
    if (s->tiles) ReleaseObjTiles(s->tiles);
    if (s->palette) ReleaseObjPalette(s->palette);
    s->tiles = nullptr;
    s->palette = nullptr;
    s->gfx = nullptr;
}
