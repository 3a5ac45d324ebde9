// The player's rules in the picture-book world: steering and the turn
// penalty, the speed ramps, the jump, the swipe's lunge and reach, the call
// and the exits.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "brm/brm_keldan.h"
#include "brm/brm_map_tables.h"
#include "brm/brm_mode.h"
#include "engine_math.h"
#include "fade.h"
#include "frame_wait.h"
#include "gba/io_reg.h"
#include "key.h"
#include "mode.h"
#include "mode_table.h"
#include "msg/msgwin.h"
#include "player_progression.h"
#include "port/ppu.h"
#include "../screens/text_fixture.h"

namespace {

// Checks the player's rules one call at a time on plain BrmActor and BrmKeldanWork values, with no
// task or pool, so each speed, angle and distance can be compared to the unit. Key input goes
// through the key register, one Keys call for each frame. The exits need more: their fixture
// starts the whole mode, lays exit tiles into the map table, and runs the mode and its fade until
// the event it asks for is pending.
constexpr s32 PX(s32 v) { return v * 256; }

// A pressed key reads as 0 in the key register, hence the inversion. UpdateKeyState then takes the
// register in as one more frame, so repeated calls build up the history of recent releases that
// steering looks at.
void Keys(u16 keys) {
    REG_KEYINPUT = u16(~keys & KEYS_MASK);
    UpdateKeyState();
}

struct BrmKeldanTest : ::testing::Test {
    BrmActor actor{};
    BrmKeldanWork work{};
    void SetUp() override {
        ResetKeyState();
        Keys(0);
    }
};

// A diagonal outlives the release of one of its keys by up to 4 frames, because two keys are
// rarely let go in the same frame and he would otherwise end up facing straight. From the fifth
// frame on, the key still held decides alone.
TEST_F(BrmKeldanTest, SteeringFromTheDirectionKeys) {
    struct Case {
        const char* name;
        std::vector<u16> frames;  // keys held, frame by frame; steering reads the last
        u8 start, angle;
    };
    const u16 L = DPAD_LEFT, R = DPAD_RIGHT, U = DPAD_UP, D = DPAD_DOWN;
    const Case cases[] = {
        {"left and down", {L | D}, 0, 173},
        {"up and left", {U | L}, 0, 211},
        {"up and right", {U | R}, 0, 45},
        {"right and down", {R | D}, 0, 83},
        {"down, left just let go", {L | D, D}, 0, 173},
        {"down, left let go 4 frames ago", {L | D, D, D, D, D}, 0, 173},
        {"down, left let go 5 frames ago", {L | D, D, D, D, D, D}, 0, 128},
        {"right, up just let go", {U | R, R}, 0, 45},
        {"left, down just let go", {L | D, L}, 0, 173},
        {"single up", {U}, 100, 0},
        {"single down", {D}, 0, 128},
        {"single left", {L}, 0, 192},
        {"single right", {R}, 0, 64},
        {"nothing held keeps the angle", {0}, 83, 83},
    };
    for (const Case& c : cases) {
        ResetKeyState();
        Keys(0);
        // Ten empty frames are longer than the 4 frame memory, so a key from the case before
        // cannot turn this one into a diagonal.
        for (int i = 0; i < 10; i++) Keys(0);  // no recent releases
        for (u16 k : c.frames) Keys(k);
        // Where a key is held, the start differs from the expected angle, so a call that did
        // nothing would fail.
        actor.angle = c.start;
        SetBrmActorAngleFromDpad(&actor);
        EXPECT_EQ(actor.angle, c.angle) << c.name;
    }
}

// Angles are bytes with 256 to the turn, and the difference is taken the short way round: from 45
// to 211 is 166, which is -90 and halves the speed, while 192 to 83 is -109 and stops him. The
// limit lies somewhere between 90 and 109, the same for both directions.
TEST_F(BrmKeldanTest, TurnPenalty) {
    struct Case {
        const char* name;
        u8 from;
        u16 keys;
        s32 speed;
    };
    const Case cases[] = {
        {"up to down stops", 0, DPAD_DOWN, 0},
        {"up-right to down-left stops", 45, DPAD_LEFT | DPAD_DOWN, 0},
        {"up-right to down-right (38) halves", 45, DPAD_RIGHT | DPAD_DOWN, 307},
        {"up-right to up-left (90) halves", 45, DPAD_UP | DPAD_LEFT, 307},
        {"right angle halves", 0, DPAD_RIGHT, 307},
        {"up to down-right (83) halves", 0, DPAD_RIGHT | DPAD_DOWN, 307},
        {"left to down-right (147 = -109) stops", 192, DPAD_RIGHT | DPAD_DOWN, 0},
        {"no turn keeps", 64, DPAD_RIGHT, 614},
    };
    for (const Case& c : cases) {
        ResetKeyState();
        for (int i = 0; i < 10; i++) Keys(0);
        Keys(c.keys);
        actor.angle = c.from;
        actor.speed = 614;
        UpdateBrmActorAngle(&actor);
        EXPECT_EQ(actor.speed, c.speed) << c.name;
    }
}

TEST_F(BrmKeldanTest, SpeedRamps) {
    std::vector<s32> walk;
    for (int i = 0; i < 6; i++) {
        StepBrmKeldanWalkSpeed(&actor, true);
        walk.push_back(actor.speed);
    }
    // Steps of 128 up to a limit of 614: the fifth step would reach 640 and is cut. Slowing down
    // takes the same steps, 614 - 128 = 486.
    EXPECT_EQ(walk, (std::vector<s32>{128, 256, 384, 512, 614, 614}));
    StepBrmKeldanWalkSpeed(&actor, false);
    EXPECT_EQ(actor.speed, 486);
    // Less than one step is left, so the speed has to end at 0 and not at -28, which would move
    // him backwards.
    actor.speed = 100;
    StepBrmKeldanWalkSpeed(&actor, false);
    EXPECT_EQ(actor.speed, 0);

    actor.speed = 500;
    StepBrmKeldanAirSpeed(&actor, true);
    EXPECT_EQ(actor.speed, 512);
    actor.speed = 614;  // a run-up jump starts faster than the air limit
    StepBrmKeldanAirSpeed(&actor, true);
    EXPECT_EQ(actor.speed, 512);
    actor.speed = 30;
    StepBrmKeldanAirSpeed(&actor, false);
    EXPECT_EQ(actor.speed, 0);

    actor = {};
    actor.pos = {PX(100), PX(100), 0, 0};
    actor.angle = 64;
    actor.speed = 512;
    // At angle 64 the whole speed goes into x: 512 is 2 px, and y must not change at all.
    MoveBrmActor(&actor);
    EXPECT_EQ(actor.pos.x, PX(102));
    EXPECT_EQ(actor.pos.y, PX(100));
}

// Peak height of a jump: B held throughout, or let go at once.
s32 Peak(bool held) {
    // Runs the rise alone, with no task and no floor, until vz turns positive. Up is negative z,
    // so the smallest z is the peak and the result is its height in 1/256 px. The limit of 200
    // frames ends a rise that would not stop.
    BrmActor a{};
    BrmKeldanWork w{};
    w.vz = BRM_KELDAN_JUMP_VZ;
    s32 top = 0;
    RunFramesWhile([&] { return w.vz <= 0; },
                   [&] {
                       StepBrmKeldanRise(&a, &w, held);
                       if (a.pos.z < top) top = a.pos.z;
                   },
                   200, "rising");
    return -top;
}

TEST_F(BrmKeldanTest, JumpHeightHeldAndReleased) {
    s32 full = Peak(true), cut = Peak(false);
    // vz from -1331 under 66 a frame: 20 frames of rising.
    s32 expected = 0;
    // Each frame moves by the speed it starts with and slows afterwards, so the first term is the
    // full 1331 and the last is 11. The sum is 14091, about 55 px.
    for (s32 vz = -1331; vz <= 0; vz += 66) expected -= vz;
    EXPECT_EQ(full, expected);
    // At 130 a frame the sum is 7491, a ratio of 0.53, which is inside the tolerance.
    EXPECT_NEAR(double(cut) / full, 0.5, 0.05);
}

TEST_F(BrmKeldanTest, LungeTable) {
    struct Case {
        u8 angle;
        u32 frame;
        s32 dx, dy;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 0, -4},   {0, 2, -1, 1},  {0, 3, 0, -1},  {0, BRM_LUNGE_END, 0, -2},
        {45, 0, 5, -2},  {45, 3, 0, 0},  {45, BRM_LUNGE_END, 0, -4},
        {64, 0, 7, 1},   {64, BRM_LUNGE_END, 0, 0},
        {83, 2, 3, 0},   {83, BRM_LUNGE_END, 2, 2},
        {128, 1, 1, 1},  {128, 3, 0, 1},
        {173, 0, -5, 4}, {173, BRM_LUNGE_END, -2, 2},
        {192, 1, -3, 0}, {211, 1, -5, 0}, {211, BRM_LUNGE_END, 0, -4},
        {100, 0, 0, 0},  // not a walking angle
    };
    // clang-format on
    for (const Case& c : cases) {
        // Neither 0 nor a value from the table, so a call that leaves an output unwritten shows
        // up, above all for angle 100, where both must be set to 0.
        s32 dx = 9, dy = 9;
        GetBrmKeldanLunge(c.angle, c.frame, &dx, &dy);
        EXPECT_EQ(dx, c.dx) << int(c.angle) << " frame " << c.frame;
        EXPECT_EQ(dy, c.dy) << int(c.angle) << " frame " << c.frame;
    }
}

// The swipe's point lies ahead of him at a distance that depends on his angle: 27 px sideways, 20
// px up, down and on the lower diagonals, 12 px on the upper ones.
TEST_F(BrmKeldanTest, AttackPointDistance) {
    Collider target{};
    target.radius = 0;
    target.height = PX(100);
    struct Case {
        u8 angle;
        s32 d;
    };
    const Case cases[] = {{45, 12}, {211, 12}, {64, 27}, {192, 27}, {0, 20}, {128, 20}, {83, 20}, {173, 20}};
    for (const Case& c : cases) {
        actor.pos = {PX(500), PX(500), 0, 0};
        actor.angle = c.angle;
        SetBrmKeldanAttackPoint(&actor);
        // A collider of radius 0 is hit within 20 px on each axis: probe the
        // point's place by moving a collider to where it should be.
        target.x = actor.pos.x + PX(c.d) * gSineTable[c.angle] / 256;
        // The collider's y is twice the map's y, so at angle 0 the target stands at 2 * (500 - 20)
        // = 960 px. Adding a quarter turn of 64 reads the cosine from the sine table, and with
        // angle 211 the index reaches 275, past one full turn.
        target.y = 2 * (actor.pos.y - PX(c.d) * gSineTable[c.angle + 64] / 256);
        target.z = PX(8) - 1;  // 8 px above the actor's feet, plus one step
        EXPECT_TRUE(BrmAttackHitsCollider(&target)) << int(c.angle);
        // The reach leaves out its own limit: 20 px further along x is already a miss.
        target.x += PX(20);
        EXPECT_FALSE(BrmAttackHitsCollider(&target)) << int(c.angle);
    }
}

TEST_F(BrmKeldanTest, CallRepeatsEvery31Frames) {
    // IsBrmKeldanCallStarting takes no argument and reads the work through this global, so it has
    // to be set first. It is cleared at the end because work goes away with the fixture.
    gBrmKeldanWork = &work;
    work.state = BRM_KELDAN_STATE_CALL;
    work.timer = 0;
    std::vector<int> starts;
    for (int frame = 0; frame < 100; frame++) {
        // Asked before the step, so the timer of 0 set above counts as a start in frame 0.
        if (IsBrmKeldanCallStarting()) starts.push_back(frame);
        ASSERT_FALSE(StepBrmKeldanCall(&work, true));
    }
    EXPECT_EQ(starts, (std::vector<int>{0, 31, 62, 93}));
    work.timer = 0;
    // With R let go the call still runs its full length: thirty steps return false and the 31st
    // ends it.
    for (int i = 0; i < 30; i++) EXPECT_FALSE(StepBrmKeldanCall(&work, false));
    EXPECT_TRUE(StepBrmKeldanCall(&work, false));  // the call ends with R let go
    gBrmKeldanWork = nullptr;
}

// Exits need the mode (questions, fades) and a map with exit tiles.
// Static, below 4 GiB: the map block table keeps 32-bit pointers.
u16 gExitBlock[32 * 32];
BrmPos gExitBramble;

struct BrmKeldanExitTest : ::testing::Test {
    u16 (&exitBlock)[32 * 32] = gExitBlock;
    BrmPos& bramble = gExitBramble;
    void SetUp() override {
        InitScreenEngine();
        InstallSyntheticFont();
        InitPlayerProgression();
        memset(&gBrmState, 0, sizeof gBrmState);
        // Set before the mode's init, and part of every flags value expected below.
        gBrmState.flags = 1u << BRM_FLAG_LOGO_SHOWN;
        gPendingMode = nullptr;
        gModeBramble.init(1);
        for (u16& t : exitBlock) t = 1000;
        for (auto& b : gBrmBg3MapBlocks) b = nullptr;
        // The table has 16 blocks to a row, each 256 px on a side, so index 3 * 16 is the leftmost
        // block of the fourth row. The entries go in after the mode's init, so the checks see
        // these blocks.
        gBrmBg3MapBlocks[0] = exitBlock;       // upper, 0-255 px
        gBrmBg3MapBlocks[3 * 16] = exitBlock;  // lower, y 768-1023 px
        gBramblePos = &bramble;
        PortPpuSetResolution(240, 160);  // "off the screen" is the handheld's screen
        gBrmScrollX = 0;
        gBrmScrollY = 760;
        // With the scroll at 0, 760 this is 100, 100 on a 240 by 160 screen, so Bramble starts in
        // view.
        bramble = {PX(100), PX(860), 0, 0};
    }
    void TearDown() override {
        gModeBramble.exit();
        for (auto& b : gBrmBg3MapBlocks) b = nullptr;
        gBramblePos = nullptr;
        gPendingMode = nullptr;
    }
    // Expects an exit to be under way already. It runs the mode and the fade for at most 40 frames
    // and returns the event's number, or -1 if nothing, or some mode other than the event mode, is
    // pending.
    s32 EventRequested() {
        for (int i = 0; i < 40 && gPendingMode == nullptr; i++) {
            gModeBramble.update();
            FadeUpdate();
        }
        return gPendingMode == &gModeEvent ? gPendingModeArg : -1;
    }
};

TEST_F(BrmKeldanExitTest, LowerExitWithBramble) {
    struct Case {
        const char* name;
        u16 events;
        u32 flagsBefore;
        u32 flagsAfter;
        bool journal77;
        s32 event;
    };
    const u32 F = 1u << BRM_FLAG_LOGO_SHOWN;
    // 0x1F leaves one of six events open and 0x3F has them all. A first exit gains mark 0x1, an
    // exit with all friends done gains 0x2, and 0x8 is set each time. The journal entry goes with
    // a new mark: F | 0x1 to F | 0xB gains 0x2 and writes it, F | 0x2 to F | 0xA gains neither and
    // does not.
    const Case cases[] = {
        {"first time, friends unfinished", 0x1F, F, F | 0x9, true, 142},
        {"again, friends unfinished", 0x1F, F | 0x1, F | 0x9, false, 144},
        {"friends done, left finished before", 0x3F, F | 0x2, F | 0xA, false, 145},
        {"friends done, left early before", 0x3F, F | 0x1, F | 0xB, true, 143},
        {"friends done, first time", 0x3F, F, F | 0xB, true, 141},
    };
    for (const Case& c : cases) {
        // The test framework has already run SetUp once, so each case closes the running mode
        // before it starts another. The last one is closed by the framework's own TearDown.
        TearDown();
        SetUp();
        gBrmState.eventsDone = c.events;
        gBrmState.flags = c.flagsBefore;
        BrmPos at = {PX(100), PX(900), 0, 0};
        EXPECT_EQ(CheckBrmKeldanExit(&at), u32(BRM_EXIT_LOWER)) << c.name;
        // Read before EventRequested runs any frames, so these are the marks of the check itself.
        EXPECT_EQ(gBrmState.flags, c.flagsAfter) << c.name;
        EXPECT_EQ(IsPipwickFlagSet(77) != 0, c.journal77) << c.name;
        EXPECT_NE(IsPipwickFlagSet(13), 0) << c.name;
        EXPECT_EQ(EventRequested(), c.event) << c.name;
    }
}

TEST_F(BrmKeldanExitTest, QuestionsAndASecondCause) {
    BrmPos upper = {PX(100), PX(100), 0, 0};
    // Set by hand, so that the check at the upper exit has something to clear.
    gBrmState.flags |= 1u << BRM_FLAG_LOWER_EXIT;
    EXPECT_EQ(CheckBrmKeldanExit(&upper), u32(BRM_EXIT_UPPER));
    EXPECT_EQ(GetBrambleModeMessage(), BRM_MESSAGE_LEAVE_UPPER);
    EXPECT_FALSE(IsBrmFlagSet(BRM_FLAG_LOWER_EXIT));  // cleared on every check
    CloseMessageWindow();

    TearDown();
    SetUp();
    // With Bramble out of view the lower exit asks first instead of leaving, and no exit may have
    // begun yet.
    bramble.x = PX(400);  // off the screen
    BrmPos lower = {PX(100), PX(900), 0, 0};
    CheckBrmKeldanExit(&lower);
    EXPECT_EQ(GetBrambleModeMessage(), BRM_MESSAGE_LEAVE_LOWER);
    EXPECT_FALSE(IsBrambleModeExiting());

    // Another cause has already begun the exit: this one sets no marks.
    TearDown();
    SetUp();
    ASSERT_TRUE(ExitBrambleMode(134));
    CheckBrmKeldanExit(&lower);
    EXPECT_EQ(gBrmState.flags, 1u << BRM_FLAG_LOGO_SHOWN);
    EXPECT_EQ(IsPipwickFlagSet(77), 0);
    // SetUp put Bramble back in view, so the lower exit would have asked for an event of its own.
    // The first request has to stand.
    EXPECT_EQ(EventRequested(), 134);
}

TEST_F(BrmKeldanExitTest, AngleToBrambleAndTheDeck) {
    BrmPos me = {PX(100), PX(860), 0, 0};
    struct Case {
        s32 dx, dy;
        u8 angle;
    };
    // An offset of 50, -50 would be 32 on a plain circle of 256, yet 45 is expected: the diagonals
    // here are the four that steering uses, so he turns to an angle he can walk in.
    const Case cases[] = {{0, -50, 0}, {50, 0, 64}, {0, 50, 128}, {-50, 0, 192}, {50, -50, 45}, {-50, 50, 173}};
    for (const Case& c : cases) {
        bramble = {me.x + PX(c.dx), me.y + PX(c.dy), 0, 0};
        EXPECT_EQ(GetBrmAngleToBramble(&me), c.angle) << c.dx << "," << c.dy;
    }
    s32 wx, wy;
    GetBrmWagonPos(&wx, &wy);
    BrmActor a{};
    a.pos = {wx, wy, 0, 0};
    a.speed = 300;
    // The second and third arguments are the place he came from. Stepping from outside onto the
    // deck puts him back there and takes his speed.
    EXPECT_TRUE(RefuseBrmWagonDeck(&a, wx - PX(60), wy));
    EXPECT_EQ(a.pos.x, wx - PX(60));
    EXPECT_EQ(a.speed, 0);
    a.pos = {wx - PX(60), wy, 0, 0};
    // His new place is off the deck, so there is nothing to refuse.
    EXPECT_FALSE(RefuseBrmWagonDeck(&a, wx - PX(61), wy));
}

}  // namespace
