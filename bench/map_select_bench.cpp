// The map-card selection at a door: one frame (update and draw) of the panel
// with all 27 kinds held (27 card tasks), Down and Up pressed in turn so that
// every other frame applies a page change; goal under 40 us.
#include <benchmark/benchmark.h>

#include "card/map_card.h"
#include "map/map_select.h"
#include "door_cart.h"
#include "engine_reset.h"
#include "floor_fixture.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "map/fld_scene.h"
#include "map/map_door.h"
#include "sprite.h"

namespace {

FieldState sField;
MapRoomState sRoom;
FldObj sDoor;
u8 sStatus;
TaskPool sPool;
MapSelectWork* sWork;

void Frame(u16 keys) {
    REG_KEYINPUT = u16(~keys & KEYS_MASK);
    UpdateKeyState();
    TaskPoolUpdate(&sPool);
    TaskPoolDraw(&sPool);
    UpdateSpriteOam();
}

void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    SyntheticCart cart;
    PutFloorRecords(cart);
    PutDoorCart(cart);
    cart.LoadIntoRom();
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    ResetDisplayEngineForTest();
    gFieldState = &sField;
    gMapRoomState = &sRoom;
    sRoom.door = &sDoor;
    FloorStateBuilder().Floor(2).World(3).At(1, 0).Apply();
    gGameState.progression.tutorialFlags = TUTORIAL_FLAG_MAP_SELECT | TUTORIAL_FLAG_MAP_SELECT_EVENT_DOOR;
    ClearMapCardInventory();
    for (u16 k = 0; k < MAP_SELECT_KINDS; k++) gMapCardCounts[k * 10] = 1;
    TaskPoolInit(&sPool, 1);
    Task* t = TaskCreate(&sPool, &gTaskDescMapSelect, &sStatus);
    sWork = static_cast<MapSelectWork*>(t->work.get());
    for (int i = 0; i < 200 && sWork->state != MAP_SELECT_STATE_KINDS; i++) Frame(0);
    for (int i = 0; i < 30; i++) Frame(0);
}

void BM_MapSelectFrame(benchmark::State& state) {
    SetUp();
    if (sWork->kindCount != MAP_SELECT_KINDS || sWork->state != MAP_SELECT_STATE_KINDS) {
        state.SkipWithError("the selection is not showing 27 kinds");
        return;
    }
    bool down = true;
    for (auto _ : state) {
        Frame(down ? DPAD_DOWN : DPAD_UP);
        down = !down;
    }
    state.counters["page"] = sWork->page;
}
BENCHMARK(BM_MapSelectFrame);

}  // namespace
