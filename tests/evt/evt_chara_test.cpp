// Event characters: keyframe stepping, motions, drawing flags, shadows, and
// the boss tracks' battle work.
#include "frame_wait.h"
#include "evt/evt_chara.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "asset_addresses.h"
#include "btl/btl_work.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "fade.h"
#include "heap.h"
#include "main.h"
#include "mode.h"
#include "story_fixture.h"

namespace {

constexpr u16 kEvent = 20;
constexpr u32 kStand = CHARA_MOTION_STAND;
constexpr u32 kEnd = CHARA_KEYFRAME_FLAG_END;

// The index is the order in which the tracks were added, not the character's number. The work is
// found from the object embedded in it; an empty slot, before a spawn or after a despawn, gives
// null.
EventCharaWork* Chara(u32 track) {
    EvtObj* o = gEventState->charaObjs[track];
    if (!o) return nullptr;
    return reinterpret_cast<EventCharaWork*>(reinterpret_cast<u8*>(o) - offsetof(EventCharaWork, obj));
}

// Plays one sequence of the given tracks; the first Step creates them.
struct CharaRun {
    StoryTables tables;
    StoryStepper st;
    // The end frame is set here for all sequences, far beyond the frames the tests wait for. The
    // tables must know the sequence before Begin starts the event.
    explicit CharaRun(StorySequenceBuilder& b) {
        tables.SetSequence(kEvent, b.EndFrame(2000).Build());
        st.Begin(kEvent);
        st.Step();  // tasks created
    }
    ~CharaRun() { st.End(); }
    // Steps until the characters have seen the clock at `frame` (they run
    // before the clock counts on).
    void To(u16 frame) {
        // Waits until the clock reads frame + 1, because the characters act before it counts on. A
        // frame already passed returns at once. The state is checked for null since the event may
        // end meanwhile, and the step limit grows with the frame: 158 for frame 29.
        RunFramesWhile([frame] { return gEventState && gEventState->frame <= frame; }, [this] { st.Step(); },
                       2 * frame + 100, "waiting for the event's frame");
    }
};

TEST(EvtChara, AdvancesOneKeyframePerFrameAtMost) {
    StorySequenceBuilder b;
    // The end frames run backwards on purpose: at frame 5 the ends 3 and 4 have passed as well,
    // yet the track may not skip over them. It goes to keyframe 1 at frame 5, 2 at frame 6 and 3
    // at frame 7.
    b.Track(0, {Kf(5, CHARA_MOTION_SET_POSITION, 10, 10), Kf(3, CHARA_MOTION_SET_POSITION, 20, 20),
                Kf(4, CHARA_MOTION_SET_POSITION, 30, 30), Kf(0xFFFF, kStand | kEnd, 40, 40)});
    CharaRun r(b);
    EventCharaWork* w = Chara(0);
    ASSERT_NE(w, nullptr);
    r.To(4);
    EXPECT_EQ(w->keyframe, 0u);
    struct Step {
        u32 keyframe;
        s32 x;
    } const kSteps[] = {{1, 20}, {2, 30}, {3, 40}, {3, 40}};  // frames 5, 6, 7, 8: END holds
    for (const Step& s : kSteps) {
        r.st.Step();
        EXPECT_EQ(w->keyframe, s.keyframe) << "frame " << gEventState->frame;
        // The last keyframe stands instead of setting a position, so its x is left out of the
        // check.
        if (s.keyframe < 3) {
            EXPECT_EQ(w->obj.x, s.x << 8);
        }
    }
}

TEST(EvtChara, DeferredSpawnSpawnAndDespawn) {
    StorySequenceBuilder b;
    b.Track(0, {Kf(10, kStand | CHARA_KEYFRAME_FLAG_DEFER_SPAWN), Kf(20, kStand | CHARA_KEYFRAME_FLAG_SPAWN, 50, 60),
                Kf(0xFFFF, kStand | CHARA_KEYFRAME_FLAG_DESPAWN)});
    CharaRun r(b);
    EXPECT_EQ(gEventState->charaObjs[0].get(), nullptr) << "no object before its spawn";
    // The spawn keyframe is entered at frame 10, the end of the deferred one, and the object
    // appears at that keyframe's own position.
    r.To(11);
    EventCharaWork* w = Chara(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->hasObj, 1);
    EXPECT_EQ(w->obj.x, 50 << 8);
    // Once the track has ended its slot is cleared, so the work pointer taken above must not be
    // used from here on.
    r.To(21);
    EXPECT_EQ(gEventState->charaObjs[0].get(), nullptr) << "cleared when the track ends";
}

TEST(EvtChara, SilhouetteAndItsReload) {
    StorySequenceBuilder b;
    b.Track(0, {Kf(5, kStand), Kf(10, kStand | CHARA_KEYFRAME_FLAG_SILHOUETTE), Kf(0xFFFF, kStand | kEnd)});
    CharaRun r(b);
    EventCharaWork* w = Chara(0);
    // The object palettes follow the 16 background ones, hence the 16 added to the object's index.
    const PaletteSlot& slot = gFadeWork->slots[16 + w->obj.paletteIndex];
    // Compares the 32 bytes of a 16-colour palette by content, so it does not matter whether the
    // slot refers to the asset itself or to a copy.
    auto shows = [&](u32 addr) { return memcmp(slot.src.get(), GbaPtrFrom<const void>(addr), 32) == 0; };
    // Makes sure that the palette differs before the flag is seen; otherwise the check after frame
    // 5 would prove nothing.
    ASSERT_FALSE(shows(AssetAddr(ASSET_EVT_SILHOUETTE_PALETTE)));
    r.To(6);
    EXPECT_TRUE(shows(AssetAddr(ASSET_EVT_SILHOUETTE_PALETTE)));
    // Keyframe 2 lacks the flag. Leaving the silhouette has to load the character's palette again,
    // or it would stay dark.
    r.To(11);
    EXPECT_TRUE(shows(gEvtObjResources[0].res.palette)) << "the chara's own palette again";
}

TEST(EvtChara, TranslucentSpriteFlickersItsBlend) {
    StorySequenceBuilder b;
    b.Track(0, {Kf(3, kStand), Kf(0xFFFF, kStand | kEnd | CHARA_KEYFRAME_FLAG_TRANSLUCENT)});
    CharaRun r(b);
    r.To(4);
    EventCharaWork* w = Chara(0);
    // 0x40 selects alpha blending and 0xF00 makes the four backgrounds the layers behind. No first
    // layer is named, because translucent objects take that part by themselves.
    EXPECT_EQ(gBldCnt, 0x0F40);
    EXPECT_NE(w->obj.drawFlags & EVTOBJ_DRAW_BLEND, 0);
    for (int i = 0; i < 12; i++) {
        r.st.Step();
        // The counter has moved on during the step, so one less is the value the character saw.
        // The blend changes on multiples of 6, and twelve steps are enough to meet two of them.
        if ((gFrameCounter - 1) % 6 == 0) {
            u32 lo = gBldAlpha & 0xFF, hi = gBldAlpha >> 8;
            // The low byte weighs the sprite and the high byte what is behind it. A sum of 16
            // keeps the brightness even: a sprite weight of 4 leaves 12 for the background.
            EXPECT_EQ(lo + hi, 16u);
            EXPECT_TRUE(lo >= 4 && lo <= 10) << lo;
        }
    }
}

TEST(EvtChara, GlideLandsOnItsFrameAndNonPositiveStepsNeverEnd) {
    StorySequenceBuilder b;
    // The glide is entered at frame 10 and must be complete when frame 29 has been seen: 20 frames
    // for 100 pixels, or 25600 units.
    b.Track(0, {Kf(10, CHARA_MOTION_SET_POSITION), Kf(30, CHARA_MOTION_MOVE_TO, 100, 50, -8, 0, 3),
                Kf(0xFFFF, kStand | kEnd)});
    // Entered after its own frame: steps <= 0, no glide, no end animation.
    b.Track(1, {Kf(10, CHARA_MOTION_SET_POSITION), Kf(5, CHARA_MOTION_MOVE_TO, 100, 50, 0, 0, 3),
                Kf(0xFFFF, kStand | kEnd)});
    b.Track(
        2, {Kf(10, CHARA_MOTION_SET_POSITION),
            Kf(30, CHARA_MOTION_MOVE_TO | CHARA_KEYFRAME_FLAG_KEEP_ANIM, 100, 50, 0, 0, 3), Kf(0xFFFF, kStand | kEnd)});
    CharaRun r(b);
    r.To(29);
    EventCharaWork* w = Chara(0);
    EXPECT_EQ(w->obj.x, 100 << 8);
    EXPECT_EQ(w->obj.y, 50 << 8);
    EXPECT_EQ(w->obj.z, -(8 << 8));
    EXPECT_EQ(w->obj.animEntry.get(), &gEvtObjAnims[3]) << "the end animation";
    // Same glide as track 0 with the same end animation given, so the flag alone accounts for
    // animation 0 staying.
    EXPECT_EQ(Chara(2)->obj.animEntry.get(), &gEvtObjAnims[0]) << "KEEP_ANIM";
    r.To(12);
    EventCharaWork* w1 = Chara(1);
    EXPECT_EQ(w1->obj.x, 0) << "no glide with steps <= 0";
    EXPECT_EQ(w1->obj.animEntry.get(), &gEvtObjAnims[0]);
}

TEST(EvtChara, WalkByAngleAndUpDown) {
    struct Case {
        const char* name;
        // A full turn is 256, clockwise from the top of the screen. The values 1 and 2 are not
        // read as angles but move the height instead, where negative is up.
        u16 arg;
        u32 flags;
        s32 dx, dy, dz;  // per frame, 1/256 px
    } const kCases[] = {
        {"angle 0: up the screen", 0, 0, 0, -256, 0},
        {"angle 64: right", 64, 0, 256, 0, 0},
        {"angle 128: down", 128, 0, 0, 256, 0},
        {"angle 192: left", 192, 0, -256, 0, 0},
        {"fast, angle 64", 64, CHARA_KEYFRAME_FLAG_FAST, 384, 0, 0},
        {"1 rises", 1, 0, 0, 0, -256},
        {"2 sinks", 2, 0, 0, 0, 256},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StorySequenceBuilder b;
        b.Track(0, {Kf(2, CHARA_MOTION_SET_POSITION, 100, 100),
                    Kf(0xFFFF, CHARA_MOTION_WALK | kEnd | c.flags, 0, 0, 0, 0, c.arg)});
        CharaRun r(b);
        // The walk starts at frame 2, so it is already under way when the starting point is read.
        // Taking differences over four frames leaves its first step out: a fast walk gives 4 * 384
        // = 1536 units, or 6 pixels.
        r.To(3);
        EventCharaWork* w = Chara(0);
        s32 x = w->obj.x, y = w->obj.y, z = w->obj.z;
        r.st.Step(4);
        EXPECT_EQ(w->obj.x - x, 4 * c.dx);
        EXPECT_EQ(w->obj.y - y, 4 * c.dy);
        EXPECT_EQ(w->obj.z - z, 4 * c.dz);
    }
}

TEST(EvtChara, DrawFlagPrecedence) {
    struct Case {
        const char* name;
        u32 flags;
        u16 draw;
    } const kCases[] = {
        {"none: priority 2", 0, 0x800},
        {"PRIORITY_0", CHARA_KEYFRAME_FLAG_PRIORITY_0, 0x000},
        {"PRIORITY_1", CHARA_KEYFRAME_FLAG_PRIORITY_1, 0x400},
        {"PRIORITY_1 beats PRIORITY_0", CHARA_KEYFRAME_FLAG_PRIORITY_1 | CHARA_KEYFRAME_FLAG_PRIORITY_0, 0x400},
        {"HFLIP", CHARA_KEYFRAME_FLAG_HFLIP, 0x801},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StorySequenceBuilder b;
        b.Track(0, {Kf(0xFFFF, kStand | kEnd | c.flags)});
        CharaRun r(b);
        // The priority sits in bits 10 and 11: 0x800 is 2 and 0x400 is 1, and lower is nearer the
        // viewer. Bit 0 is the flip, and bit 2 has to stay clear in these rows.
        EXPECT_EQ(Chara(0)->obj.drawFlags & 0xC05, c.draw);
    }
}

TEST(EvtChara, BobMovesOnlyTheDrawnHeight) {
    StorySequenceBuilder b;
    b.Track(0, {Kf(0xFFFF, CHARA_MOTION_SET_POSITION | kEnd | CHARA_KEYFRAME_FLAG_BOB_LARGE, 100, 100, -10)});
    CharaRun r(b);
    // The phase grows by 4 a frame, so a full turn of 256 takes 64 frames.
    r.st.Step(16);  // a quarter period: phase 64
    EventCharaWork* w = Chara(0);
    EXPECT_EQ(w->obj.z, -(10 << 8)) << "the stored height stays";
    EXPECT_EQ(w->bobPhase, 64);
    // The bob is worked out from the phase when it is needed and never written into z. Stored
    // there, it would add to itself each frame and disturb moves that start from that height.
    EXPECT_EQ(EventCharaBobOffset(w), gSineTable[64] * 3);
}

TEST(EvtChara, ShadowsByChara) {
    struct Case {
        u8 chara;
        u16 flags;
    } const kCases[] = {{0, 0},
                        {6, EVTOBJ_FLAG_SHADOW_WIDE},
                        {32, EVTOBJ_FLAG_SHADOW_WIDE},
                        {8, EVTOBJ_FLAG_SHADOW_SMALL},
                        {74, EVTOBJ_FLAG_SHADOW_SMALL},
                        {37, EVTOBJ_FLAG_SHADOW_SMALL}};
    for (const Case& c : kCases) {
        StorySequenceBuilder b;
        // NO_SHADOW is set together with each character's shadow size to show that the two do not
        // depend on each other: the size flags remain although no shadow is drawn.
        b.Track(c.chara, {Kf(0xFFFF, kStand | kEnd | CHARA_KEYFRAME_FLAG_NO_SHADOW)});
        CharaRun r(b);
        r.st.Step();
        u16 f = Chara(0)->obj.flags;
        EXPECT_EQ(f & (EVTOBJ_FLAG_SHADOW_WIDE | EVTOBJ_FLAG_SHADOW_SMALL), c.flags) << unsigned(c.chara);
        EXPECT_NE(f & EVTOBJ_FLAG_NO_SHADOW, 0) << "NO_SHADOW follows the keyframe";
    }
}

TEST(EvtChara, BossTracksSetUpTheirBattleWork) {
    struct Case {
        u8 chara;
        const char* body;
        u64 flags;
        bool actor;
        // In 1/256 pixel like the positions: 0x15300 is 339 pixels down, 0x1F000 is 496 and
        // 0x12800 is 296.
        s32 viewY;  // -1: not checked
        u8 fadeAmount;
        s16 xMin, yMax;  // 0, 0: no arena
        bool bossTask;
        u16 bg0Priority;
    } const kCases[] = {
        {95, "task_bos_jg", 0, false, -1, 10, 0, 0, false, 3},
        {96, "task_bos_pc", BTL_FLAG_BOSS_BATTLE, true, 0x15300, 10, 128, 384, true, 2},  // its arena's camera
        {97, "task_bos_pc", BTL_FLAG_BOSS_BATTLE, true, 0x15300, 10, 128, 384, true, 2},  // its arena's camera
        {98, "task_bos_grubwell", BTL_FLAG_BOSS_BATTLE, true, -1, 5, 0, 0, false, 3},
        {99, "task_bos_nethra", BTL_FLAG_BOSS_BATTLE, true, -1, 5, 0, 0, false, 2},  // her body's layer over her sea
        {100, "task_bos_lst", BTL_FLAG_BOSS_BATTLE, true, 0x1F000, 10, 128, 512, true, 2},  // its battlefield's camera
        {101, "task_bos_zq", BTL_FLAG_BOSS_BATTLE, true, 0x12800, 10, 420, 384, false, 2},
        {103, "task_bos_gcs", 0, false, -1, 10, 0, 424, false, 3},  // its stage task keeps its own camera
        {104, "task_bos_ga", BTL_FLAG_BOSS_BATTLE, true, -1, 5, 0, 0, false, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE("chara " + std::to_string(c.chara));
        // Set up by hand because CharaRun always plays its one event, while these bosses need an
        // event that leaves the background layers to them.
        StoryTables tables;
        tables.SetSequence(
            8, StorySequenceBuilder().Track(c.chara, {Kf(0xFFFF, kStand | kEnd, 200, 340)}).EndFrame(2000).Build());
        StoryStepper st;
        st.Begin(8);  // no background: the layers are the boss's
        st.Step();
        ASSERT_NE(gBtlWork, nullptr);
        EXPECT_EQ(gBtlWork->flags & (BTL_FLAG_BOSS_BATTLE), c.flags);
        EXPECT_EQ(gBtlWork->actor.get() != nullptr, c.actor);
        if (c.viewY >= 0) {
            EXPECT_EQ(gBtlWork->viewY, c.viewY);
        }
        EXPECT_EQ(gBtlWork->fadeAmount, c.fadeAmount);
        // Either value alone is enough to check the arena: character 103 has a left edge of 0 but
        // a lower edge of 424.
        if (c.xMin || c.yMax) {
            EXPECT_EQ(gBtlWork->xMin, c.xMin);
            EXPECT_EQ(gBtlWork->yMax, c.yMax);
        }
        EXPECT_EQ(gEventState->bossTask.get() != nullptr, c.bossTask);
        // The body name is compared only in rows that expect a boss task; elsewhere that pointer
        // is null.
        if (c.bossTask) {
            EXPECT_STREQ(gEventState->bossTask->desc->name, c.body);
        }
        EXPECT_EQ(gBg0Cnt & 3, c.bg0Priority);
        EXPECT_EQ(gEventState->bossChara, c.chara);
        st.End();
        // Ending the event must also release the battle work. The free total returning to its
        // baseline shows that the boss left nothing else allocated.
        EXPECT_EQ(gBtlWork, nullptr);
        EXPECT_EQ(EwramGetFreeTotal(), st.ewramBaseline);
    }
}

TEST(EvtChara, BossHitAndRefusedTracks) {
    StoryTables tables;
    // Anim 935 on a boss track: the first battle body takes its pending hit;
    // a second boss track is refused; chara 94 and 102 spawn nothing.
    tables.SetSequence(8, StorySequenceBuilder()
                              .Track(96, {Kf(5, kStand, 200, 340), Kf(0xFFFF, kStand | kEnd, 200, 340, 0, 935)})
                              .Track(98, {Kf(0xFFFF, kStand | kEnd)})
                              .Track(94, {Kf(0xFFFF, kStand | kEnd)})
                              .Track(102, {Kf(0xFFFF, kStand | kEnd)})
                              .EndFrame(2000)
                              .Build());
    StoryStepper st;
    st.Begin(8);
    st.Step(2);
    ASSERT_NE(gBtlWork, nullptr);
    BtlObj* body = static_cast<BtlObj*>(EwramAlloc(sizeof(BtlObj)));
    *body = BtlObj{};
    ListNodeInit(&body->node, &gBtlWork->pool, body);
    // Ours first: the boss's own body would take and clear the hit in its update.
    std::vector<BtlObj*> others;
    // The pool is emptied and refilled rather than reordered in place: with our body appended
    // first and the others after it in their old order, it becomes the first one found.
    while (BtlObj* o = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool))) {
        others.push_back(o);
        ListPoolRemove(&o->node, &gBtlWork->pool);
    }
    ListPoolAppend(&body->node, &gBtlWork->pool);
    for (BtlObj* o : others) ListPoolAppend(&o->node, &gBtlWork->pool);
    BtlObj* first = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool));
    ASSERT_NE(first, nullptr);
    // Keyframe 1, which carries the hit, is entered at frame 5, so by clock 7 the track has had
    // time to deliver it.
    RunFramesWhile([] { return gEventState && gEventState->frame < 7; }, [&] { st.Step(); }, 100,
                   "waiting for the event's frame 7");
    EXPECT_NE(first->flags & BTLOBJ_FLAG_DAMAGE_PENDING, 0);
    // The body must leave the pool before its memory is freed, or the battle would walk into a
    // released node when the event ends. Freeing it is also needed for the baseline check below.
    ListPoolRemove(&body->node, &gBtlWork->pool);
    EwramFree(body);
    // Slots 2 and 3 belong to characters 94 and 102, the third and fourth tracks added.
    EXPECT_EQ(gEventState->charaObjs[2].get(), nullptr);
    EXPECT_EQ(gEventState->charaObjs[3].get(), nullptr);
    st.End();
    EXPECT_EQ(EwramGetFreeTotal(), st.ewramBaseline);
}

}  // namespace
