// Sprite families of the picture-book friends: rows, tiles, palettes, drawing.
#include "brm/brm_sprite.h"

#include "brm/brm_map.h"
#include "gba/memory.h"

#define PALETTE_BYTES 32

static u32 AnimTable(u32 family) { return BRM_FAMILY_ADDR(family) + 0x100u; }

static const AnimHeader* Row(u32 family, s32 row) {
    if (family >= BRM_FAMILY_COUNT || row < 0 || row >= BRM_FAMILY_ROWS) return nullptr;
    u32 entry = AnimTable(family) + 4u * u32(row);
    if (!IsRomAddress(entry, 4, 4)) return nullptr;
    u32 addr = *GBA_PTR(const u32, entry);
    if (!IsRomAddress(addr, 6)) return nullptr;
    const AnimHeader* h = GBA_PTR(const AnimHeader, addr);
    if (!IsRomAddress(addr, 6 + 4u * h->frameCount)) return nullptr;
    return h;
}

void BrmSpriteInit(BrmSprite* s, u32 family, u32 tileBytes) {
    *s = BrmSprite{};
    s->family = u16(family);
    s->row = -1;
    s->tileBytes = u16(tileBytes);
    AnimInit(&s->anim, nullptr, nullptr);
}

void BrmSpriteLoadTiles(BrmSprite* s) {
    if (s->tiles) return;
    s->tiles = AllocObjTiles(s->tileBytes, s);
    if (s->tiles) SetObjTileSource(s->tiles, GBA_PTR(const void, BRM_FAMILY_ADDR(s->family) + BRM_FAMILY_TILES_OFFSET));
}

void BrmSpriteLoadPalette(BrmSprite* s) {
    if (s->palette) return;
    u32 addr = BRM_FAMILY_ADDR(s->family) + BRM_FAMILY_PALETTE_OFFSET;
    if (IsRomAddress(addr, PALETTE_BYTES)) s->palette = LoadObjPalette(GBA_PTR(const void, addr), PALETTE_BYTES);
}

void BrmSpriteReleaseTiles(BrmSprite* s) {
    if (s->tiles) ReleaseObjTiles(s->tiles);
    s->tiles = nullptr;
}

void BrmSpriteReleasePalette(BrmSprite* s) {
    if (s->palette) ReleaseObjPalette(s->palette);
    s->palette = nullptr;
}

void BrmSpriteRelease(BrmSprite* s) {
    BrmSpriteReleaseTiles(s);
    BrmSpriteReleasePalette(s);
}

bool BrmSpriteSetRow(BrmSprite* s, s32 row, u16 flags, bool force) {
    if (row == s->row && !force) return s->anim.frames != nullptr;
    s->row = s16(row);
    if (Row(s->family, row) == nullptr) {
        s->anim.frames = nullptr;
        s->gfx = nullptr;
        return false;
    }
    AnimChangeWithTables(&s->anim, u16(row), flags, GBA_PTR(const AnimTableEntry, AnimTable(s->family)),
                         GBA_PTR(const AnimGfxEntry, BRM_FAMILY_ADDR(s->family)));
    s->gfx = AnimGetGfx(&s->anim);
    return true;
}

void BrmSpriteAnimate(BrmSprite* s) {
    if (s->anim.frames) s->gfx = AnimUpdate(&s->anim);
}

void BrmSpriteSetGfx(BrmSprite* s, u32 index) {
    u32 entry = BRM_FAMILY_ADDR(s->family) + 4u * index;
    s->gfx = nullptr;
    if (index >= 64 || !IsRomAddress(entry, 4, 4)) return;
    u32 addr = *GBA_PTR(const u32, entry);
    if (IsRomAddress(addr, 2, 2)) s->gfx = GBA_PTR(const u16, addr);
}

// A missing row counts as ended, so nothing waits on it forever.
bool BrmSpriteRowEnded(const BrmSprite* s) { return s->anim.frames == nullptr || AnimIsFinished(&s->anim); }

u32 GetBrmFamilyRowDuration(u32 family, s32 row) {
    const AnimHeader* h = Row(family, row);
    if (h == nullptr) return 0;
    u32 sum = 0;
    for (u32 i = 0; i < h->frameCount; i++) sum += h->frames[i].duration ? h->frames[i].duration : 1;
    return sum;
}

u32 GetBrmFamilyFrameDuration(u32 family, s32 row, u32 frame) {
    const AnimHeader* h = Row(family, row);
    if (h == nullptr || frame >= h->frameCount) return 0;
    return h->frames[frame].duration ? h->frames[frame].duration : 1;
}

u32 GetBrmFamilyFrameCount(u32 family, s32 row) {
    const AnimHeader* h = Row(family, row);
    return h ? h->frameCount : 0;
}

void BrmSpriteDraw(const BrmSprite* s, s32 x, s32 y, u16 flags, u16 key) {
    if (!s->gfx) return;
    DrawSprite(s16((x >> 8) - s16(gBrmScrollX)), s16((y >> 8) - s16(gBrmScrollY)), s->gfx, s->tiles, s->palette,
               nullptr, flags, key);
}

bool IsBrmPointOutOfView(s32 x, s32 y, s32 up, s32 down, s32 left, s32 right) {
    return IsRectOutsideScreen((x >> 8) - s16(gBrmScrollX), (y >> 8) - s16(gBrmScrollY), up, down, left, right) != 0;
}
