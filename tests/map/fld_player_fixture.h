#pragma once
// The field player spawned on a hand-made floor room of the generator's
// fixture, stepped frame by frame under scripted keys.
#include <cstring>

#include "engine_reset.h"
#include "fld_fixture.h"
#include "fld_player_cart.h"
#include "gba/io_reg.h"
#include "key.h"
#include "map/fld_player.h"
#include "synthetic_cart.h"

struct FieldPlayerFixture : FieldTest {
    FldWork* w = nullptr;
    Task* task = nullptr;

    static void SetUpTestSuite() {
        SyntheticCart cart;
        PutFieldCart(cart);
        PutGeneratorFloor(cart, kMapTestLinks);
        PutFldPlayerAnims(cart);
        cart.LoadIntoRom();
    }
    void SetUp() override {
        FieldTest::SetUp();
        ResetDisplayEngineForTest();
        ResetKeyState();
    }
    void TearDown() override {
        TaskPoolDestroy(&fieldState.tasks2);
        FieldTest::TearDown();
    }
    // A width x height room of floor at height 0, without doors.
    void MakeFloorRoom(s16 width, s16 height) {
        gGameState.progression.tutorialFlags = TUTORIAL_FLAG_ROOM_CREATE;
        MakeGrid(width, height);
        for (s16 y = 0; y < height; y++)
            for (s16 x = 0; x < width; x++) SetCell(x, y, MAP_CELL_TYPE_FLOOR, 0, 0);
        memset(MapGetDoor(0), 0, sizeof(MapDoor) * MAP_DOOR_COUNT);
    }
    // The player at scene point (x, y) in pixels on the floor, facing `angle`.
    void Spawn(s32 x, s32 y, u8 angle = 0, bool dorran = false) {
        fieldState.spawnX = x * 256;
        fieldState.spawnY = y * 256;
        fieldState.spawnAngle = angle;
        task = TaskCreate(&fieldState.tasks2, dorran ? &gTaskDescFldDorran : &gTaskDescFldKeldan, nullptr);
        ASSERT_NE(task, nullptr);
        w = static_cast<FldWork*>(task->work.get());
        Frame(0);  // the first update resumes the stored (ground) state
    }
    void Frame(u16 keys) {
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        UpdateKeyState();
        UpdateMapField();
    }
    void Frames(u16 keys, int n) {
        for (int i = 0; i < n; i++) Frame(keys);
    }
    FldActor& body() { return fieldState.actor; }
    FldPos& pos() { return fieldState.actor.fieldPosition; }
};
