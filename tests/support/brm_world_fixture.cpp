/*
 * Loads the world's cartridge once per suite and runs its tasks frame by frame without the game's
 * mode. A test calls StartBrmPool, which resets the shared world state before it makes the pool,
 * then SpawnBrmPair, then Frame for each step. The suite leaves a blank synthetic cartridge
 * behind.
 */
#include "brm_world_fixture.h"

#include <cstring>

#include "brm/brm_keldan.h"
#include "brm/brm_map.h"
#include "brm/brm_map_task.h"
#include "brm/brm_mode.h"
#include "brm/brm_node.h"
#include "brm/brm_state.h"
#include "brm_cart.h"
#include "btl/btl_collider.h"
#include "engine_reset.h"
#include "fld_player_cart.h"
#include "gba/io_reg.h"
#include "key.h"
#include "synthetic_cart.h"

void BrmWorldTest::SetUpTestSuite() {
    SyntheticCart cart;
    PutBrmCart(cart);
    PutFieldSprites(cart);
    cart.LoadIntoRom();
}

void BrmWorldTest::TearDownTestSuite() { SyntheticCart().LoadIntoRom(); }

void BrmWorldTest::ResetBrmWorld() {
    ResetDisplayEngineForTest();
    ResetKeyState();
    ColliderPoolsInit();
    InitBrmNodes();
    LoadBrmMapBlockTables();
    memset(&gBrmState, 0, sizeof gBrmState);
}

void BrmPoolTest::StartBrmPool(s32 slots) {
    ResetBrmWorld();
    TaskPoolInit(&pool, slots);
}

void BrmPoolTest::TearDown() { TaskPoolDestroy(&pool); }

BrambleWork* BrmPoolTest::SpawnBrmPair(s32 action, s32 x, s32 y, s32 px, s32 py) {
    // Positions carry 8 fraction bits, so pixel 16 is stored as 4096. They and the action are in
    // place before either task is created.
    gBrmState.pos2 = {px << 8, py << 8, 0, 0};
    gBrmState.pos = {x << 8, y << 8, 0, 0};
    gBrmState.brambleAction = action;
    EXPECT_NE(TaskCreate(&pool, &gTaskDescBrmKeldan, nullptr), nullptr);
    Task* t = TaskCreate(&pool, &gTaskDescBrmBramble, nullptr);
    EXPECT_NE(t, nullptr);
    CenterBrmCameraAtInit();
    return t ? static_cast<BrambleWork*>(t->work.get()) : nullptr;
}

void BrmPoolTest::Frame(u16 keys) {
    // The key register is active low: a held key reads as 0.
    REG_KEYINPUT = u16(~keys & KEYS_MASK);
    UpdateKeyState();
    // The attack lasts one frame, so it is set again on each frame while `attacking` holds.
    gBrmAttackActive = 0;
    if (attacking) SetBrmAttackPoint(attack.x, attack.y, attack.z);
    TaskPoolUpdate(&pool);
    UpdateBrmCameraCenter();
    ScrollBrmCamera();
    ColliderUpdateAll();
    TaskPoolDraw(&pool);
}
