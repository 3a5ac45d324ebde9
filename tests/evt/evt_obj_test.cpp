// Event objects (drawing, animation changes, shadows) and the background
// effect (its entries, fades and animations), each run on its own pool.
#include "evt/evt_obj.h"

#include <gtest/gtest.h>

#include "bg.h"
#include "engine_regs.h"
#include "engine_reset.h"
#include "evt/evt_bgeffect.h"
#include "evt/evt_mapobj.h"
#include "fade.h"
#include "frame_wait.h"
#include "heap.h"
#include "sprite.h"
#include "story_cart.h"
#include "story_fixture.h"

namespace {

// Shared by the tests below; the fixture sets it up and tears it down around a test, so no task
// carries over to the next.
TaskPool sPool;

// A fresh engine, the story cartridge and an event state at view (vx, vy) px.
struct EvtUnit {
    // The view is given in whole pixels and stored in 1/256 px, so vx 16 becomes 4096. The event
    // state must exist before a test creates tasks, which draw relative to it.
    EvtUnit(s32 vx = 0, s32 vy = 0) {
        ResetDisplayEngineForTest();
        StoryCart().LoadIntoRom();
        gEventState = static_cast<EventState*>(EwramAlloc(sizeof(EventState)));
        *gEventState = EventState{};
        gEventState->x = vx << 8;
        gEventState->y = vy << 8;
        TaskPoolInit(&sPool, 4);
    }
    // The pool goes first, so the tasks end while gEventState is still allocated.
    ~EvtUnit() {
        TaskPoolDestroy(&sPool);
        EwramFree(gEventState);
        gEventState = nullptr;
    }
    // The sprite list is emptied before the draw, so it holds what this frame drew and nothing
    // older. Fades are stepped last: a fade started by a task gets its first step in the same
    // frame.
    void Frame() {
        gSpriteWork->entryCount = 0;
        gEventState->frame++;
        TaskPoolUpdate(&sPool);
        TaskPoolDraw(&sPool);
        FadeUpdate();
    }
    static EvtObj* NewObj() { return static_cast<EvtObj*>(EwramAlloc(sizeof(EvtObj))); }
};

// The priority field holds the sort key. Where keys are equal, as for two shadows at 0xFFF0, the
// first in the list is returned; null means nothing was drawn with that key.
const SpriteEntry* EntryWithKey(u16 key) {
    for (u32 i = 0; i < gSpriteWork->entryCount; i++)
        if (gSpriteWork->entries[i].priority == key) return &gSpriteWork->entries[i];
    return nullptr;
}

TEST(EvtObj, DrawsRelativeToTheViewSortedByMapY) {
    EvtUnit u(16, 8);
    EvtObj* a = EvtUnit::NewObj();
    EvtObj* b = EvtUnit::NewObj();
    // Up is negative in z, so -(4 << 8) lifts the object by 4 px.
    ASSERT_NE(CreateEvtObjTask(&sPool, a, 0, 0, 100 << 8, 60 << 8, -(4 << 8)), nullptr);
    ASSERT_NE(CreateEvtObjTask(&sPool, b, 5, 1, 50 << 8, 90 << 8, 0), nullptr);
    u.Frame();
    const SpriteEntry* ea = EntryWithKey(EvtObjSortKey(a->y));
    const SpriteEntry* eb = EntryWithKey(EvtObjSortKey(b->y));
    ASSERT_NE(ea, nullptr);
    ASSERT_NE(eb, nullptr);
    EXPECT_EQ(ea->x, 100 - 16);
    EXPECT_EQ(ea->y, 60 - 4 - 8) << "z lifts the sprite";
    EXPECT_EQ(eb->x, 50 - 16);
    EXPECT_LT(eb->priority, ea->priority) << "lower on the map: in front";
    EXPECT_NE(EntryWithKey(0xFFF0), nullptr) << "the shadows";
    EXPECT_EQ(ea->flags, EVTOBJ_DRAW_DEFAULT);
    EXPECT_EQ(EvtObjSortKey(0), 0xEFFE);
    // The key drops by 4 per map pixel: 100 << 8 is 25600, and 25600 >> 6 is 400.
    EXPECT_EQ(EvtObjSortKey(100 << 8), 0xEFFE - 400);
    // Above the map's top edge the key rises instead: -2048 >> 6 is -32, so 0xEFFE grows by 32 to
    // 0xF01E after the 16-bit wrap.
    EXPECT_EQ(EvtObjSortKey(-(8 << 8)), u16(0xEFFE - ((-(8 << 8) >> 6) & 0xFFFC)));
    EwramFree(a);
    EwramFree(b);
}

TEST(EvtObj, HiddenDrawsNothingNoShadowDrawsNoShadow) {
    EvtUnit u;
    EvtObj* o = EvtUnit::NewObj();
    ASSERT_NE(CreateEvtObjTask(&sPool, o, 0, 0, 100 << 8, 60 << 8, 0), nullptr);
    o->flags |= EVTOBJ_FLAG_HIDDEN;
    u.Frame();
    EXPECT_EQ(gSpriteWork->entryCount, 0) << "not even the shadow";
    // A plain assignment, which also clears HIDDEN, so the count of 1 is the object without its
    // shadow.
    o->flags = EVTOBJ_FLAG_NO_SHADOW;
    u.Frame();
    EXPECT_EQ(gSpriteWork->entryCount, 1);
    EXPECT_EQ(EntryWithKey(0xFFF0), nullptr);
    EwramFree(o);
}

TEST(EvtObj, TheLastAnimationChangeOfAFrameWins) {
    EvtUnit u;
    EvtObj* o = EvtUnit::NewObj();
    ASSERT_NE(CreateEvtObjTask(&sPool, o, 0, 0, 0, 0, 0), nullptr);
    // A change is noted on the object and applied in the next update, so 2 replaces 1 before 1 is
    // ever shown.
    EvtObjSetAnim(o, 1);
    EvtObjSetAnim(o, 2);
    EXPECT_EQ(AnimGetId(o->anim), gEvtObjAnims[0].animId) << "applied on the next update";
    u.Frame();
    EXPECT_EQ(AnimGetId(o->anim), gEvtObjAnims[2].animId);
    EXPECT_EQ(o->flags & EVTOBJ_FLAG_ANIM_CHANGED, 0);
    EvtObjSetAnim(o, EVT_OBJ_ANIM_COUNT);  // out of range: refused
    EXPECT_EQ(o->animEntry.get(), &gEvtObjAnims[2]);
    EXPECT_EQ(CreateEvtObjTask(&sPool, o, 94, 0, 0, 0, 0), nullptr) << "chara 94 has no object";
    EwramFree(o);
}

TEST(EvtObj, ShadowShrinksWithHeight) {
    struct Case {
        // Full size is 256 and each pixel of height takes off 2, down to a floor of 25: 30 px
        // gives 256 - 60 = 196, while 116 px would give 24 and is held at 25. Below the ground the
        // size stays full.
        s32 heightPx;
        s32 scale;
    } const kCases[] = {{0, 256}, {-5, 256}, {1, 254}, {30, 196}, {115, 26}, {116, 25}, {200, 25}};
    for (const Case& c : kCases) EXPECT_EQ(EvtShadowScale(-(c.heightPx << 8), 0), c.scale) << c.heightPx << " px up";
    // Drawn at the ground height, through an affine slot while above it.
    EvtUnit u;
    EvtObj* o = EvtUnit::NewObj();
    ASSERT_NE(CreateEvtObjTask(&sPool, o, 0, 0, 100 << 8, 60 << 8, -(30 << 8)), nullptr);
    u.Frame();
    const SpriteEntry* s = EntryWithKey(0xFFF0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->y, 60);
    ASSERT_NE(s->affine.get(), nullptr);
    EXPECT_EQ(s->affine->sx, 196);
    EwramFree(o);
}

TEST(EvtMapObj, PlacementsDrawAtTheirMapPositionsAndBadSpritesAreSkipped) {
    EvtUnit u(10, 20);
    StoryTables tables;
    SyntheticCart cart = StoryCart();
    PutStoryMapObjects(cart, STORY_MAP_OBJECTS_ADDR, {{40, 60, 0}, {80, 90, 9}, {70, 70, 0}, {5, 5, 12}});
    StoryBgOptions spec;
    spec.mapObjects = STORY_MAP_OBJECTS_ADDR;
    PutStoryBackground(cart, 0x09B0F000u, spec);
    // Replaces the cartridge the fixture loaded. This must come before the task is created, since
    // the task loads its tiles on creation.
    cart.LoadIntoRom();
    u16 id = 50;
    tables.SetBackground(id, 0x09B0F000u);
    Task* t = TaskCreate(&sPool, &gTaskDescEvMapObj, &id);
    ASSERT_NE(t, nullptr);
    const EventMapObjectWork* w = static_cast<const EventMapObjectWork*>(t->work.get());
    EXPECT_NE(w->tiles[0].get(), nullptr);
    EXPECT_NE(w->tiles[9].get(), nullptr);
    EXPECT_EQ(w->tiles[1].get(), nullptr) << "only the indexes placed";
    u.Frame();
    ASSERT_EQ(gSpriteWork->entryCount, 3) << "sprite 12 skipped";
    const SpriteEntry* e = EntryWithKey(EventMapObjectSortKey(60));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->x, 40 - 10);
    EXPECT_EQ(e->y, 60 - 20);
    EXPECT_EQ(e->flags, EVTOBJ_DRAW_DEFAULT);
    // Also 4 per pixel. -4100 is 0xEFFC in 16 bits, 2 less than the base of EvtObjSortKey, so at
    // an equal y a map object sorts in front of an event object.
    EXPECT_EQ(EventMapObjectSortKey(60), u16(-4100 - 240));
    EXPECT_EQ(gFadeWork->slots[16 + w->palettes[0]->index].excluded, 0) << "they fade with the scene";
}

// ---- Background effect ---------------------------------------------------------

struct EffectRun : EvtUnit {
    StoryTables tables;
    Task* task = nullptr;
    u16 id = 50;
    // The base class is built first, so gEventState already exists here. The blend values play the
    // part of the scene's own; CLEAR is checked against this 0x1D42.
    explicit EffectRun(std::initializer_list<EventBgEffectEntry> entries) {
        tables.SetSequence(id, StorySequenceBuilder().Effects(entries).Build());
        gEventState->bldCnt = 0x1D42;
        gEventState->bldAlpha = 0x050E;
        task = CreateEVBGEFFECTTask(&sPool, &id);
    }
    EventBgEffectWork* W() const { return static_cast<EventBgEffectWork*>(task->work.get()); }
    int FadeLength() {
        int n = 0;
        while (FadeIsActive() && n < 500) Frame(), n++;
        return n;
    }
};

TEST(EvtBgEffect, EntriesApplyTheirFlags) {
    using F = EventBgEffectFlag;
    struct Case {
        const char* name;
        u16 flags;
        // A positive x is the length of the fade in frames; 0 and negative values fall back to 16.
        s32 x;
        bool active;     // overlay up afterwards
        int fadeFrames;  // -1: no fade
        u32 fadeAmount;  // amount when the fade is done
    } const kCases[] = {
        {"LOAD shows the overlay", F::EVENT_BG_EFFECT_FLAG_LOAD, 0, true, -1, 0},
        {"FADE_OUT, x 0: half dark over 16", F::EVENT_BG_EFFECT_FLAG_FADE_OUT, 0, false, 16, 16},
        {"FADE_OUT, x -3: 16 frames", F::EVENT_BG_EFFECT_FLAG_FADE_OUT, -3, false, 16, 16},
        {"FADE_OUT FULL_FADE, x 30: black over 30",
         F::EVENT_BG_EFFECT_FLAG_FADE_OUT | F::EVENT_BG_EFFECT_FLAG_FULL_FADE, 30, false, 30, 31},
        {"FADE_IN FULL_FADE: from black over 16", F::EVENT_BG_EFFECT_FLAG_FADE_IN | F::EVENT_BG_EFFECT_FLAG_FULL_FADE,
         0, false, 16, 0},
        {"LOAD then CLEAR", F::EVENT_BG_EFFECT_FLAG_LOAD | F::EVENT_BG_EFFECT_FLAG_CLEAR, 0, false, -1, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The event frame reaches 1 in the first Frame(), which ends entry 0 and applies entry 1
        // at once.
        EffectRun r({FxEntry(1, 0, 0), FxEntry(0xFFFF, 0, u16(c.flags | EVENT_BG_EFFECT_FLAG_END), c.x)});
        r.Frame();
        EXPECT_EQ(r.W()->entry, 1) << "the first entry only gives the trigger frame";
        EXPECT_EQ(gEventState->bgEffectActive != 0, c.active);
        if (c.active) {
            EXPECT_EQ(gBldAlpha, 0x1010) << "BG0 blended, both weights 16";
            EXPECT_NE(gDispCnt & DISPCNT_BG0_ON, 0);
        }
        if (c.flags & EVENT_BG_EFFECT_FLAG_CLEAR) {
            EXPECT_EQ(gBldCnt, 0x1D42) << "the background's blend restored";
        }
        if (c.fadeFrames >= 0) {
            // The frame that started the fade has already stepped it once, hence the tolerance of
            // 1.
            EXPECT_NEAR(r.FadeLength(), c.fadeFrames, 1);
            EXPECT_EQ(FadeGetAmount(), c.fadeAmount);
        }
    }
}

TEST(EvtBgEffect, FadeInAndClearInOneEntry) {
    EffectRun r(
        {FxEntry(1, 0, 0), FxEntry(3, 2, EVENT_BG_EFFECT_FLAG_LOAD),
         FxEntry(0xFFFF, 0, EVENT_BG_EFFECT_FLAG_FADE_IN | EVENT_BG_EFFECT_FLAG_CLEAR | EVENT_BG_EFFECT_FLAG_END)});
    r.Frame();
    ASSERT_EQ(gEventState->bgEffectActive, 1);
    // The last entry is due at frame 3 but waits for effect 2 to finish, so the loop watches the
    // animation and not the frame number.
    RunFramesWhile([&] { return r.W()->animating != 0; }, [&] { r.Frame(); }, 500, "animating");
    r.Frame();
    EXPECT_EQ(gEventState->bgEffectActive, 0) << "cleared in the frame the fade-in starts";
    EXPECT_EQ(r.W()->fadingIn, 1);
    r.FadeLength();
    // The fade ends in FadeUpdate, after the tasks have run, so the task needs one more frame to
    // drop fadingIn.
    r.Frame();
    EXPECT_EQ(r.W()->fadingIn, 0);
}

TEST(EvtBgEffect, AnimationFramesLastDurationPlusOneAndLoop) {
    struct Case {
        const char* name;
        u16 effect;
        std::vector<u16> frames;  // the frame shown after each group of 7 game frames
        bool stopsAndGoesOn;
    } const kCases[] = {
        {"effect 1 plays 8 frames once", 1, {1, 2, 3, 4, 5, 6, 7, 7}, true},
        {"effect 6 loops from frame 2", 6, {1, 2, 3, 4, 5, 2, 3, 4, 5, 2}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A CLEAR after the animation: held while it runs.
        EffectRun r({FxEntry(1, 0, 0), FxEntry(2, c.effect, EVENT_BG_EFFECT_FLAG_LOAD),
                     FxEntry(0xFFFF, 0, EVENT_BG_EFFECT_FLAG_CLEAR | EVENT_BG_EFFECT_FLAG_END)});
        r.Frame();
        ASSERT_EQ(r.W()->animating, 1);
        EXPECT_EQ(r.W()->frame, 0);
        // A group is 7 frames, a duration of 6 plus one. Effect 1 reaches 7, its last picture, in
        // the seventh group and keeps it through the eighth; effect 6 goes from 5 back to 2.
        for (size_t i = 0; i < c.frames.size(); i++) {
            for (int f = 0; f < 6; f++) r.Frame();
            u16 before = r.W()->frame;
            r.Frame();
            EXPECT_EQ(r.W()->frame, c.frames[i]) << "group " << i << " (was " << before << ")";
        }
        if (c.stopsAndGoesOn) {
            r.Frame();
            EXPECT_EQ(r.W()->animating, 0);
            EXPECT_EQ(gEventState->bgEffectActive, 0) << "the held entry ran afterwards";
        } else {
            EXPECT_EQ(gEventState->bgEffectActive, 1) << "a looping effect holds the later entries";
        }
    }
}

}  // namespace
