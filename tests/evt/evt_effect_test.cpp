// Effect tasks on event characters: lifetimes, the feathers' ellipse, the
// petals' landing, the fairy's particle cap, release with the character and
// effects that cannot be created.
#include "frame_wait.h"
#include "evt/evt_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "listpool.h"
#include "random.h"
#include "story_fixture.h"

namespace {

// Each test plays a small synthetic event and watches the effect tasks in its character's pool.
// FxRun builds the tables, steps past the start of the keyframe that carries the effect's
// callback, and ends the event in its destructor; Effects then finds running tasks of one kind by
// their descriptor. The returned work pointers are good just while their tasks live, so a test
// that keeps them either picks a long enough keyframe or compares addresses without reading
// through them.
constexpr u16 kEvent = 20;
constexpr u32 kStand = CHARA_MOTION_STAND;

EventCharaWork* Chara(u32 track = 0) {
    // The event state points at the EvtObj inside the character's work, so the work starts at that
    // pointer minus the member's offset. Null is tested first, since subtracting from it would
    // give an address that looks valid.
    EvtObj* o = gEventState->charaObjs[track];
    return o ? reinterpret_cast<EventCharaWork*>(reinterpret_cast<u8*>(o) - offsetof(EventCharaWork, obj)) : nullptr;
}

std::vector<EffectWork*> Effects(const TaskPool& pool, const TaskDesc* desc) {
    std::vector<EffectWork*> out;
    if (!pool.tasks) return out;
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool.head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == desc) out.push_back(static_cast<EffectWork*>(t->work.get()));
    return out;
}

EventCharaKeyframe WithCallback(EventCharaKeyframe k, void (*cb)(EventCharaWork*)) {
    k.callback = cb;
    return k;
}

// Chara `chara` at z `zPx`; its keyframe from frame 3 to `until` starts `cb`.
struct FxRun {
    StoryTables tables;
    StoryStepper st;
    FxRun(void (*cb)(EventCharaWork*), u16 until, u8 chara = 0, s32 zPx = 0, u32 lastFlags = 0) {
        // The first keyframe runs to frame 3 without a callback, the second carries it, and the
        // third holds the character to the end. With until = 23 the second one spans 20 frames.
        tables.SetSequence(
            kEvent, StorySequenceBuilder()
                        .Track(chara, {Kf(3, kStand, 120, 100, zPx), WithCallback(Kf(until, kStand, 120, 100, zPx), cb),
                                       Kf(0xFFFF, kStand | CHARA_KEYFRAME_FLAG_END | lastFlags, 120, 100, zPx)})
                        .EndFrame(2000)
                        .ExitCode(3)
                        .Build());
        st.Begin(kEvent);
        st.Step();
        // Waits until the clock has passed 3, so the callback has run when the constructor
        // returns.
        RunFramesWhile([] { return gEventState && gEventState->frame <= 3; }, [this] { st.Step(); }, 100,
                       "waiting for the event's frame 3");
    }
    ~FxRun() { st.End(); }
    // Frames the effect lives from now.
    int Lifetime(const TaskDesc* desc) {
        // The count stops at 500, so an effect that does not end fails the comparison instead of
        // hanging the test.
        int n = 0;
        while (!Effects(Chara()->tasks, desc).empty() && n < 500) st.Step(), n++;
        return n;
    }
};

TEST(EvtEffect, LifetimesByKeyframeOrFrames) {
    struct Case {
        const char* name;
        void (*cb)(EventCharaWork*);
        const TaskDesc* desc;
        // An effect tied to its keyframe ends at this frame: 43 gives 43 - 3 = 40 frames. Others
        // stop by their own count, as the exclamation does at 50 with until = 200.
        u16 until;
        int frames;
    } const kCases[] = {
        {"exclamation, short keyframe", EvtFxExclamation, &gTaskDescExclamation, 23, 20},
        {"exclamation, long keyframe", EvtFxExclamation, &gTaskDescExclamation, 200, 50},
        {"balloon", EvtFxBalloon, &gTaskDescBalloon, 63, 60},
        {"question", EvtFxQuestion, &gTaskDescQuestion, 33, 30},
        {"smoke", EvtFxSmoke, &gTaskDescSmoke, 13, 10},
        {"glow", EvtFxGlowNose, &gTaskDescGlowNose, 300, 45},
        {"short glow", EvtFxGlowNose2, &gTaskDescGlowNose2, 300, 9},
        {"feathers", EvtFxDown, &gTaskDescDown, 43, 40},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FxRun r(c.cb, c.until);
        ASSERT_EQ(Effects(Chara()->tasks, c.desc).size(), 1u);
        EXPECT_NEAR(r.Lifetime(c.desc), c.frames, 1);
    }
}

TEST(EvtEffect, FeathersCircleInASmallEllipse) {
    // The keyframe lasts to frame 300, well past the 81 frames stepped here, so w stays alive
    // through the loop.
    FxRun r(EvtFxDown, 300);
    r.st.Step();
    EffectWork* w = Effects(Chara()->tasks, &gTaskDescDown)[0];
    ASSERT_NE(w->down.get(), nullptr);
    // Positions carry 8 fraction bits: the ellipse's centre is 16 px right of the character and 24
    // px above it.
    EXPECT_EQ(w->x, Chara()->obj.x + (16 << 8));
    EXPECT_EQ(w->y, Chara()->obj.y - (24 << 8));
    s32 maxDx = 0, maxDy = 0;
    for (int f = 0; f < 80; f++) {
        r.st.Step();
        for (int i = 0; i < EFFECT_FEATHERS; i++) {
            maxDx = std::max(maxDx, std::abs(w->down->x[i] - w->x));
            maxDy = std::max(maxDy, std::abs(w->down->y[i] - w->y));
        }
    }
    EXPECT_EQ(maxDx, 8 * 256);  // 16 px wide
    EXPECT_GE(maxDy, 4 * 256);  // 8 to 10 px tall
    EXPECT_LE(maxDy, 5 * 256);
}

TEST(EvtEffect, PetalsLandOnlyWhileFluttering) {
    SeedRandom(1234);
    FxRun r(EvtFxHanabira, 1500);
    EffectWork* burst = Effects(Chara()->tasks, &gTaskDescHanabira)[0];
    EXPECT_EQ(Effects(burst->tasks, &gTaskDescHanabiraC).size(), size_t(EFFECT_PETALS));
    std::vector<EffectWork*> last = Effects(burst->tasks, &gTaskDescHanabiraC);
    std::vector<u8> lastState;
    for (int f = 0; f < 1000 && !last.empty(); f++) {
        // States are copied before the step, because a petal that ends during it may no longer be
        // read. Afterwards its old address is just searched for among the petals still listed.
        std::vector<u8> states;
        for (EffectWork* p : last) states.push_back(p->state);
        r.st.Step();
        std::vector<EffectWork*> now = Effects(burst->tasks, &gTaskDescHanabiraC);
        for (size_t i = 0; i < last.size(); i++)
            if (std::find(now.begin(), now.end(), last[i]) == now.end()) {
                EXPECT_EQ(states[i], HANABIRA_C_STATE_FLUTTER) << "a petal ended while rising";
            }
        last = now;
    }
    EXPECT_TRUE(last.empty()) << "every petal lands";
    EXPECT_EQ(Effects(Chara()->tasks, &gTaskDescHanabira).size(), 1u) << "the burst stays, empty";
}

TEST(EvtEffect, AtMostFourFairyParticlesAllFreedWithTheFairy) {
    StoryTables tables;
    tables.SetSequence(kEvent, StorySequenceBuilder()
                                   .Track(37, {Kf(300, kStand, 120, 100, -60),
                                               Kf(0xFFFF, kStand | CHARA_KEYFRAME_FLAG_DESPAWN, 120, 100, -60)})
                                   .EndFrame(2000)
                                   .ExitCode(3)
                                   .Build());
    StoryStepper st;
    st.Begin(kEvent);
    st.Step();
    int most = 0;
    // These 250 frames stay inside the first keyframe, which ends at 300. The peak must equal the
    // cap, which shows that it was reached as well as kept.
    for (int f = 0; f < 250; f++) {
        st.Step();
        most = std::max<int>(most, gEventState->particleCount);
        ASSERT_LE(gEventState->particleCount, EFFECT_FIZZLE_MAX);
    }
    EXPECT_EQ(most, EFFECT_FIZZLE_MAX);
    RunFramesWhile([] { return gEventState && gEventState->frame <= 301; }, [&] { st.Step(); }, 600,
                   "waiting for the event's frame 301");
    st.Step();
    EXPECT_EQ(gEventState->particleCount, 0) << "freed with their character";
    st.End();
}

TEST(EvtEffect, AnEffectThatCannotBeCreatedIsSkippedWithOneLine) {
    FxRun r(nullptr, 300);
    testing::internal::CaptureStderr();
    int made = 0;
    // Two requests more than the pool's size force failures. The test counts what was made, then
    // expects one log line for each request that returned null.
    for (int i = 0; i < EVENT_CHARA_POOL_SIZE + 2; i++) made += CreateBalloonTask(Chara()) != nullptr;
    std::string err = testing::internal::GetCapturedStderr();
    int failed = EVENT_CHARA_POOL_SIZE + 2 - made;
    EXPECT_GT(failed, 0);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), failed) << err;
    EXPECT_NE(err.find("effect balloon of chara 0 could not be created"), std::string::npos);
}

}  // namespace
