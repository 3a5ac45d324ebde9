// Sprite tile slots and the sprite work's lifecycle.
#include <cstring>

#include "engine_heap.h"
#include "engine_regs.h"
#include "gba/memory.h"
#include "port/port.h"
#include "sprite.h"
#include "sprite_slots.h"
#include "vtrans.h"

// Owns the sprite work and places runs of 32-byte tiles in sprite VRAM. SpriteInit comes first;
// without the work, loads and allocations return null. Shared slots hold a whole tile set, copied
// once and counted. Allocated and frame slots hold one frame at a time, packed by
// StreamSpriteTiles when a draw call or UpdateSpriteFrameTiles changes the frame.
#define OBJ_VRAM_TILE(n) GbaPtrFrom<u8>(OBJ_VRAM0 + 32u * (n))

SpriteWork* gSpriteWork;

// Rebuilds both pools with every slot free and the full ranges. Slots still in use are dropped
// without a release, so pointers to them go stale.
static void ResetPools(SpriteWork* w) {
    ListPoolInit(&w->tilePool.pool);
    for (ObjTiles& t : w->tiles) {
        // A null self makes ReleaseObjTiles ignore pointers kept from before the reset.
        t.self = nullptr;
        ListPoolAddFree(&t.node, &w->tilePool.pool, &t);
    }
    ListPoolInit(&w->palettePool.pool);
    for (ObjPalette& p : w->palettes) {
        p.self = nullptr;
        ListPoolAddFree(&p.node, &w->palettePool.pool, &p);
    }
    w->tilePool.rangeStart = 0;
    w->tilePool.rangeEnd = OBJ_TILE_LIMIT;
    w->palettePool.rangeStart = 0;
    w->palettePool.rangeEnd = OBJ_PALETTE_LIMIT;
}

void SpriteInit() {
    gSpriteWork = static_cast<SpriteWork*>(EngineIwramAlloc("SPRITE", sizeof(SpriteWork)));
    if (!gSpriteWork) {
        PortLog("sprite: no memory for the sprite work");
        return;
    }
    memset(gSpriteWork, 0, sizeof(SpriteWork));
    ResetPools(gSpriteWork);
}

void SpriteFree() {
    if (gSpriteWork) IwramFree(gSpriteWork);
    // Later calls see null and return early.
    gSpriteWork = nullptr;
}

void SpriteReset() {
    // Comes before the null check, so objects are switched on even without sprite work.
    gDispCnt |= DISPCNT_OBJ_ON;
    SpriteWork* w = gSpriteWork;
    if (!w) return;
    ResetPools(w);
    w->entryCount = 0;
    w->sortLo = 0;
    w->affineCount = 0;
    w->oamUpdatesPaused = 0;
    w->mosaicEnabled = 0;
    // Clears the object mosaic size and leaves the background half.
    gMosaic &= 0x00FF;
}

void EnableObj() { gDispCnt |= DISPCNT_OBJ_ON; }
void DisableObj() { gDispCnt &= u16(~DISPCNT_OBJ_ON); }

// The sum is 32 bits wide, so it cannot wrap before it is capped: start 1000 with count 100 ends
// at 1024.
static u16 RangeEnd(u32 start, u32 count, u32 limit) { return u16(start + count < limit ? start + count : limit); }

void SetObjTileRange(u16 start, u16 count) {
    if (!gSpriteWork) return;
    // Applies to slots placed from now on; live ones stay where they are.
    gSpriteWork->tilePool.rangeStart = start;
    gSpriteWork->tilePool.rangeEnd = RangeEnd(start, count, OBJ_TILE_LIMIT);
}

void SetObjPaletteRange(u16 start, u16 count) {
    if (!gSpriteWork) return;
    gSpriteWork->palettePool.rangeStart = start;
    gSpriteWork->palettePool.rangeEnd = RangeEnd(start, count, OBJ_PALETTE_LIMIT);
}

ObjTiles* LoadObjTiles(const void* src, u32 size) {
    SpriteWork* w = gSpriteWork;
    if (!w || !src || size == 0) return nullptr;
    for (ObjTiles* t = static_cast<ObjTiles*>(ListPoolFirst(&w->tilePool.pool)); t;
         t = static_cast<ObjTiles*>(ListPoolNext(&t->node))) {
        // Packed slots are passed over even on the same source, since they hold the tiles of one
        // frame and not the whole set.
        if (!t->allocated && t->src == static_cast<const u8*>(src)) {
            // The size is not compared; the slot keeps the count of its first load.
            t->refCount++;
            return t;
        }
    }
    ObjTiles* t = TakeObjSlot<ObjTiles>(&w->tilePool, size / 32);
    if (!t) return nullptr;
    t->src = static_cast<const u8*>(src);
    t->sprite = nullptr;
    t->allocated = 0;
    t->type = OBJ_TILES_TYPE_SHARED;
    RequestDma3Copy(src, OBJ_VRAM_TILE(t->index), size);
    return t;
}

static ObjTiles* AllocTiles(u32 size, const void* owner, u32 type) {
    SpriteWork* w = gSpriteWork;
    if (!w || size == 0) return nullptr;
    // The division drops a remainder: 100 bytes reserve 3 tiles.
    ObjTiles* t = TakeObjSlot<ObjTiles>(&w->tilePool, size / 32);
    if (!t) return nullptr;
    // For an allocated slot this is the graphics base from which frames count their tile numbers.
    // Nothing is copied yet.
    t->src = static_cast<const u8*>(owner);
    // Null differs from any frame that can be drawn, so the first draw loads its tiles.
    t->sprite = nullptr;
    t->allocated = 1;
    t->type = type;
    return t;
}

ObjTiles* AllocObjTiles(u32 size, const void* owner) { return AllocTiles(size, owner, OBJ_TILES_TYPE_ALLOCATED); }
ObjTiles* AllocSpriteFrameTiles(u32 size) { return AllocTiles(size, nullptr, OBJ_TILES_TYPE_FRAME); }

u8 UpdateSpriteFrameTiles(ObjTiles* tiles, const u16* sprite, const void* src) {
    if (!tiles || tiles->type != OBJ_TILES_TYPE_FRAME || !sprite || !src) return 0;
    // Unlike the allocated draw path, this also notices a new source with the same frame. The
    // result is 1 only when the slot took new data.
    if (tiles->sprite == sprite && tiles->src == static_cast<const u8*>(src)) return 0;
    tiles->sprite = sprite;
    tiles->src = static_cast<const u8*>(src);
    StreamSpriteTiles(tiles, sprite);
    return 1;
}

void SetObjTileSource(ObjTiles* tiles, const void* src) {
    // Queues no copy; an allocated slot uses the new base when its frame next changes.
    if (tiles) tiles->src = static_cast<const u8*>(src);
}

static void ReleaseTiles(ObjTiles* tiles) {
    // Only shared slots are counted. Three loads give refCount 2, so the third release frees the
    // tiles; packed slots are freed at once.
    if (tiles->type == OBJ_TILES_TYPE_SHARED && tiles->refCount > 0) {
        tiles->refCount--;
        return;
    }
    ReleaseObjSlot(&gSpriteWork->tilePool, tiles);
}

void ReleaseObjTiles(ObjTiles* tiles) {
    if (!tiles || !gSpriteWork || tiles->self != tiles) return;
    ReleaseTiles(tiles);
}

void ReleaseObjGfx(GbaPtr<ObjTiles>* tiles, GbaPtr<ObjPalette>* palette) {
    if (tiles) {
        // Clearing the caller's pointer afterwards matters for shared slots: while others use the
        // slot, a second release would pass the self check and take away someone else's reference.
        ReleaseObjTiles(*tiles);
        *tiles = nullptr;
    }
    if (palette) {
        ReleaseObjPalette(*palette);
        *palette = nullptr;
    }
}

void ReleaseObjGfx(ObjTiles** tiles, ObjPalette** palette) {
    if (tiles) {
        ReleaseObjTiles(*tiles);
        *tiles = nullptr;
    }
    if (palette) {
        ReleaseObjPalette(*palette);
        *palette = nullptr;
    }
}

void ReleaseSharedObjTiles(ObjTiles* tiles) {
    if (tiles && gSpriteWork) ReleaseTiles(tiles);
}
void ReleaseAllocatedObjTiles(ObjTiles* tiles) {
    // Frees without looking at refCount; ReleaseObjSlot leaves a slot that is not live alone.
    if (tiles && gSpriteWork) ReleaseObjSlot(&gSpriteWork->tilePool, tiles);
}
void ReleaseSpriteFrameTiles(ObjTiles* tiles) {
    if (tiles && gSpriteWork) ReleaseObjSlot(&gSpriteWork->tilePool, tiles);
}

static bool InitAtSlot(ObjTiles* tiles, u16 slot, const void* src, u32 size, u32 type) {
    // Slot 1000 with 1024 bytes would end at tile 1032 and is refused.
    if (!tiles || u32(slot) + size / 32 > OBJ_TILE_LIMIT) return false;
    // Leaves self null and the node inactive, so the release functions do not put this record into
    // the pool.
    memset(tiles, 0, sizeof(ObjTiles));
    tiles->src = static_cast<const u8*>(src);
    tiles->index = slot;
    tiles->count = u16(size / 32);
    tiles->type = type;
    tiles->allocated = type != OBJ_TILES_TYPE_SHARED;
    return true;
}

void InitObjTilesAtSlot(ObjTiles* tiles, u16 slot, const void* src, u32 size) {
    // The pool does not know about these tiles; SetObjTileRange can keep its slots clear of them.
    if (InitAtSlot(tiles, slot, src, size, OBJ_TILES_TYPE_SHARED)) RequestDma3Copy(src, OBJ_VRAM_TILE(slot), size);
}

void InitDynamicObjTilesAtSlot(ObjTiles* tiles, u16 slot, u32 size, const void* src) {
    // No copy here: the first draw sees a new frame and loads it.
    InitAtSlot(tiles, slot, src, size, OBJ_TILES_TYPE_ALLOCATED);
}

u8 CanAllocObjTiles(u16 count) {
    if (!gSpriteWork) return 0;
    u16 index;
    ObjTiles* after;
    // Tests for a gap in VRAM only; taking a slot also needs one of the 128 records to be free.
    return FindObjSlotPlace(&gSpriteWork->tilePool, count, &index, &after) ? 1 : 0;
}
