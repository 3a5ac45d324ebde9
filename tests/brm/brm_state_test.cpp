// The picture-book world's persistent record: its questions, its reset and
// its trip through the save file.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "brm/brm_state.h"
#include "save.h"
#include "save_slices.h"

namespace {

// Checks the rules of gBrmState by writing its fields or calling its setters and then reading the
// answers back. eventsDone, flags and droppedPrizes are bit sets indexed by id, and the two resets
// differ in which of them they clear. The gauge also has live copies outside the record,
// gBrambleGauge and gBrambleGaugeTimer. The tests share the one global record, so it is zeroed
// before each of them; the live gauge copies are not.
struct BrmStateTest : ::testing::Test {
    void SetUp() override { memset(&gBrmState, 0, sizeof gBrmState); }
};

TEST_F(BrmStateTest, AltImageWithFiveFriendEventsOrFlagOne) {
    struct Case {
        const char* name;
        u16 events;
        u32 flags;
        bool expected;
    };
    // Bits 0 to 5 of the events are the friends and bit 6 is the wagon. 0x4F therefore has five
    // bits set but four friends, and stays false, while 0x3E has five friends and passes. 0xD sets
    // the flags around flag 1 without setting it.
    const Case cases[] = {
        {"none", 0, 0, false},
        {"four friends", 0x0F, 0, false},
        {"four friends and the wagon", 0x4F, 0, false},
        {"five friends", 0x1F, 0, true},
        {"five friends, gap at 0", 0x3E, 0, true},
        {"all six", 0x3F, 0, true},
        {"flag 1 alone", 0, 1u << BRM_FLAG_LEFT_FINISHED, true},
        {"flags 0, 2, 3 alone", 0, 0xD, false},
    };
    for (const Case& c : cases) {
        gBrmState.eventsDone = c.events;
        gBrmState.flags = c.flags;
        EXPECT_EQ(IsBrmAltImageActive(), c.expected) << c.name;
    }
}

TEST_F(BrmStateTest, AllEventsDoneCountsOnlyTheSixFriends) {
    // Six bits are set here too, but one is the wagon, so a plain count of bits would pass
    // wrongly.
    gBrmState.eventsDone = 0x1F | 1u << BRM_EVENT_WAGON;
    EXPECT_FALSE(AreAllBrmEventsDone());
    SetBrmEventDone(BRM_EVENT_KIP);
    EXPECT_TRUE(AreAllBrmEventsDone());
}

TEST_F(BrmStateTest, InitKeepsPositionsActionAndWheel) {
    BrmPos bramble = {0x1234, 0x5678, -0x100, 7};
    BrmPos player = {0x9000, 0xA000, 0, 0};
    SetBrmStateBramble(&bramble, 17);
    SetBrmStatePos2(&player);
    SetBrmStateWheelPos(640, 480);
    gBrmState.flags = 0xF;
    gBrmState.eventsDone = 0x7F;
    // 0 and 127 are the lowest and highest valid prize ids, so both ends of the bit set are seen
    // to be cleared.
    SetBrmPrizeDropped(0);
    SetBrmPrizeDropped(127);
    // Both the record and the live gauge start away from full, so the values read below can come
    // only from the reset.
    SetBrmStateGauge(1, 5);
    gBrambleGauge = 0;

    InitBrmState();

    BrmPos pos;
    s32 action;
    GetBrmStateBramble(&pos, &action);
    EXPECT_EQ(memcmp(&pos, &bramble, sizeof pos), 0);
    EXPECT_EQ(action, 17);
    GetBrmStatePos2(&pos);
    EXPECT_EQ(memcmp(&pos, &player, sizeof pos), 0);
    u16 x, y;
    GetBrmStateWheelPos(&x, &y);
    EXPECT_EQ(x, 640);
    EXPECT_EQ(y, 480);
    EXPECT_EQ(gBrmState.flags, 0u);
    EXPECT_EQ(gBrmState.eventsDone, 0);
    EXPECT_FALSE(IsBrmPrizeDropped(0));
    EXPECT_FALSE(IsBrmPrizeDropped(127));
    u16 gauge, timer;
    GetBrmStateGauge(&gauge, &timer);
    EXPECT_EQ(gauge, 3);
    EXPECT_EQ(timer, 1851);
    EXPECT_EQ(gBrambleGauge, 3);
    EXPECT_EQ(gBrambleGaugeTimer, 1851);
}

TEST_F(BrmStateTest, ResetProgressKeepsFlags) {
    // Flags 0, 1 and 3 must survive here, whereas InitBrmState clears the flags as well.
    gBrmState.flags = 0xB;
    gBrmState.eventsDone = 0x3;
    ResetBrmProgress();
    EXPECT_EQ(gBrmState.flags, 0xBu);
    EXPECT_EQ(gBrmState.eventsDone, 0);
}

TEST_F(BrmStateTest, BitIdsOutsideTheirFieldsAreIgnored) {
    // The first id past the end of each bit set is tried: 128 prizes, 16 events, 32 flags. Without
    // a range check, prize 128 would land beyond the array, and shifting a 32-bit value by 32 is
    // undefined.
    SetBrmPrizeDropped(128);
    SetBrmPrizeDropped(1000);
    SetBrmEventDone(16);
    SetBrmFlag(32);
    for (u32 w : gBrmState.droppedPrizes) EXPECT_EQ(w, 0u);
    EXPECT_EQ(gBrmState.eventsDone, 0);
    EXPECT_EQ(gBrmState.flags, 0u);
    EXPECT_FALSE(IsBrmPrizeDropped(128));
    SetBrmPrizeDropped(33);
    // 33 is 32 + 1, so it is bit 1 of word 1, which has the value 2.
    EXPECT_EQ(gBrmState.droppedPrizes[1], 2u);
    EXPECT_TRUE(IsBrmPrizeDropped(33));
}

TEST_F(BrmStateTest, StartAndReentryPositions) {
    struct Case {
        const char* name;
        bool reentry;
        bool lowerExit;
        BrmPos player, bramble;
        s32 action;
    };
    const BrmPos kept = {0x111, 0x222, -0x333, 0x44};
    // Where the bear is placed anew he stands 32 px left of the player and 16 px below. Flag 3
    // matters on re-entry alone: without it he keeps his saved position and action 21.
    const Case cases[] = {
        {"start", false, false, {304 << 8, 232 << 8, 0, 0}, {272 << 8, 248 << 8, 0, 0}, 0},
        {"start, flag 3", false, true, {304 << 8, 232 << 8, 0, 0}, {272 << 8, 248 << 8, 0, 0}, 0},
        {"re-entry, flag 3", true, true, {2900 << 8, 1502 << 8, 0, 0}, {2868 << 8, 1518 << 8, 0, 0}, 0},
        {"re-entry, no flag 3", true, false, {2900 << 8, 1502 << 8, 0, 0}, kept, 21},
    };
    for (const Case& c : cases) {
        // Both positions are seeded again for each row, so a value left by the row before cannot
        // pass for a result.
        SetBrmStateBramble(&kept, 21);
        SetBrmStatePos2(&kept);
        gBrmState.flags = c.lowerExit ? 1u << BRM_FLAG_LOWER_EXIT : 0;
        if (c.reentry)
            SetBrmReentryPositions();
        else
            SetBrmStartPositions();
        EXPECT_EQ(memcmp(&gBrmState.pos2, &c.player, sizeof(BrmPos)), 0) << c.name;
        EXPECT_EQ(memcmp(&gBrmState.pos, &c.bramble, sizeof(BrmPos)), 0) << c.name;
        EXPECT_EQ(gBrmState.brambleAction, c.action) << c.name;
    }
}

// The record rides in the system save at its fixed place, byte for byte,
// including the two bytes the world never writes.
TEST_F(BrmStateTest, SaveSliceCarriesTheWholeRecordAndReservedBytes) {
    // The step of 7 gives neighbouring bytes different values, so a shifted or swapped byte shows
    // up in the comparison.
    for (u32 i = 0; i < sizeof gBrmState; i++) reinterpret_cast<u8*>(&gBrmState)[i] = u8(i * 7 + 3);
    BrmState before = gBrmState;
    auto save = std::make_unique<SaveFileLarge>();
    memset(save.get(), 0, sizeof *save);
    MakeSaveSystem(save.get());
    EXPECT_EQ(memcmp(save->brmState, &before, sizeof before), 0);
    EXPECT_EQ(save->brmState[42], u8(42 * 7 + 3));
    EXPECT_EQ(save->brmState[0], 3);  // little-endian x

    // Cleared first, so a match afterwards can come only from the load.
    memset(&gBrmState, 0, sizeof gBrmState);
    LoadBrmState(save->brmState);
    EXPECT_EQ(memcmp(&gBrmState, &before, sizeof before), 0);
}

}  // namespace
