// Stand-in for the shop state and the stock help window until they land:
// points in the progression record, flags in two arrays of this file (not
// saved), digits copied as the writer does, the help window's page 0.
// Weak; the owner deletes this file.
#include "game_state.h"
#include "map/map_floor.h"
#include "menu/menus1_neighbours.h"
#include "vtrans.h"

#define WEAK __attribute__((weak))
#define POINTS_CAP 99999u
#define ROOMS 32u

static u16 sStandinBought[ROOMS];
static u32 sStandinFree;

WEAK u32 GetPomkinPoints() { return gGameState.progression.pomkinPoints; }

WEAK u8 SpendPomkinPoints(u32 points) {
    u32& p = gGameState.progression.pomkinPoints;
    if (p < points) return 0;
    p -= points;
    return 1;
}

WEAK u8 AddPomkinPoints(u32 points) {
    u32 sum = gGameState.progression.pomkinPoints + points;
    gGameState.progression.pomkinPoints = sum < POINTS_CAP ? sum : POINTS_CAP;
    return sum <= POINTS_CAP;
}

WEAK void SetPomkinPackBought(u32 room, u32 category, u32 pack) {
    if (room < ROOMS) sStandinBought[room] = u16(sStandinBought[room] | 1u << ((category * 4 + pack) & 15));
}

WEAK u8 IsPomkinPackBought(u32 room, u32 category, u32 pack) {
    return room < ROOMS && (sStandinBought[room] >> ((category * 4 + pack) & 15) & 1);
}

WEAK void SetPomkinFreePackFlag(u32 room) {
    if (room < ROOMS) sStandinFree |= 1u << room;
}

WEAK u8 GetPomkinFreePackFlag(u32 room) { return room < ROOMS && (sStandinFree >> room & 1); }

WEAK void ClearPomkinRoomFlags() {
    u32 room = gMapFloorState.room;
    if (room >= ROOMS) return;
    sStandinBought[room] = 0;
    sStandinFree &= ~(1u << room);
}

WEAK void LoadDecimalDigitTiles(u32 value, const void* glyphs, void* dst, u32 stride, u32 count) {
    if (!glyphs || !dst) return;
    for (u32 i = count; i-- > 0; value /= 10)
        RequestDma3Copy(static_cast<const u8*>(glyphs) + stride * (value % 10), static_cast<u8*>(dst) + stride * i,
                        stride);
}

WEAK u8 GetStockMesDispTextIndex() { return 0; }
