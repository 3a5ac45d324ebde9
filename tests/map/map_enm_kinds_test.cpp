// The field enemy kinds' behaviours as a table: each row sets up a small
// scene, runs frames and checks what the kind did.
#include <functional>

#include "btl_recorders.h"
#include "engine_math.h"
#include "enm_fixture.h"
#include "random_draws.h"

namespace {

// Runs each row of a table of named scenes as its own test: Runs takes the row as its parameter
// and hands the fixture to the row's function. A row places the player and enemies, sets flags or
// states by hand where needed, then steps frames. What a kind is doing is read from its update
// pointer, compared with the state functions. Scripted draws keep random turns and flights out, so
// frame counts and speeds can be exact numbers. The struct is declared ahead because the row's
// function takes the fixture while the fixture takes the row as its parameter.
struct BehaviourTest;
struct BehaviourCase {
    const char* name;
    std::function<void(BehaviourTest&)> run;
};

// Found by the test library through argument lookup; without it a failing row would be printed as
// raw bytes, since a std::function has no printed form.
void PrintTo(const BehaviourCase& c, std::ostream* os) { *os << c.name; }

struct BehaviourTest : EnemyTest, testing::WithParamInterface<BehaviourCase> {
    // The player 80 to 120 pixels from (x, y) pixels at exactly `angle`.
    void PlacePlayerAt(s32 x, s32 y, u8 angle, s32 ground = 0) {
        // A search instead of trigonometry: the first point, top row first, whose GetAngle result
        // equals the wanted one, so rounding in GetAngle cannot put a test of an exact edge one
        // step off.
        for (s32 dy = -120; dy <= 120; dy++)
            for (s32 dx = -120; dx <= 120; dx++) {
                // Distances are compared squared, 6400 to 14400 with both ends included.
                s32 d2 = dx * dx + dy * dy;
                if (d2 < 80 * 80 || d2 > 120 * 120) continue;
                if (GetAngle(x * 256, y * 256, (x + dx) * 256, (y + dy) * 256) != angle) continue;
                PlacePlayer(x + dx, y + dy, ground);
                return;
            }
        // FAIL returns from this helper alone; the caller carries on with the player where it was.
        FAIL() << "no point at angle " << int(angle);
    }
    // Compares addresses and does not read through w, so it may be asked about an enemy whose task
    // has ended.
    bool Alive(MapEnmWork* w) {
        for (MapEnmWork* e : Enemies())
            if (e == w) return true;
        return false;
    }
    static MapEnmUpdateFn* State(MapEnmWork* w) { return w->update; }
};

// Draws that are never a multiple of 20, 80 or 130: no random turn or flight.
std::vector<u16> Calm(size_t n) { return std::vector<u16>(n, 1); }

// The walker faces 45. At 69 the player is 24 off and is seen, at 70 it is 25 off and is not. With
// the player dead ahead at 45 but on ground 4096, the height alone decides. A walker that spots
// the player turns to it in the same frame.
void SpotCone(BehaviourTest& t, u8 playerAngle, s32 playerGround, bool spots) {
    MapEnmWork* w = t.Create(0, 200, 100, 0, 45, MapEnm00Idle);
    t.PlacePlayerAt(200, 100, playerAngle, playerGround);
    RandomScript calm(Calm(4));
    t.Frame();
    EXPECT_EQ(BehaviourTest::State(w), spots ? MapEnm00Chase : MapEnm00Idle);
    EXPECT_EQ(w->obj.angle, spots ? playerAngle : 45);
}

// Highest speed over `frames` frames of a walker chasing a far player straight ahead.
s32 ChaseTopSpeed(BehaviourTest& t, u8 roomType) {
    t.SetRoomType(roomType, 3);
    t.PlacePlayer(200, 20);
    MapEnmWork* w = t.Create(0, 200, 140, 0, 0, MapEnm00Chase);
    s32 top = 0;
    RandomScript calm(Calm(400));
    // Alive is asked before each frame, so the loop stops stepping once the walker has ended.
    for (int i = 0; i < 60 && t.Alive(w); i++) {
        t.Frame();
        top = std::max(top, w->obj.speed);
    }
    EXPECT_EQ(BehaviourTest::State(w), MapEnm00Chase);
    return top;
}

// Frames a flight lasts and its top speed.
void Flight(BehaviourTest& t, u8 roomType, int frames, s32 cap) {
    t.SetRoomType(roomType, 3);
    t.PlacePlayer(300, 40);
    MapEnmWork* w = t.Create(1, 200, 120, -32 * 256);
    w->update = MapEnm01Fly;
    w->targetX = 240 * 256, w->targetY = 120 * 256, w->targetZ = -32 * 256;
    s32 top = 0;
    int n = 0;
    // The bound of 1000 turns a flight that does not end into a wrong count instead of a hang.
    while (BehaviourTest::State(w) == MapEnm01Fly && n < 1000) {
        // Four new draws a frame, so the script need not be sized for a flight of 322 frames.
        RandomScript calm(Calm(4));
        t.Frame();
        top = std::max(top, w->obj.speed);
        n++;
    }
    EXPECT_EQ(n, frames);
    EXPECT_EQ(top, cap);
}

const BehaviourCase kCases[] = {
    {"SpotConeEdgeInside", [](BehaviourTest& t) { SpotCone(t, 69, 0, true); }},
    {"SpotConeEdgeOutside", [](BehaviourTest& t) { SpotCone(t, 70, 0, false); }},
    {"SpotConeOtherLevelNever", [](BehaviourTest& t) { SpotCone(t, 45, 4096, false); }},
    {"ChaseCapOrdinary", [](BehaviourTest& t) { EXPECT_EQ(ChaseTopSpeed(t, 1), 384); }},
    {"ChaseCapSlowRoom", [](BehaviourTest& t) { EXPECT_EQ(ChaseTopSpeed(t, ROOM_TYPE_SLOW_ENEMIES), 76); }},
    {"FlightOrdinary", [](BehaviourTest& t) { Flight(t, 1, 66, 384); }},
    {"FlightSlowRoom", [](BehaviourTest& t) { Flight(t, ROOM_TYPE_SLOW_ENEMIES, 322, 76); }},
    {"WalkerVanishesAtItsFloorsEdge",
     [](BehaviourTest& t) {
         // Columns 12 to 19 get a floor 32 pixels lower, as z grows downwards. The edge is at 12 *
         // 32 = 384 pixels, 14 to the right of the walker, which faces right at 64.
         for (s16 y = 0; y < 14; y++)
             for (s16 x = 12; x < 20; x++) t.SetCell(x, y, MAP_CELL_TYPE_FLOOR, 8192, 8192);
         // Moves the view along: seen from 0, a walker at 370 would be beyond the 264 pixels at
         // which walkers end.
         t.fieldState.x = 200 * 256;
         t.PlacePlayer(220, 20);
         MapEnmWork* w = t.Create(0, 370, 100, 0, 64, MapEnm00Wander);
         RandomScript calm(Calm(400));
         for (int i = 0; i < 100 && BehaviourTest::State(w) == MapEnm00Wander; i++) t.Frame();
         EXPECT_EQ(BehaviourTest::State(w), MapEnm00Vanish);
         EXPECT_LT(w->obj.fieldPosition.x, 384 * 256) << "it never steps down";
         for (int i = 0; i < 40 && t.Alive(w); i++) t.Frame();
         EXPECT_FALSE(t.Alive(w)) << "the vanish animation ends the task";
     }},
    {"StruckFreezeStopsWalkersAndFlyersNotGuards",
     [](BehaviourTest& t) {
         t.PlacePlayer(120, 120);
         MapEnmWork* walker = t.Create(0, 40, 40, 0, 128, MapEnm00Wander);
         walker->obj.speed = 100;
         MapEnmWork* flyer = t.Create(1, 200, 40, -32 * 256);
         flyer->update = MapEnm01Fly;
         flyer->targetX = 150 * 256;
         MapEnmWork* guard = t.Create(3, 60, 120, -32 * 256);
         guard->update = MapEnm03Charge;
         guard->targetX = 100 * 256;
         // The room flag is set directly and none of the three is hit, so what stops them is the
         // flag and not a blow of their own.
         t.roomState.flags |= ROOM_FLAG_ENEMY_STRUCK;
         const FldPos w0 = walker->obj.fieldPosition, f0 = flyer->obj.fieldPosition, g0 = guard->obj.fieldPosition;
         t.Frames(5);
         EXPECT_EQ(walker->obj.fieldPosition.x, w0.x);
         EXPECT_EQ(walker->obj.fieldPosition.y, w0.y);
         EXPECT_EQ(flyer->obj.fieldPosition.x, f0.x);
         EXPECT_EQ(flyer->obj.fieldPosition.z, f0.z);
         EXPECT_NE(guard->obj.fieldPosition.x, g0.x) << "the guards keep moving";
     }},
    {"WalkerStruckPlaysItsHitThenFirstStrike",
     [](BehaviourTest& t) {
         t.PlacePlayer(60, 60);
         MapEnmWork* w = t.Create(0, 200, 100, 0, 0, MapEnm00Idle);
         SoundRecorder songs;
         // The box lies on the walker while the player stands about 146 pixels away, so the blow
         // counts and not a touch.
         SetMapAttackBox(200 * 256, 100 * 256, 0);
         RandomScript calm(Calm(100));
         t.Frame();
         EXPECT_EQ(BehaviourTest::State(w), MapEnm00Hit);
         EXPECT_TRUE(t.roomState.flags & ROOM_FLAG_ENEMY_STRUCK);
         EXPECT_FALSE(t.roomState.flags & ROOM_FLAG_START_BATTLE) << "the hit animation first";
         ASSERT_FALSE(songs.songs.empty());
         EXPECT_EQ(songs.songs.back(), 117);
         t.Frames(20);
         EXPECT_TRUE(t.roomState.flags & ROOM_FLAG_START_BATTLE);
         EXPECT_TRUE(gGameState.flags & GAME_FLAG_FIRST_STRIKE);
     }},
    {"StairGuardStruckStartsABattleWithoutFirstStrike",
     [](BehaviourTest& t) {
         t.PlacePlayer(60, 60);
         t.Create(2, 200, 100);
         SoundRecorder songs;
         SetMapAttackBox(200 * 256, 100 * 256, 0);
         t.Frame();
         EXPECT_TRUE(t.roomState.flags & ROOM_FLAG_START_BATTLE) << "at once, no hit animation";
         EXPECT_FALSE(gGameState.flags & GAME_FLAG_FIRST_STRIKE);
         ASSERT_FALSE(songs.songs.empty());
         EXPECT_EQ(songs.songs.back(), 117);
     }},
    {"ChestGuardReactsWithin96PixelsOfHomeOnItsLevel",
     [](BehaviourTest& t) {
         struct Row {
             s32 dx, ground;
             bool charges;
         } rows[] = {{95, 0, true}, {96, 0, false}, {40, 4096, false}};
         // The guard has not moved yet, so its home is where it was created: 95 pixels is inside,
         // 96 is already outside. The third row is near enough but on another level.
         for (const Row& r : rows) {
             SCOPED_TRACE(r.dx);
             t.ClearEnemies();
             MapEnmWork* w = t.Create(3, 200, 100, -32 * 256);
             t.PlacePlayer(200 + r.dx, 100, r.ground);
             RandomScript calm(Calm(4));
             t.Frame();
             EXPECT_EQ(BehaviourTest::State(w), r.charges ? MapEnm03Charge : MapEnm03Guard);
         }
     }},
    {"SpecialsVanishAfter60To180Frames",
     [](BehaviourTest& t) {
         t.PlacePlayer(60, 60);
         // The two draws give the ends of the range: both timers fit 60 + draw % 121, with
         // remainder 0 for 121 and 120 for 120.
         for (u16 draw : {u16(121), u16(120)}) {
             SCOPED_TRACE(draw);
             t.ClearEnemies();
             MapEnmWork* w = t.Create(5, 200, 100);
             w->anim.flags |= ANIM_FLAG_FINISHED;  // the appearance has played
             {
                 RandomScript script({draw});
                 t.Frame();
             }
             ASSERT_EQ(BehaviourTest::State(w), MapEnm05Idle);
             u16 expected = draw == 121 ? 60 : 180;
             EXPECT_EQ(w->timer, expected);
             int n = 0;
             while (BehaviourTest::State(w) == MapEnm05Idle && n < 400) {
                 RandomScript calm(Calm(2));
                 t.Frame();
                 n++;
             }
             // One more than the timer, 61 or 181 frames: the state changes on the frame after the
             // count has run out.
             EXPECT_EQ(n, expected + 1);
             EXPECT_EQ(BehaviourTest::State(w), MapEnm05Vanish);
         }
     }},
    {"FlyerFrom160PixelsUpGoes16To64AboveThePlayer",
     [](BehaviourTest& t) {
         t.PlacePlayer(120, 100);
         for (u16 seed = 0; seed < 6; seed++) {
             t.ClearEnemies();
             MapEnmWork* w = t.Create(1, 160, 80, -40960);
             // The first draw is fixed and the other four vary with the seed, from all 0 to 5, 35,
             // 55 and 65, to try different targets within the same limits.
             RandomScript script({1, u16(seed), u16(seed * 7), u16(seed * 11), u16(seed * 13)});
             t.Frame();
             ASSERT_EQ(BehaviourTest::State(w), MapEnm01Fly);
             EXPECT_GE(w->targetZ, -64 * 256);
             EXPECT_LE(w->targetZ, -16 * 256);
             // The target may lie on either side of the player, hence the absolute distance of 32
             // to 96 pixels.
             s32 aside = std::abs(w->targetX - 120 * 256);
             EXPECT_GE(aside, 32 * 256);
             EXPECT_LE(aside, 96 * 256);
         }
     }},
    {"ViewExits",
     [](BehaviourTest& t) {
         t.PlacePlayer(60, 60);
         MapEnmWork* walker = t.Create(0, 300, 100, 0, 0, MapEnm00Idle);  // beyond 264 pixels
         MapEnmWork* unseenFlyer = t.Create(1, 300, 100, -32 * 256);
         MapEnmWork* seenFlyer = t.Create(1, 200, 100, -32 * 256);
         t.SetRoomType(ROOM_TYPE_AGGRESSIVE_ENEMIES, 3);
         MapEnmWork* pursuer = t.Create(0, 320, 130, 0, 0, MapEnm00Pursue);
         RandomScript calm(Calm(20));
         t.Frame();
         EXPECT_FALSE(t.Alive(walker)) << "a walker out of view ends";
         EXPECT_TRUE(t.Alive(seenFlyer));
         // With the view at 300 the flyer at 200 is 100 pixels left of it, while the one at 300
         // comes into view for the first time.
         t.fieldState.x = 300 * 256;
         t.Frame();
         EXPECT_FALSE(t.Alive(seenFlyer)) << "a flyer that was in view ends when it leaves";
         EXPECT_TRUE(t.Alive(unseenFlyer));
         // Back at 0, the pursuer is again at a distance where the walker ended in the first
         // frame.
         t.fieldState.x = 0;
         t.Frame();
         EXPECT_TRUE(t.Alive(pursuer)) << "a pursuer follows the player out of view";
     }},
};

TEST_P(BehaviourTest, Runs) { GetParam().run(*this); }

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(MapEnmKinds, BehaviourTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BehaviourCase>& i) { return std::string(i.param.name); });

}  // namespace
