// Reading sprite frames: piece sizes, tile counts and screen tests.
#include "engine_data.h"
#include "gba/memory.h"
#include "port/port.h"
#include "port/ppu.h"
#include "sprite.h"
#include "vtrans.h"

// Reads the piece lists of sprite frames to get sizes, tile totals and visibility, and to load a
// frame's tiles into a slot. Piece i has its three attribute words at 1 + 3i, 2 + 3i and 3 + 3i.
// The functions that walk pieces first ask SpritePieceCount, so a rejected frame behaves like an
// empty one: no bytes, nothing copied, outside the screen.
#define OBJ_VRAM_TILE(n) GbaPtrFrom<u8>(OBJ_VRAM0 + 32u * (n))

static u8 sLoggedBadFrame;
static u8 sLoggedBadStream;

// Width and height in pixels by shape (rows) and size (columns).
static const u8 sObjWidth[4][4] = {{8, 16, 32, 64}, {16, 32, 32, 64}, {8, 8, 16, 32}, {0, 0, 0, 0}};
// The last row belongs to the shape the hardware does not define; its zero size gives zero tiles.
static const u8 sObjHeight[4][4] = {{8, 16, 32, 64}, {8, 8, 16, 32}, {16, 32, 32, 64}, {0, 0, 0, 0}};

// Shape and size are the top two bits of each word: 0x4000 and 0x8000 select row 1, column 2, a
// piece of 32 by 16 pixels or 8 tiles.
void GetObjSize(u16 attr0, u16 attr1, s32* w, s32* h) {
    *w = sObjWidth[attr0 >> 14][attr1 >> 14];
    *h = sObjHeight[attr0 >> 14][attr1 >> 14];
}

u32 GetObjTileCount(u16 attr0, u16 attr1) {
    s32 w, h;
    GetObjSize(attr0, attr1, &w, &h);
    return u32(w / 8) * u32(h / 8);
}

// Frames come from cartridge tables: a frame must lie whole in handheld
// memory, aligned, with no more pieces than a sprite can hold.
u32 SpritePieceCount(const u16* sprite) {
    if (!sprite) return 0;
    u32 n = 0;
    // The count word is checked by itself before it is read; only then is the length known. Two
    // pieces need 14 bytes.
    bool ok = IsGameDataRange(sprite, 2, 2);
    if (ok) n = sprite[0];
    ok = ok && n <= SPRITE_PIECE_MAX && IsGameDataRange(sprite, 2 * (1 + 3 * n), 2);
    if (ok) return n;
    if (!sLoggedBadFrame) {
        sLoggedBadFrame = 1;
        PortLog("sprite: frame at %08llX is outside game data or has %u pieces, skipped",
                (unsigned long long)reinterpret_cast<uintptr_t>(sprite), n);
    }
    return 0;
}

u32 GetSpriteTileBytes(const u16* sprite) {
    u32 tiles = 0;
    const u32 n = SpritePieceCount(sprite);
    for (u32 i = 0; i < n; i++) tiles += GetObjTileCount(sprite[1 + 3 * i], sprite[2 + 3 * i]);
    return 32 * tiles;
}

u32 GetMaxSpriteTileBytes(const u16* const* sprites, u32 n) {
    u32 most = 0;
    for (u32 i = 0; i < n; i++) {
        const u32 bytes = GetSpriteTileBytes(sprites[i]);
        if (bytes > most) most = bytes;
    }
    return most;
}

u8 IsSpriteOutsideScreen(const u16* sprite, s32 x, s32 y) {
    const u32 n = SpritePieceCount(sprite);
    for (u32 i = 0; i < n; i++) {
        const u16 a0 = sprite[1 + 3 * i], a1 = sprite[2 + 3 * i];
        s32 w, h;
        GetObjSize(a0, a1, &w, &h);
        // Offsets are signed, nine bits for x and eight for y: 0x1FF is -1 and 0xF0 is -16.
        const s32 px = x + (s32(u32(a1) << 23) >> 23);
        const s32 py = y + s8(a0 & 0xFF);
        // One visible pixel is enough: a piece 16 wide is out at -16 and in at -15. Flips and
        // matrices are not considered.
        if (-w < px && px <= 239 && -h < py && py <= 159) return 0;
    }
    return 1;
}

u8 IsRectOutsideScreen(s32 x, s32 y, s32 top, s32 bottom, s32 left, s32 right) {
    // The four extents are distances from the point, so left and top are subtracted. Touching an
    // edge counts as inside.
    return x + right < gPortViewLeft || gPortViewRight < x - left || y + bottom < gPortViewTop ||
           gPortViewBottom < y - top;
}

void StreamSpriteTiles(ObjTiles* tiles, const u16* sprite) {
    const u32 n = SpritePieceCount(sprite);
    const u8* base = tiles->src;
    if (!base) return;
    u32 s = 0;
    for (u32 i = 0; i < n; i++) {
        const u32 t = GetObjTileCount(sprite[1 + 3 * i], sprite[2 + 3 * i]);
        if (t == 0) continue;
        // A frame needing more tiles than the slot holds would spill into the next slot.
        if (s + t > tiles->count) {
            if (!sLoggedBadStream) {
                sLoggedBadStream = 1;
                PortLog("sprite: frame at %08X needs more than the %u tiles of its slot", GbaAddr(sprite),
                        tiles->count);
            }
            return;
        }
        // The frame's tile number picks the source, while the target is packed: pieces of 4 and 8
        // tiles land at offsets 0 and 4. BuildEntry counts in the same order to find them again.
        const u32 tile = sprite[3 + 3 * i] & 0x3FF;
        RequestDma3Copy(base + 32 * tile, OBJ_VRAM_TILE(tiles->index + s), 32 * t);
        s += t;
    }
}
