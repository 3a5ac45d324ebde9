// The gimmick tasks: each family's trigger, prize and lasting flags, the
// chest, the barrel, the save point, the shop keeper and the jump pad; the
// tasks made again from the placements after an interruption, and the field
// pass that leaves them alone while the save menu is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "card/card_collection.h"
#include "card/map_card.h"
#include "enm_fixture.h"
#include "fade.h"
#include "field_cart.h"
#include "fld_player_cart.h"
#include "gba/io_reg.h"
#include "gmk_cart.h"
#include "key.h"
#include "map/map_gmk.h"
#include "emy_defs.h"
#include "map_enm_data.h"
#include "map_gmk_assets.h"
#include "map/map_gmk_tasks.h"
#include "map/map_menu.h"
#include "map/map_prize.h"
#include "mode.h"
#include "mode_table.h"
#include "msg/msgwin.h"
#include "random_draws.h"

namespace {

// Declared ahead because SetUpTestSuite calls it, while its definition stands further down beside
// the addresses it fills.
void PutKindOwnTables(SyntheticCart& cart);

// A decoration's prize: the first roll gives orbs, the second two small HP orbs.
const std::vector<u16> kOrbPrize = {2000, 0};

// The tests drive the gimmick tasks by writing their inputs by hand: the attack box in roomState,
// a collider's contact fields, the lock-on target or the key register. Run then steps the field,
// and results are read from placement flags, room flags and the tasks present in the pools. The
// cartridge is built once for the suite, so a test must not rely on changing it.
struct GmkTaskTest : EnemyTest {
    static void SetUpTestSuite() {
        SyntheticCart cart;
        PutFieldCart(cart);
        PutGeneratorFloor(cart, kMapTestLinks);
        PutFieldSprites(cart);
        PutKindOwnTables(cart);
        // The load comes after every Put call, since the cartridge is a local that is gone when
        // this function returns; a table added below this line would never reach the ROM the tests
        // read.
        cart.LoadIntoRom();
    }
    void SetUp() override {
        EnemyTest::SetUp();
        gMapGmkPlacements = nullptr;
        ASSERT_TRUE(MapGmkBeginPlacements());
        InitCardCollection();
        gGameState.progression.maxHp = 100;
        gGameState.hp = 50;
        // The key register is active low, a set bit meaning a released key, so the full mask is no
        // key held. UpdateKeyState then takes this in, so that a press from an earlier test does
        // not reach the first frame.
        REG_KEYINPUT = KEYS_MASK;
        UpdateKeyState();
    }
    void TearDown() override {
        // Tasks go before placements, because a task's work keeps a pointer to the placement it
        // was made from.
        TaskPoolDestroy(&fieldState.tasks);
        TaskPoolDestroy(&fieldState.tasks3);
        TaskPoolDestroy(&fieldState.tasks5);
        MapGmkFreePlacements();
        EnemyTest::TearDown();
    }
    // The field's three task pools emptied, for a table's next case.
    void FreshPools() {
        // Every Task or work pointer taken before this call is dead afterwards, so a loop has to
        // fetch its work again in each pass.
        TaskPoolDestroy(&fieldState.tasks);
        TaskPoolDestroy(&fieldState.tasks3);
        TaskPoolDestroy(&fieldState.tasks5);
        TaskPoolInit(&fieldState.tasks, 50);
        TaskPoolInit(&fieldState.tasks3, 25);
        TaskPoolInit(&fieldState.tasks5, 1);
    }
    // Records a placement at the cell but makes no task. That takes Create for a single task, or
    // MapGmkCreateTasks for all placements together.
    MapGmkPlacement* Place(const MapGmkDef* def, u16 flags = 0, s16 col = 6, s16 row = 6) {
        FldPos p{};
        FldPosPlaceAtCell(&p, col, row, 2, 2);
        return MapGmkAddPlacement(def, flags, &p);
    }
    // Makes the task straight from the placement's descriptor, going round MapGmkCreateTasks, so
    // no tile holder appears beside it. The cast holds only for descriptors whose work is a
    // MapGmkWork; the save point and the shop keeper use MapGmkNpcWork and are made with
    // TaskCreate in their own tests. Null comes back when the pool gives no task.
    MapGmkWork* Create(MapGmkPlacement* p) {
        Task* t = TaskCreate(&fieldState.tasks, p->def->desc, p);
        return t ? static_cast<MapGmkWork*>(t->work.get()) : nullptr;
    }
    // Without a descriptor every task in the pool counts; with one, only those whose descriptor
    // pointer is the same.
    u32 Count(TaskPool& pool, const TaskDesc* desc = nullptr) {
        u32 n = 0;
        for (Task* t = static_cast<Task*>(ListPoolFirst(&pool.head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
            n += !desc || t->desc.get() == desc;
        return n;
    }
    // Centres the attack on the object's own position. Run lowers the box after its first frame,
    // so each strike needs a new call before the frame that is to see it.
    void Strike(const FldObj& o) {
        roomState.attackActive = 1;
        roomState.attackX = o.fieldPosition.x;
        roomState.attackY = o.fieldPosition.y;
        roomState.attackZ = o.fieldPosition.z;
    }
    // Writes the contact result a collision would leave, as a bit per collider type plus the
    // stood-on flag. Unlike the attack box it is not lowered by Run itself, so the caller ends the
    // contact with a second call.
    static void Stand(Collider& c, bool on) {
        c.touchedTypes = on ? 1u << COLLIDER_TYPE_PLAYER : 0;
        c.standFlags = on ? COLLIDER_STAND_STOOD_ON : 0;
    }
    // Field frames of the main pool; the attack box lasts one frame.
    void Run(int frames) {
        for (int i = 0; i < frames; i++) {
            PortMapUpdateFieldTasks();
            roomState.attackActive = 0;
        }
    }
    u32 Orbs() { return Count(fieldState.tasks3, &gTaskDescMapPrize); }
};

enum Trigger { STRIKE, STAND };

// The prize is measured over the whole case, not per trigger: the scripted rolls give two orbs, so
// a second payout after another strike would show as a count other than 2. The rows that use the
// wrong trigger or start out used expect 0 orbs and unchanged flags.
TEST_F(GmkTaskTest, FamiliesReactGiveTheirPrizeOnceAndKeepTheirFlags) {
    struct Case {
        const char* name;
        const MapGmkDef* def;
        Trigger trigger;
        u16 flagsBefore;
        int triggers;  // times triggered, 40 frames apart
        bool prize;
        u16 flagsAfter;
        bool hitFlagLeft;  // ROOM_FLAG_ATTACK_HIT still set at the end
    };
    // GP06 toggles with each strike, so three strikes go on, off, on and leave GMK_FLAG_TOGGLED
    // set; an even number would leave it clear. GMK_FLAG_USED stays set from the first strike on.
    const Case cases[] = {
        {"GP00", &gMapGmkDefs[4], STRIKE, 0, 1, true, GMK_FLAG_USED, false},
        {"GP00 used", &gMapGmkDefs[4], STRIKE, GMK_FLAG_USED, 1, false, GMK_FLAG_USED, false},
        {"GP01 breaks, prize without the used test", &gWorldMapGmkDefs[0], STRIKE, GMK_FLAG_USED, 1, true,
         GMK_FLAG_USED | GMK_FLAG_DESTROYED, false},
        {"GP02 struck twice", &gMapGmkDefs[6], STRIKE, 0, 2, true, GMK_FLAG_USED, false},
        {"GP03", &gMapGmkDefs[45], STRIKE, 0, 1, true, GMK_FLAG_USED, false},
        {"GP04 used ignores strikes", &gMapGmkDefs[24], STRIKE, GMK_FLAG_USED, 1, false, GMK_FLAG_USED, false},
        {"GP04", &gMapGmkDefs[24], STRIKE, 0, 1, true, GMK_FLAG_USED, false},
        {"GP05", &gMapGmkDefs[52], STRIKE, 0, 1, true, GMK_FLAG_USED, false},
        {"GP06 struck three times", &gMapGmkDefs[57], STRIKE, 0, 3, true, GMK_FLAG_USED | GMK_FLAG_TOGGLED, false},
        {"GP07", &gMapGmkDefs[14], STAND, 0, 1, true, GMK_FLAG_USED, false},
        {"GP07 not struck", &gMapGmkDefs[14], STRIKE, 0, 1, false, 0, false},
        {"GP08", &gMapGmkDefs[22], STRIKE, 0, 1, true, GMK_FLAG_USED, false},
        {"GP09", &gMapGmkDefs[1], STAND, 0, 1, true, GMK_FLAG_USED, false},
        {"Task_MapGmk00 stood on twice", &gMapGmkDefs[0], STAND, 0, 2, true, GMK_FLAG_USED, false},
        {"Task_MapGmk00 used", &gMapGmkDefs[0], STAND, GMK_FLAG_USED, 1, false, GMK_FLAG_USED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MapGmkBeginPlacements());
        MapGmkPlacement* p = Place(c.def, c.flagsBefore);
        MapGmkWork* w = Create(p);
        ASSERT_NE(w, nullptr);
        Run(2);
        // The script starts after the task is made and has idled for two frames, so draws made
        // there could not use up the rolls meant for the prize.
        RandomScript script(kOrbPrize);
        for (int i = 0; i < c.triggers; i++) {
            if (c.trigger == STRIKE) Strike(w->obj);
            if (c.trigger == STAND) Stand(w->collider, true);
            // The trigger is present for one frame and then absent for 40, which lets the reaction
            // play out and makes the next round a fresh trigger rather than a held one.
            Run(1);
            Stand(w->collider, false);
            Run(40);
        }
        EXPECT_EQ(Orbs(), c.prize ? 2u : 0u);
        EXPECT_EQ(p->flags, c.flagsAfter);
        EXPECT_EQ((roomState.flags & ROOM_FLAG_ATTACK_HIT) != 0, c.hitFlagLeft);
        EXPECT_EQ(Count(fieldState.tasks, c.def->desc), 1u) << "the task lives on";
        TaskPoolDestroy(&fieldState.tasks);
        TaskPoolDestroy(&fieldState.tasks3);
        TaskPoolInit(&fieldState.tasks, 50);
        TaskPoolInit(&fieldState.tasks3, 25);
        roomState.flags = 0;
    }
}

// Three placements give three tasks here, but not one each: the destroyed GP01 gives none, the
// switch and GP02 one each, and the tile holder is the third. The placements outlive the tasks, so
// flags such as GMK_FLAG_TOGGLED carry the state across the interruption.
TEST_F(GmkTaskTest, GimmicksEndOnAnInterruptionAndComeBackFromTheirPlacements) {
    MapGmkPlacement* sw = Place(&gMapGmkDefs[57], GMK_FLAG_TOGGLED | GMK_FLAG_USED, 4, 4);
    Place(&gWorldMapGmkDefs[0], GMK_FLAG_DESTROYED, 10, 4);  // a broken GP01: never made again
    Place(&gMapGmkDefs[6], 0, 4, 9);
    MapGmkCreateTasks();
    EXPECT_EQ(Count(fieldState.tasks), 3u) << "switch, GP02, tile holder";
    for (u32 flag : {u32(FIELD_FLAG_MENU_OPEN), u32(FIELD_FLAG_ROOM_CREATE)}) {
        fieldState.flags |= flag;
        // A single frame with the flag raised is enough for each task to end itself, the tile
        // holder included.
        Run(1);
        EXPECT_EQ(Count(fieldState.tasks), 0u);
        fieldState.flags &= ~flag;
        MapGmkCreateTasks();
        EXPECT_EQ(Count(fieldState.tasks), 3u);
    }
    MapGmkCreateTasks();
    EXPECT_EQ(Count(fieldState.tasks), 3u) << "made again without doubles";
    const MapGmkWork* w = nullptr;
    for (Task* t = static_cast<Task*>(ListPoolFirst(&fieldState.tasks.head)); t;
         t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &gTaskDescMapGmkGP06) w = static_cast<MapGmkWork*>(t->work.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->placement.get(), sw);
    EXPECT_EQ(AnimGetId(&w->anim), 1) << "the switch comes back toggled";
}

// The save menu differs from the menu and room creation flags of the test above: the tasks stay in
// the pool but are not run. The strike is made while they are passed over, and its box is gone
// after the first of the five frames, so nothing is left waiting when the menu closes.
TEST_F(GmkTaskTest, TheSaveMenuLeavesGimmicksAloneAndItsCloseReplacesThem) {
    MapGmkSetLog(1);
    Place(&gMapGmkDefs[6], 0, 4, 4);
    MapGmkPlacement* sw = Place(&gMapGmkDefs[57], 0, 10, 4);
    MapGmkCreateTasks();
    MapGmkWork* w = nullptr;
    for (Task* t = static_cast<Task*>(ListPoolFirst(&fieldState.tasks.head)); t;
         t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &gTaskDescMapGmkGP06) w = static_cast<MapGmkWork*>(t->work.get());
    ASSERT_NE(w, nullptr);
    roomState.flags |= ROOM_FLAG_SAVE_MENU_OPEN;
    Strike(w->obj);
    Run(5);
    EXPECT_EQ(Count(fieldState.tasks), 3u) << "passed over, not ended";
    EXPECT_EQ(sw->flags, 0) << "nor updated";
    roomState.flags &= ~u32(ROOM_FLAG_SAVE_MENU_OPEN);
    // The log is needed because a count of 3 would look the same whether the tasks were replaced
    // or just left standing.
    testing::internal::CaptureStderr();
    MapGmkCreateTasks();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("gmk: replace Task_MapGmk_GP02"), std::string::npos);
    EXPECT_NE(log.find("gmk: replace Task_MapGmk_GP06"), std::string::npos);
    EXPECT_NE(log.find("gmk: replace Task_MapGmkDmy"), std::string::npos);
    EXPECT_EQ(Count(fieldState.tasks), 3u);
    MapGmkSetLog(0);
}

// Platforms 2 and 5 get spots at columns 6 and 15, so two pads exist while their shared tiles and
// palette are charged once. The holder then takes what is left of 512 tiles: the pads' share and
// the 64 charged by hand for GP02 come off first. Place itself charges nothing, hence the explicit
// call.
TEST_F(GmkTaskTest, OneJumpPadTaskPerSpotAndTheTileHolderCompletesTheBudget) {
    for (u8 i : {u8(2), u8(5)}) {
        MapPlatform* p = GetMapPlatform(i);
        p->hasStairs = 0;
        p->x = u16(3 * i);
        p->y = 5;
        p->spotType = MAP_CELL_TYPE_LEFT_WALL_TOP;
        p->spotUpperZ = -0x4000;
        p->spotLowerZ = 0;
    }
    MapGmkReserveJump();
    EXPECT_EQ(MapGmkGetTileCount(), MAP_GMK_JUMP_TILES) << "budgeted once";
    EXPECT_EQ(MapGmkGetPaletteCount(), 1);
    Place(&gMapGmkDefs[6]);
    MapGmkChargeBudget(64, 1);
    MapGmkCreateTasks();
    EXPECT_EQ(Count(fieldState.tasks, &gTaskDescMapGmkJump), 2u);
    u32 tiles = 0;
    for (Task* t = static_cast<Task*>(ListPoolFirst(&fieldState.tasks.head)); t;
         t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &gTaskDescMapGmkDmy) tiles = static_cast<MapGmkDmyWork*>(t->work.get())->tiles->count;
    EXPECT_EQ(tiles, 512u - MAP_GMK_JUMP_TILES - 64u);
}

// The height is the drop between the spot's two levels: 0x1000 - (-0x3000) = 0x4000, z growing
// downwards. Both passes start with the same contact and part only in the actor's z when the
// contact ends.
TEST_F(GmkTaskTest, AJumpPadIdlesWhenWalkedOffAndLaunchesWhenJumpedFrom) {
    MapPlatform* p = GetMapPlatform(1);
    p->x = 4;
    p->y = 6;
    p->spotType = MAP_CELL_TYPE_RIGHT_WALL_TOP;
    p->spotUpperZ = -0x3000;
    p->spotLowerZ = 0x1000;
    for (bool jumped : {false, true}) {
        SCOPED_TRACE(jumped ? "jumped" : "walked off");
        Task* t = TaskCreate(&fieldState.tasks, &gTaskDescMapGmkJump, p);
        MapGmkJumpWork* w = static_cast<MapGmkJumpWork*>(t->work.get());
        Stand(w->collider, true);
        Run(1);
        EXPECT_EQ(w->state, MAP_GMK_JUMP_STATE_WAIT_JUMP);
        // Cleared between the two frames, so that the value checked next must have been written by
        // the second one, in the waiting state.
        roomState.jumpGmkHeight = 0;
        Run(1);
        EXPECT_EQ(roomState.jumpGmkHeight, 0x4000) << "written while touched";
        EXPECT_EQ(roomState.jumpGmkAngle, 45);
        Stand(w->collider, false);
        // The pad tells a jump from a step off by the actor's height in the frame the contact
        // ends: z above the ground launches, z equal to the ground goes back to waiting for a
        // step.
        fieldState.actor.fieldPosition.z = jumped ? -0x800 : fieldState.actor.fieldPosition.ground;
        Run(1);
        EXPECT_EQ(w->state, jumped ? MAP_GMK_JUMP_STATE_LAUNCH : MAP_GMK_JUMP_STATE_WAIT_STEP);
        // Long enough for two animation frames of kGmkCartFrameTime each and one frame more, after
        // which the launch must have fallen back to waiting by itself.
        Run(2 * kGmkCartFrameTime + 1);
        EXPECT_EQ(w->state, MAP_GMK_JUMP_STATE_WAIT_STEP) << "the launch plays once";
        TaskDestroy(&fieldState.tasks, t);
        fieldState.actor.fieldPosition.z = fieldState.actor.fieldPosition.ground;
    }
}

// Making the chest raises ROOM_FLAG_NO_RANDOM_PRIZE, and opening an ordinary one lowers it again,
// marks the room and puts a task in tasks5. A trapped chest is marked used as well, but the room
// does not count as opened; its enemy is struck at once and the battle flag follows within the
// next ten frames.
TEST_F(GmkTaskTest, AChestGivesTheWorldPrizeOrReleasesAnEnemyWhoseBattleStarts) {
    // The world is held both in the game state and in the floor state, so the two are set alike.
    gGameState.world = 1;
    gMapFloorState.world = 1;
    for (bool trapped : {false, true}) {
        SCOPED_TRACE(trapped ? "trapped" : "ordinary");
        ASSERT_TRUE(MapGmkBeginPlacements());
        roomState.flags = 0;
        room().flags = 0;
        MapGmkPlacement* p = Place(&gMapGmk01Def, trapped ? GMK_FLAG_HAS_ENEMY : 0);
        MapGmkWork* w = Create(p);
        EXPECT_TRUE(roomState.flags & ROOM_FLAG_NO_RANDOM_PRIZE);
        Strike(w->obj);
        Run(1);
        Run(1);
        EXPECT_TRUE(p->flags & GMK_FLAG_USED);
        if (trapped) {
            EXPECT_TRUE(roomState.flags & ROOM_FLAG_ENEMY_STRUCK);
            EXPECT_FALSE(room().flags & FLOOR_ROOM_FLAG_CHEST_OPENED);
            Run(10);
            EXPECT_TRUE(roomState.flags & ROOM_FLAG_START_BATTLE);
            u8 base = gKeldanWorldBattleBase[1];
            EXPECT_GE(roomState.battleId, base) << "an ordinary battle of the room type's range";
        } else {
            EXPECT_FALSE(roomState.flags & ROOM_FLAG_NO_RANDOM_PRIZE);
            EXPECT_TRUE(room().flags & FLOOR_ROOM_FLAG_CHEST_OPENED);
            EXPECT_TRUE(IsCardKindObtained(21)) << "world 1's first prize: card kind 21";
            EXPECT_EQ(Count(fieldState.tasks5), 1u);
            Run(25);
            EXPECT_FALSE(roomState.flags & ROOM_FLAG_ATTACK_HIT);
        }
        TaskPoolDestroy(&fieldState.tasks);
        TaskPoolDestroy(&fieldState.tasks5);
        TaskPoolInit(&fieldState.tasks, 50);
        TaskPoolInit(&fieldState.tasks5, 1);
    }
}

// The first roll decides: below 1500 the enemy comes out, from 1500 to 5999 a card if the room has
// one left, and otherwise five orbs. The rows stand on both sides of each limit, so 1499 gives the
// enemy and 1500 a card, while 1500 with no card left falls through to orbs.
TEST_F(GmkTaskTest, ABarrelRollsForItsEnemyACardOrOrbs) {
    struct Case {
        u16 roll;
        u8 cardsLeft;
        bool spider, card;
        u32 orbs;
    };
    const Case cases[] = {
        {1499, 1, true, false, 0}, {1500, 1, false, true, 0},  {1500, 0, false, false, 5},
        {5999, 1, false, true, 0}, {6000, 1, false, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.roll << " cards left " << int(c.cardsLeft));
        ASSERT_TRUE(MapGmkBeginPlacements());
        roomState.flags = 0;
        room().przCardsLeft = c.cardsLeft;
        MapGmkPlacement* p = Place(&gMapGmkBarrelDef);
        MapGmkWork* w = Create(p);
        // The case's roll is drawn first; the zeros serve the draws that follow from its outcome.
        RandomScript script({c.roll, 0, 0});
        Strike(w->obj);
        Run(1);
        EXPECT_TRUE(p->flags & GMK_FLAG_DESTROYED);
        EXPECT_EQ(Count(fieldState.tasks, &gTaskDescMapGmkBarrel), c.spider ? 0u : 1u) << "the barrel ends at once";
        EXPECT_EQ(Count(fieldState.tasks5), c.card ? 1u : 0u);
        Run(20);
        EXPECT_EQ((roomState.flags & ROOM_FLAG_START_BATTLE) != 0, c.spider);
        if (c.spider) {
            EXPECT_GE(roomState.battleId, 125);
            EXPECT_LE(roomState.battleId, 127);
        }
        EXPECT_EQ(Orbs(), c.orbs);
        FreshPools();
    }
}

// The talk spans two lives of the task. Locking on freezes the player and opens the first message;
// closing it ends this task in favour of the save menu. The task made again afterwards shows the
// second message, and only closing that one sets the lasting tutorial flag and lowers
// ROOM_FLAG_TUTORIAL_ACTIVE.
TEST_F(GmkTaskTest, TheSavePointsFirstTalkOpensTheMenuWithoutA) {
    MapGmkPlacement* p = Place(&gMapGmk04Def);
    Task* t = TaskCreate(&fieldState.tasks, &gTaskDescMapGmk04, p);
    MapGmkNpcWork* w = static_cast<MapGmkNpcWork*>(t->work.get());
    Run(2);
    EXPECT_EQ(Count(fieldState.tasks, &gTaskDescMapSave), 0u);
    fieldState.lockonTarget = &w->obj;
    Run(1);
    EXPECT_TRUE(roomState.flags & ROOM_FLAG_TUTORIAL_ACTIVE);
    EXPECT_TRUE(fieldState.flags & FIELD_FLAG_FREEZE_PLAYER);
    Run(20);
    EXPECT_EQ(Count(fieldState.tasks, &gTaskDescMapGmk04), 1u) << "message 103 is open";
    ResetMessageWindowFlags();  // the player closes it
    Run(1);
    EXPECT_EQ(Count(fieldState.tasks, &gTaskDescMapGmk04), 0u) << "handed over to the save menu";
    EXPECT_FALSE(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_SAVE_POINT);
    // The menu is left.
    for (Task* m = static_cast<Task*>(ListPoolFirst(&fieldState.tasks.head)); m;)
        m = m->desc.get() == &gTaskDescMapSave ? TaskDestroy(&fieldState.tasks, m)
                                               : static_cast<Task*>(ListPoolNext(&m->node));
    // Made again after the menu: the second talk sets the tutorial flag.
    MapGmkCreateTasks();
    // No key is pressed and no target is set again; the state left by the first talk leads on to
    // the second message.
    Run(1);
    EXPECT_FALSE(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_SAVE_POINT) << "message 105 is open";
    ResetMessageWindowFlags();
    Run(1);
    EXPECT_TRUE(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_SAVE_POINT);
    EXPECT_FALSE(roomState.flags & ROOM_FLAG_TUTORIAL_ACTIVE);
}

TEST_F(GmkTaskTest, TheShopKeepersFirstVisitIsMarked) {
    for (bool visited : {false, true}) {
        SCOPED_TRACE(visited);
        room().flags = visited ? FLOOR_ROOM_FLAG_SHOP_VISITED : 0;
        MapGmkPlacement* p = Place(&gMapGmk05Def);
        Task* t = TaskCreate(&fieldState.tasks, &gTaskDescMapGmk05, p);
        MapGmkNpcWork* w = static_cast<MapGmkNpcWork*>(t->work.get());
        fieldState.lockonTarget = &w->obj;
        fieldState.flags = 0;
        // A cleared bit is a pressed key, so this holds A alone. It is let go after one frame,
        // before the fade, so the talk rests on a single press.
        REG_KEYINPUT = u16(~A_BUTTON & KEYS_MASK);
        UpdateKeyState();
        Run(1);
        REG_KEYINPUT = KEYS_MASK;
        UpdateKeyState();
        EXPECT_TRUE(gGameState.fieldResume);
        // Run steps only the field tasks, so the fade has to be advanced by hand beside it;
        // without FadeUpdate the keeper would wait for a fade that never ends.
        for (int i = 0; i < 40; i++) {  // the fade
            FadeUpdate();
            Run(1);
        }
        EXPECT_TRUE(room().flags & FLOOR_ROOM_FLAG_SHOP_VISITED);
        EXPECT_EQ(Count(fieldState.tasks, &gTaskDescMapGmk05), 0u);
        // While this mark is set MapFreeRoom keeps the room's grid, so it must not stay behind for
        // the next pass or the teardown.
        gGameState.fieldResume = 0;
    }
}

// The door has no placement, hence the null argument, and stands at a fixed spot: x 400 in units
// of 1/256, which is 102400. A strike starts the room creation; when that ends without a card the
// door is ready for another strike, and with a card the entry room is created.
TEST_F(GmkTaskTest, TheTutorialDoorOpensOnAMapCardAndEntersTheWorld) {
    static const MapCardAttributes card{};  // below 4 GiB, as the choice keeps it
    Task* t = TaskCreate(&fieldState.tasks, &gTaskDescMapGmkTutorial, nullptr);
    ASSERT_NE(t, nullptr);
    FldObj* door = static_cast<FldObj*>(t->work.get());  // the work starts with its object
    EXPECT_EQ(door->fieldPosition.x, 400 * 256);
    // Struck, a choice without a card: the door can be struck again.
    Strike(*door);
    Run(1);
    EXPECT_TRUE(roomState.flags & ROOM_FLAG_ATTACK_HIT);
    EXPECT_EQ(fieldState.lockonTarget.get(), door);
    EXPECT_EQ(roomState.door.get(), door);
    EXPECT_TRUE(fieldState.flags & FIELD_FLAG_ROOM_CREATE) << "the door's room creation runs";
    fieldState.flags &= ~u32(FIELD_FLAG_ROOM_CREATE);  // and ends without a card
    Run(1);
    EXPECT_FALSE(roomState.flags & ROOM_FLAG_ATTACK_HIT);
    // Struck again; a card is chosen while the room creation runs.
    Strike(*door);
    Run(1);
    fieldState.flags |= FIELD_FLAG_ROOM_CREATE;
    SetSelectedMapCard(&card);
    Run(1);
    // The first byte of the floor definitions is the index of the room that the chosen card is
    // expected to create.
    u8 entry = *GBA_PTR(const u8, MAP_FLOOR_DEFS_ADDR);
    EXPECT_TRUE(gMapFloorState.rooms[entry].flags & FLOOR_ROOM_FLAG_CREATED);
    // Assigned rather than added, so that FIELD_FLAG_ROOM_CREATE drops in the same step as the
    // door is reported open.
    fieldState.flags = FIELD_FLAG_DOOR_OPENED;
    ResetSelectedMapCard();
    // The collider is reached by offset, which holds only while it directly follows the FldObj in
    // the door's work; a field put between them would make the next two writes land elsewhere.
    Collider* c = reinterpret_cast<Collider*>(reinterpret_cast<u8*>(t->work.get()) + sizeof(FldObj));
    c->standFlags = COLLIDER_STAND_STOOD_ON;
    c->otherType = COLLIDER_TYPE_PLAYER;
    Run(1);
    EXPECT_FALSE(roomState.flags & ROOM_FLAG_ENTER_WORLD) << "not before it shows open";
    Run(1);
    EXPECT_TRUE(roomState.flags & ROOM_FLAG_ENTER_WORLD);
}

// Every frame of a kind's frame table on the test cartridge fits the tiles
// the kind's slot holds: a larger one would spill into the next slot.
// A kind row of the cartridge's own: its frame table (eight 16 px frames,
// none of them the placeholder frames) and its animation table (animation a
// shows its frames 2a and 2a + 1), in the gimmicks' free rows.
constexpr u32 kOwnFrames = MAP_GMK_ART_BASE + 0x5800, kOwnAnims = MAP_GMK_ART_BASE + 0x5900;

// Frame f lies at 8f from 0x5A00 and animation header a at 16a from 0x5B00, with one pointer each
// in the two tables. Animation 1, for example, has its header at 0x5B10 and lists frames 2 and 3.
// A header fills 14 of its 16 bytes, so a third entry would run into the next one, and 2a + 1 must
// stay below MAP_GMK_FRAME_COUNT.
void PutKindOwnTables(SyntheticCart& cart) {
    uint32_t frame = MAP_GMK_ART_BASE + 0x5A00, header = MAP_GMK_ART_BASE + 0x5B00;
    for (uint32_t f = 0; f < MAP_GMK_FRAME_COUNT; f++, frame += 8) {
        cart.Put32(kOwnFrames + 4 * f, frame);
        cart.PutSpriteFrame(frame, {{-8, -16, 0, 1, 0}});
    }
    for (uint32_t a = 0; a < MAP_GMK_ANIM_COUNT; a++, header += 16) {
        cart.Put32(kOwnAnims + 4 * a, header);
        cart.Put16(header, 8);
        cart.Put16(header + 2, 16);
        cart.Put16(header + 4, 2);
        for (uint16_t i = 0; i < 2; i++) {
            cart.Put16(header + 6 + 4 * i, uint16_t(2 * a + i));
            cart.Put16(header + 8 + 4 * i, 2);
        }
    }
}

// The decorations, the chest and the barrel show the frames of their kind
// row's own tables, at rest, struck and afterwards.
TEST_F(GmkTaskTest, GimmicksAnimateFromTheirKindsOwnTables) {
    struct Case {
        const char* name;
        const MapGmkDef* def;
        u16 flags;
    };
    const Case cases[] = {
        {"Task_MapGmk00", &gMapGmkDefs[0], 0},
        {"GP00 (shared tiles)", &gMapGmkDefs[4], 0},
        {"GP02", &gMapGmkDefs[6], 0},
        {"GP04", &gMapGmkDefs[24], 0},
        {"GP08 with its overlay", &gMapGmkDefs[22], 0},
        {"chest", &gMapGmk01Def, 0},
        {"chest opened", &gMapGmk01Def, GMK_FLAG_USED},
        {"barrel", &gMapGmkBarrelDef, 0},
    };
    std::vector<const u16*> own;
    for (u32 f = 0; f < MAP_GMK_FRAME_COUNT; f++)
        own.push_back(GBA_PTR(const u16, *GBA_PTR(const u32, kOwnFrames + 4 * f)));
    // Frames are matched by address, so a frame of the same shape from another table, or a
    // placeholder, does not pass.
    auto isOwn = [&](const u16* gfx) { return std::find(own.begin(), own.end(), gfx) != own.end(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MapGmkBeginPlacements());
        roomState.flags = 0;
        static MapGmkDef def;  // placements keep 32-bit pointers: not on the stack
        // The one static definition is overwritten in each pass. That works because FreshPools has
        // ended the previous pass's tasks and the placement list has been started anew before the
        // copy.
        def = *c.def;
        def.gfxTable = kOwnFrames;
        def.anims = kOwnAnims;
        MapGmkPlacement* p = Place(&def, c.flags);
        MapGmkWork* w = Create(p);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->gfx.get(), nullptr) << "nothing to draw";
        EXPECT_TRUE(isOwn(w->gfx)) << "at rest";
        RandomScript script({9999, 0, 0, 0});  // a barrel breaks without its enemy
        Strike(w->obj);
        Stand(w->collider, true);
        for (int i = 0; i < 30; i++) {
            Run(1);
            Stand(w->collider, false);
            // A gimmick may show nothing for a while, so a null frame is passed over here; at
            // rest, before the strike, it was required to be there.
            if (w->gfx) {
                EXPECT_TRUE(isOwn(w->gfx)) << "frame " << i;
            }
            if (w->gfx2) {
                EXPECT_TRUE(isOwn(w->gfx2)) << "overlay, frame " << i;
            }
        }
        FreshPools();
    }
}

// The enemy of a trapped chest wears the field sprite set of world 2's flyer
// there and the small flyer's elsewhere; the barrel's enemy its own kind's.
TEST_F(GmkTaskTest, TheChestsAndTheBarrelsEnemiesWearTheirSpriteSets) {
    struct Case {
        const char* name;
        const MapGmkDef* def;
        u8 world;
        const AnimDef* set;
        u32 palette, tileBytes;
    };
    const Case cases[] = {
        {"chest, world 2", &gMapGmk01Def, 2, &sMapEnm04AnimDefs[0][0], MAP_ENM04_PALETTE, 1088},
        {"chest, world 5", &gMapGmk01Def, 5, &sMapEnm01AnimDefs[0][0], MAP_ENM01_PALETTE, 544},
        {"barrel", &gMapGmkBarrelDef, 1, &sEmy21Def.animDef[0], sEmy21Def.palette, 1824},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MapGmkBeginPlacements());
        gMapFloorState.world = c.world;
        roomState.flags = 0;
        const bool chest = c.def == &gMapGmk01Def;
        MapGmkWork* w = Create(Place(c.def, chest ? GMK_FLAG_HAS_ENEMY : 0));
        // A roll of 0 lies below the barrel's limit of 1500, so its enemy is certain; the chest's
        // enemy comes from GMK_FLAG_HAS_ENEMY instead.
        RandomScript script({0, 0, 0});  // the barrel's enemy comes out
        Strike(w->obj);
        Run(2);
        MapGmkEnmWork* e = nullptr;
        for (Task* t = static_cast<Task*>(ListPoolFirst(&fieldState.tasks.head)); t;
             t = static_cast<Task*>(ListPoolNext(&t->node)))
            if (std::string(t->desc->name) == (chest ? "Task_MapGmkEnm" : "Task_MapGmkSpider"))
                e = static_cast<MapGmkEnmWork*>(t->work.get());
        ASSERT_NE(e, nullptr) << "no enemy";
        EXPECT_EQ(e->anim.anims.get(), c.set->anims);
        EXPECT_EQ(e->anim.gfxTable.get(), c.set->gfxTable);
        ASSERT_NE(e->tiles.get(), nullptr);
        EXPECT_EQ(static_cast<const void*>(e->tiles->src.get()), c.set->tiles);
        // A 16-colour tile takes 32 bytes, so the expected sizes are whole tile counts: 1088 is 34
        // tiles, 544 is 17 and 1824 is 57.
        EXPECT_EQ(e->tiles->count * 32u, c.tileBytes);
        ASSERT_NE(e->palette.get(), nullptr);
        EXPECT_EQ(static_cast<const void*>(e->palette->src.get()), GBA_PTR(const void, c.palette));
        TaskPoolDestroy(&fieldState.tasks);
        TaskPoolInit(&fieldState.tasks, 50);
    }
}

// The five kinds with definitions of their own are gathered with both definition arrays, so a kind
// added to either array is covered without a change here; a new standalone definition has to be
// added to the list.
TEST_F(GmkTaskTest, EveryKindsFramesFitItsTiles) {
    std::vector<const MapGmkDef*> defs = {&gMapGmk01Def, &gMapGmkBarrelDef, &gMapGmk04Def, &gMapGmk05Def,
                                          &gMapGmk06Def};
    for (const MapGmkDef& d : gMapGmkDefs) defs.push_back(&d);
    for (const MapGmkDef& d : gWorldMapGmkDefs) defs.push_back(&d);
    for (const MapGmkDef* d : defs) {
        for (u32 f = 0; f < MAP_GMK_FRAME_COUNT; f++) {
            // Both addresses are asserted before they are read, the table entry as 4 aligned bytes
            // and the frame as 2, so a bad pointer stops the test with a message instead of a
            // stray read.
            ASSERT_TRUE(IsRomAddress(d->gfxTable + 4 * f, 4, 4));
            const u32 frame = *GBA_PTR(const u32, d->gfxTable + 4 * f);
            ASSERT_TRUE(IsRomAddress(frame, 2, 2));
            EXPECT_LE(GetSpriteTileBytes(GBA_PTR(const u16, frame)), d->tilesSize)
                << "tiles at " << std::hex << d->tiles << ", frame " << std::dec << f;
        }
    }
}

}  // namespace
