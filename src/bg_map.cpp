// Large scrolling maps: 256x256-pixel blocks shown through one 32x32
// hardware tilemap, redrawing only the strips that scroll into view.
#include <cstring>

#include "bg.h"
#include "engine_data.h"
#include "engine_regs.h"
#include "gba/bios.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "port/port.h"
#include "port/state_check.h"
#include "port/wideview.h"
#include "vtrans.h"

// Shows a map larger than the hardware tilemap by treating that tilemap as a ring of 32x32 cells.
// SetBgMapBlocks or SetBgMapBlocksLz77 attaches a table of blocks and marks the entry dirty, so
// the first ScrollBgMapTo draws the whole window. Later scrolls copy just the newly exposed
// columns and rows, which CopyBgMapRect splits at block edges and queues. The entry's x and y and
// the layer's scroll shadows together tell which map tile lies in which cell, so they must change
// together.
#define MAP_BLOCK_BYTES (32 * 32 * 2)
// 30 by 20 tiles fill a 240x160 screen; the extra column and row cover the partial tiles seen when
// the scroll is not a multiple of 8.
#define WINDOW_TILES_X 31
#define WINDOW_TILES_Y 21

static u16 sDecompressedBlockCount[4];
static u8 sLoggedNoMemory;
static u8 sLoggedBadBlock;

// The unsigned cast makes negative layer numbers fail the same comparison.
static bool ValidBg(s32 bg) { return u32(bg) < 4 && gBgWork; }

// C++ remainders take the sign of the dividend, so -1 % 4 is -1 and becomes 3 here. This lets the
// map repeat to the left and above as well.
static s32 PosMod(s32 v, s32 m) {
    const s32 r = v % m;
    return r < 0 ? r + m : r;
}

const u16* GetBgMapBlock(const BgEntry* entry, s32 x, s32 y) {
    if (!entry->map || entry->width == 0 || entry->height == 0) return nullptr;
    const s32 bx = PosMod(x >> 8, entry->width), by = PosMod(y >> 8, entry->height);
    const u16* block = entry->map[by * entry->width + bx];
    if (!block || IsGameDataRange(block, MAP_BLOCK_BYTES, alignof(u16))) return block;
    if (!sLoggedBadBlock) {
        sLoggedBadBlock = 1;
        PortLog("bg: map block %d,%d at %08X is outside game data, skipped", bx, by, GbaAddr(block));
    }
    return nullptr;
}

// The block table is read for every window copy: it must lie in game data, or
// be one of the game's own tables that it fills at run time.
static bool BlockTableValid(const BgMapBlock* blocks, u8 w, u8 h) {
    const u32 size = u32(w) * h * u32(sizeof *blocks);
    if (IsGameRecord(blocks, u32(w) * h) || PortIsGameMemory(blocks, size, alignof(BgMapBlock))) return true;
    if (!sLoggedBadBlock) {
        sLoggedBadBlock = 1;
        PortLog("bg: map block table at %08X is outside game data", GbaAddr(blocks));
    }
    return false;
}

static void QueueRect(const u16* block, u16* dst, s32 srcX, s32 srcY, s32 dstX, s32 dstY, s32 w, s32 h) {
    // A null block queues nothing, so its part of the tilemap keeps its earlier contents.
    if (!block || w <= 0 || h <= 0) return;
    RequestTilemapRectCopy(block, dst, u8(srcX), u8(srcY), u8(dstX & 31), u8(dstY & 31), s8(w), s8(h));
}

// Splits the rectangle into up to four pieces, one for each block it touches. For x = 200 and w =
// 31, tx is 25, so 7 columns come from the first block and 24 from its right neighbour. Pieces
// that come out empty are dropped by QueueRect. Only one block edge per axis is handled, which is
// enough for the window sizes used here.
void CopyBgMapRect(s32 x, s32 y, const BgEntry* entry, u16* dst, s32 sx, s32 sy, s32 w, s32 h) {
    const s32 tx = (x & 0xFF) >> 3, ty = (y & 0xFF) >> 3;
    const s32 w1 = w < 32 - tx ? w : 32 - tx;
    const s32 h1 = h < 32 - ty ? h : 32 - ty;
    QueueRect(GetBgMapBlock(entry, x, y), dst, tx, ty, sx, sy, w1, h1);
    QueueRect(GetBgMapBlock(entry, x + 256, y), dst, 0, ty, sx + w1, sy, w - w1, h1);
    QueueRect(GetBgMapBlock(entry, x, y + 256), dst, tx, 0, sx, sy + h1, w1, h - h1);
    QueueRect(GetBgMapBlock(entry, x + 256, y + 256), dst, 0, 0, sx + w1, sy + h1, w - w1, h - h1);
}

// Outside mode 0, layers 2 and 3 are not text layers and cannot show 16-bit map entries.
static bool MapRefused(s32 bg) { return bg >= 2 && (gDispCnt & DISPCNT_MODE_MASK) != 0; }

static void SetEntry(s32 bg, const BgMapBlock* blocks, u8 w, u8 h) {
    EnableBg(bg);
    BgEntry& e = gBgWork->entries[bg];
    e.map = blocks;
    e.width = w;
    e.height = h;
    e.x = e.y = 0;
    e.dirty = 1;
}

void SetBgMapBlocks(s32 bg, const BgMapBlock* blocks, u8 w, u8 h) {
    if (!ValidBg(bg)) return;
    PortSetBgShiftX(bg, 0);
    PortSetBgWorld(bg, nullptr, 0, 0);
    // A null table skips the check and detaches the map, though the layer is still enabled.
    if (MapRefused(bg) || (blocks && !BlockTableValid(blocks, w, h))) return;
    SetEntry(bg, blocks, w, h);
}

static void FreeBlocks(BgMapBlock* array, u32 count) {
    for (u32 i = 0; i < count; i++)
        if (array[i]) EwramFree(const_cast<u16*>(array[i].get()));
    EwramFree(array);
}

u8 SetBgMapBlocksLz77(s32 bg, const BgMapBlock* blocks, u8 w, u8 h) {
    if (!ValidBg(bg) || !blocks) return 0;
    PortSetBgShiftX(bg, 0);
    PortSetBgWorld(bg, nullptr, 0, 0);
    BgEntry& e = gBgWork->entries[bg];
    // An entry that already owns decompressed blocks is refused, so FreeBgDecompressedMap must be
    // called before loading another map.
    if (MapRefused(bg) || e.decompressedMap || !BlockTableValid(blocks, w, h)) return 0;
    const u32 count = u32(w) * h;
    BgMapBlock* array = static_cast<BgMapBlock*>(EwramAlloc(count * sizeof(BgMapBlock)));
    if (!array) return 0;
    // Sources that are skipped below stay null here, which both FreeBlocks and the window copies
    // accept.
    memset(array, 0, count * sizeof(BgMapBlock));
    for (u32 i = 0; i < count; i++) {
        const void* src = blocks[i];
        if (!src || !IsGameDataRange(src, 4, 4)) continue;
        const u32 size = Lz77GetUncompSize(src);
        // Whole blocks at least, so that the window copies never read past one.
        const u32 bytes = size > MAP_BLOCK_BYTES ? size : MAP_BLOCK_BYTES;
        u16* block = static_cast<u16*>(EwramAlloc(bytes));
        if (!block) {
            if (!sLoggedNoMemory) {
                sLoggedNoMemory = 1;
                PortLog("bg: no memory for a %u-byte map block", bytes);
            }
            // Only the first i slots can be filled at this point. The entry has not been touched
            // yet, so its previous map stays attached.
            FreeBlocks(array, i);
            return 0;
        }
        memset(block, 0, bytes);
        LZ77UnCompWram(src, block);
        array[i] = block;
    }
    SetEntry(bg, array, w, h);
    e.decompressedMap = array;
    sDecompressedBlockCount[bg] = u16(count);
    return 1;
}

void FreeBgDecompressedMap(s32 bg) {
    if (!ValidBg(bg)) return;
    BgEntry& e = gBgWork->entries[bg];
    if (!e.decompressedMap) return;
    BgMapBlock* array = const_cast<BgMapBlock*>(e.decompressedMap.get());
    // SetBgMapBlocks may have attached another table since, and that one must stay. Both pointers
    // are dropped before the memory is released.
    if (e.map == e.decompressedMap) e.map = nullptr;
    e.decompressedMap = nullptr;
    FreeBlocks(array, sDecompressedBlockCount[bg]);
    sDecompressedBlockCount[bg] = 0;
}

// Restarts the ring at cell (0, 0), leaving only the offset within a tile in the shadows: x = 300
// starts at tile 5 of block column 1 with a scroll of 4.
static void Redraw(s32 bg, BgEntry& e, s32 x, s32 y) {
    e.x = u16(x);
    e.y = u16(y);
    CopyBgMapRect(x, y, &e, GetBgScreenBase(bg), 0, 0, WINDOW_TILES_X, WINDOW_TILES_Y);
    *BgHOfsShadow(bg) = u16(x & 7);
    *BgVOfsShadow(bg) = u16(y & 7);
    e.dirty = 0;
}

void RedrawBgMapAt(s32 bg, s32 x, s32 y) {
    if (!ValidBg(bg) || !gBgWork->entries[bg].map) return;
    Redraw(bg, gBgWork->entries[bg], x, y);
}

void ScrollBgMapTo(s32 bg, s32 x, s32 y) {
    if (!ValidBg(bg)) return;
    BgEntry& e = gBgWork->entries[bg];
    if (!e.map) return;
    if (e.dirty) {
        Redraw(bg, e, x, y);
        return;
    }
    const s32 ox = e.x, oy = e.y;
    // Full-width differences: a jump of a multiple of 256 tiles must redraw too.
    const s32 dx = (x >> 3) - (ox >> 3), dy = (y >> 3) - (oy >> 3);
    // From 30 columns or 20 rows on, at most one old column or row would survive, so the whole
    // window is drawn again.
    if (dx >= WINDOW_TILES_X - 1 || dx <= -(WINDOW_TILES_X - 1) || dy >= WINDOW_TILES_Y - 1 ||
        dy <= -(WINDOW_TILES_Y - 1)) {
        Redraw(bg, e, x, y);
        return;
    }
    // The cell of each new strip is derived from the old scroll, so the shadows must still hold
    // what the last redraw or scroll left there.
    const s32 oldScrollX = *BgHOfsShadow(bg) & 0xFF, oldScrollY = *BgVOfsShadow(bg) & 0xFF;
    const s32 scrollX = (oldScrollX + (x - ox)) & 0x1FF, scrollY = (oldScrollY + (y - oy)) & 0x1FF;
    *BgHOfsShadow(bg) = u16(scrollX);
    *BgVOfsShadow(bg) = u16(scrollY);
    u16* dst = GetBgScreenBase(bg);
    // Moving x from 12 to 20 after a redraw gives dx = 1: map column (12 + 248) >> 3 = 32 goes to
    // cell 0 + 31 = 31. Cells beyond either end wrap in QueueRect.
    if (dx > 0)
        CopyBgMapRect(ox + 8 * WINDOW_TILES_X, y, &e, dst, (oldScrollX >> 3) + WINDOW_TILES_X, scrollY >> 3, dx,
                      WINDOW_TILES_Y);
    else if (dx < 0)
        CopyBgMapRect(ox - 8 * -dx, y, &e, dst, (oldScrollX >> 3) + dx, scrollY >> 3, -dx, WINDOW_TILES_Y);
    // Row strips start at the new x and column strips at the new y, each at full window length, so
    // a diagonal move leaves no gap in the corner.
    if (dy > 0)
        CopyBgMapRect(x, oy + 8 * WINDOW_TILES_Y, &e, dst, scrollX >> 3, (oldScrollY >> 3) + WINDOW_TILES_Y,
                      WINDOW_TILES_X, dy);
    else if (dy < 0)
        CopyBgMapRect(x, oy - 8 * -dy, &e, dst, scrollX >> 3, (oldScrollY >> 3) + dy, WINDOW_TILES_X, -dy);
    e.x = u16(x);
    e.y = u16(y);
}

u32 GetBgMapX(s32 bg) { return ValidBg(bg) && gBgWork->entries[bg].map ? gBgWork->entries[bg].x : 0; }
u32 GetBgMapY(s32 bg) { return ValidBg(bg) && gBgWork->entries[bg].map ? gBgWork->entries[bg].y : 0; }
