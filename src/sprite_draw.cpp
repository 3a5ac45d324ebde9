// Draw entries of the current frame and their priority sort.
#include "engine_regs.h"
#include "port/wideview.h"
#include "sprite.h"

// Records the frame's draw calls and puts them in drawing order. The public draw functions check
// their arguments by the kind of tile slot, load tiles where needed and end here, where an entry
// and a pointer to it are appended to the sprite work. SortSprites then reorders only the
// pointers, so it has to run after the last draw and before UpdateSpriteOam, which walks them and
// empties the list.
static u8 AddEntry(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine, u16 flags,
                   u16 priority, bool sorted) {
    SpriteWork* w = gSpriteWork;
    if (!w || w->entryCount >= SPRITE_ENTRY_MAX) return 0;
    const u16 n = w->entryCount;
    SpriteEntry* e = &w->entries[n];
    e->tiles = tiles;
    e->palette = palette;
    e->affine = affine;
    e->sprite = sprite;
    e->x = s16(x + gPortSpriteShiftX);
    e->y = s16(y + gPortSpriteShiftY);
    e->priority = priority;
    e->flags = flags;
    w->sortPtrs[n] = e;
    // The same number reaches PortOamSetSource later, when BuildEntry works it out from the
    // entry's address.
    PortSpriteTag(n);
    // An unsorted entry moves sortLo up to this new count, which fixes the place of everything
    // recorded so far, sorted entries included.
    w->entryCount = n + 1;
    // Unsorted entries come before every sorted one of the frame.
    if (!sorted) w->sortLo = w->entryCount;
    return 1;
}

u8 DrawSpriteSharedTiles(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine,
                         u16 flags, u16 priority) {
    if (!sprite || !palette || !tiles) return 0;
    return AddEntry(x, y, sprite, tiles, palette, affine, flags, priority, true);
}

u8 DrawSpriteAllocatedTiles(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine,
                            u16 flags, u16 priority) {
    if (!sprite || !palette || !tiles) return 0;
    // A full list is caught before the slot is touched; otherwise tiles would be loaded for a
    // sprite that is not drawn.
    if (!gSpriteWork || gSpriteWork->entryCount >= SPRITE_ENTRY_MAX) return 0;
    // Only a change of frame pointer loads tiles, so a still sprite costs one load. A slot holds
    // one frame at a time: drawing two frames from it in the same pass leaves both entries with
    // the tiles of the later one.
    if (tiles->sprite != sprite) {
        tiles->sprite = sprite;
        StreamSpriteTiles(tiles, sprite);
    }
    return AddEntry(x, y, sprite, tiles, palette, affine, flags, priority, true);
}

u8 DrawSpriteFrameTiles(s16 x, s16 y, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine, u16 flags,
                        u16 priority) {
    // The frame comes from the slot, so nothing is drawn until UpdateSpriteFrameTiles has set both
    // pointers.
    if (!tiles || !palette || !tiles->src || !tiles->sprite) return 0;
    return AddEntry(x, y, tiles->sprite, tiles, palette, affine, flags, priority, true);
}

u8 DrawSprite(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine, u16 flags,
              u16 priority) {
    if (!gSpriteWork || gSpriteWork->entryCount >= SPRITE_ENTRY_MAX || !tiles) return 0;
    switch (tiles->type) {
        case OBJ_TILES_TYPE_SHARED: return DrawSpriteSharedTiles(x, y, sprite, tiles, palette, affine, flags, priority);
        case OBJ_TILES_TYPE_ALLOCATED:
            return DrawSpriteAllocatedTiles(x, y, sprite, tiles, palette, affine, flags, priority);
        // The sprite argument is ignored here; the slot knows its own frame.
        case OBJ_TILES_TYPE_FRAME: return DrawSpriteFrameTiles(x, y, tiles, palette, affine, flags, priority);
        default: return 0;
    }
}

u8 DrawSpriteUnsorted(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, u16 flags) {
    return DrawSpriteUnsortedAffine(x, y, sprite, tiles, palette, nullptr, flags);
}

u8 DrawSpriteUnsortedAffine(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine,
                            u16 flags) {
    if (!sprite || !tiles || !palette) return 0;
    // The priority of 0 is not compared, as the entry lies below sortLo.
    return AddEntry(x, y, sprite, tiles, palette, affine, flags, 0, false);
}

u8 DrawMenuHeader(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine, u16 flags,
                  u16 priority) {
    PortMenuHeaderSource(const_cast<u16*>(sprite), tiles, palette);
    PortMenuHeaderAt(x);
    gPortHeaderDraw = 1;
    const u8 added = DrawSprite(x, y, sprite, tiles, palette, affine, flags, priority);
    // Lowered whether or not an entry was added, or later sprites would be drawn with it still
    // set.
    gPortHeaderDraw = 0;
    return added;
}

u8 DrawMenuTab(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine, u16 flags,
               u16 priority) {
    PortMenuTabSprite(const_cast<u16*>(sprite), tiles, palette);
    return DrawSprite(x, y, sprite, tiles, palette, affine, flags, priority);
}

void SetSpriteMosaicEnabled(u8 on) {
    if (gSpriteWork) gSpriteWork->mosaicEnabled = on;
}

// Keeps the low byte, which is the background mosaic. Sizes are cut to four bits: x 3 and y 2 give
// 0x2300 in the high byte.
void SetObjMosaicSize(u16 x, u16 y) { gMosaic = u16((gMosaic & 0x00FF) | (x & 0xF) << 8 | (y & 0xF) << 12); }

void SetSpriteOamUpdatesPaused(u8 on) {
    if (gSpriteWork) gSpriteWork->oamUpdatesPaused = on;
}

// Hoare partition around the middle element; equal keys keep no order.
static void QuickSort(GbaPtr<SpriteEntry>* p, s32 lo, s32 hi) {
    while (lo < hi) {
        // Rounding down means the pivot is never the last element, so j ends below hi and both
        // parts shrink. Keys 5, 1, 3 take pivot 1, become 1, 5, 3 and split after the first. The
        // key is copied because swaps move its entry.
        const u16 pivot = p[lo + (hi - lo) / 2]->priority;
        s32 i = lo - 1, j = hi + 1;
        for (;;) {
            do i++;
            while (p[i]->priority < pivot);
            do j--;
            while (p[j]->priority > pivot);
            if (i >= j) break;
            GbaPtr<SpriteEntry> t = p[i];
            p[i] = p[j];
            p[j] = t;
        }
        // Recurse into the smaller half so the depth stays logarithmic.
        if (j - lo < hi - j) {
            QuickSort(p, lo, j);
            lo = j + 1;
        } else {
            QuickSort(p, j + 1, hi);
            hi = j;
        }
    }
}

void SortSprites() {
    SpriteWork* w = gSpriteWork;
    if (!w) return;
    // Pointers below sortLo keep their call order. Clearing it afterwards means a second sort in
    // the same frame would take them in too.
    if (w->entryCount > 1 && w->sortLo < w->entryCount) QuickSort(w->sortPtrs, w->sortLo, w->entryCount - 1);
    w->sortLo = 0;
}
