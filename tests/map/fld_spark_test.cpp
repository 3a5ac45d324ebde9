// The field's name banner, hit spark and talk bubble.
#include "btl_recorders.h"
#include "engine_regs.h"
#include "enm_fixture.h"
#include "gba/io_reg.h"
#include "map/fld_spark.h"

namespace {

// Static, below 4 GiB: the effects keep a 32-bit pointer to their object.
FldObj gObj;

// Positions are in 1/256 pixel. With the camera at (16, 8) and the object at (100, 80) raised by
// 10, the object's screen point is x 100 - 16 = 84, y 80 - 10 - 8 = 62, from which the tests
// derive their expected values.
struct FieldEffectTest : EnemyTest {
    TaskPool pool{};
    FldObj& obj = gObj;
    void SetUp() override {
        EnemyTest::SetUp();
        // The object is static and shared by the tests, so a height set by an earlier one must be
        // cleared here.
        obj = FldObj{};
        TaskPoolInit(&pool, 2);
        fieldState.x = 16 * 256;
        fieldState.y = 8 * 256;
        obj.fieldPosition = {100 * 256, 80 * 256, -10 * 256, 0};
    }
    void TearDown() override {
        TaskPoolDestroy(&pool);
        EnemyTest::TearDown();
    }
    SpriteDraw DrawOnce() {
        SpriteDrawRecorder rec;
        TaskPoolDraw(&pool);
        // A non-fatal check, so the empty case still needs the default draw below instead of an
        // out-of-range index.
        EXPECT_EQ(rec.draws.size(), 1u);
        return rec.draws.empty() ? SpriteDraw{} : rec.draws[0];
    }
};

TEST_F(FieldEffectTest, SparkRisesWithTheObjectUpTo32Pixels) {
    // The heights straddle the cap: 20 gives y 62 - 20 = 42, while 32, 33 and 56 all give 30.
    for (s16 height : {s16(0), s16(20), s16(32), s16(33), s16(56)}) {
        SCOPED_TRACE(height);
        obj.height = height;
        Task* t = TaskCreate(&pool, &gTaskDescMapSpark, &obj);
        ASSERT_NE(t, nullptr);
        SpriteDraw d = DrawOnce();
        EXPECT_EQ(d.x, 100 - 16);
        EXPECT_EQ(d.y, 80 - 10 - std::min<s16>(height, 32) - 8);
        // Without this the next pass would record two draws and fail DrawOnce.
        TaskDestroy(&pool, t);
    }
}

TEST_F(FieldEffectTest, SparkEndsAfterPlayingOnce) {
    TaskCreate(&pool, &gTaskDescMapSpark, &obj);
    int frames = 0;
    // The frame limit turns a spark that never ends into a failed count instead of a hang.
    while (ListPoolFirst(&pool.head) && frames < 100) {
        TaskPoolUpdate(&pool);
        frames++;
    }
    EXPECT_EQ(frames, 12) << "three frames of four";
}

TEST_F(FieldEffectTest, TalkBubbleSitsOnThePlayersSide) {
    obj.height = 40;
    TaskCreate(&pool, &gTaskDescMapTalk, &obj);
    struct Case {
        s32 playerX;
        u8 side;
        // A player at exactly the object's x, 100, counts as side 1; 99 is still side 0.
        s16 x;
    } cases[] = {
        {60, 0, 100 - 16 - 16 + 32}, {99, 0, 100 - 16 - 16 + 32}, {100, 1, 100 - 16 - 16}, {180, 1, 100 - 16 - 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        PlacePlayer(c.playerX, 80);
        // One bubble lives through all the cases, so the update has to choose the side again after
        // each move of the player.
        TaskPoolUpdate(&pool);
        MapTalkWork* w = static_cast<MapTalkWork*>(static_cast<Task*>(ListPoolFirst(&pool.head))->work.get());
        EXPECT_EQ(w->side, c.side);
        EXPECT_EQ(w->anim.animId, 2 + c.side);
        SpriteDraw d = DrawOnce();
        EXPECT_EQ(d.x, c.x);
        // The full height of 40 counts here, giving y 22; the spark's cap of 32 does not apply.
        EXPECT_EQ(d.y, 80 - 10 - 8 - 40);
    }
}

TEST_F(FieldEffectTest, BannerClosedDuringRoomCreationLeavesBg0On) {
    static const u8 kName[] = "Hall";
    for (bool creating : {false, true}) {
        SCOPED_TRACE(creating);
        gDispCnt = 0;
        Task* t = TaskCreate(&pool, &gTaskDescMapMsg, kName);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(gDispCnt & DISPCNT_BG0_ON);
        // Set only after the banner exists, so the flag can affect just its closing.
        fieldState.flags = creating ? u32(FIELD_FLAG_ROOM_CREATE) : 0u;
        TaskDestroy(&pool, t);
        EXPECT_EQ((gDispCnt & DISPCNT_BG0_ON) != 0, creating);
        fieldState.flags = 0;
    }
}

TEST_F(FieldEffectTest, SecondBannerEndsAfter120Frames) {
    static const u8 kName[] = "Hall";
    TaskCreate(&pool, &gTaskDescMapMsg2, kName);
    int frames = 0;
    while (ListPoolFirst(&pool.head) && frames < 500) {
        TaskPoolUpdate(&pool);
        frames++;
    }
    EXPECT_EQ(frames, 120);
}

}  // namespace
