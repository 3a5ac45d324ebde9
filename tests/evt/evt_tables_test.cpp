// The event tables against their rules: the placeholder rows must obey what
// the event player relies on, so that a complete data set can replace them.
#include <gtest/gtest.h>

#include <set>

#include "evt/evt_chara.h"
#include "evt/evt_data.h"
#include "story_cart.h"

namespace {

// An event track may be run by a chara of either kind, an object or a boss, so a value that
// neither predicate accepts is the only bad one.
bool ValidChara(u32 c) { return IsEventCharaObject(c) || IsEventCharaBoss(c); }

// Counts entries up to and including the end entry, so an end at index 2 gives 3 and a list
// holding only its end gives 1. That leaves 0 free to mean that no end was found within limit
// entries.
template <typename T, typename F>
size_t ListLength(const T* list, F isEnd, size_t limit = 4096) {
    for (size_t i = 0; i < limit; i++)
        if (isEnd(list[i])) return i + 1;
    return 0;
}

TEST(EvtTables, EverySequenceKeepsTheRules) {
    for (u32 id = 0; id < EVENT_COUNT; id++) {
        SCOPED_TRACE("event " + std::to_string(id));
        const EventSequenceDef* s = gEventSequenceDefs[id];
        // An ASSERT, since s is dereferenced next; a failure leaves the whole test, so later
        // events go unchecked.
        ASSERT_NE(s, nullptr);
        EXPECT_LE(s->charaCount, EVENT_TRACK_MAX);
        for (u32 t = 0; t < s->charaCount; t++) {
            const EventCharaTrack& track = s->charaTracks[t];
            EXPECT_TRUE(ValidChara(track.chara)) << "track " << t << " chara " << unsigned(track.chara);
            // Either flag closes a track: END or DESPAWN.
            size_t n = ListLength(track.keyframes, [](const EventCharaKeyframe& k) {
                return (k.flags & (CHARA_KEYFRAME_FLAG_END | CHARA_KEYFRAME_FLAG_DESPAWN)) != 0;
            });
            ASSERT_GT(n, 0u) << "track " << t << " has no last keyframe";
            for (size_t k = 0; k < n; k++) {
                u32 anim = track.keyframes[k].anim;
                // These three numbers pass on a boss track whatever EVT_OBJ_ANIM_COUNT is; on an
                // object's track the same number must still be below the count.
                bool bossSignal = IsEventCharaBoss(track.chara) && (anim == 935 || anim == 939 || anim == 943);
                EXPECT_TRUE(anim < EVT_OBJ_ANIM_COUNT || bossSignal) << "track " << t << " anim " << anim;
            }
        }
        EXPECT_GT(ListLength(s->keyframes,
                             [](const EventCameraKeyframe& k) { return (k.flags & CAMERA_KEYFRAME_FLAG_END) != 0; }),
                  0u);
        EXPECT_GT(
            ListLength(s->script, [](const MessageScriptEntry& e) { return (e.flags & MSG_SCRIPT_FLAG_END) != 0; }),
            0u);
        // Comparing the two conditions checks both directions: event 194 must have no cues, and
        // every other event must have some.
        EXPECT_EQ(s->soundCues == nullptr, id == 194) << "only event 194 has no cues";
        if (s->soundCues) {
            EXPECT_GT(ListLength(s->soundCues, [](const EvSoundCue& c) { return (c.flags & EV_SOUND_FLAG_END) != 0; }),
                      0u);
        }
        // Effects are optional, so null passes for any event. When present, the end entry's effect
        // is checked too, because n includes it.
        if (s->bgEffects) {
            size_t n = ListLength(
                s->bgEffects, [](const EventBgEffectEntry& e) { return (e.flags & EVENT_BG_EFFECT_FLAG_END) != 0; });
            ASSERT_GT(n, 0u);
            // The limit is 7 because slot 7 of gEventBgEffectDefs is null, as the table test below
            // expects.
            for (size_t e = 0; e < n; e++) EXPECT_LT(s->bgEffects[e].effect, 7u);
        }
        EXPECT_TRUE(s->nextEvent < EVENT_COUNT || s->nextEvent == EVENT_ID_NONE);
        // The battle number is checked only for events that start one: 0, or 120 to 184 with both
        // ends included.
        if (s->startsBattle) {
            EXPECT_TRUE(s->battleId == 0 || (s->battleId >= 120 && s->battleId <= 184));
        }
        // 255 is accepted beside the normal range, here and for world below.
        EXPECT_TRUE(s->brambleLevel <= 7 || s->brambleLevel == 255);
        EXPECT_TRUE(s->world == 255 || s->world <= 13);
        EXPECT_EQ(s->startDelay, 0);
    }
}

TEST(EvtTables, BackgroundsAreNullExactlyWhereTheStoryHasNone) {
    const std::set<u32> none = {8, 70, 77, 78, 92, 105, 113, 178};
    // count gives 0 or 1 on a set, so a missing background outside the list fails just as a
    // present one inside it does.
    for (u32 id = 0; id < EVENT_COUNT; id++) EXPECT_EQ(gEventBackgroundDefs[id] == 0, none.count(id) == 1) << id;
}

TEST(EvtTables, ObjectAndEffectTablesStayInRange) {
    for (u32 a = 0; a < EVT_OBJ_ANIM_COUNT; a++) {
        const EvtObjAnim& e = gEvtObjAnims[a];
        // The pointer must land inside sEvtAnimDefs; one past its last element is already refused.
        EXPECT_TRUE(e.animDef >= sEvtAnimDefs && e.animDef < sEvtAnimDefs + EVT_ANIM_DEF_COUNT) << a;
    }
    for (u32 c = 0; c < EVENT_CHARA_OBJ_COUNT; c++) {
        EXPECT_GT(gEvtObjResources[c].res.tileCount, 0) << c;
        // 32 bytes is one 16-colour palette at two bytes a colour.
        EXPECT_TRUE(IsEventRomRange(gEvtObjResources[c].res.palette, 32)) << c;
        EXPECT_GT(gEventCharaParams[c].slowSpeed, 0) << c;
    }
    // Effect 0 is still; 1-5 play once; 6 loops from frame 2; the eighth is empty.
    struct Case {
        u8 frames;
        s8 loop;
    } const kEffects[7] = {{0, -1}, {8, -1}, {8, -1}, {10, -1}, {10, -1}, {16, -1}, {6, 2}};
    for (u32 n = 0; n < 7; n++) {
        const EventBgEffectDef* d = gEventBgEffectDefs[n];
        ASSERT_NE(d, nullptr) << n;
        // Effect 0 has null frames and a frame count of 0, so the duration loop below never
        // touches the pointer for it.
        EXPECT_EQ(d->frames == nullptr, n == 0) << n;
        EXPECT_EQ(d->frameCount, kEffects[n].frames) << n;
        EXPECT_EQ(d->loopFrame, kEffects[n].loop) << n;
        for (u32 f = 0; f < d->frameCount; f++) EXPECT_EQ(d->frames[f].duration, 6) << n;
    }
    EXPECT_EQ(gEventBgEffectDefs[7], nullptr);
}

TEST(EvtTables, BossTracksCoverTheBossCharas) {
    // Running through 256 values also proves that a chara that is no boss gets null.
    for (u32 c = 0; c < 256; c++) EXPECT_EQ(GetEventBossTrack(c) != nullptr, IsEventCharaBoss(c)) << c;
}

// The cartridge records the story cartridge writes obey the record rules.
TEST(EvtTables, StoryCartRecordsKeepTheirRules) {
    const SyntheticCart& cart = StoryCart();
    for (u32 id = 0; id < EVENT_COUNT; id++) {
        u32 addr = gEventBackgroundDefs[id];
        // Events without a background have no record to read.
        if (!addr) continue;
        SCOPED_TRACE("event " + std::to_string(id));
        for (u32 off : {0u, 8u, 12u}) EXPECT_TRUE(IsEventRomRange(cart.Get32(addr + off), 4)) << off;
        // Read as signed, so a word such as 0xFFFFFFFF becomes -1 and fails the lower bound.
        s32 mapAnim = s32(cart.Get32(addr + 32));
        EXPECT_TRUE(mapAnim >= 0 && mapAnim <= 5);
    }
    SyntheticCart objects;
    PutStoryMapObjects(objects, STORY_MAP_OBJECTS_ADDR, {{10, 20, 0}, {40, 60, 9}});
    u32 places = objects.Get32(STORY_MAP_OBJECTS_ADDR + 12);
    // Entries are 12 bytes apart and byte 8 is tested, so the second is at places + 20. The word
    // read is a bus address while bytes counts from 0, hence the subtraction of the ROM base.
    for (u32 i = 0; i < 2; i++) EXPECT_LE(objects.bytes[places + 12 * i + 8 - 0x08000000u], 9);
}

}  // namespace
