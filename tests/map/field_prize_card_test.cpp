// The prize card thrown onto the field: its throw, its bounces on the field's
// ground and walls, the pickup after 20 frames and the card it gives.
#include <gtest/gtest.h>

#include <algorithm>

#include "btl/btl_collider.h"
#include "btl/prize_card.h"
#include "card/card_collection.h"
#include "fld_fixture.h"
#include "gamestate_fixture.h"
#include "engine_regs.h"
#include "map/field_prize_card.h"
#include "map/fld_spark.h"
#include "player_progression.h"
#include "port/bot.h"
#include "random.h"

namespace {

// Game memory (below 4 GiB), as the tasks and colliders keep 32-bit pointers.
TaskPool pool;
Collider player;

struct FieldPrizeCard : FieldTest {
    void SetUp() override {
        FieldTest::SetUp();
        MakeGrid(6, 6);
        for (s16 y = 0; y < 6; y++)
            for (s16 x = 0; x < 6; x++) SetCell(x, y, MAP_CELL_TYPE_FLOOR, 0, 0);
        ColliderPoolsInit();
        pool = TaskPool{};
        player = Collider{};
        TaskPoolInit(&pool, 2);
        // The player's collider is off until a test moves it onto the card.
        ColliderInit(&player, COLLIDER_TYPE_PLAYER, 4, 32);
        ColliderSetDisabled(&player, 1);
    }
    void TearDown() override {
        TaskPoolDestroy(&pool);
        ColliderUnregister(&player);
        FieldTest::TearDown();
    }
    static PrizeCardWork* Work(Task* t) { return static_cast<PrizeCardWork*>(t->work.get()); }
    void Frame() {
        TaskPoolUpdate(&pool);
        ColliderUpdateAll();
    }
    // Card `id` spawned still at (x, y) with the player standing on it,
    // run until it is taken (at most 30 frames).
    Task* SpawnTaken(s32 x, s32 y, u16 id) {
        Task* t = SpawnFieldPrizeCard(&pool, x, y, 0, id);
        Work(t)->speed = 0;
        ColliderSetPosition(&player, x, y, 0);
        ColliderSetDisabled(&player, 0);
        for (int f = 0; f < 30 && !Work(t)->collected; f++) Frame();
        return t;
    }
};

constexpr s32 kX = 96 << 8, kY = 48 << 8;

TEST_F(FieldPrizeCard, IsThrownAndBouncesOnTheGround) {
    for (u32 seed = 1; seed <= 8; seed++) {
        SCOPED_TRACE(seed);
        SeedRandom(seed);
        Task* t = SpawnFieldPrizeCard(&pool, kX, kY, -(16 << 8), 12);
        ASSERT_NE(t, nullptr);
        PrizeCardWork* w = Work(t);
        EXPECT_GE(w->vz, -896);
        EXPECT_LE(w->vz, -768);
        EXPECT_GE(w->speed, 128);
        EXPECT_LE(w->speed, 256);
        EXPECT_EQ(w->scale, 128);
        EXPECT_EQ(w->collider.radius, 30 << 8);
        EXPECT_EQ(w->groundZ, 0);
        s32 lowest = w->posZ;
        bool bounced = false;
        for (int f = 0; f < 120; f++) {
            const s32 vz = w->vz;
            Frame();
            lowest = std::max(lowest, w->posZ);
            if (vz > 0 && w->vz < 0) {
                bounced = true;
                EXPECT_LE(w->vz, -512);  // at least 512 upward
                EXPECT_EQ(w->posZ, -(8 << 8));
            }
        }
        EXPECT_TRUE(bounced);
        EXPECT_LE(lowest, 8 << 8);  // never more than 8 px below the ground
        EXPECT_FALSE(w->collected);
        TaskDestroy(&pool, t);
    }
}

TEST_F(FieldPrizeCard, TheRoomsEdgeTurnsItBack) {
    // A row of high walls above the card: it never crosses into them.
    for (s16 x = 0; x < 6; x++) SetCell(x, 0, MAP_CELL_TYPE_BACK_WALL_FACE, -(64 << 8), 0);
    SeedRandom(3);
    Task* t = SpawnFieldPrizeCard(&pool, kX, kY, 0, 12);
    PrizeCardWork* w = Work(t);
    w->moveAngle = 0;  // straight up the screen, toward the wall
    w->speed = 256;
    for (int f = 0; f < 60; f++) {
        Frame();
        EXPECT_GE(w->posY, 16 << 8) << f;
    }
    EXPECT_NE(w->moveAngle, 0);
}

// The automatic player walks to the card: each frame it is told, in pixels,
// the card's point on the floor's plane and the floor's height under it (the
// card itself hovers above that floor).
TEST_F(FieldPrizeCard, TellsTheAutomaticPlayerItsPointAndFloor) {
    for (s16 y = 0; y < 6; y++)
        for (s16 x = 0; x < 6; x++) SetCell(x, y, MAP_CELL_TYPE_FLOOR, 16 << 8, 16 << 8);
    SeedRandom(5);
    Task* t = SpawnFieldPrizeCard(&pool, kX, kY, 0, 12);
    PrizeCardWork* w = Work(t);
    for (int f = 0; f < 40; f++) {
        const s32 x = w->posX, y = w->posY;
        Frame();
        const PortBotRecords* rec = PortBotGetRecords();
        EXPECT_EQ(rec->prizeX, x >> 8) << f;
        EXPECT_EQ(rec->prizeY, y >> 8) << f;
        EXPECT_EQ(rec->prizeZ, 16) << f;
    }
    EXPECT_LT(w->posZ, 16 << 8) << "the card hovers above its floor";
}

TEST_F(FieldPrizeCard, IsPickedUpAfter20FramesAndGivesItsCard) {
    struct Case {
        u16 cardId;
        bool obtained;
    };
    for (const Case& c : {Case{12, true}, Case{449, true}, Case{450, false}}) {
        SCOPED_TRACE(c.cardId);
        InitPlayerProgression();
        EmptyCardsAndDecks();
        Task* t = SpawnFieldPrizeCard(&pool, kX, kY, 0, c.cardId);
        PrizeCardWork* w = Work(t);
        w->speed = 0;
        ColliderSetPosition(&player, kX, kY, 0);
        ColliderSetDisabled(&player, 0);
        for (int f = 0; f < 20; f++) Frame();
        EXPECT_FALSE(w->collected) << "pickable before 20 frames";
        for (int f = 0; f < 3 && !w->collected; f++) Frame();
        ASSERT_TRUE(w->collected);
        EXPECT_EQ(bool(CollectionHasCard(c.cardId)), c.obtained);
        // Then it flies to the screen's centre and shows there.
        for (int f = 0; f < 200 && w->holdTimer == 0; f++) Frame();
        EXPECT_NEAR(w->posX >> 8, 120, 8);
        EXPECT_NEAR(w->posY >> 8, 80, 8);
        ColliderSetDisabled(&player, 1);
        TaskDestroy(&pool, t);
    }
}

// At the screen's centre its name shows in the field's own banner (BG0 and a
// text line), which lives in the card's pool and goes with the card.
TEST_F(FieldPrizeCard, ShowsItsNameInTheFieldsBanner) {
    Task* t = SpawnTaken(kX, kY, 12);
    PrizeCardWork* w = Work(t);
    ASSERT_TRUE(w->collected);
    for (int f = 0; f < 200 && w->holdTimer == 0; f++) Frame();
    ASSERT_GT(w->holdTimer, 0);
    const Task* banner = static_cast<const Task*>(ListPoolFirst(&w->tasks.head));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->desc.get(), &gTaskDescMapMsg);
    const auto* m = static_cast<const MapMsgWork*>(banner->work.get());
    EXPECT_EQ(m->textX, (240 - GetTextSlotsWidth(m->textSlots, m->textSlotCount)) / 2);
    EXPECT_TRUE(gDispCnt & DISPCNT_BG0_ON) << "the banner's picture";
    ColliderSetDisabled(&player, 1);
    TaskDestroy(&pool, t);
    EXPECT_FALSE(gDispCnt & DISPCNT_BG0_ON) << "gone with the card";
}

// After its show it shrinks an eighth of the way a frame towards the
// player's point on the screen (x, y + z from the camera) and ends once
// narrowed to 10 or less.
TEST_F(FieldPrizeCard, ShrinksIntoThePlayer) {
    Task* t = SpawnTaken(kX, kY, 12);
    PrizeCardWork* w = Work(t);
    ASSERT_TRUE(w->collected);
    ColliderSetDisabled(&player, 1);
    for (int f = 0; f < 300 && w->holdTimer < w->showFrames; f++) Frame();  // to the end of its show
    fieldState.x = 16 << 8;
    fieldState.y = 8 << 8;
    fieldState.actor.fieldPosition = {200 << 8, 150 << 8, -(20 << 8), 0};
    const s32 tx = (200 - 16) << 8, ty = (150 - 20 - 8) << 8;
    int frames = 0;
    while (IsTaskActive(t) && frames < 100) {
        const s32 x = w->posX, y = w->posY;
        const s16 scale = w->scaleX;
        Frame();
        frames++;
        if (!IsTaskActive(t)) {
            EXPECT_LE(scale - 10, 10) << "ends once 10 or less";
            break;
        }
        EXPECT_EQ(w->posX, x + ((tx - x) >> 3));
        EXPECT_EQ(w->posY, y + ((ty - y) >> 3));
        EXPECT_GT(w->scaleX, 10);
    }
    EXPECT_FALSE(IsTaskActive(t));
}

// Every card stands at the centre for 30 frames before it shrinks, a boss
// card given as a world prize too.
TEST_F(FieldPrizeCard, EveryCardShowsForThirtyFrames) {
    for (u16 id : {u16(12), u16(500)}) {
        SCOPED_TRACE(id);
        Task* t = SpawnTaken(kX, kY, id);
        PrizeCardWork* w = Work(t);
        ASSERT_TRUE(w->collected);
        ColliderSetDisabled(&player, 1);
        for (int f = 0; f < 300 && !ListPoolFirst(&w->tasks.head); f++) Frame();  // its name comes up
        int shown = 0;
        for (s16 last = w->scaleX; shown < 300; shown++) {
            Frame();
            if (w->scaleX == last - 10) break;  // shrinking
            last = w->scaleX;
        }
        EXPECT_EQ(shown, 30);
        TaskDestroy(&pool, t);
    }
}

TEST_F(FieldPrizeCard, TheRandomFormGivesAMapCardOfTheWorld) {
    gGameState.world = 1;
    SeedRandom(7);
    const u16 expected = PickPrizeMapCardForWorld(1);
    SeedRandom(7);
    Task* t = SpawnRandomFieldPrizeCard(&pool, kX, kY, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Work(t)->cardId, expected);
}

}  // namespace
