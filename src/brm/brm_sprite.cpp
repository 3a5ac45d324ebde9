// Sprites of the picture-book world's families: rows, tiles, palettes, drawing.
#include "brm/brm_sprite.h"

#include "brm/brm_effects.h"
#include "brm/brm_map.h"
#include "gba/memory.h"

// Turns a family number into rows, tiles and palettes in cartridge memory, and lets a sprite hold
// and draw them. Table addresses are range-checked before they are read, and a failed lookup
// yields null or 0, which later calls take as nothing to show. A sprite is initialised first, then
// loaded and given a row or a fixed picture, and finally released. Loading and animation are
// independent, so a released sprite keeps its place in its row.
static const AnimHeader* Row(u32 family, s32 row) {
    if (family >= BRM_FAMILY_COUNT || row < 0 || row >= BRM_FAMILY_ROWS) return nullptr;
    u32 entry = BrmFamilyAnims(family) + 4u * u32(row);
    if (!IsRomAddress(entry, 4, 4)) return nullptr;
    u32 addr = *GBA_PTR(const u32, entry);
    if (!IsRomAddress(addr, 6)) return nullptr;
    const AnimHeader* h = GBA_PTR(const AnimHeader, addr);
    // The six header bytes were checked first because `frameCount` is read from them. The whole
    // list must then fit: 5 frames need 6 + 20 = 26 bytes.
    if (!IsRomAddress(addr, 6 + 4u * h->frameCount)) return nullptr;
    return h;
}

bool StartBrmFamilyRow(AnimState* anim, u32 family, s32 row, u16 flags) {
    if (Row(family, row) == nullptr) {
        // Null `frames` is the sign of a missing row that BrmSpriteAnimate and BrmSpriteRowEnded
        // test for.
        anim->frames = nullptr;
        return false;
    }
    AnimChangeWithTables(anim, u16(row), flags, GBA_PTR(const AnimTableEntry, BrmFamilyAnims(family)),
                         GBA_PTR(const AnimGfxEntry, BrmFamilyAddr(family)));
    return true;
}

// The family's tiles in the cartridge when `tileBytes` of them lie there, else 0.
static u32 BrmFamilyTileSource(u32 family, u32 tileBytes) {
    if (family >= BRM_FAMILY_COUNT) return 0;
    const u32 src = BrmFamilyTiles(family);
    return IsRomAddress(src, tileBytes) ? src : 0;
}

ObjTiles* LoadBrmFamilyTiles(u32 family, u32 tileBytes) {
    const u32 src = BrmFamilyTileSource(family, tileBytes);
    if (!src) return nullptr;
    ObjTiles* tiles = AllocObjTiles(tileBytes, nullptr);
    SetObjTileSource(tiles, GBA_PTR(const void, src));
    return tiles;
}

u32 GetBrmFamilyPaletteSource(u32 family, u32 bank) {
    u32 src = BrmFamilyPalette(family, bank);
    return family < BRM_FAMILY_COUNT && IsRomAddress(src, BRM_FAMILY_PALETTE_BYTES) ? src : 0;
}

// Overwrites the handles without releasing them, so a loaded sprite must be released first. Row -1
// lets a first request for row 0 count as a change.
void BrmSpriteInit(BrmSprite* s, u32 family, u32 tileBytes) {
    *s = BrmSprite{};
    s->family = u16(family);
    s->row = -1;
    s->tileBytes = u16(tileBytes);
    AnimInit(&s->anim, nullptr, nullptr);
}

bool BrmSpriteLoadFamily(BrmSprite* s, u32 family, u32 tileBytes) {
    BrmSpriteInit(s, family, tileBytes);
    BrmSpriteLoad(s);
    // Reports the tiles only; a missing palette does not make the result false.
    return s->tiles != nullptr;
}

// Must come after BrmSpriteInit, which clears the flag, and before the tiles are loaded, as it
// does not affect tiles already held.
void BrmSpriteShareTiles(BrmSprite* s) { s->sharedTiles = 1; }

void BrmSpriteLoadTiles(BrmSprite* s) {
    // Repeated calls are harmless, and after a failure the handle is still null, so the next call
    // tries again.
    if (s->tiles) return;
    if (!s->sharedTiles) {
        s->tiles = LoadBrmFamilyTiles(s->family, s->tileBytes);
        return;
    }
    if (const u32 src = BrmFamilyTileSource(s->family, s->tileBytes))
        s->tiles = LoadObjTiles(GBA_PTR(const void, src), s->tileBytes);
}

void BrmSpriteLoadPalette(BrmSprite* s) {
    if (s->palette) return;
    u32 src = GetBrmFamilyPaletteSource(s->family, 0);
    if (src) s->palette = LoadObjPalette(GBA_PTR(const void, src), BRM_FAMILY_PALETTE_BYTES);
}

void BrmSpriteLoad(BrmSprite* s) {
    BrmSpriteLoadTiles(s);
    BrmSpriteLoadPalette(s);
}

void BrmSpriteReleaseTiles(BrmSprite* s) {
    if (s->tiles) ReleaseObjTiles(s->tiles);
    // Clearing the handle makes a second release do nothing and lets a later load fetch the tiles
    // again.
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
    // Asking for the current row does not restart it, so callers may do so every frame. The row is
    // recorded even when missing, and then this returns false without another lookup.
    if (row == s->row && !force) return s->anim.frames != nullptr;
    s->row = s16(row);
    bool found = StartBrmFamilyRow(&s->anim, s->family, row, flags);
    s->gfx = found ? AnimGetGfx(&s->anim) : nullptr;
    return found;
}

// Starts the row over even if it is the current one, because `force` gets past the early return in
// BrmSpriteSetRow.
bool BrmSpriteRestartRow(BrmSprite* s, s32 row, u16 flags) {
    s->anim.animId = 0xFFFF;
    return BrmSpriteSetRow(s, row, flags, true);
}

void BrmSpriteAnimate(BrmSprite* s) {
    if (s->anim.frames) s->gfx = AnimUpdate(&s->anim);
}

// Shows one fixed picture. It stays up only while no row is set, since BrmSpriteAnimate replaces
// `gfx` whenever there are frames. A bad index leaves `gfx` null and nothing is drawn.
void BrmSpriteSetGfx(BrmSprite* s, u32 index) {
    u32 entry = BrmFamilyAddr(s->family) + 4u * index;
    s->gfx = nullptr;
    if (index >= BRM_FAMILY_GFX || !IsRomAddress(entry, 4, 4)) return;
    u32 addr = *GBA_PTR(const u32, entry);
    if (IsRomAddress(addr, 2, 2)) s->gfx = GBA_PTR(const u16, addr);
}

// A missing row counts as ended, so nothing waits on it forever.
bool BrmSpriteRowEnded(const BrmSprite* s) { return s->anim.frames == nullptr || AnimIsFinished(&s->anim); }

u32 GetBrmFamilyRowDuration(u32 family, s32 row) {
    const AnimHeader* h = Row(family, row);
    if (h == nullptr) return 0;
    u32 sum = 0;
    // A duration of 0 counts as one frame, so durations 4, 0 and 6 add up to 11.
    for (u32 i = 0; i < h->frameCount; i++) sum += h->frames[i].duration ? h->frames[i].duration : 1;
    return sum;
}

u32 GetBrmFamilyFrameDuration(u32 family, s32 row, u32 frame) {
    const AnimHeader* h = Row(family, row);
    // 0 can only mean that there is no such frame, as an existing one gives at least 1.
    if (h == nullptr || frame >= h->frameCount) return 0;
    return h->frames[frame].duration ? h->frames[frame].duration : 1;
}

u32 GetBrmFamilyFrameCount(u32 family, s32 row) {
    const AnimHeader* h = Row(family, row);
    return h ? h->frameCount : 0;
}

void BrmSpriteDraw(const BrmSprite* s, s32 x, s32 y, u16 flags, u16 key) {
    BrmSpriteDrawAt(s, BrmScreenX(x), BrmScreenY(y), nullptr, flags, key);
}

// Takes screen pixels, whereas BrmSpriteDraw takes map positions in 1/256 pixel and converts them.
void BrmSpriteDrawAt(const BrmSprite* s, s32 sx, s32 sy, ObjAffine* affine, u16 flags, u16 key) {
    if (s->gfx) DrawSprite(s16(sx), s16(sy), s->gfx, s->tiles, s->palette, affine, flags, key);
}

bool IsBrmPointOutOfView(s32 x, s32 y, s32 up, s32 down, s32 left, s32 right) {
    return IsRectOutsideScreen(BrmScreenX(x), BrmScreenY(y), up, down, left, right) != 0;
}

// The shift drops the fraction before the scroll is subtracted: x 0x82700 is pixel 2087, which a
// scroll of 2000 puts at 87.
s32 BrmScreenX(s32 x) { return (x >> 8) - s16(gBrmScrollX); }
s32 BrmScreenY(s32 y) { return (y >> 8) - s16(gBrmScrollY); }
// Each pixel further down the map lowers the key by 4 before it wraps to 16 bits, so y 0x47E00,
// pixel 1150, contributes -4600.
u16 BrmDepthKey(s32 y) { return u16(-4 * (y >> 8) - BRM_DEPTH_BASE); }
