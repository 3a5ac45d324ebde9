// The sequence driver: the clock, the fades in and out, the skip, every kind
// of background, and what an event leaves behind.
#include "evt/evt_seq.h"

#include <gtest/gtest.h>

#include "bg.h"
#include "btl/btl_work.h"
#include "engine_regs.h"
#include "fade.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "lib/m4a.h"
#include "mode.h"
#include "story_cart.h"
#include "story_fixture.h"

namespace {

// Plays small made-up events one frame at a time and reads the driver's state between the steps. A
// test puts a sequence, and where needed a background record, into the tables under this id, then
// begins the event, steps it and ends it. The tables and the cartridge must be filled before Begin
// or BeginOn. The clock, the ending and running marks and the pending mode live in globals that
// the tests read directly, and in places write to force a situation.
constexpr u16 kEvent = 20;  // any event with a background

// The smallest sequence the tests need: one standing character and one camera keyframe, both
// flagged as the last of their track. The camera flags choose the fade-in, and the end frame
// decides whether a test can reach the normal end.
const EventSequenceDef* Plain(u16 endFrame = 600, u32 cameraFlags = 0) {
    return StorySequenceBuilder()
        .Track(0, {Kf(0xFFFF, CHARA_MOTION_STAND | CHARA_KEYFRAME_FLAG_END, 120, 100)})
        .Camera({CamKf(0xFFFF, cameraFlags | CAMERA_KEYFRAME_FLAG_END)})
        .EndFrame(endFrame)
        .ExitCode(EVENT_EXIT_MAP_1F)
        .Build();
}

// Returns the steps taken, 0 if no fade runs. The limit of 1000 turns a fade that does not finish
// into a failed expectation instead of a hang.
int FramesUntilFadeEnds(StoryStepper& st) {
    int n = 0;
    while (FadeIsActive() && n < 1000) st.Step(), n++;
    return n;
}

TEST(EvtSeq, ClockStartsAtZeroAndHoldsWhilePaused) {
    StoryTables tables;
    tables.SetSequence(kEvent, Plain());
    StoryStepper st;
    st.Begin(kEvent);
    EXPECT_EQ(gEventState->frame, 0);
    st.Step();  // creates the tasks
    EXPECT_EQ(gEventState->frame, 0);
    // The step that creates the tasks does not count, so the clock runs one behind the steps: 1 +
    // 10 steps show 10.
    st.Step(10);
    EXPECT_EQ(gEventState->frame, 10);
    gEventState->flags |= EVENT_FLAG_PAUSED;
    st.Step(5);
    EXPECT_EQ(gEventState->frame, 10);
    gEventState->flags &= ~u32(EVENT_FLAG_PAUSED);
    // The clock goes on from 10 to 11; the five paused steps are not made up for.
    st.Step();
    EXPECT_EQ(gEventState->frame, 11);
    st.End();
}

TEST(EvtSeq, FadeInByTheFirstCameraKeyframe) {
    struct Case {
        const char* name;
        u32 flags;
        u32 mode;
        int frames;  // the fade's length, give or take the frame it starts on
    } const kCases[] = {
        {"white fade-in alone: from white over 120", CAMERA_KEYFRAME_FLAG_FADE_IN_WHITE, FADE_MODE_WHITE, 120},
        {"no effect bit: from black over 64", 0, FADE_MODE_BLACK, 64},
    };
    StoryTables tables;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        tables.SetSequence(kEvent, Plain(600, c.flags));
        StoryStepper st;
        st.Begin(kEvent);
        // Read before the first step: Begin itself has already set up the fade.
        EXPECT_EQ(gFadeWork->mode, c.mode);
        int n = FramesUntilFadeEnds(st);
        EXPECT_NEAR(n, c.frames, 2);
        st.End();
    }
}

TEST(EvtSeq, StartHeldPast64FramesSkipsExceptInTheQuestionEvents) {
    struct Case {
        const char* name;
        u16 event;
        int held;
        bool skipped;
    } const kCases[] = {
        {"64 frames do not skip", kEvent, 64, false},   {"the 65th frame skips", kEvent, 65, true},
        {"event 68 cannot be skipped", 68, 200, false}, {"event 83 cannot be skipped", 83, 200, false},
        {"event 84 cannot be skipped", 84, 200, false},
    };
    StoryTables tables;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // An end frame of 1000 keeps the normal end out of reach of the 200 held frames, so ending
        // can be set by the skip alone.
        tables.SetSequence(c.event, Plain(1000));
        StoryStepper st;
        st.Begin(c.event);
        st.Step(2);
        st.Step(c.held, START_BUTTON);
        EXPECT_EQ(gEventState->ending != 0, c.skipped);
        if (c.skipped) {
            EXPECT_EQ(gEventState->skipHoldTime, EVENT_SKIP_HOLD_FRAMES);
            st.Step(70);
            EXPECT_EQ(gEventState->running, 0) << "ends once the fade-out is done";
            // At most 2 + 65 + 70 = 137 steps have run, far from frame 1000, so it was the skip
            // that ended the event.
            EXPECT_LT(gEventState->frame, 200);
        }
        st.End();
    }
}

// The music player of the background music, as if a song played.
struct PlayingMusic {
    // Copied before the constructor's body overwrites the player, so the destructor can put the
    // old state back.
    MusicPlayerInfo saved = gMPlayInfo_BGM;
    PlayingMusic() {
        // The m4a functions leave a player alone unless its ident is ID_NUMBER; without this a
        // stop would not set the pause bit.
        gMPlayInfo_BGM.ident = ID_NUMBER;
        gMPlayInfo_BGM.status = 1;
        // With no tracks, stopping the player has no track data to walk through.
        gMPlayInfo_BGM.trackCount = 0;
    }
    ~PlayingMusic() { gMPlayInfo_BGM = saved; }
    bool Stopped() const { return (gMPlayInfo_BGM.status & MUSICPLAYER_STATUS_PAUSE) != 0; }
};

TEST(EvtSeq, ASkipStopsTheMusicANormalEndDoesNot) {
    StoryTables tables;
    tables.SetSequence(kEvent, Plain(100));
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "ended");
        PlayingMusic music;
        StoryStepper st;
        st.Begin(kEvent);
        st.Step(2);
        // 65 held frames skip the event; with 0 frames no key is pressed and it runs to its end at
        // frame 100.
        st.Step(skip ? 65 : 0, START_BUTTON);
        st.RunToRequest(400);
        EXPECT_EQ(music.Stopped(), skip);
        st.End();
    }
}

TEST(EvtSeq, EndWaitsForARunningFadeAndCameraFadeOutPreventsASecond) {
    StoryTables tables;
    tables.SetSequence(kEvent, Plain(80));
    {
        StoryStepper st;
        st.Begin(kEvent);
        // By now the 64-frame fade-in is over, and the clock, at 69, is still short of the end
        // frame 80.
        st.Step(70);
        FadeStartIn(FADE_MODE_BLACK, 100);  // still running at the end frame
        // The clock passes 80 while the 100-frame fade is still running.
        st.Step(30);
        EXPECT_EQ(gEventState->ending, 0) << "the end waits for the fade";
        FramesUntilFadeEnds(st);
        st.Step();
        EXPECT_EQ(gEventState->ending, 1);
        EXPECT_TRUE(FadeIsActive()) << "then fades out";
        st.End();
    }
    {
        StoryStepper st;
        st.Begin(kEvent);
        st.Step(70);
        // Stands in for a camera fade-out that has already happened.
        gEventState->fadedOut = 1;
        // 69 + 12 = 81 passes the end frame by a single step, too few for another fade-out.
        st.Step(12);
        EXPECT_EQ(gEventState->running, 0) << "no second fade-out";
        st.End();
    }
}

TEST(EvtSeq, EveryBackgroundKindLoads) {
    struct Case {
        const char* name;
        StoryBgOptions spec;
        bool bg1, bg2, bg3;
        u16 bldCnt, bldAlpha, keptBldCnt;
    };
    // Starts from the default options and applies the row's changes, so a row names just what sets
    // its kind apart.
    auto spec = [](auto f) {
        StoryBgOptions s;
        f(s);
        return s;
    };
    const Case kCases[] = {
        {"text, raw", spec([](StoryBgOptions&) {}), false, false, true, 0, 0, 0},
        {"text, LZ77 tiles and maps", spec([](StoryBgOptions& s) { s.lz77Tiles = s.lz77Maps = true; }), false, false,
         true, 0, 0, 0},
        {"three streamed layers", spec([](StoryBgOptions& s) {
             s.tiles2 = s.maps2 = s.maps3 = true;
             s.width = 2;
         }),
         true, true, true, 0, 0, 0},
        {"three LZ77 layers", spec([](StoryBgOptions& s) { s.tiles2 = s.maps2 = s.maps3 = s.lz77Maps = true; }), true,
         true, true, 0, 0, 0},
        {"alpha blended", spec([](StoryBgOptions& s) { s.tiles2 = s.maps3 = s.alphaBlend = true; }), true, false, true,
         0x1844, 0x050E, 0x1D42},
        {"mini-game map", spec([](StoryBgOptions& s) { s.tiles2 = s.maps3 = s.bramble = true; }), true, true, true, 0,
         0, 0},
        {"affine", spec([](StoryBgOptions& s) { s.affine = true; }), false, true, false, 0, 0, 0},
    };
    StoryTables tables;
    tables.SetSequence(kEvent, Plain());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh cartridge for each kind, so no data of the previous record is left in it.
        SyntheticCart cart = StoryCart();
        PutStoryBackground(cart, 0x09B0F000u, c.spec);
        tables.SetBackground(kEvent, 0x09B0F000u);
        StoryStepper st;
        st.BeginOn(cart, kEvent);
        st.Step(2);
        // Bits 9 to 11 of DISPCNT switch on BG1 to BG3.
        EXPECT_EQ((gDispCnt & 0x0200) != 0, c.bg1);
        EXPECT_EQ((gDispCnt & 0x0400) != 0, c.bg2);
        EXPECT_EQ((gDispCnt & 0x0800) != 0, c.bg3);
        EXPECT_EQ(gBldCnt, c.bldCnt);
        EXPECT_EQ(gBldAlpha, c.bldAlpha);
        // The event keeps a blend setting of its own, which may differ from the one in force: the
        // alpha case has 0x1844 in the register and 0x1D42 kept.
        EXPECT_EQ(gEventState->bldCnt, c.keptBldCnt);
        EXPECT_EQ(gEventState->hasBg1Map != 0, c.bg1 && !c.spec.affine);
        // The picture's first tile reached VRAM.
        u32 layer = c.spec.affine ? 2 : 3;
        // The affine picture sits on BG2, the other kinds have theirs on BG3.
        EXPECT_NE(*GetBgCharBase(s32(layer)), 0) << "tiles of BG" << layer;
        st.End();
        // Checked for each kind after its End, so a leak shows up under the name of the background
        // that caused it.
        EXPECT_EQ(EwramGetFreeTotal(), st.ewramBaseline) << "unpacked maps freed";
    }
}

TEST(EvtSeq, BadBackgroundRecordsAreRefusedAndTheEventStillPlays) {
    struct Case {
        const char* name;
        StoryBgOptions spec;
    };
    StoryBgOptions outside, tooLarge;
    // Cartridge addresses run from 0x08000000 to 0x09FFFFFF, so this one lies just past them.
    outside.tilesOverride = 0x0A100000u;
    // The second tile set goes to BG1's character base, 32 KiB below sprite VRAM.
    tooLarge.tilesSizeOverride = 0xFF00;
    tooLarge.tiles2 = tooLarge.maps3 = true;
    const Case kCases[] = {{"tiles outside the cartridge", outside}, {"tiles larger than their layer", tooLarge}};
    StoryTables tables;
    tables.SetSequence(kEvent, Plain(30));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SyntheticCart cart = StoryCart();
        PutStoryBackground(cart, 0x09B0F000u, c.spec);
        tables.SetBackground(kEvent, 0x09B0F000u);
        StoryStepper st;
        st.BeginOn(cart, kEvent);
        // Looks where the refused tiles would have gone: BG1 for the oversized second set, BG3 for
        // the single one.
        EXPECT_EQ(*GetBgCharBase(c.spec.tiles2 ? 1 : 3), 0) << "nothing loaded";
        st.RunToRequest(400);
        EXPECT_NE(gPendingMode, nullptr) << "played to its end";
        st.End();
    }
    // A background record outside the cartridge: the event plays without one.
    tables.SetBackground(kEvent, 0x0A000000u);
    StoryStepper st;
    st.Begin(kEvent);
    // None of the four background layers is switched on.
    EXPECT_EQ(gDispCnt & 0x0F00, 0);
    st.RunToRequest(400);
    EXPECT_NE(gPendingMode, nullptr);
    st.End();
}

// Puts many things that may take memory into one event: a boss track, effects, unpacked maps and
// map objects. The free total must then return to the baseline.
TEST(EvtSeq, ExitLeavesTheHeapAsItFoundIt) {
    StoryTables tables;
    StorySequenceBuilder b;
    b.Track(0, {Kf(0xFFFF, CHARA_MOTION_STAND | CHARA_KEYFRAME_FLAG_END, 120, 100)})
        .Track(96, {Kf(0xFFFF, CHARA_MOTION_STAND | CHARA_KEYFRAME_FLAG_END, 256, 340)})
        .Effects({FxEntry(2, 0, 0), FxEntry(4, 6, EVENT_BG_EFFECT_FLAG_LOAD | EVENT_BG_EFFECT_FLAG_END)})
        .EndFrame(60);
    tables.SetSequence(kEvent, b.Build());
    SyntheticCart cart = StoryCart();
    StoryBgOptions s;
    s.tiles2 = s.maps2 = s.maps3 = s.lz77Maps = true;
    s.mapObjects = STORY_MAP_OBJECTS_ADDR;
    PutStoryMapObjects(cart, STORY_MAP_OBJECTS_ADDR, {{40, 60, 0}, {80, 90, 3}});
    PutStoryBackground(cart, 0x09B0F000u, s);
    tables.SetBackground(kEvent, 0x09B0F000u);
    StoryStepper st;
    st.BeginOn(cart, kEvent);
    st.Step(20);
    EXPECT_NE(gBtlWork, nullptr) << "the boss track's battle work";
    st.RunToRequest(400);
    st.End();
    // The pointers must be null again as well, not just their memory freed.
    EXPECT_EQ(gEventState, nullptr);
    EXPECT_EQ(gBtlWork, nullptr);
    EXPECT_EQ(EwramGetFreeTotal(), st.ewramBaseline);
}

}  // namespace
