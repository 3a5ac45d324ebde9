// The event select mode: its two lists, wrapping, switching lists, presets,
// A and B; and the clock overlay.
#include "debug/evt_select.h"

#include "../debug/debug_modes_fixture.h"
#include "btl_recorders.h"
#include "evt/evt_data.h"
#include "msg/text.h"
#include "story_cart.h"
#include "story_fixture.h"

namespace {

// Steers the event select mode by key presses and reads the mode it requests. Start boots the game
// and stores the preset before switching to the mode, then Press feeds the keys and the last
// recorded request tells the event chosen. The clock test leaves that mode aside: it begins an
// event, draws the overlay from a task pool of its own and counts the sprites.
struct EvtSelectTest : DebugModesTest {
    void Start(int list, int index) {
        Boot(nullptr);
        PortEventSelectPreset(list, index);
        SwitchTo(&gModeEventselect);
    }
    // Runs after a failed ASSERT too, so the next test does not start inside this mode.
    void TearDown() override { LeaveMode(); }
};

// Ids equal the index up to 78 and run one ahead from 79 on. The closing -1 is not counted in the
// length.
TEST(EvtSelectLists, FirstStoryWithout79AndSecondStory) {
    EXPECT_EQ(GetEventListLength(0), 146);
    EXPECT_EQ(GetEventListLength(1), 48);
    EXPECT_EQ(GetEventListLength(2), 0);
    EXPECT_EQ(std::count(sKeldanEventIds, sKeldanEventIds + 146, 79), 0);
    EXPECT_EQ(sKeldanEventIds[78], 78);
    EXPECT_EQ(sKeldanEventIds[79], 80);
    EXPECT_EQ(sKeldanEventIds[145], 146);
    EXPECT_EQ(sKeldanEventIds[146], -1);
    EXPECT_EQ(sDorranEventIds[0], 147);
    EXPECT_EQ(sDorranEventIds[47], 194);
    EXPECT_EQ(sDorranEventIds[48], -1);
}

// Up and down both swap the lists: index 10 becomes 147 + 10 = 157, while 100 is past the second
// list's 48 entries and becomes 0, event 147.
TEST_F(EvtSelectTest, PresetsAndStepsWrapAndAPlaysTheEventInTheDebugMode) {
    struct Case {
        const char* name;
        int list, index;
        std::vector<u16> keys;
        s32 event;
    } const kCases[] = {
        {"preset", 0, 5, {}, 5},
        {"preset past the end", 0, 146, {}, 0},
        {"negative preset", 1, -1, {}, 194},
        {"right from the last wraps", 0, 145, {DPAD_RIGHT}, 0},
        {"left from the first wraps", 0, 0, {DPAD_LEFT}, 146},
        {"past 78 skips 79", 0, 78, {DPAD_RIGHT}, 80},
        {"switching keeps the index", 0, 10, {DPAD_DOWN}, 157},
        {"an index past the new list's end becomes 0", 0, 100, {DPAD_UP}, 147},
        {"and back", 1, 3, {DPAD_DOWN}, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Start(c.list, c.index);
        // With no keys the case tests the preset alone.
        Press(c.keys);
        Press({A_BUTTON});
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().name, "Event");
        EXPECT_EQ(requests.back().arg, c.event | EVENT_MODE_ARG_DEBUG);
    }
}

TEST_F(EvtSelectTest, BLeavesForTheDeveloperMenu) {
    Start(0, 0);
    Press({B_BUTTON});
    EXPECT_EQ(LastRequest(), "mode_debug");
}

}  // namespace

namespace {

TEST(EvtSelectClock, TheOverlayDrawsTheEventClock) {
    StoryTables tables;
    tables.SetSequence(20, StorySequenceBuilder().EndFrame(2000).ExitCode(3).Build());
    // The small font's frames: every code one 8x8 piece.
    SyntheticCart cart = StoryCart();
    constexpr u32 kFrame = 0x09A67000u;
    cart.Put16(kFrame, 1);
    cart.Put16(kFrame + 2, 0);
    cart.Put16(kFrame + 4, 0);
    cart.Put16(kFrame + 6, 0);
    // All codes share one frame of one piece, so the draws count the digits.
    for (u32 code = 0; code < SMALL_FONT_CODE_COUNT; code++) cart.Put32(ROM_SMALL_FONT_FRAMES + 4 * code, kFrame);
    StoryStepper st;
    st.BeginOn(cart, 20);
    st.Step();
    static TaskPool pool;  // game memory: below 4 GiB
    TaskPoolInit(&pool, 1);
    ASSERT_NE(TaskCreate(&pool, &gTaskDescEventDebug, nullptr), nullptr);
    struct Case {
        u16 frame;
        size_t digits;
    } const kCases[] = {{7, 1}, {42, 2}, {1234, 4}};
    for (const Case& c : kCases) {
        // Written by hand and drawn without a step, so the overlay shows exactly this value.
        gEventState->frame = c.frame;
        SpriteDrawRecorder draws;
        TaskPoolDraw(&pool);
        EXPECT_EQ(draws.draws.size(), c.digits) << c.frame;
        if (!draws.draws.empty()) {
            EXPECT_EQ(draws.draws[0].x, 0);
            EXPECT_EQ(draws.draws[0].y, 0);
        }
    }
    TaskPoolDestroy(&pool);
    st.End();
}

}  // namespace
