// The card shop's points, pack flags and save slice.
#include "menu/pomkin_shop.h"

#include <cstring>

#include "game_state.h"
#include "map/map_floor.h"
#include "save_slices.h"
#include "vtrans.h"

// Keeps the shop's points in the progression record and its pack flags in two static bit arrays
// that are copied to and from the save slice. PomkinPackBit turns room, category and pack into a
// bit index for the bought flags, giving each room one 16-bit word, which is what lets
// ClearPomkinRoomFlags wipe a room with one store.
#define POMKIN_PACK_BITS (POMKIN_FLAG_ROOMS * 16)

static u16 sPomkinPackBoughtFlags[POMKIN_FLAG_ROOMS];
static u16 sPomkinFreePackFlags[2];

u32 GetPomkinPoints() { return gGameState.progression.pomkinPoints; }

// Stores the value as given; the cap is applied in AddPomkinPoints.
void SetPomkinPoints(u32 points) { gGameState.progression.pomkinPoints = points; }

u8 SpendPomkinPoints(u32 points) {
    u32& held = gGameState.progression.pomkinPoints;
    if (held < points) return 0;
    held -= points;
    return 1;
}

u8 AddPomkinPoints(u32 points) {
    // 64-bit so that a huge addition cannot wrap below the cap.
    const u64 sum = u64(points) + gGameState.progression.pomkinPoints;
    gGameState.progression.pomkinPoints = sum > POMKIN_POINTS_MAX ? POMKIN_POINTS_MAX : u32(sum);
    // Landing exactly on the cap still counts as success: 99990 + 9 returns 1, while 99990 + 10
    // stores 99999 and returns 0.
    return sum < POMKIN_POINTS_MAX + 1 ? 1 : 0;
}

// The bit of (room, category, pack) in the 512-bit string, or -1 past its end.
static s32 PomkinPackBit(u16 room, u16 category, u16 pack) {
    // Room 2, category 1, pack 3 gives 32 + 4 + 3 = 39, which is bit 7 of word 2. Category and
    // pack must stay below 4, since category 4 of room 0 would give bit 16, the first of room 1.
    const u32 bit = u32(room) * 16 + u32(category) * 4 + pack;
    return bit < POMKIN_PACK_BITS ? s32(bit) : -1;
}

void SetPomkinPackBought(u16 room, u16 category, u16 pack) {
    const s32 bit = PomkinPackBit(room, category, pack);
    if (bit >= 0) sPomkinPackBoughtFlags[bit / 16] |= u16(1u << (bit % 16));
}

void ClearPomkinPackBought(u16 room, u16 category, u16 pack) {
    const s32 bit = PomkinPackBit(room, category, pack);
    if (bit >= 0) sPomkinPackBoughtFlags[bit / 16] &= u16(~(1u << (bit % 16)));
}

u8 IsPomkinPackBought(u16 room, u16 category, u16 pack) {
    const s32 bit = PomkinPackBit(room, category, pack);
    return bit >= 0 && (sPomkinPackBoughtFlags[bit / 16] >> (bit % 16) & 1) ? 1 : 0;
}

void SetPomkinFreePackFlag(u16 room) {
    if (room < POMKIN_FLAG_ROOMS) sPomkinFreePackFlags[room / 16] |= u16(1u << (room % 16));
}

void ClearPomkinFreePackFlag(u16 room) {
    if (room < POMKIN_FLAG_ROOMS) sPomkinFreePackFlags[room / 16] &= u16(~(1u << (room % 16)));
}

u8 GetPomkinFreePackFlag(u16 room) {
    return room < POMKIN_FLAG_ROOMS && (sPomkinFreePackFlags[room / 16] >> (room % 16) & 1) ? 1 : 0;
}

void ClearPomkinRoomFlags() {
    const u8 room = gMapFloorState.room;
    if (room >= POMKIN_FLAG_ROOMS) return;
    sPomkinPackBoughtFlags[room] = 0;
    ClearPomkinFreePackFlag(room);
}

void ClearPomkinShopFlags() {
    memset(sPomkinPackBoughtFlags, 0, sizeof sPomkinPackBoughtFlags);
    memset(sPomkinFreePackFlags, 0, sizeof sPomkinFreePackFlags);
}

void SavePomkinShopFlags(SavePomkinShop* out) {
    // The sizes come from the static arrays, so the slice's arrays must be at least as large.
    memcpy(out->packBoughtFlags, sPomkinPackBoughtFlags, sizeof sPomkinPackBoughtFlags);
    memcpy(out->freePackFlags, sPomkinFreePackFlags, sizeof sPomkinFreePackFlags);
}

void LoadPomkinShopFlags(const SavePomkinShop* in) {
    memcpy(sPomkinPackBoughtFlags, in->packBoughtFlags, sizeof sPomkinPackBoughtFlags);
    memcpy(sPomkinFreePackFlags, in->freePackFlags, sizeof sPomkinFreePackFlags);
}

void LoadDecimalDigitTiles(u32 value, const void* glyphs, void* dst, u32 stride, u32 count) {
    const u8* glyph = static_cast<const u8*>(glyphs);
    // Starts one cell past the end and steps back before each write. Digits that do not fit are
    // dropped: 1205 with a count of 3 shows 205.
    u8* out = static_cast<u8*>(dst) + stride * count;
    for (u32 i = 0; i < count; i++) {
        out -= stride;
        RequestDma3Copy(glyph + (value % 10) * stride, out, stride);
        value /= 10;
    }
}
