// Weak defaults of services that the field, the card shop, the battle core
// and the optional modes provide. Each owner's own definition replaces its
// default at link time; until then these keep the saved slices in their
// stored layout and the new-game path complete.
#include <cstring>

#include "card/deck.h"
#include "game_state.h"
#include "game_state_services.h"
#include "save_slices.h"
#include "neighbours_standin.h"

#define WEAK __attribute__((weak))

// The field's record of the current floor, kept as its stored bytes.
static u8 sFloorState[MAP_FLOOR_STATE_SIZE];
#define FLOOR_STATE_FLAGS 2
#define FLOOR_STATE_WORLD 4
#define FLOOR_STATE_EVENT_STEP 5
#define FLOOR_STATE_ROOM 6
#define FLOOR_STATE_ENTRY_SIDE 7
#define FLOOR_STATE_KEY_PROGRESS 8
#define FLOOR_STATE_KEY_PROGRESS_SIZE 16
#define FLOOR_STATE_ROOMS 28
#define FLOOR_STATE_ROOM_SIZE 16
#define FLOOR_FLAG_SHOW_FLOOR_NAME 256
#define FLOOR_ROOM_HALL_ENTRY 254

static void SetFloorFlags(u16 flags) { memcpy(&sFloorState[FLOOR_STATE_FLAGS], &flags, 2); }

WEAK void ResetMapFloors() {
    memset(gGameState.floors, 0, sizeof gGameState.floors);
    if (!(gGameState.flags & GAME_FLAG_DORRAN)) InitKeldanDecks();
    gGameState.floor = 0;
    gGameState.mapMenuCursor = 255;
    sFloorState[0] = 0;
    sFloorState[FLOOR_STATE_WORLD] = 0;
    sFloorState[FLOOR_STATE_EVENT_STEP] = 0;
    sFloorState[FLOOR_STATE_ROOM] = FLOOR_ROOM_HALL_ENTRY;
    sFloorState[FLOOR_STATE_ENTRY_SIDE] = 0;
    memset(&sFloorState[FLOOR_STATE_KEY_PROGRESS], 0, FLOOR_STATE_KEY_PROGRESS_SIZE);
    for (int r = 0; r < 32; r++) {
        u8* room = &sFloorState[FLOOR_STATE_ROOMS + r * FLOOR_STATE_ROOM_SIZE];
        memset(room, 0, 2);       // flags
        memset(room + 4, 0, 7);   // seed, nameId, roomType, cardValue
    }
    SetFloorFlags(FLOOR_FLAG_SHOW_FLOOR_NAME);
}

WEAK void InitStartFloor(u8 floor, u8 world) {
    gGameState.floor = s8(floor);
    GameFloor* stored = &gGameState.floors[floor < GAME_FLOOR_COUNT ? floor : 0];
    stored->world = world;
    u16 flags = stored->flags | FLOOR_FLAG_SHOW_FLOOR_NAME;
    sFloorState[FLOOR_STATE_EVENT_STEP] = stored->eventStep;
    sFloorState[FLOOR_STATE_ROOM] = FLOOR_ROOM_HALL_ENTRY;
    sFloorState[FLOOR_STATE_ENTRY_SIDE] = 0;
    memset(&sFloorState[FLOOR_STATE_KEY_PROGRESS], 0, FLOOR_STATE_KEY_PROGRESS_SIZE);
    sFloorState[FLOOR_STATE_WORLD] = world;
    if (floor == 0) {
        sFloorState[0] = 0;
        flags &= ~FLOOR_FLAG_SHOW_FLOOR_NAME;
    }
    SetFloorFlags(flags);
}

WEAK void CopyMapProgress(MapProgress* out) {
    out->world = gGameState.world;
    out->floor = u8(gGameState.floor);
    memcpy(out->floorState, sFloorState, MAP_FLOOR_STATE_SIZE);
    memcpy(out->floors, gGameState.floors, sizeof out->floors);
}

WEAK void RestoreMapProgress(const MapProgress* in) {
    gGameState.world = in->world;
    gGameState.floor = s8(in->floor);
    memcpy(sFloorState, in->floorState, MAP_FLOOR_STATE_SIZE);
    memcpy(gGameState.floors, in->floors, sizeof gGameState.floors);
}

// The card shop's purchase state.
static SavePomkinShop sPomkinShop;
WEAK void ClearPomkinShopFlags() { memset(&sPomkinShop, 0, sizeof sPomkinShop); }
WEAK void SavePomkinShopFlags(SavePomkinShop* out) { *out = sPomkinShop; }
WEAK void LoadPomkinShopFlags(const SavePomkinShop* in) { sPomkinShop = *in; }

// Battle core.
WEAK u32 gUnk_02039DC0;
