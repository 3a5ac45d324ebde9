// The developer viewers through the main loop: the effect viewer's index and
// scale, the object viewer's walk over definitions and categories, the sound
// test's wrap and song, the movie viewer's request, the message viewer's ids.
#include <set>
#include <tuple>
#include <vector>

#include "../debug/debug_modes_fixture.h"
#include "btl_recorders.h"
#include "debug/chk_viewers.h"

namespace {

// Boots each viewer as a mode, presses keys and compares the viewer's state with the expected
// stop. State carries over from one Press to the next, so the expected numbers depend on the order
// of the presses. Leaving a viewer or starting a movie is seen through the recorded mode requests.
// The object viewer's stepping is also tested without a mode, by walking a cursor over a small
// table and then over the real one.
struct ChkViewersTest : DebugModesTest {};

TEST_F(ChkViewersTest, EffectIndexWrapsAndScaleStops) {
    Boot(&gModeChkeff);
    ASSERT_NE(gChkEffWork, nullptr);
    struct Case {
        // Each case goes on from the one before: 1, then 0 and 82, then 0, then 82. The index thus
        // runs from 0 to 82.
        std::vector<u16> keys;
        s16 index;
    } cases[] = {{{DPAD_RIGHT}, 1}, {{DPAD_LEFT, DPAD_LEFT}, 82}, {{DPAD_RIGHT}, 0}, {{DPAD_LEFT}, 82}};
    for (const Case& c : cases) {
        Press(c.keys);
        EXPECT_EQ(gChkEffWork->effectIndex, c.index);
    }
    // Far more presses than the range needs, to show that the scale stops at its limit instead of
    // wrapping.
    Press(Times(DPAD_UP, 300));
    EXPECT_EQ(gChkEffWork->scale, CHKEFF_SCALE_MAX);
    Press({SELECT_BUTTON});
    EXPECT_EQ(gChkEffWork->scale, CHKEFF_SCALE_START);
    Press(Times(DPAD_DOWN, 40));
    EXPECT_EQ(gChkEffWork->scale, CHKEFF_SCALE_MIN);
    // From 16 the three presses give 0, 1 and 2.
    Press(Times(L_BUTTON, 3));
    EXPECT_EQ(gChkEffWork->alphaA, 2) << "16 wraps to 0";
    Press({B_BUTTON});
    EXPECT_EQ(LastRequest(), "mode_debug");
}

using Stop = std::tuple<s16, s16, s16>;

// The cursor is taken by value and noted after each step, so the starting stop is not listed
// first; it comes last once the walk has gone full circle.
std::vector<Stop> Walk(ChkObjCursor c, s32 dir, const ChkObjEntry* entries, u32 n, size_t steps) {
    std::vector<Stop> seen;
    for (size_t i = 0; i < steps; i++) {
        ChkObjStep(&c, dir, entries, n);
        seen.push_back({c.category, c.defIndex, c.animId});
    }
    return seen;
}

TEST(ChkObjStep, EveryAnimationOnceEachWay) {
    static const ObjDef a[] = {{0, 0, 0, 2, 0, "a", "a", 0}, {0, 0, 0, 1, 0, "b", "b", 0}};
    static const ObjDef c[] = {{0, 0, 0, 3, 0, "c", "c", 0}};
    // The empty category in the middle has no definitions to read and must be passed over in both
    // directions.
    const ChkObjEntry entries[] = {{a, 2, "A"}, {nullptr, 0, "EMPTY"}, {c, 1, "C"}};
    const std::vector<Stop> forward = {{0, 0, 1}, {0, 1, 0}, {2, 0, 0}, {2, 0, 1}, {2, 0, 2}, {0, 0, 0}};
    EXPECT_EQ(Walk({0, 0, 0}, 1, entries, 3, 6), forward);
    // Going backward, a category is entered at the last animation of its last definition.
    const std::vector<Stop> backward = {{2, 0, 2}, {2, 0, 1}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    EXPECT_EQ(Walk({0, 0, 0}, -1, entries, 3, 6), backward);
}

TEST(ChkObjStep, TableWalksEveryDefinition) {
    size_t total = 0;
    for (const ChkObjEntry& e : sChkObjEntries)
        for (u32 i = 0; i < e.count; i++) total += e.defs[i].animCount;
    EXPECT_EQ(total, 1236u);
    for (s32 dir : {1, -1}) {
        std::vector<Stop> seen = Walk({0, 0, 0}, dir, sChkObjEntries, CHKOBJ_CATEGORY_COUNT, total);
        // As many different stops as steps means that none was visited twice, and so none was
        // missed.
        EXPECT_EQ(std::set<Stop>(seen.begin(), seen.end()).size(), total) << "dir " << dir;
        EXPECT_EQ(seen.back(), Stop(0, 0, 0)) << "dir " << dir;
    }
}

TEST_F(ChkViewersTest, ObjectViewerCategoriesWrap) {
    Boot(&gModeChkobj);
    ASSERT_NE(gChkObjWork, nullptr);
    Press({L_BUTTON});
    EXPECT_EQ(gChkObjWork->category, 9);
    Press({R_BUTTON, R_BUTTON});
    EXPECT_EQ(gChkObjWork->category, 1);
    // From the first definition of category 1, left crosses into category 0 and lands on its last
    // definition.
    Press({DPAD_LEFT});
    EXPECT_EQ(gChkObjWork->category, 0);
    EXPECT_EQ(gChkObjWork->defIndex, 62);
    Press({B_BUTTON});
    EXPECT_EQ(LastRequest(), "mode_debug");
}

TEST_F(ChkViewersTest, SoundTestWrapsAndPlays) {
    // The index lives outside the mode's work and outlasts it, so the test sets its own start.
    sChkSndIndex = 0;
    Boot(&gModeChksnd);
    SoundRecorder sounds;
    Press({DPAD_LEFT, A_BUTTON});
    EXPECT_EQ(sChkSndIndex, 632);
    Press({DPAD_RIGHT, A_BUTTON});
    EXPECT_EQ(sChkSndIndex, 0);
    EXPECT_EQ(sounds.songs, (std::vector<u16>{632, 0}));
    Press({B_BUTTON});
    EXPECT_EQ(LastRequest(), "mode_debug");
    sChkSndIndex = 700;  // a row past the table is refused
    Boot(&gModeChksnd);
    EXPECT_EQ(sChkSndIndex, 0);
}

TEST_F(ChkViewersTest, MovieViewerRequestsTheEntrysMovie) {
    Boot(&gModeMovieDebugEu);
    Press({DPAD_LEFT});
    EXPECT_EQ(gMovieDebugWork->index, 4);
    // Three steps from entry 4 give 0, 1 and 2; the request carries that entry's movie, 3, and not
    // its index.
    Press({DPAD_RIGHT, DPAD_RIGHT, DPAD_RIGHT, A_BUTTON});
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().name, "mode_movie");
    EXPECT_EQ(requests.back().arg, 3);
    EXPECT_TRUE(requests.back().heapReset);
}

TEST_F(ChkViewersTest, MessageViewerStepsEveryMessage) {
    Boot(&gModeTextCheck);
    std::set<u32> seen;
    bool wrapped = false;
    u32 last = sTextCheckMessageId;
    // The windows close on A; 179 messages of a few pages each.
    for (int i = 0; i < 20000 && !wrapped; i++) {
        // A is released on every other frame so that each press counts as a new one.
        Frame(i % 2 ? A_BUTTON : 0);
        seen.insert(sTextCheckMessageId);
        EXPECT_LE(sTextCheckMessageId, 178u);
        // Only the step from the last message straight to the first counts as the wrap, so last is
        // updated after this comparison.
        wrapped = last == 178 && sTextCheckMessageId == 0;
        last = sTextCheckMessageId;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(seen.size(), 179u);
}

}  // namespace
