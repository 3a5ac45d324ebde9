// The OAM build at VBlank: draw entries in sort order become OAM entries,
// with flips, affine centres and culling against the canvas edges.
#include "engine_math.h"
#include "gba/memory.h"
#include "port/ppu.h"
#include "port/wideview.h"
#include "sprite.h"

// Turns the recorded draw entries into OAM once a frame. Matrices go first, then the pieces of
// each entry in pointer order, then the unused entries are hidden and the counts cleared for the
// next frame. Lower OAM entries win at equal priority, so pointer order decides what is in front.
// Slots are read through the entry's pointers at this point, not at the draw call.
#define OAM_HIDDEN 0x200

static vu16* OamEntry(u32 i) { return GBA_PTR(vu16, OAM_START + 8 * i); }

static void WriteMatrices(SpriteWork* w) {
    for (u32 i = 0; i < w->affineCount && i < OBJ_AFFINE_MAX; i++) {
        const ObjAffine& a = w->affine[i];
        // Matrix i is spread over the fourth word of entries 4i to 4i + 3, matrix 2 over entries 8
        // to 11. Piece writes touch only the first three words, so the two do not collide.
        OamEntry(4 * i + 0)[3] = u16(a.pa);
        OamEntry(4 * i + 1)[3] = u16(a.pb);
        OamEntry(4 * i + 2)[3] = u16(a.pc);
        OamEntry(4 * i + 3)[3] = u16(a.pd);
    }
    // Only the count is cleared; the records stay readable for BuildEntry, which runs next.
    w->affineCount = 0;
}

// Writes the pieces of one entry from OAM slot `oam` on; returns the next free slot.
static u32 BuildEntry(SpriteWork* w, SpriteEntry* e, u32 oam) {
    if (w->mosaicEnabled && !(e->flags & SPRITE_FLAG_NO_MOSAIC)) e->flags |= SPRITE_FLAG_MOSAIC;
    const u16* sprite = e->sprite;
    const ObjTiles* tiles = e->tiles;
    const ObjPalette* palette = e->palette;
    const ObjAffine* affine = e->affine;
    if (!tiles || !palette) return oam;
    const u32 n = SpritePieceCount(sprite);
    const u16 flags = e->flags;
    const u32 entryNumber = u32(e - w->entries);
    u32 s = 0;  // running tile offset inside an allocated slot
    for (u32 i = 0; i < n && oam < OAM_ENTRY_COUNT; i++) {
        u16 a0 = sprite[1 + 3 * i], a1 = sprite[2 + 3 * i];
        const u16 a2 = sprite[3 + 3 * i];
        s32 w0, h0;
        GetObjSize(a0, a1, &w0, &h0);
        s32 pw = w0, ph = h0;
        s32 px = s32(u32(a1) << 23) >> 23;
        s32 py = s8(a0 & 0xFF);
        const u32 t = GetObjTileCount(a0, a1);

        if (affine) {
            // The hardware turns and scales a piece about its own centre, so the centre's distance
            // from the draw position is transformed here. With sx 512, a piece 16 wide at 0 has
            // its centre moved from 8 to 16; double size then makes it span 0 to 32.
            const s32 cx = px + w0 / 2, cy = py + h0 / 2;
            s32 rx, ry;
            if (affine->angle) {
                const s32 sn = gSineTable[affine->angle], cs = gSineTable[affine->angle + 64];
                rx = ((cx * cs - cy * sn) * affine->sx) >> 16;
                ry = ((cx * sn + cy * cs) * affine->sy) >> 16;
            } else {
                rx = (cx * affine->sx) >> 8;
                ry = (cy * affine->sy) >> 8;
            }
            px = rx - w0 / 2;
            py = ry - h0 / 2;
            if (affine->doubleSize) {
                px -= w0 / 2;
                py -= h0 / 2;
                pw *= 2;
                ph *= 2;
                a0 |= 0x300;
            } else {
                a0 = u16((a0 & ~0x300) | 0x100);
            }
            // The matrix number takes bits 9 to 13, which include the flip bits, so flip flags
            // have no effect on affine sprites.
            a1 = u16((a1 & ~0x3E00) | (affine->index & 0x1F) << 9);
        } else {
            if (flags & SPRITE_FLAG_HFLIP) {
                // Mirrors about the draw position: a piece 8 wide at 0 moves to -8. The XOR turns
                // an already flipped piece back.
                px = -px - w0;
                a1 ^= 0x1000;
            }
            if (flags & SPRITE_FLAG_VFLIP) {
                py = -py - h0;
                a1 ^= 0x2000;
            }
        }

        const s32 x = px + e->x, y = py + e->y;
        if (x > gPortViewRight - 1 || x <= gPortViewLeft - pw || y > gPortViewBottom - 1 || y <= gPortViewTop - ph) {
            // A culled piece still owns its tiles in a packed slot; without this step later pieces
            // would show the wrong ones.
            if (tiles->allocated) s += t;
            continue;
        }

        u16 o0 = u16((a0 & 0xFF00) | (y & 0xFF));
        if (flags & SPRITE_FLAG_MOSAIC) o0 |= 0x1000;
        if (flags & SPRITE_FLAG_BLEND) o0 |= 0x400;
        const u16 o1 = u16((a1 & ~0x1FF) | (x & 0x1FF));
        // The slot's palette is added to the piece's own: 1 in slot 3 gives 4.
        u16 o2 = u16((a2 + 0x1000 * palette->index) & 0xF000);
        if (tiles->allocated) {
            o2 |= u16(((tiles->index + s) & 0x3FF) | (a2 & 0xC00));
            s += t;
        } else {
            o2 |= u16((tiles->index + (a2 & 0xFFF)) & 0xFFF);
        }
        // Bits are combined, not replaced: piece priority 1 with flag priority 2 gives 3.
        o2 |= flags & SPRITE_FLAG_PRIORITY_MASK;

        vu16* out = OamEntry(oam);
        out[0] = o0;
        out[1] = o1;
        out[2] = o2;
        PortOamSetPosition(int(oam), x, y);
        PortOamSetSource(int(oam), int(entryNumber));
        oam++;
    }
    return oam;
}

void UpdateSpriteOam() {
    SpriteWork* w = gSpriteWork;
    // While paused the counts are not cleared, so entries and matrices stay and new draws fail
    // once the lists fill.
    if (!w || w->oamUpdatesPaused) return;
    PortOamTagsReset();
    WriteMatrices(w);
    u32 oam = 0;
    const u32 n = w->entryCount < SPRITE_ENTRY_MAX ? w->entryCount : SPRITE_ENTRY_MAX;
    // Pieces beyond the 128th OAM entry are dropped.
    for (u32 i = 0; i < n; i++) oam = BuildEntry(w, w->sortPtrs[i], oam);
    // Hides what the previous frame left behind. Only the first word is written, which spares the
    // matrices.
    for (; oam < OAM_ENTRY_COUNT; oam++) OamEntry(oam)[0] = OAM_HIDDEN;
    w->entryCount = 0;
    w->sortLo = 0;
}
