// Keyframe routines (hops, blends, circles, trembling, alternating
// animations) and the player-control update.
#include "frame_wait.h"
#include "evt/evt_routine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine_regs.h"
#include "gba/io_reg.h"
#include "key.h"
#include "mode.h"
#include "story_fixture.h"

namespace {

constexpr u16 kEvent = 20;
constexpr u32 kStand = CHARA_MOTION_STAND;
constexpr u32 kEnd = CHARA_KEYFRAME_FLAG_END;

// Steps back from the obj member to the EventCharaWork around it, which holds as long as the
// track's object is embedded in such a struct. Null when the track has no character. An event must
// be running.
EventCharaWork* Chara(u32 track = 0) {
    EvtObj* o = gEventState->charaObjs[track];
    if (!o) return nullptr;
    return reinterpret_cast<EventCharaWork*>(reinterpret_cast<u8*>(o) - offsetof(EventCharaWork, obj));
}

EventCharaKeyframe With(EventCharaKeyframe k, TaskUpdateFunc update, void (*callback)(EventCharaWork*) = nullptr) {
    k.update = update;
    k.callback = callback;
    return k;
}

// Keeps counting from test to test, so a test that needs an exact number zeroes it first.
int sCallbacks;
void CountCallback(EventCharaWork*) { sCallbacks++; }

// A character standing at (120, 100), z 0, whose keyframe at frame 3 runs
// `update` until frame `until`, then stands.
struct RoutineRun {
    StoryTables tables;
    StoryStepper st;
    // On return the routine has been entered but hasn't moved anything yet: a test's first Step()
    // gives its first frame. With `until` a test chooses between letting the routine play out, as
    // with 500, and cutting it short.
    RoutineRun(TaskUpdateFunc update, u16 until, u8 chara = 0, u32 flags = 0) {
        tables.SetSequence(
            kEvent, StorySequenceBuilder()
                        .Track(chara, {Kf(3, kStand, 120, 100), With(Kf(until, kStand | flags, 120, 100), update),
                                       With(Kf(0xFFFF, kStand | kEnd, 120, 100), nullptr, CountCallback)})
                        .EndFrame(2000)
                        .ExitCode(3)
                        .Build());
        st.Begin(kEvent);
        st.Step();
        // The routine's keyframe is entered when the characters see frame 3.
        RunFramesWhile([] { return gEventState && gEventState->frame <= 3; }, [this] { st.Step(); }, 100,
                       "waiting for the event's frame 3");
    }
    ~RoutineRun() { st.End(); }
    EventCharaWork* w() { return Chara(0); }
};

TEST(EvtRoutine, HopsRiseAndFallFrameByFrame) {
    RoutineRun r(EventCharaHop, 500);
    // z (1/256 px, up is negative) of the first frames: velocity 2048 / 4 each,
    // the velocity losing a quarter of an acceleration growing by 51.
    const s32 kZ[] = {-512, -1024, -1533, -2035};
    // The velocities are 2048, 2048, 2036 and 2011, as 51 / 4 = 12 and then 102 / 4 = 25 are taken
    // off. A quarter of each moves z by 512, 512, 509 and 502, fractions dropped.
    for (s32 z : kZ) {
        r.st.Step();
        EXPECT_EQ(r.w()->obj.z, z);
    }
    int air = 4;
    while (r.w()->obj.z < 0 && air < 200) r.st.Step(), air++;
    EXPECT_EQ(r.w()->obj.z, 0);
    EXPECT_EQ(r.w()->waitTimer, EVENT_HOP_WAIT);
    EXPECT_EQ(r.w()->hopVelocity, 2048);
    // The wait runs out first, then one more frame makes the first move of the next hop, again
    // 2048 / 4 = 512 upwards.
    r.st.Step(EVENT_HOP_WAIT);
    r.st.Step();
    EXPECT_EQ(r.w()->obj.z, -512) << "and hops again after 17 frames";
}

TEST(EvtRoutine, LowHopUsesWholeVelocitiesAndDropStopsAtTheGround) {
    RoutineRun r(EventCharaHopLow, 500);
    const s32 kZ[] = {-768, -1536, -2253};  // 768, 768, 768 - 51
    for (s32 z : kZ) {
        r.st.Step();
        EXPECT_EQ(r.w()->obj.z, z);
    }
}

TEST(EvtRoutine, ACutHopEndsAtItsBaseAndAHighHopRisesOnce) {
    {
        // Frame 8 comes while the character is still rising, so z has to be put back to the base
        // when the keyframe changes. The inner scope ends this event before the next run begins
        // another.
        RoutineRun r(EventCharaHop, 8);
        while (gEventState->frame <= 8) r.st.Step();
        r.st.Step();
        EXPECT_EQ(r.w()->obj.z, 0) << "back at the base height";
        EXPECT_EQ(sCallbacks > 0, true) << "the next keyframe's callback ran";
    }
    RoutineRun r(EventCharaHopHigh, 500);
    int rises = 0;
    s32 last = 0;
    for (int i = 0; i < 300; i++) {
        r.st.Step();
        // A rise is counted on the frame that leaves z 0, so a second hop within the 300 frames
        // would make it 2.
        if (r.w()->obj.z < last && last == 0) rises++;
        last = r.w()->obj.z;
    }
    EXPECT_EQ(rises, 1);
    EXPECT_EQ(r.w()->obj.z, 0);
}

TEST(EvtRoutine, BlendsStepEveryOtherFrameOverThirtyTwoFrames) {
    struct Case {
        const char* name;
        TaskUpdateFunc entry;
        // The low byte is the weight of the sprite, the high byte that of what lies behind it, 0
        // to 16. The fades out and in trade one for the other, the blends move the high byte
        // alone, and fade to black lowers the low byte with the other at 0.
        u16 first;  // gBldAlpha after the first frame of the routine
        u16 last;   // after 32 frames
    } const kCases[] = {
        {"fade out", EventCharaFadeOut, 16 | 0 << 8, 0 | 16 << 8},
        {"fade in", EventCharaFadeIn, 0 | 16 << 8, 16 | 0 << 8},
        {"blend up", EventCharaBlendUp, 16, 16 | 16 << 8},
        {"blend down", EventCharaBlendDown, 16 | 16 << 8, 16},
        {"blend down 2", EventCharaBlendDown2, 16 | 16 << 8, 16},
        {"fade to black", EventCharaFadeToBlack, 16, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        RoutineRun r(c.entry, 500);
        EXPECT_EQ(gBldCnt, EVENT_BLDCNT_SPRITE_BLEND);
        EXPECT_NE(r.w()->obj.drawFlags & EVTOBJ_DRAW_BLEND, 0);
        r.st.Step();
        EXPECT_EQ(gBldAlpha, c.first);
        int changes = 0;
        // 16 levels at one per two frames take 32 frames; going on to 40 shows that the routine
        // stops at its last level, as a further change would spoil the count.
        for (int i = 1; i < 40; i++) {
            u16 before = gBldAlpha;
            r.st.Step();
            if (gBldAlpha != before) changes++;
        }
        EXPECT_EQ(gBldAlpha, c.last);
        EXPECT_EQ(changes, 16) << "one level every other frame";
    }
}

TEST(EvtRoutine, ABlendCutEarlyTurnsBlendingOffWhereItWas) {
    RoutineRun r(EventCharaFadeOut, 14);
    while (gEventState->frame <= 13) r.st.Step();
    // The cut at frame 14 comes well before the 32 frames a full fade takes. The weights keep the
    // value they had; it is BLDCNT 0 that ends the effect.
    u16 alpha = gBldAlpha;
    EXPECT_NE(alpha, 0x1000);
    r.st.Step();
    EXPECT_EQ(gBldCnt, 0);
    EXPECT_EQ(gBldAlpha, alpha);
    EXPECT_EQ(r.w()->obj.drawFlags & EVTOBJ_DRAW_BLEND, 0) << "a fade clears the semi-transparent flag";
}

TEST(EvtRoutine, CirclesWidenAnEllipseAndJitterTrembles) {
    {
        RoutineRun r(EventCharaCircleFast, 500);
        s32 x0 = r.w()->obj.x, y0 = r.w()->obj.y;
        s32 maxDx = 0, maxDy = 0;
        for (int i = 0; i < 200; i++) {
            r.st.Step();
            maxDx = std::max(maxDx, std::abs(r.w()->obj.x - x0));
            maxDy = std::max(maxDy, std::abs(r.w()->obj.y - y0));
        }
        EXPECT_GT(maxDx, 0);
        EXPECT_NEAR(double(maxDy) / maxDx, 0.5, 0.15) << "half as tall as wide";
        // In this routine baseZ holds the radius. It grows until it has passed 512, so it ends at
        // 525 and not at 512 exactly.
        EXPECT_EQ(r.w()->baseZ, 525) << "the radius stops growing past 512";
    }
    RoutineRun r(EventCharaJitter, 500);
    std::vector<s32> z;
    for (int i = 0; i < 9; i++) r.st.Step(), z.push_back(r.w()->obj.z);
    // The height flips every 3 frames between 0 and 1024, which is 4 px down; the first stretch at
    // 0 shows 2 frames here.
    EXPECT_EQ(z, (std::vector<s32>{0, 0, 1024, 1024, 1024, 0, 0, 0, 1024}));
}

TEST(EvtRoutine, ToggleSwapsTwoAnimationsEveryTwelveFramesAndSkipsTheCallback) {
    sCallbacks = 0;
    RoutineRun r(EventCharaToggleAnim, 40);
    std::vector<const EvtObjAnim*> seen;
    for (int i = 0; i < 30; i++) {
        r.st.Step();
        seen.push_back(r.w()->obj.animEntry.get());
    }
    EXPECT_EQ(seen[0], &gEvtObjAnims[145]);
    EXPECT_EQ(seen[11], &gEvtObjAnims[145]);
    EXPECT_EQ(seen[12], &gEvtObjAnims[167]);
    EXPECT_EQ(seen[24], &gEvtObjAnims[145]);
    while (gEventState->frame <= 41) r.st.Step();
    EXPECT_EQ(sCallbacks, 0);
}

// ---- Player control ----------------------------------------------------------

struct ControlRun {
    StoryTables tables;
    StoryStepper st;
    // EndFrame is 40, but the event clock stands still under player control, so a test can step
    // for longer than that without ending the event.
    ControlRun() {
        tables.SetSequence(kEvent,
                           StorySequenceBuilder()
                               .Track(0, {Kf(3, kStand, 120, 100),
                                          Kf(0xFFFF, kStand | kEnd | CHARA_KEYFRAME_FLAG_PLAYER_CONTROL, 120, 100)})
                               .EndFrame(40)
                               .ExitCode(3)
                               .Build());
        st.Begin(kEvent);
        st.Step();
        RunFramesWhile([] { return gEventState && !(gEventState->flags & EVENT_FLAG_PLAYER_CONTROL); },
                       [this] { st.Step(); }, 600, "waiting for player control");
    }
    ~ControlRun() { st.End(); }
    EventCharaWork* w() { return Chara(0); }
};

TEST(EvtRoutine, DpadAnglesKeepASlantForFourFramesAfterARelease) {
    struct Case {
        const char* name;
        u16 before;  // held, then released `ago` frames before `now`
        int ago;
        u16 now;
        // A full turn is 256, clockwise from 0 at the top: right 64, down 128, left 192. The
        // slants lie 19 off the horizontal and not midway: 64 - 19 = 45, 64 + 19 = 83, 192 - 19 =
        // 173 and 192 + 19 = 211.
        u8 angle;
    } const kCases[] = {
        {"right", 0, 0, DPAD_RIGHT, 64},
        {"up", 0, 0, DPAD_UP, 0},
        {"down", 0, 0, DPAD_DOWN, 128},
        {"left", 0, 0, DPAD_LEFT, 192},
        {"right up", 0, 0, DPAD_RIGHT | DPAD_UP, 45},
        {"left up", 0, 0, DPAD_LEFT | DPAD_UP, 211},
        {"right down", 0, 0, DPAD_RIGHT | DPAD_DOWN, 83},
        {"left down", 0, 0, DPAD_LEFT | DPAD_DOWN, 173},
        {"up released 4 ago, right", DPAD_UP | DPAD_RIGHT, 4, DPAD_RIGHT, 45},
        {"up released 5 ago, right", DPAD_UP | DPAD_RIGHT, 5, DPAD_RIGHT, 64},
        {"down released 2 ago, left", DPAD_DOWN | DPAD_LEFT, 2, DPAD_LEFT, 173},
        {"left released 3 ago, up", DPAD_LEFT | DPAD_UP, 3, DPAD_UP, 211},
        {"right released 1 ago, down", DPAD_RIGHT | DPAD_DOWN, 1, DPAD_DOWN, 83},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ControlRun r;
        if (c.before) {
            r.st.Step(1, c.before);
            // Counts from the first frame without the released key: for `ago` 4, three frames run
            // here and the checked one below is the fourth. For 1, the checked frame is the first.
            r.st.Step(c.ago - 1, c.now);
        }
        r.st.Step(1, c.now);
        EXPECT_EQ(r.w()->angle, c.angle);
    }
}

TEST(EvtRoutine, ControlPicksWalkRunAndStandAnimationsWithTheMirror) {
    struct Case {
        u16 keys;
        // Walking, with A held, is the standing number plus 5, and running, without A, is plus 10:
        // for right, 3, 8 and 13. Left and right share their entries, and the right side is the
        // mirrored one.
        u32 anim;
        bool mirrored;
    } const kCases[] = {
        {DPAD_RIGHT, 13, true},           {DPAD_RIGHT | A_BUTTON, 8, true}, {DPAD_DOWN, 11, false},
        {DPAD_LEFT | DPAD_UP, 14, false}, {DPAD_RIGHT | DPAD_UP, 14, true}, {DPAD_UP | A_BUTTON, 5, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.keys);
        ControlRun r;
        r.st.Step(2, c.keys);
        EXPECT_EQ(r.w()->animId, s32(c.anim));
        EXPECT_EQ((r.w()->obj.drawFlags & EVTOBJ_DRAW_HFLIP) != 0, c.mirrored);
        r.st.Step(1);
        u32 stand = c.anim >= 10 ? c.anim - 10 : c.anim - 5;
        EXPECT_EQ(r.w()->animId, s32(stand)) << "standing by the same angle";
    }
}

TEST(EvtRoutine, SpeedRampsToItsCapAndBrakesAndTheClockIsHeld) {
    ControlRun r;
    u16 clock = gEventState->frame;
    std::vector<s32> speeds;
    for (int i = 0; i < 10; i++) r.st.Step(1, DPAD_RIGHT), speeds.push_back(r.w()->speed);
    // 51 is added per frame: 7 * 51 = 357, and the eighth frame would give 408 but is capped at
    // 384, or 1.5 px per frame.
    EXPECT_EQ(speeds[0], 51);
    EXPECT_EQ(speeds[6], 357);
    EXPECT_EQ(speeds[7], 384) << "running caps at the fast speed";
    r.st.Step(3, DPAD_RIGHT | A_BUTTON);
    EXPECT_EQ(r.w()->speed, 256) << "walking caps at the slow speed";
    s32 x = r.w()->obj.x;
    r.st.Step(1);
    // Braking takes off 102 per frame: 256, 154, 52, then 0 and not -50. The position moves by the
    // speed after braking, so x gains 154.
    EXPECT_EQ(r.w()->speed, 154);
    EXPECT_EQ(r.w()->obj.x - x, 154);
    r.st.Step(1);
    EXPECT_EQ(r.w()->speed, 52);
    r.st.Step(1);
    EXPECT_EQ(r.w()->speed, 0);
    EXPECT_EQ(gEventState->frame, clock);
}

TEST(EvtRoutine, JumpPhasesWithBHeldOrReleasedAndTheLanding) {
    // Each call starts its own event, so the two jumps share no character state. Up is negative,
    // so `top` keeps the minimum of z, and the higher jump has the smaller value.
    auto jump = [](bool holdB, int* top) {
        ControlRun r;
        r.st.Step(1, B_BUTTON);
        EXPECT_EQ(r.w()->jumpPhase, EVENT_JUMP_START);
        u16 b = holdB ? B_BUTTON : 0;
        r.st.Step(5, b);  // the start phase lasts 5 frames
        EXPECT_EQ(r.w()->jumpPhase, EVENT_JUMP_RISE);
        EXPECT_EQ(r.w()->hopAccel, -1344);
        *top = 0;
        int frames = 0;
        while (r.w()->jumpPhase != EVENT_JUMP_LAND && frames < 200) {
            r.st.Step(1, b);
            *top = std::min(*top, r.w()->obj.z);
            frames++;
        }
        EXPECT_EQ(r.w()->obj.z, 0);
        r.st.Step(1);
        EXPECT_EQ(r.w()->animId, 42) << "landing, facing up";
        // One landing frame ran above and nine run here, with the phase still LAND; the eleventh,
        // below, ends it.
        r.st.Step(9);
        EXPECT_EQ(r.w()->jumpPhase, EVENT_JUMP_LAND);
        r.st.Step(1);
        EXPECT_EQ(r.w()->lastAngle, EVENT_ANGLE_NONE) << "11 frames, then control again";
        return frames;
    };
    int topHeld = 0, topReleased = 0;
    jump(true, &topHeld);
    jump(false, &topReleased);
    EXPECT_LT(topHeld, topReleased) << "releasing B gives a lower jump";
    // A new jump from the landing.
    ControlRun r;
    r.st.Step(1, B_BUTTON);
    r.st.Step(5, B_BUTTON);
    RunFramesWhile([&] { return r.w()->jumpPhase != EVENT_JUMP_LAND; }, [&] { r.st.Step(1, B_BUTTON); }, 200,
                   "in the air");
    // These two frames without B fall within the 11 of the landing and make the next B a new
    // press. That press goes straight to the rise, without the 5-frame start phase.
    r.st.Step(2);
    r.st.Step(1, B_BUTTON);
    EXPECT_EQ(r.w()->jumpPhase, EVENT_JUMP_RISE);
}

TEST(EvtRoutine, TurningInTheAirHalvesOrStops) {
    struct Case {
        u16 turn;
        s32 factor;  // speed after the turn, in halves of the speed before
    } const kCases[] = {{DPAD_RIGHT | DPAD_DOWN, 1}, {DPAD_LEFT, 0}};
    for (const Case& c : kCases) {
        ControlRun r;
        r.st.Step(8, DPAD_RIGHT);
        r.st.Step(1, DPAD_RIGHT | B_BUTTON);
        r.st.Step(5, DPAD_RIGHT | B_BUTTON);
        ASSERT_EQ(r.w()->jumpPhase, EVENT_JUMP_RISE);
        s32 before = r.w()->speed;
        r.st.Step(1, c.turn | B_BUTTON);
        // The expected speed gains 5 in this frame before it is halved: from 300 it would be 305 /
        // 2 = 152, rounded down. Turning to the opposite side gives 0.
        EXPECT_EQ(r.w()->speed, c.factor * (before + 5) / 2) << c.turn;
    }
}

}  // namespace
