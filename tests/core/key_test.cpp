/*
 * Checks key input at three levels: a KeyState record fed by hand, the global state read from the
 * key register, and the two link records kept in the IWRAM heap. One update call stands for one
 * frame, so press, hold, repeat and chord results depend on how many updates came before and with
 * which keys. The chord readers carry a latch from call to call, so the chord tests update and
 * read once per frame. The link records exist between SioKeyInit and SioKeyFree and are updated
 * separately.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gba/io_reg.h"
#include "key.h"

namespace {

struct KeyTest : testing::Test {
    KeyState s;
    void SetUp() override { KeyStateClear(&s); }
    void Frames(u16 keys, int n) {
        for (int i = 0; i < n; i++) KeyStateUpdate(&s, keys);
    }
};

TEST_F(KeyTest, RepeatPulses) {
    std::vector<int> pulses;
    for (int f = 1; f <= 40; f++) {
        KeyStateUpdate(&s, A_BUTTON);
        if (KeyGetRepeat(&s) & A_BUTTON) pulses.push_back(f);
        // The reported hold count may not pass 32, even with the key down for all 40 frames.
        ASSERT_LE(KeyGetHoldFrames(&s, A_BUTTON), 32);
    }
    // The press itself pulses on frame 1, the next pulse comes 31 frames later on 32, and from
    // there one comes each 4 frames.
    EXPECT_EQ(pulses, (std::vector<int>{1, 32, 36, 40}));
}

TEST_F(KeyTest, PressedHeldAndCounters) {
    KeyStateUpdate(&s, A_BUTTON);
    EXPECT_EQ(KeyGetPressed(&s), A_BUTTON);
    KeyStateUpdate(&s, A_BUTTON | B_BUTTON);
    EXPECT_EQ(KeyGetPressed(&s), B_BUTTON);
    EXPECT_EQ(KeyGetHeld(&s), A_BUTTON | B_BUTTON);
    EXPECT_EQ(KeyGetHoldFrames(&s, A_BUTTON), 2);
    EXPECT_EQ(KeyGetHoldFrames(&s, A_BUTTON | B_BUTTON), 0);  // not a single key
    EXPECT_EQ(KeyGetOffFrames(&s, START_BUTTON), 255);
    // 300 idle frames exceed the counter: it must stop at 255, where a byte that wrapped would
    // show 300 - 256 = 44.
    Frames(0, 300);
    EXPECT_EQ(KeyGetOffFrames(&s, A_BUTTON), 255);
    EXPECT_EQ(KeyGetHoldFrames(&s, A_BUTTON), 0);
}

// KeyReadChord (A, B) frame by frame for a held-key script.
TEST_F(KeyTest, SingleKeyChordReports) {
    struct Case {
        const char* name;
        std::vector<u16> keys;  // held keys per frame
        std::vector<u16> expected;
    };
    const Case cases[] = {
        {"a tap reports once after release",
         {A_BUTTON, A_BUTTON, A_BUTTON, 0, 0, 0, 0, 0},
         {0, 0, 0, A_BUTTON, 0, 0, 0, 0}},
        {"a long hold reports alone on its fifth frame",
         {B_BUTTON, B_BUTTON, B_BUTTON, B_BUTTON, B_BUTTON, B_BUTTON, B_BUTTON, B_BUTTON},
         {0, 0, 0, 0, B_BUTTON, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        KeyStateClear(&s);
        std::vector<u16> results;
        for (u16 keys : c.keys) {
            KeyStateUpdate(&s, keys);
            results.push_back(KeyReadChord(&s, A_BUTTON, B_BUTTON));
        }
        EXPECT_EQ(results, c.expected) << c.name;
    }
}

TEST_F(KeyTest, ChordOfTwoKeys) {
    KeyStateUpdate(&s, A_BUTTON);
    EXPECT_EQ(KeyReadChord(&s, A_BUTTON, B_BUTTON), 0);
    KeyStateUpdate(&s, A_BUTTON | B_BUTTON);
    EXPECT_EQ(KeyReadChord(&s, A_BUTTON, B_BUTTON), A_BUTTON | B_BUTTON);
    for (int f = 0; f < 10; f++) {
        // Both keys stay down for six more frames and are then up for four; none of the ten may
        // report the chord a second time.
        KeyStateUpdate(&s, f < 6 ? A_BUTTON | B_BUTTON : 0);
        EXPECT_EQ(KeyReadChord(&s, A_BUTTON, B_BUTTON), 0) << f;
    }
    // Two frames after release the latch lets go: a new tap reports again.
    KeyStateUpdate(&s, A_BUTTON);
    KeyReadChord(&s, A_BUTTON, B_BUTTON);
    KeyStateUpdate(&s, 0);
    EXPECT_EQ(KeyReadChord(&s, A_BUTTON, B_BUTTON), A_BUTTON);
}

TEST_F(KeyTest, DpadChord) {
    KeyStateUpdate(&s, DPAD_UP);
    EXPECT_EQ(KeyReadDpadChord(&s), 0);
    KeyStateUpdate(&s, DPAD_UP | DPAD_RIGHT);
    EXPECT_EQ(KeyReadDpadChord(&s), DPAD_UP | DPAD_RIGHT);
    // Clearing drops what the diagonal left behind, so DPAD_DOWN is counted from nothing.
    KeyStateClear(&s);
    u16 result = 0;
    for (int f = 0; f < 10; f++) {
        KeyStateUpdate(&s, DPAD_DOWN);
        result = KeyReadDpadChord(&s);
    }
    EXPECT_EQ(result, DPAD_DOWN);  // tenth frame held alone
}

TEST(GlobalKeys, ReadFromTheKeyRegister) {
    ResetKeyState();
    // The register is active low: a cleared bit is a held key.
    REG_KEYINPUT = KEYS_MASK & ~(START_BUTTON | L_BUTTON);
    UpdateKeyState();
    EXPECT_EQ(GetKeysHeld(), START_BUTTON | L_BUTTON);
    EXPECT_EQ(GetKeysPressed(), START_BUTTON | L_BUTTON);
    EXPECT_EQ(GetKeyHoldTime(L_BUTTON), 1);
    REG_KEYINPUT = KEYS_MASK;
    UpdateKeyState();
    EXPECT_EQ(GetKeysHeld(), 0);
    EXPECT_EQ(GetKeyReleaseTime(START_BUTTON), 1);
    ResetKeyState();
}

}  // namespace

#include "heap.h"

namespace {

TEST(LinkKeys, TwoRecordsInTheIwramHeap) {
    IwramHeapInit(GetIwramHeapStart(), GetIwramHeapSize());
    u32 freeBefore = IwramGetFreeTotal();
    SioKeyInit();
    EXPECT_LT(IwramGetFreeTotal(), freeBefore);
    SioKeyStateUpdateA(A_BUTTON);
    SioKeyStateUpdateB(B_BUTTON | 0xFC00);  // bits above the ten keys are ignored
    EXPECT_EQ(SioKeyGetPressedA(), A_BUTTON);
    EXPECT_EQ(SioKeyGetHeldB(), B_BUTTON);
    EXPECT_EQ(SioKeyGetRepeatA(), A_BUTTON);
    SioKeyStateUpdateA(A_BUTTON | B_BUTTON);
    EXPECT_EQ(SioKeyReadChordA(A_BUTTON, B_BUTTON), A_BUTTON | B_BUTTON);
    // In the second record B has been down alone for one frame, so it is still waiting, and the
    // first record's chord must not show here.
    EXPECT_EQ(SioKeyReadChordB(A_BUTTON, B_BUTTON), 0);
    SioKeyFree();
    EXPECT_EQ(IwramGetFreeTotal(), freeBefore);
    EXPECT_EQ(SioKeyGetHeldA(), 0);
    SioKeyStateUpdateA(A_BUTTON);  // no record: nothing happens
    EXPECT_EQ(SioKeyGetPressedA(), 0);
}

}  // namespace
