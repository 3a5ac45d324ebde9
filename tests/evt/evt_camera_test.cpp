// The event camera: easing, exact approaches, kept targets, character
// targets, one effect per keyframe, shakes, the speaker focus and the wave.
#include "evt/evt_camera.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bg.h"
#include "btl_recorders.h"
#include "engine_math.h"
#include "evt/evt_obj.h"
#include "fade.h"
#include "gba/io_reg.h"
#include "intr.h"
#include "story_fixture.h"

namespace {

constexpr u16 kEvent = 20;  // any event with a text background
// Positions are in 1/256 pixel. The camera's position is the top left corner of the 240 by 160
// screen, so a target in the middle is the camera plus these halves: a target x of 128 puts the
// camera at 128 - 120 = 8 pixels, or 2048.
constexpr s32 kHalfX = 120 << 8, kHalfY = 80 << 8;

// Steps back from the scroll table to the work that holds it. The result is only meaningful while
// the global points into a live camera's work, so call it after the step that creates the tasks.
EventCameraWork* Camera() {
    return reinterpret_cast<EventCameraWork*>(reinterpret_cast<u8*>(gEventScanlineScroll) -
                                              offsetof(EventCameraWork, scanline));
}

// Track 0 gives the character tests an object to look at. The default end frame lies well beyond
// the frames the tests step through, so the event's own ending stays out of their results.
const EventSequenceDef* WithCamera(std::initializer_list<EventCameraKeyframe> keys, u16 endFrame = 600) {
    return StorySequenceBuilder()
        .Track(0, {Kf(0xFFFF, CHARA_MOTION_STAND | CHARA_KEYFRAME_FLAG_END, 200, 150, 10)})
        .Camera(keys)
        .EndFrame(endFrame)
        .ExitCode(EVENT_EXIT_MAP_1F)
        .Build();
}

// Steps until the event clock shows `frame` (the camera saw frame - 1 last).
void StepToClock(StoryStepper& st, u16 frame) {
    // The bound keeps a stalled clock from hanging the test. Running into it is not reported here;
    // the caller's expectations have to notice that the frame was not reached.
    for (int n = 0; gEventState->frame < frame && n < 2000; n++) st.Step();
}

// The sequence must be in the tables before Begin looks up the event. The stepper is declared
// after the tables, so it is destroyed before them, and End runs ahead of both.
struct CameraRun {
    StoryTables tables;
    StoryStepper st;
    explicit CameraRun(const EventSequenceDef* seq) {
        tables.SetSequence(kEvent, seq);
        st.Begin(kEvent);
        st.Step();  // the tasks exist, the camera placed
    }
    ~CameraRun() { st.End(); }
};

TEST(EvtCamera, FollowEasesAnEighthOfTheDistanceEachFrame) {
    CameraRun r(WithCamera({CamKf(5, CAMERA_MODE_FOLLOW, 128, 112),
                            CamKf(0xFFFF, CAMERA_MODE_FOLLOW | CAMERA_KEYFRAME_FLAG_END, 328, 12)}));
    // The first keyframe has nothing to ease from: a single step already puts the camera exactly
    // on its target.
    EXPECT_EQ(gEventState->cameraX, (128 << 8) - kHalfX);
    StepToClock(r.st, 6);
    for (int i = 0; i < 10; i++) {
        // Both axes are read before the step because the ease depends on the distance left at that
        // moment. With 200 pixels to go, the frame moves 25.
        s32 cx = gEventState->cameraX, cy = gEventState->cameraY;
        r.st.Step();
        // The shift rounds down, so the two directions finish differently: a remainder of -7 still
        // moves by -1, while +7 moves by 0 and leaves the camera a fraction of a pixel short.
        EXPECT_EQ(gEventState->cameraX - cx, ((328 << 8) - kHalfX - cx) >> 3);
        EXPECT_EQ(gEventState->cameraY - cy, ((12 << 8) - kHalfY - cy) >> 3);
        // Without a shake the drawn scroll equals the camera position; the shake test covers the
        // case where they differ.
        EXPECT_EQ(gEventState->x, gEventState->cameraX);
    }
}

TEST(EvtCamera, ApproachLandsInExactlyItsDurationAndZeroSnaps) {
    // 7 and 30 do not divide the distance evenly: 205 pixels are 52480 units, and 52480 / 7 leaves
    // a remainder. An equal truncated step per frame would miss the goal.
    for (u16 duration : {0, 1, 7, 30}) {
        SCOPED_TRACE(duration);
        CameraRun r(WithCamera({CamKf(10, CAMERA_MODE_FOLLOW, 128, 112),
                                CamKf(0xFFFF, CAMERA_MODE_APPROACH | CAMERA_KEYFRAME_FLAG_END, 333, 41, duration)}));
        StepToClock(r.st, 10);  // the camera has seen frame 9
        s32 goalX = (333 << 8) - kHalfX, goalY = (41 << 8) - kHalfY;
        int frames = 0;
        // The first pass is the frame that enters the keyframe, and it already moves the camera.
        // So durations 0 and 1 both count one frame.
        do {
            r.st.Step();
            frames++;
        } while ((gEventState->cameraX != goalX || gEventState->cameraY != goalY) && frames < 100);
        EXPECT_EQ(frames, std::max<int>(duration, 1));
        // Further steps show that the camera rests on the goal and does not run past it.
        r.st.Step(3);
        EXPECT_EQ(gEventState->cameraX, goalX);
    }
}

TEST(EvtCamera, KeyframeFiresAtTheLowHalfOfItsFrameAndKeepHoldsTheTarget) {
    CameraRun r(WithCamera({CamKf(12, CAMERA_MODE_FOLLOW, 128, 112), CamKf(20, CAMERA_MODE_KEEP, 400, 400),
                            CamKf(0xFFFF, CAMERA_MODE_FOLLOW | CAMERA_KEYFRAME_FLAG_END, 128, 112)}));
    StepToClock(r.st, 12);
    // At clock 12 the camera has seen frame 11, so keyframe 0 still holds; the next step shows it
    // frame 12 and moves on.
    EXPECT_EQ(Camera()->keyframe, 0);
    r.st.Step();
    EXPECT_EQ(Camera()->keyframe, 1);
    // Kept: the first keyframe's point, not (400, 400).
    r.st.Step(5);
    EXPECT_EQ(Camera()->targetX, 128 << 8);
    EXPECT_EQ(gEventState->cameraX, (128 << 8) - kHalfX);
}

TEST(EvtCamera, CharaTargetIsTheObjectWithItsHeightAndOffset) {
    // The duration of 0 makes the approach snap, so the camera can be compared with the object
    // without waiting for it to arrive.
    EventCameraKeyframe look = CamKf(0xFFFF, CAMERA_MODE_APPROACH | CAMERA_KEYFRAME_FLAG_END, 0, 0, 0);
    look.target = 0;
    look.yOffset = -16 << 8;
    CameraRun r(WithCamera({CamKf(3, CAMERA_MODE_FOLLOW, 128, 112), look}));
    StepToClock(r.st, 5);
    const EvtObj* o = gEventState->charaObjs[0];
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(Camera()->targetX, o->x);
    // Height adds to the screen's y, and negative is up. An object at y 150 and z 10 with this
    // offset gives 150 + 10 - 16 = 144 pixels.
    EXPECT_EQ(Camera()->targetY, o->y + o->z - (16 << 8));
    EXPECT_EQ(gEventState->centerY, Camera()->targetY);
    EXPECT_EQ(gEventState->cameraX, o->x - kHalfX);
}

TEST(EvtCamera, ATargetWithoutATrackKeepsThePreviousTarget) {
    EventCameraKeyframe look = CamKf(0xFFFF, CAMERA_MODE_FOLLOW | CAMERA_KEYFRAME_FLAG_END);
    look.target = 40;  // no track
    CameraRun r(WithCamera({CamKf(3, CAMERA_MODE_FOLLOW, 150, 90), look}));
    StepToClock(r.st, 8);
    // The keyframe itself is still entered; only its unusable target is passed over, which leaves
    // the point of keyframe 0.
    EXPECT_EQ(Camera()->keyframe, 1);
    EXPECT_EQ(Camera()->targetX, 150 << 8);
    EXPECT_EQ(Camera()->targetY, 90 << 8);
}

TEST(EvtCamera, OneEffectPerKeyframeInOrderWithItsSong) {
    // Rows with two effect flags fix the precedence: the mode, song and fadedOut expected are
    // those of the winner alone.
    struct Case {
        const char* name;
        u32 flags;
        u32 fadeMode;
        int song;     // -1 none
        u8 fadedOut;  // 2: left as it was
    } const kCases[] = {
        {"flash", CAMERA_KEYFRAME_FLAG_FLASH | CAMERA_KEYFRAME_FLAG_FADE_OUT_BLACK, FADE_MODE_ADD_WHITE, 335, 0},
        {"flash without its sound", CAMERA_KEYFRAME_FLAG_FLASH | CAMERA_KEYFRAME_FLAG_NO_FLASH_SOUND,
         FADE_MODE_ADD_WHITE, -1, 0},
        {"white fade-out, not the last keyframe", CAMERA_KEYFRAME_FLAG_FADE_OUT_WHITE, FADE_MODE_WHITE, -1, 1},
        {"black fade-out before white fade-in",
         CAMERA_KEYFRAME_FLAG_FADE_OUT_BLACK | CAMERA_KEYFRAME_FLAG_FADE_IN_WHITE, FADE_MODE_BLACK, -1, 1},
        {"half flash", CAMERA_KEYFRAME_FLAG_HALF_FLASH, FADE_MODE_ADD_WHITE, 332, 2},
        {"linear white yields to a flash", CAMERA_KEYFRAME_FLAG_FADE_IN_WHITE_LINEAR | CAMERA_KEYFRAME_FLAG_HALF_FLASH,
         FADE_MODE_ADD_WHITE, 332, 2},
        {"linear white alone", CAMERA_KEYFRAME_FLAG_FADE_IN_WHITE_LINEAR, FADE_MODE_WHITE_BLEND, -1, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CameraRun r(WithCamera({CamKf(20, CAMERA_MODE_FOLLOW), CamKf(40, CAMERA_MODE_FOLLOW | c.flags, 128, 112, 30),
                                CamKf(0xFFFF, CAMERA_MODE_FOLLOW | CAMERA_KEYFRAME_FLAG_END)}));
        // The effect keyframe starts when the camera sees frame 20, so here it is still one step
        // away. The marker value 2 and the recorder are therefore in place before the effect
        // fires.
        StepToClock(r.st, 20);
        gEventState->fadedOut = 2;
        SoundRecorder sounds;
        // These steps show the camera frames 20 to 24, inside the 30-frame effect and before the
        // next keyframe at 40. A song restarted on each of those frames would be counted more than
        // once.
        r.st.Step(5);
        EXPECT_EQ(gFadeWork->mode, c.fadeMode);
        EXPECT_EQ(gEventState->fadedOut, c.fadedOut);
        if (c.song >= 0)
            EXPECT_EQ(std::count(sounds.songs.begin(), sounds.songs.end(), u16(c.song)), 1);
        else
            EXPECT_TRUE(std::none_of(sounds.songs.begin(), sounds.songs.end(),
                                     [](u16 s) { return s == 335 || s == 332 || s == 345; }));
    }
}

TEST(EvtCamera, TheFirstKeyframesFadeInIsTheCamerasUnlessTheDriverOwnsIt) {
    // The last two rows share duration, clock and fade flag and differ only in the shake. With it
    // the fade is over after the keyframe's 20 frames; without it the fade still runs at clock 40.
    struct Case {
        const char* name;
        u32 flags;
        u16 duration, clock;
        bool fading;
        u32 fadeMode;
    } const kCases[] = {
        {"black fade-in runs its duration", CAMERA_KEYFRAME_FLAG_FADE_IN_BLACK, 30, 10, true, FADE_MODE_BLACK},
        {"black fade-in is over after it", CAMERA_KEYFRAME_FLAG_FADE_IN_BLACK, 30, 40, false, FADE_MODE_BLACK},
        {"white with a shake takes the keyframe's duration",
         CAMERA_KEYFRAME_FLAG_FADE_IN_WHITE | CAMERA_KEYFRAME_FLAG_SHAKE_MEDIUM, 20, 40, false, FADE_MODE_WHITE},
        {"white alone is the driver's long fade", CAMERA_KEYFRAME_FLAG_FADE_IN_WHITE, 20, 40, true, FADE_MODE_WHITE},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CameraRun r(WithCamera({CamKf(100, CAMERA_MODE_FOLLOW | c.flags, 128, 112, c.duration),
                                CamKf(0xFFFF, CAMERA_MODE_FOLLOW | CAMERA_KEYFRAME_FLAG_END)}));
        StepToClock(r.st, c.clock);
        EXPECT_EQ(FadeIsActive() != 0, c.fading);
        // The mode outlives the fade, so it can be compared in the rows where no fade is active
        // any more.
        EXPECT_EQ(gFadeWork->mode, c.fadeMode);
    }
}

TEST(EvtCamera, WhiteFadeOutOnTheLastKeyframeSparesTheEndsFade) {
    SoundRecorder sounds;
    CameraRun r(
        WithCamera({CamKf(10, CAMERA_MODE_FOLLOW),
                    CamKf(0xFFFF, CAMERA_MODE_FOLLOW | CAMERA_KEYFRAME_FLAG_END | CAMERA_KEYFRAME_FLAG_FADE_OUT_WHITE,
                          128, 112, 20)},
                   40));
    // A count below the limit means that the event really asked for its exit. The fade starts at
    // frame 10 and takes 20 frames, so it is done before the end at 40 and must still be the
    // current mode afterwards.
    int n = r.st.RunToRequest(400);
    EXPECT_LT(n, 400);
    EXPECT_EQ(gFadeWork->mode, FADE_MODE_WHITE);  // not replaced by the end's black fade
    EXPECT_EQ(std::count(sounds.songs.begin(), sounds.songs.end(), u16(345)), 1);
}

// Each offset stays between 0 and the mask, in whole pixels. When two shake flags are set, the
// smaller one wins, as the last row shows.
TEST(EvtCamera, ShakesByMaskSnapAndSwayMovesSlowly) {
    struct Case {
        u32 flag;
        int mask;
    } const kCases[] = {{CAMERA_KEYFRAME_FLAG_SHAKE_SMALL, 3},
                        {CAMERA_KEYFRAME_FLAG_SHAKE_MEDIUM, 7},
                        {CAMERA_KEYFRAME_FLAG_SHAKE_LARGE, 15},
                        {CAMERA_KEYFRAME_FLAG_SHAKE_SMALL | CAMERA_KEYFRAME_FLAG_SHAKE_LARGE, 3}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mask);
        CameraRun r(WithCamera({CamKf(2, CAMERA_MODE_FOLLOW),
                                CamKf(0xFFFF, CAMERA_MODE_FOLLOW | CAMERA_KEYFRAME_FLAG_END | c.flag, 300, 200)}));
        StepToClock(r.st, 3);
        // The larger of both axes is kept over 200 frames, so a shake that stays below its mask
        // also fails, not just one that exceeds it.
        int maxSeen = 0;
        for (int i = 0; i < 200; i++) {
            r.st.Step();
            EXPECT_GE(gEventState->shakeX, 0);
            EXPECT_LE(gEventState->shakeX, c.mask);
            EXPECT_LE(gEventState->shakeY, c.mask);
            maxSeen = std::max<int>(maxSeen, std::max(gEventState->shakeX, gEventState->shakeY));
            EXPECT_EQ(gEventState->cameraX, (300 << 8) - kHalfX);  // snapped, not eased
            // The shake is added to the scroll and never stored in cameraX; otherwise the offsets
            // would pile up from frame to frame. The factor 256 turns its pixels into position
            // units.
            EXPECT_EQ(gEventState->x, gEventState->cameraX + gEventState->shakeX * 256);
        }
        EXPECT_EQ(maxSeen, c.mask);
    }
    CameraRun r(WithCamera({CamKf(0xFFFF, CAMERA_MODE_FOLLOW | CAMERA_KEYFRAME_FLAG_END | CAMERA_KEYFRAME_FLAG_SWAY)}));
    for (int i = 0; i < 64; i++) {
        // The step uses the angle as it stands and then moves it on, so the value must be taken
        // beforehand. Dropping three bits makes eight angle units share one table entry, which
        // slows the sway.
        u16 angle = Camera()->angle;
        r.st.Step();
        EXPECT_EQ(gEventState->shakeX, 0);
        EXPECT_EQ(gEventState->shakeY, gSineTable[angle >> 3] >> 5);
    }
}

TEST(EvtCamera, SpeakerFocusLooksAboveTheSpeakerForTopWindows) {
    CameraRun r(WithCamera({CamKf(0xFFFF, CAMERA_MODE_FOLLOW | CAMERA_KEYFRAME_FLAG_END, 60, 60)}));
    r.st.Step(2);
    const EvtObj* o = gEventState->charaObjs[0];
    ASSERT_NE(o, nullptr);
    gEventState->focusSpeaker = 1;
    gEventState->speaker = 0;
    gEventState->msgWinPosition = 0;
    // With no steps to spread the move over, the camera is on the speaker after a single frame,
    // overriding the keyframe's point (60, 60).
    gEventState->focusSteps = 0;
    r.st.Step();
    EXPECT_EQ(gEventState->cameraX, o->x - kHalfX);
    // A speaker at y 150 and z 10 is looked at 32 pixels higher, at 128, which leaves room for a
    // window at the top.
    EXPECT_EQ(gEventState->cameraY, o->y + o->z - (32 << 8) - kHalfY);
    gEventState->msgWinPosition = 1;  // a bottom window: no offset
    r.st.Step();
    EXPECT_EQ(gEventState->cameraY, o->y + o->z - kHalfY);
    gEventState->speaker = 7;  // no track: the focus is skipped
    r.st.Step();
    EXPECT_NE(Camera()->targetX, o->x);
}

TEST(EvtCamera, WaveMovesBg2AndBg3ByLineUntilStopped) {
    CameraRun r(
        WithCamera({CamKf(10, CAMERA_MODE_FOLLOW | CAMERA_KEYFRAME_FLAG_WAVE_START),
                    CamKf(0xFFFF, CAMERA_MODE_FOLLOW | CAMERA_KEYFRAME_FLAG_END | CAMERA_KEYFRAME_FLAG_WAVE_STOP)}));
    r.st.Step(3);
    EventCameraWork* w = Camera();
    ASSERT_EQ(w->scanline.enabled, 1);
    s32 x = gEventState->x >> 8;
    // The phase has already moved on since the table was filled, so the lines are checked against
    // the one before.
    u16 phase = u16(w->wavePhase - 1);
    for (u32 l = 0; l < EVENT_SCANLINES; l++) {
        // The doubled index runs through the 256 sine entries in 128 lines. The mask keeps the
        // shift between 0 and 7, also for negative sines: -1 & 7 is 7.
        u16 expect = u16(x + ((gSineTable[((phase + l) & 127) * 2] >> 5) & 7));
        ASSERT_EQ(w->scanline.scrollX[l], expect) << l;
        REG_VCOUNT = u16(l == 0 ? 227 : l - 1);
        HBlankIntrEventBgWave();
        EXPECT_EQ(REG_BGHOFS(2), expect);
        EXPECT_EQ(REG_BGHOFS(3), expect);
    }
    StepToClock(r.st, 12);
    EXPECT_EQ(w->scanline.enabled, 0);
}

}  // namespace

namespace {

// Without a background the camera scrolls the boss's layers, by event.
TEST(EvtCamera, BackgroundlessEventsScrollTheirLayersByEvent) {
    struct Case {
        u16 event;
        // The sums are a plain camera scroll of 8 and 32 plus the event's own shift: events 77 and
        // 78 reach 16 and 72, while event 8 keeps 8 and 32.
        s32 bg0x, bg0y, bg1x;  // -1: left alone
    } const kCases[] = {
        {77, 8 + 8, 32 + 40, 8}, {78, 8 + 8, 32 + 40, 8}, {105, 8, 32, -1}, {178, -1, -1, -1}, {8, 8, 32, 8}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.event);
        StoryTables tables;
        tables.SetSequence(c.event, StorySequenceBuilder()
                                        .Camera({CamKf(0xFFFF, CAMERA_MODE_FOLLOW | CAMERA_KEYFRAME_FLAG_END)})
                                        .EndFrame(600)
                                        .ExitCode(3)
                                        .Build());
        StoryStepper st;
        st.Begin(c.event);
        // 300 is a marker for layers the camera leaves alone. Its low byte is 44, which differs
        // from the scrolls expected in the table, so the masked comparison can tell them apart.
        SetBgScroll(0, 300, 300);
        SetBgScroll(1, 300, 300);
        st.Step(3);
        EXPECT_EQ(GetBgScrollX(0) & 0xFF, u32(c.bg0x < 0 ? 300 : c.bg0x) & 0xFF);
        EXPECT_EQ(GetBgScrollY(0) & 0xFF, u32(c.bg0y < 0 ? 300 : c.bg0y) & 0xFF);
        EXPECT_EQ(GetBgScrollX(1) & 0xFF, u32(c.bg1x < 0 ? 300 : c.bg1x) & 0xFF);
        st.End();
    }
}

}  // namespace
