// Event sound: cues on exact frames, fades, the cue task without cues, the
// position rule, animation sounds and footsteps by ground.
#include "evt/evt_sound.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "btl_recorders.h"
#include "evt/evt_chara.h"
#include "lib/m4a.h"
#include "story_cart.h"
#include "story_fixture.h"

namespace {

// Checks which songs an event plays, when, and how loud and far to the side. The cue tests run a
// whole event through SoundRun and watch the sound work as the clock moves. The animation and
// footstep tests run no event: CharaSound sets up one character by hand, and Play returns the
// songs of a single call. Both rely on a test song table in the cartridge, which SongTable makes
// the current one while it lives.
constexpr u16 kEvent = 20;
constexpr u32 kSongTable = 0x09A70000u;  // test songs: song n plays on player 16 + n % 9

struct SongTable {
    u32 saved = gSongTableAddr;
    SongTable() { gSongTableAddr = kSongTable; }
    ~SongTable() { gSongTableAddr = saved; }
};

SyntheticCart CartWithSongs(u8 ground = 0) {
    SyntheticCart cart = StoryCart();
    // A song entry is 8 bytes with its player number at offset 4; song 320 gets 16 + 320 % 9 = 21.
    for (u32 s = 0; s < NUM_SONGS; s++) cart.Put16(kSongTable + 8 * s + 4, u16(16 + s % 9));
    // Byte 44 of the background record holds the ground that footsteps go by.
    cart.Put8(gEventBackgroundDefs[kEvent] + 44, ground);
    return cart;
}

struct SoundRun {
    StoryTables tables;
    StoryStepper st;
    SongTable songs;
    // An empty cue list and no cue table differ: with the empty list the mix table still exists,
    // with NoCues there is none.
    SoundRun(std::initializer_list<EvSoundCue> cues, bool noCues = false) {
        StorySequenceBuilder b;
        b.Track(0, {Kf(0xFFFF, CHARA_MOTION_STAND | CHARA_KEYFRAME_FLAG_END, 120, 100)}).EndFrame(400).ExitCode(3);
        if (noCues)
            b.NoCues();
        else
            b.Cues(cues);
        tables.SetSequence(kEvent, b.Build());
        st.BeginOn(CartWithSongs(), kEvent);
        st.Step();
    }
    // Runs before the members are destroyed, so the event ends while its tables and songs are
    // still in place.
    ~SoundRun() { st.End(); }
    // Stops with the clock at f, or at once if it is already there or beyond. The limit keeps a
    // paused clock from looping forever.
    void ToClock(u16 f) {
        for (int n = 0; gEventState->frame < f && n < 1000; n++) st.Step();
    }
};

// Two cues share frame 3, but one update plays one cue. With a running clock the second misses its
// frame and blocks the third, even though frame 5 is still to come.
TEST(EvtSound, CuesOnlyOnTheirExactFrameOneAnUpdate) {
    const std::initializer_list<EvSoundCue> cues = {{310, 3, 0, 0}, {311, 3, 0, 0}, {312, 5, EV_SOUND_FLAG_END, 0}};
    {
        SoundRun r(cues);
        r.ToClock(10);
        EXPECT_EQ(GetEventSoundWork()->cue, 1) << "the second cue's frame passed: it and the rest never play";
    }
    {
        SoundRun r(cues);
        r.ToClock(3);
        // The cue of frame 3 plays in the step after the clock reaches 3, so the pause must start
        // here to hold that value for both cues.
        gEventState->flags |= EVENT_FLAG_PAUSED;
        r.st.Step();  // the first cue at 3
        EXPECT_EQ(GetEventSoundWork()->cue, 1);
        r.st.Step();  // the clock still shows 3
        gEventState->flags &= ~u32(EVENT_FLAG_PAUSED);
        EXPECT_EQ(GetEventSoundWork()->cue, 2) << "a held clock lets the second one play";
        r.ToClock(10);
        EXPECT_EQ(GetEventSoundWork()->cue, 2) << "END keeps the last cue";
    }
}

TEST(EvtSound, FadeInRisesFromThreeByTwoAndFadeOutMarksItsMode) {
    SoundRun r({{300, 2, EV_SOUND_FLAG_FADE_IN, 0}, {300, 200, EV_SOUND_FLAG_FADE_OUT | EV_SOUND_FLAG_END, 0}});
    r.ToClock(2);
    r.st.Step();
    EvSoundWork* w = GetEventSoundWork();
    EXPECT_EQ(w->fadeMode, EV_SOUND_FADE_MODE_IN);
    EXPECT_EQ(w->volume, 3 + 2);
    // The volume climbs from 5 by twos to 255 and is then cut to 256. The clock runs from 3 to 203
    // here, so the fade-out cue at 200 falls within the loop and leaves the volume at 256.
    for (int i = 0; i < 200; i++) {
        s32 v = w->volume;
        r.st.Step();
        EXPECT_EQ(w->volume, std::min(v + 2, 256));
    }
    r.ToClock(201);
    EXPECT_EQ(w->fadeMode, EV_SOUND_FADE_MODE_OUT);
}

TEST(EvtSound, WithoutCuesTheTaskEndsAndNothingIsMixed) {
    SoundRun r({}, true);
    r.st.Step();
    EXPECT_EQ(gEventSoundMix, nullptr);
    EXPECT_EQ(GetEventSoundWork(), nullptr);
    SetEventSoundPosition(320, 120, 40);  // no table: nothing happens
}

// Pan is x - 120, held within -128 and 127. Volume is 256 less the distances from x 120 and y 40:
// at (121, 41) it is 256 - 1 - 1 = 254. Where that gives 0 or less, as at x 376, it is 12.
TEST(EvtSound, PositionRulePansByXAndFadesByDistance) {
    struct Case {
        s16 x, y;
        s16 pan;
        u16 volume;
    } const kCases[] = {
        {120, 40, 0, 256},  {0, 40, -120, 136}, {239, 40, 119, 137}, {120, 159, 0, 137}, {-40, 40, -128, 96},
        {400, 40, 127, 12}, {376, 40, 127, 12}, {300, 160, 127, 12}, {121, 41, 1, 254},
    };
    SoundRun r({});
    ASSERT_NE(gEventSoundMix, nullptr);
    for (const Case& c : kCases) {
        SetEventSoundPosition(320, c.x, c.y);  // player 16 + 320 % 9 = 21
        EXPECT_EQ(gEventSoundMix[21].pan, c.pan) << c.x << "," << c.y;
        EXPECT_EQ(gEventSoundMix[21].volume, c.volume) << c.x << "," << c.y;
    }
}

// Records the game points at lie below 4 GiB, as game memory does.
AnimState sAnim;
EventCharaKeyframe sKey;

// A character of event `id` at screen (120, 40) playing `anim` at a frame and timer.
struct CharaSound {
    EventState state{};
    // The animation and keyframe are shared statics that the constructor clears, so two of these
    // must not be in use at once.
    AnimState& anim = sAnim;
    EventCharaKeyframe& key = sKey;
    EventCharaWork chara{};
    EventState* saved = gEventState;
    CharaSound(u16 id, u32 animId, u16 frame, u16 timer, u16 clock = 0) {
        anim = AnimState{};
        key = EventCharaKeyframe{};
        state.eventId = id;
        state.frame = clock;
        // Positions carry 8 fraction bits. The character's (160, 70) less this (40, 30) gives
        // (120, 40), where a sound is centred and at full volume.
        state.x = 40 << 8;
        state.y = 30 << 8;
        key.anim = animId;
        anim.frame = frame;
        anim.timer = timer;
        chara.keyframes = &key;
        chara.hasObj = 1;
        chara.obj.anim = &anim;
        chara.obj.x = (40 + 120) << 8;
        chara.obj.y = (30 + 40) << 8;
        gEventState = &state;
    }
    ~CharaSound() { gEventState = saved; }
    std::vector<u16> Play() {
        SoundRecorder sounds;
        PlayEventCharaAnimSounds(&chara);
        return sounds.songs;
    }
};

// A sound needs its exact frame and timer: animation 94 sounds at frame 3 with timer 9, not 0.
// Some depend on the event too: 747 is silent in event 156.
TEST(EvtSound, AnimationSoundsByTableFrameTimerAndEvent) {
    struct Case {
        u16 event;
        u32 anim;
        u16 frame, timer;
        std::vector<u16> songs;
    } const kCases[] = {
        {kEvent, 187, 0, 0, {320}}, {kEvent, 187, 0, 1, {}},    {kEvent, 187, 1, 0, {}},    {kEvent, 94, 3, 9, {302}},
        {kEvent, 94, 3, 0, {}},     {kEvent, 184, 2, 0, {948}}, {kEvent, 413, 6, 0, {949}}, {kEvent, 225, 1, 0, {946}},
        {97, 225, 5, 0, {943}},     {kEvent, 520, 3, 0, {946}}, {175, 520, 7, 0, {901}},    {176, 709, 2, 0, {900}},
        {kEvent, 747, 2, 0, {958}}, {156, 747, 2, 0, {}},       {kEvent, 280, 0, 1, {342}}, {kEvent, 280, 0, 0, {}},
        {kEvent, 921, 2, 0, {374}}, {kEvent, 922, 2, 0, {}},    {kEvent, 4, 1, 0, {}},
    };
    SongTable songs;
    CartWithSongs().LoadIntoRom();
    StoryTables tables;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.event) + " anim " + std::to_string(c.anim) + " frame " + std::to_string(c.frame) +
                     " timer " + std::to_string(c.timer));
        tables.SetBackground(c.event, 0);  // no footsteps
        CharaSound s(c.event, c.anim, c.frame, c.timer);
        EXPECT_EQ(s.Play(), c.songs);
    }
}

TEST(EvtSound, AnimationSoundsArePositionedAtTheCharacter) {
    SongTable songs;
    CartWithSongs().LoadIntoRom();
    EventSoundMix mix[EVENT_SOUND_MIX_COUNT] = {};
    gEventSoundMix = mix;
    CharaSound s(kEvent, 187, 0, 0);
    s.chara.obj.x += 30 << 8;
    // Height counts as screen distance, so 10 up costs 10 of the volume, next to 30 for the shift
    // in x.
    s.chara.obj.z = -(10 << 8);
    s.Play();
    EXPECT_EQ(mix[16 + 320 % 9].pan, 30);
    EXPECT_EQ(mix[16 + 320 % 9].volume, 256 - 30 - 10);
    s.anim.frame = 4;  // 399: not positioned
    s.key.anim = 399;
    EXPECT_EQ(s.Play(), std::vector<u16>{619});
    // Song 619 belongs to player 23, whose entry is still zero from the start, so no position was
    // set for it.
    EXPECT_EQ(mix[16 + 619 % 9].volume, 0);
    // The table is a local array, so the global must let go of it before the test returns.
    gEventSoundMix = nullptr;
}

// Event 75 changes its step from 908 to 904 after clock 700, and event 54 from 904 to 908 at clock
// 80, though the record says ground 2 throughout.
TEST(EvtSound, FootstepsByGroundWithTheTwoEventExceptions) {
    struct Case {
        u16 event;
        u8 ground;
        u32 anim;
        u16 frame, clock;
        std::vector<u16> songs;
    } const kCases[] = {
        {kEvent, 0, 5, 1, 0, {900}},   {kEvent, 0, 9, 5, 0, {901}},   {kEvent, 1, 10, 3, 0, {904}},
        {kEvent, 3, 14, 7, 0, {905}},  {kEvent, 2, 7, 1, 0, {908}},   {kEvent, 4, 7, 1, 0, {}},
        {kEvent, 0, 117, 2, 0, {916}}, {kEvent, 2, 121, 7, 0, {921}}, {kEvent, 1, 614, 3, 0, {914}},
        {kEvent, 2, 152, 7, 0, {923}}, {kEvent, 0, 7, 2, 0, {}},      {75, 2, 5, 1, 700, {908}},
        {75, 2, 5, 1, 701, {904}},     {75, 2, 117, 6, 701, {913}},   {54, 2, 5, 1, 79, {904}},
        {54, 2, 5, 1, 80, {908}},      {54, 2, 117, 2, 10, {920}},
    };
    SongTable songs;
    StoryTables tables;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.event) + " ground " + std::to_string(c.ground) + " anim " +
                     std::to_string(c.anim) + " frame " + std::to_string(c.frame));
        SyntheticCart cart = CartWithSongs();
        cart.Put8(gEventBackgroundDefs[kEvent] + 44, c.ground);
        cart.LoadIntoRom();
        // Points the case's event at the record just changed, so that its ground also holds for
        // events 54 and 75.
        tables.SetBackground(c.event, gEventBackgroundDefs[kEvent]);
        CharaSound s(c.event, c.anim, c.frame, 0, c.clock);
        EXPECT_EQ(s.Play(), c.songs);
    }
    // Must follow the loop, which reads this entry in every case.
    tables.SetBackground(kEvent, 0);
    CharaSound s(kEvent, 5, 1, 0);
    EXPECT_TRUE(s.Play().empty()) << "no background, no steps";
}

}  // namespace
