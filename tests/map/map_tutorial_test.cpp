// The field tutorial in a floor-only room with the player's body
// (enm_fixture.h): when it starts, the barrel's fall, the prize gate and how
// the enemy lesson starts the tutorial battle.
#include <gtest/gtest.h>

#include <string>

#include "enm_fixture.h"
#include "synthetic_cart.h"
#include "sprite.h"
#include "map/map_gmk.h"
#include "map_fixture.h"
#include "gmk_cart.h"
#include "frame_wait.h"
#include "gba/io_reg.h"
#include "key.h"
#include "map/map_tutorial.h"
#include "msg/msgwin.h"

namespace {

// Plays the field tutorial frame by frame and checks the state, flags and object each stage
// leaves. Start creates the tutorial task, whose update pointer is its current state, and Frame
// runs the tasks and then the colliders. The barrel lesson goes from its message through fall,
// strike and break to the enemy lesson, which ends by requesting the tutorial battle.
// CloseMessage, Strike and EnemyReady carry a test from stage to stage. The pointer w leads into
// the task's work, so it holds only until the pool is destroyed.
void SetKeys(u16 keys) {
    // The GBA key register reads 0 for a pressed key, hence the inversion.
    REG_KEYINPUT = u16(~keys & KEYS_MASK);
    UpdateKeyState();
}

struct TutorialTest : EnemyTest {
    MapTutorialWork* w = nullptr;
    void SetUp() override {
        EnemyTest::SetUp();
        TaskPoolInit(&fieldState.tasks, 8);
        gMessageWindowOpen = 0;
        gGameState.progression.tutorialFlags = TUTORIAL_FLAG_SAVE_POINT;
        fieldState.x = 0;
        fieldState.y = 0;
    }
    void TearDown() override {
        TaskPoolDestroy(&fieldState.tasks);
        gMessageWindowOpen = 0;
        EnemyTest::TearDown();
    }
    // Creating the task already reads the tutorial flags to choose the first lesson, so a test
    // sets them before this call.
    void Start() {
        Task* t = TaskCreate(&fieldState.tasks, &gTaskDescMapTutorial, nullptr);
        ASSERT_NE(t, nullptr);
        w = static_cast<MapTutorialWork*>(t->work.get());
    }
    void Frame() {
        // Tasks run before the colliders, so a contact found in this frame can reach the tasks
        // only in the next. Clearing attackActive last limits an attack to one frame.
        TaskPoolUpdate(&fieldState.tasks);
        ColliderUpdateAll();
        roomState.attackActive = 0;
    }
    MapTutorialState* State() const { return w->update.get(); }
    // The player reads the message and closes its window with A.
    void CloseMessage() {
        ASSERT_TRUE(IsMessageWindowOpen());
        int n = 0;
        RunFramesWhile([&] { return IsMessageWindowOpen() || ListPoolFirst(&w->tasks.head); },
                       [&] {
                           // A is down on frames 0, 4, 8 and so on and up for the three between,
                           // so each press is a new one and not a held key.
                           SetKeys((n++ % 4) == 0 ? A_BUTTON : 0);
                           Frame();
                       },
                       2000, "the message window");
        SetKeys(0);
    }
    // The player's attack box on the lesson's object this frame.
    void Strike() {
        // Centres the attack on the object itself, so it hits wherever the lesson put it. Only the
        // tasks run here, without Frame's collider update.
        const FldPos& p = w->obj.fieldPosition;
        roomState.attackActive = 1;
        roomState.attackX = p.x;
        roomState.attackY = p.y;
        roomState.attackZ = p.z;
        TaskPoolUpdate(&fieldState.tasks);
        roomState.attackActive = 0;
    }
    // From a room after the barrel lesson to the enemy waiting for the player.
    void EnemyReady() {
        // With the barrel lesson marked as done, Start goes straight to the enemy.
        gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_MAP_BARREL;
        Start();
        RunFramesWhile([&] { return State() != MapTutorialWaitEnemyMessage; }, [&] { Frame(); }, 100,
                       "the enemy's appearing");
        CloseMessage();
        ASSERT_EQ(State(), MapTutorialEnemyUpdate);
    }
};

TEST_F(TutorialTest, WaitsForTheSavePointLessonTheLockOnAndTheMenus) {
    static FldObj target{};  // the lock-on field is a 32-bit pointer
    struct Case {
        const char* what;
        u16 tutorialFlags;
        FldObj* lockon;
        u32 fieldFlags, roomFlags;
    } const cases[] = {
        {"save-point lesson not done", 0, nullptr, 0, 0},
        {"a lock-on target", TUTORIAL_FLAG_SAVE_POINT, &target, 0, 0},
        {"pause menu open", TUTORIAL_FLAG_SAVE_POINT, nullptr, FIELD_FLAG_MENU_OPEN, 0},
        {"save menu open", TUTORIAL_FLAG_SAVE_POINT, nullptr, 0, ROOM_FLAG_SAVE_MENU_OPEN},
    };
    // Each case has one obstacle, and ten frames must not get past it. Clearing it then has to
    // open the lesson within a single frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gGameState.progression.tutorialFlags = c.tutorialFlags;
        fieldState.lockonTarget = c.lockon;
        fieldState.flags = c.fieldFlags;
        roomState.flags = c.roomFlags;
        Start();
        EXPECT_TRUE(roomState.flags & ROOM_FLAG_NO_RANDOM_PRIZE);
        for (int i = 0; i < 10; i++) Frame();
        EXPECT_EQ(State(), MapTutorialWaitStart);
        EXPECT_FALSE(IsMessageWindowOpen());
        EXPECT_FALSE(roomState.flags & ROOM_FLAG_TUTORIAL_ACTIVE);
        // Once nothing blocks it, the barrel lesson opens with its message.
        gGameState.progression.tutorialFlags = TUTORIAL_FLAG_SAVE_POINT;
        fieldState.lockonTarget = nullptr;
        fieldState.flags = 0;
        roomState.flags = 0;
        Frame();
        EXPECT_EQ(State(), MapTutorialDropBarrel);
        EXPECT_TRUE(IsMessageWindowOpen());
        EXPECT_TRUE(roomState.flags & ROOM_FLAG_TUTORIAL_ACTIVE);
        EXPECT_TRUE(fieldState.flags & FIELD_FLAG_FREEZE_PLAYER);
        TaskPoolDestroy(&fieldState.tasks);
        // Gives the next case an empty pool, and TearDown one to destroy.
        TaskPoolInit(&fieldState.tasks, 8);
        gMessageWindowOpen = 0;
    }
}

// From 160 pixels up at speed 2, gaining 56 a frame, the 38th step is the
// first that would pass the floor (z = -40960 + 30n + 28n^2 > 0).
TEST_F(TutorialTest, TheBarrelLandsOnTheFirstFrameThatWouldPassTheFloor) {
    Start();
    Frame();
    CloseMessage();
    ASSERT_EQ(State(), MapTutorialBarrelFall);
    const FldPos& p = w->obj.fieldPosition;
    // z grows downward, so the height above the floor is ground minus z.
    EXPECT_EQ(p.ground - p.z, MAP_TUTORIAL_DROP_HEIGHT);
    int frames = 0;
    while (State() == MapTutorialBarrelFall && frames < 100) {
        EXPECT_TRUE(fieldState.flags & FIELD_FLAG_FREEZE_PLAYER);
        EXPECT_LT(p.z, p.ground);
        Frame();
        frames++;
    }
    // The height is 160 * 256 = 40960. Step 37 reaches -40960 + 1110 + 38332 = -1518, still above
    // the floor, and step 38 would reach +612. The landing frame sets z to the ground instead and
    // clears the speed.
    EXPECT_EQ(frames, 38);
    EXPECT_EQ(p.z, p.ground);
    EXPECT_EQ(w->obj.speed, 0);
    EXPECT_EQ(w->shadowVisible, 0);
    EXPECT_FALSE(fieldState.flags & FIELD_FLAG_FREEZE_PLAYER) << "the player moves from the landing frame";
    EXPECT_EQ(State(), MapTutorialWaitBarrelHit);
}

TEST_F(TutorialTest, NoRandomPrizeUntilTheBarrelBreaks) {
    Start();
    Frame();
    CloseMessage();
    RunFramesWhile([&] { return State() == MapTutorialBarrelFall; }, [&] { Frame(); }, 100, "the barrel's fall");
    // Waiting alone must not lift the ban on random prizes; the strike lifts it in its own frame.
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_TRUE(roomState.flags & ROOM_FLAG_NO_RANDOM_PRIZE);
    Strike();
    EXPECT_EQ(State(), MapTutorialBarrelBreak);
    EXPECT_FALSE(roomState.flags & ROOM_FLAG_NO_RANDOM_PRIZE);
    // A prize card still out holds the next lesson back.
    roomState.flags |= ROOM_FLAG_PRIZE_CARD_ACTIVE;
    RunFramesWhile([&] { return State() == MapTutorialBarrelBreak; }, [&] { Frame(); }, 100, "the barrel's break");
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_EQ(State(), MapTutorialWaitPrizeCard);
    roomState.flags &= ~u32(ROOM_FLAG_PRIZE_CARD_ACTIVE);
    Frame();
    EXPECT_EQ(State(), MapTutorialSpawnEnemy);
    EXPECT_TRUE(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_MAP_BARREL);
    EXPECT_TRUE(IsMessageWindowOpen());
}

TEST_F(TutorialTest, ARoomAfterTheBarrelLessonStartsWithTheEnemy) {
    gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_MAP_BARREL;
    Start();
    // Checked before the first Frame: creating the task has already chosen the enemy lesson and
    // frozen the player.
    EXPECT_EQ(State(), MapTutorialSpawnEnemy);
    EXPECT_TRUE(fieldState.flags & FIELD_FLAG_FREEZE_PLAYER);
    Frame();
    EXPECT_EQ(State(), MapTutorialEnemyAppear);
    EXPECT_EQ(w->obj.fieldPosition.z, w->obj.fieldPosition.ground);
}

TEST_F(TutorialTest, AStrikeStartsTheBattleWithFirstStrikeATouchWithout) {
    for (bool strike : {true, false}) {
        SCOPED_TRACE(strike ? "strike" : "touch");
        // Without these resets the touch pass would begin with the first-strike and start-battle
        // flags of the strike pass still set.
        gGameState.flags = 0;
        roomState.flags = 0;
        EnemyReady();
        EXPECT_FALSE(fieldState.flags & FIELD_FLAG_FREEZE_PLAYER);
        if (strike) {
            Strike();
            EXPECT_TRUE(roomState.flags & ROOM_FLAG_ENEMY_STRUCK);
            RunFramesWhile([&] { return !(roomState.flags & ROOM_FLAG_START_BATTLE); }, [&] { Frame(); }, 100,
                           "the enemy's hit");
        } else {
            const FldPos& p = w->obj.fieldPosition;
            // Field positions have 8 fraction bits, so x and y are shifted down to pixels, while
            // the ground height is passed unshifted.
            PlacePlayer(p.x >> 8, p.y >> 8, p.ground);
            // The first frame's collider update is the first to see the player here, and the
            // second frame's tasks are the first that can act on it.
            Frame();
            Frame();
        }
        EXPECT_TRUE(roomState.flags & ROOM_FLAG_START_BATTLE);
        EXPECT_EQ(roomState.battleId, MAP_TUTORIAL_BATTLE);
        EXPECT_FALSE(roomState.flags & ROOM_FLAG_TUTORIAL_ACTIVE);
        EXPECT_TRUE(fieldState.flags & FIELD_FLAG_FREEZE_ENEMIES);
        EXPECT_EQ((gGameState.flags & GAME_FLAG_FIRST_STRIKE) != 0, strike);
        TaskPoolDestroy(&fieldState.tasks);
        TaskPoolInit(&fieldState.tasks, 8);
        // The battle start left the enemies frozen, which must not carry over into the next pass.
        fieldState.flags = 0;
        PlacePlayer(320, 112);
    }
}

// The barrel is the room gimmicks' barrel: its tiles, palette and
// animations; it idles while it falls and plays its break when struck.
struct TutorialBarrelArt : TutorialTest {
    // GoogleTest runs this once before the suite. It hides any function of this name in a base
    // fixture, so it has to put the field and floor data on the cart itself, along with the
    // gimmick art.
    static void SetUpTestSuite() {
        SyntheticCart cart;
        PutFieldCart(cart);
        PutGeneratorFloor(cart, kMapTestLinks);
        PutGmkArt(cart);
        cart.LoadIntoRom();
    }
};

TEST_F(TutorialBarrelArt, TheBarrelIsTheRoomGimmicksBarrel) {
    Start();
    Frame();
    CloseMessage();
    ASSERT_EQ(State(), MapTutorialBarrelFall);
    ASSERT_NE(w->tiles.get(), nullptr);
    ASSERT_NE(w->palette.get(), nullptr);
    // Comparing source addresses shows that the lesson uses the gimmick's own art and not a copy
    // that looks the same.
    EXPECT_EQ(GbaAddr(w->tiles->src.get()), gMapGmkBarrelDef.tiles);
    EXPECT_EQ(GbaAddr(w->palette->src.get()), gMapGmkBarrelDef.palette);
    // Empties the sprite list so that the search below sees only what this draw adds.
    gSpriteWork->entryCount = 0;
    TaskPoolDraw(&fieldState.tasks);
    const SpriteEntry* drawn = nullptr;
    for (u32 i = 0; i < gSpriteWork->entryCount; i++)
        if (gSpriteWork->entries[i].tiles.get() == w->tiles.get()) drawn = &gSpriteWork->entries[i];
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->sprite.get(), w->gfx.get());
    EXPECT_EQ(w->anim.animId, 0);
    RunFramesWhile([&] { return State() == MapTutorialBarrelFall; }, [&] { Frame(); }, 100, "the barrel's fall");
    Strike();
    EXPECT_EQ(w->anim.animId, 1) << "the break";
    int frames = 0;
    RunFramesWhile([&] { return State() == MapTutorialBarrelBreak; }, [&] { Frame(), frames++; }, 100,
                   "the barrel's break");
    EXPECT_GT(frames, 1) << "the break plays before the lesson goes on";
}

}  // namespace
