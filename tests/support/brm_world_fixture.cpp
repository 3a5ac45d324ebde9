#include "brm_world_fixture.h"

#include <cstring>

#include "brm/brm_map_task.h"
#include "brm/brm_node.h"
#include "brm/brm_state.h"
#include "brm_cart.h"
#include "btl/btl_collider.h"
#include "engine_reset.h"
#include "fld_player_cart.h"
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
