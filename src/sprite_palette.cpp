// Sprite palette slots. Their colours go through the palette-effect loader
// and are registered in fade slots 16-31, so fades reach them.
#include <cstring>

#include "fade.h"
#include "gba/memory.h"
#include "pallet.h"
#include "sprite.h"
#include "sprite_slots.h"
#include "vtrans.h"

// Hands out runs of sprite palettes and loads their colours. Shared slots are found again by
// source pointer and counted, allocated ones are filled and refilled by their user, and both go
// through LoadBanks. A bank can also be loaded, or a record set up, at a fixed number without the
// pool knowing.
#define OBJ_PALETTE_FADE_SLOT 16
#define OBJ_PALETTE_ADDR(n) GbaPtrFrom<u16>(OBJ_PLTT + 32u * (n))

static void LoadBanks(u32 first, const void* src, u32 count) {
    u16* colors = LoadPaletteWithEffect(src, OBJ_PALETTE_ADDR(first), 32 * count);
    // With no colour buffer returned, the fade slots stay as they were.
    if (!colors) return;
    // A palette is 16 colours, so two palettes at index 5 use fade slots 21 and 22. The limit
    // keeps the numbers within 31.
    for (u32 i = 0; i < count && first + i < OBJ_PALETTE_LIMIT; i++)
        FadeSetPaletteSlot(OBJ_PALETTE_FADE_SLOT + first + i, colors + 16 * i);
}

ObjPalette* LoadObjPalette(const void* src, u32 size) {
    SpriteWork* w = gSpriteWork;
    if (!w || !src || size == 0) return nullptr;
    for (ObjPalette* p = static_cast<ObjPalette*>(ListPoolFirst(&w->palettePool.pool)); p;
         p = static_cast<ObjPalette*>(ListPoolNext(&p->node))) {
        // Only the address is compared, not the size, so a repeated load copies nothing and keeps
        // the first user's count.
        if (p->src == static_cast<const u16*>(src)) {
            p->refCount++;
            return p;
        }
    }
    ObjPalette* p = TakeObjSlot<ObjPalette>(&w->palettePool, size / 32);
    if (!p) return nullptr;
    p->src = static_cast<const u16*>(src);
    p->type = OBJ_PALETTE_TYPE_SHARED;
    LoadBanks(p->index, src, p->count);
    return p;
}

ObjPalette* AllocObjPalette(u32 size) {
    SpriteWork* w = gSpriteWork;
    if (!w || size == 0) return nullptr;
    ObjPalette* p = TakeObjSlot<ObjPalette>(&w->palettePool, size / 32);
    if (!p) return nullptr;
    // No source yet, so a search by LoadObjPalette cannot match this slot before its first update.
    p->src = nullptr;
    p->type = OBJ_PALETTE_TYPE_ALLOCATED;
    return p;
}

void UpdateAllocatedObjPalette(ObjPalette* palette, const void* src) {
    if (!palette || palette->type != OBJ_PALETTE_TYPE_ALLOCATED || !src) return;
    palette->src = static_cast<const u16*>(src);
    LoadBanks(palette->index, src, palette->count);
}

void LoadObjPaletteBank(u16 bank, const void* src) {
    // The bank is not reserved; SetObjPaletteRange can keep the pool away from it.
    if (bank < OBJ_PALETTE_LIMIT && src) LoadBanks(bank, src, 1);
}

static void ReleasePalette(ObjPalette* palette) {
    // refCount leaves out the first user: two loads make it 1, the first release 0, and the second
    // frees the slot.
    if (palette->refCount > 0) {
        palette->refCount--;
        return;
    }
    FadeClearPaletteSlot(OBJ_PALETTE_FADE_SLOT + palette->index);
    ReleaseObjSlot(&gSpriteWork->palettePool, palette);
}

void ReleaseObjPalette(ObjPalette* palette) {
    // A slot that is not live has a null self, so stale pointers and records from
    // InitObjPaletteAtSlot are ignored.
    if (!palette || !gSpriteWork || palette->self != palette) return;
    ReleasePalette(palette);
}

void ReleaseObjPaletteRef(ObjPalette* palette) {
    if (palette && gSpriteWork) ReleasePalette(palette);
}

void InitObjPaletteAtSlot(ObjPalette* palette, u16 slot, const void* src, u32 size) {
    if (!palette || u32(slot) + size / 32 > OBJ_PALETTE_LIMIT) return;
    memset(palette, 0, sizeof(ObjPalette));
    palette->src = static_cast<const u16*>(src);
    palette->index = slot;
    palette->count = u16(size / 32);
    palette->type = OBJ_PALETTE_TYPE_SHARED;
    // Copied directly, without the effect loader or a fade slot.
    RequestDma3Copy(src, OBJ_PALETTE_ADDR(slot), size);
}

u8 CanAllocObjPalette(u16 count) {
    if (!gSpriteWork) return 0;
    u16 index;
    ObjPalette* after;
    // Only looks for a gap; nothing is reserved.
    return FindObjSlotPlace(&gSpriteWork->palettePool, count, &index, &after) ? 1 : 0;
}
