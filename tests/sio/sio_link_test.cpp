// The link protocol between two units on the simulated cable: the connect
// handshake, command frames, the key exchange, block transfers and the
// error rule; and the loopback's random partner.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "card/card_def.h"
#include "gba/io_reg.h"
#include "intr.h"
#include "key.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "random.h"
#include "sio/sio_link.h"
#include "sio_bus.h"

namespace {

// Runs the link protocol's per-frame functions on two units and checks what each ends up with. In
// a frame both units act with their own keys, then one VBlank carries the words across, so every
// answer takes some frames. The fixture leaves both units on the connect screen; ConnectByA() has
// to succeed before StartLink() and LinkFrame() can run commands, keys or block transfers. Other
// tests skip the cable and call a receive or check function on data set up by hand. The last two
// cover the debug log and the VBlank stopwatch, which need no link.
int gConnects[2];
int gCancels[2];
int gUnit;  // the unit whose step runs, for the callbacks
// The callbacks take no argument, so they learn from gUnit which unit called them; it must be set
// before each unit's update.
void OnConnect() { gConnects[gUnit]++; }
void OnCancel() { gCancels[gUnit]++; }

struct SioLinkTest : testing::Test {
    void SetUp() override {
        gSoftResetMarker = 0;
        // The key register is active low: a set bit is a released key, so this means that nothing
        // is held.
        REG_KEYINPUT = KEYS_MASK;
        InitSystem();
        gConnects[0] = gConnects[1] = gCancels[0] = gCancels[1] = 0;
        for (int u = 0; u < 2; u++)
            bus.Run(u, [] {
                SioReset();
                // Both units get the same mode, because an accept counts only between units whose
                // identifiers agree.
                SioConnectInit(OnConnect, OnCancel, SIO_CONNECT_MODE_BATTLE);
            });
    }
    void TearDown() override {
        // A test may end on the error screen or with the link flag set; both are globals that the
        // next test would inherit.
        gPendingMode = nullptr;
        gSystemFlags = 0;
    }

    // One frame of the connect screen on both units.
    void ConnectFrame(u16 keys0 = 0, u16 keys1 = 0) {
        u16 keys[2] = {keys0, keys1};
        for (int u = 0; u < 2; u++) {
            gUnit = u;
            bus.RunWithKeys(u, keys[u], [&] { result[u] = SioConnectUpdate(); });
        }
        bus.VBlank();
    }
    bool Up(int u) {
        bool up = false;
        // True once the driver is connected and the unit has a valid id, 0 or 1. That is earlier
        // than gSioConnected, which also needs both players to have accepted.
        bus.Run(u, [&] { up = (gSioStatus & SIO_STATUS_CONNECTED) && gSioPlayerId <= 1; });
        return up;
    }
    s8 Connected(int u) {
        s8 c = 0;
        bus.Run(u, [&] { c = gSioConnected; });
        return c;
    }
    void WaitUp() {
        for (int i = 0; i < 20 && !(Up(0) && Up(1)); i++) ConnectFrame();
        ASSERT_TRUE(Up(0) && Up(1));
        // The first frame carries the filler words, whose bit 12 reads as the
        // partner's hold-back flag: both units pause for five VBlanks and a
        // key pressed meanwhile is not sent.
        for (int i = 0; i < 6; i++) ConnectFrame();
    }
    void ConnectByA() {
        WaitUp();
        ConnectFrame(A_BUTTON, A_BUTTON);
        // The keys are released after one frame; the accepts need further frames to cross before
        // both units report the connection.
        for (int i = 0; i < 10 && !(Connected(0) && Connected(1)); i++) ConnectFrame();
        ASSERT_EQ(Connected(0), 1);
        ASSERT_EQ(Connected(1), 1);
    }
    // One frame of the running link on both units.
    void LinkFrame(u16 keys0 = 0, u16 keys1 = 0, const std::function<void(int)>& after = nullptr) {
        u16 keys[2] = {keys0, keys1};
        for (int u = 0; u < 2; u++) {
            gUnit = u;
            bus.RunWithKeys(u, keys[u], [&] {
                result[u] = SioLinkUpdate();
                // The hook runs while the unit is still selected and after its update, so it can
                // read that unit's globals for the frame just computed.
                if (after) after(u);
            });
        }
        bus.VBlank();
    }
    void StartLink(SioLinkCallback send, SioLinkCallback recv) {
        // Both units get the same pair of callbacks, since each side has to read the format that
        // the other one sends.
        for (int u = 0; u < 2; u++) bus.Run(u, [&] { SioSetLinkCallbacks(send, recv); });
    }

    SioBus bus;
    s32 result[2] = {};
};

TEST_F(SioLinkTest, APressedOnBothUnitsConnects) {
    ConnectByA();
    // The frames after the connection must not call the callback again, so each unit counts
    // exactly one.
    EXPECT_EQ(gConnects[0], 1);
    EXPECT_EQ(gConnects[1], 1);
    EXPECT_EQ(gCancels[0] + gCancels[1], 0);
    EXPECT_EQ(gPendingMode, nullptr);
}

TEST_F(SioLinkTest, AnAcceptWithDifferentIdentifiersIsNotTaken) {
    // Puts the child in trade mode while the parent stays in battle mode, so the two send accepts
    // that do not match.
    bus.Run(1, [] { SioConnectInit(OnConnect, OnCancel, SIO_CONNECT_MODE_TRADE); });
    WaitUp();
    ConnectFrame(A_BUTTON, A_BUTTON);
    for (int i = 0; i < 10; i++) ConnectFrame();
    for (int u = 0; u < 2; u++) {
        // Starts at 1 so that the check fails if the value is never read from the unit.
        s8 accepted = 1;
        bus.Run(u, [&] { accepted = gSioConnectAccepted; });
        EXPECT_EQ(accepted, 0) << u;
    }
    EXPECT_EQ(gConnects[0] + gConnects[1], 0);
}

TEST_F(SioLinkTest, APartnersCancelOnlyRestartsTheHandshake) {
    WaitUp();
    ConnectFrame(0, B_BUTTON);
    for (int i = 0; i < 3; i++) ConnectFrame();
    EXPECT_EQ(gCancels[0], 0);  // the parent restarts
    EXPECT_EQ(gCancels[1], 1);  // the child asked for it
    // Both shut down and meet again in the handshake.
    for (int i = 0; i < 20 && !(Up(0) && Up(1)); i++) ConnectFrame();
    EXPECT_TRUE(Up(0) && Up(1));
}

TEST_F(SioLinkTest, BWithoutAPartnerCancelsNineFramesAfterTheLastPress) {
    bus.childUnplugged = true;
    int frame = 0;
    int cancelledAt = -1;
    for (; frame < 40 && cancelledAt < 0; frame++) {
        // The second press restarts the wait: the cancel comes at frame 6 + 9 = 15, not at 2 + 9 =
        // 11.
        u16 keys = (frame == 2 || frame == 6) ? B_BUTTON : 0;  // pressed twice
        gUnit = 0;
        bus.RunWithKeys(0, keys, [] { SioConnectUpdate(); });
        bus.VBlank();
        if (gCancels[0]) cancelledAt = frame;
    }
    EXPECT_EQ(cancelledAt, 6 + 9);
    EXPECT_EQ(gCancels[0], 1);
}

TEST_F(SioLinkTest, MoreThanTenUnmatchedAcceptsEndOnTheErrorScreen) {
    WaitUp();
    // Only the child is marked as accepted, so each of its accepts goes unanswered and counts as a
    // retry.
    bus.Run(1, [] { gSioConnectAccepted = 1; });  // the parent never accepts
    int frames = 0;
    while (gPendingMode == nullptr && frames < 40) {
        ConnectFrame();
        frames++;
    }
    EXPECT_EQ(gPendingMode, &gModeSioError);
    EXPECT_EQ(result[1], SIO_LINK_RESULT_ERROR);
    bus.Run(1, [] {
        // Ten retries are still allowed; the eleventh ends the attempt.
        EXPECT_EQ(gSioConnectRetries, 11);
        // The saved status still has the connected bit: the cable worked, and it was the accept
        // that failed.
        EXPECT_NE(gSioErrorStatus & SIO_STATUS_CONNECTED, 0u);
    });
}

TEST_F(SioLinkTest, CommandColumnsAreKeptByTheirTag) {
    ConnectByA();
    StartLink(SioCommandSend, SioCommandRecv);
    for (int i = 0; i < 4; i++) {
        for (int u = 0; u < 2; u++)
            bus.Run(u, [&] {
                // Sending clears these words, so they are written again before each frame. The
                // unit number in the value shows whose column it lands in.
                gSioCommandSend[1] = u16(0x100 + u);
                gSioCommandSend[2] = u16(i);
            });
        LinkFrame();
    }
    for (int u = 0; u < 2; u++)
        bus.Run(u, [&] {
            EXPECT_EQ(gSioCommandRecv[0][0], SIO_DATA_TAG);
            EXPECT_EQ(gSioCommandRecv[1][0], 0x100);
            // Each unit also gets its own words back in its own column, so both hold the same
            // table: 0x100 from the parent, 0x101 from the child.
            EXPECT_EQ(gSioCommandRecv[1][1], 0x101);
            EXPECT_EQ(gSioCommandSend[1], 0);  // a screen rewrites its words every frame
        });
    // A column without the tag keeps its last values.
    bus.Run(0, [] {
        // Column 0 has the tag and its 0x555 is taken over. Column 1 starts with 0x1234, so its
        // 0x666 is ignored and the old 0x101 stays.
        gSioRecvFrame[0][0] = SIO_DATA_TAG;
        gSioRecvFrame[1][0] = 0x555;
        gSioRecvFrame[0][1] = 0x1234;
        gSioRecvFrame[1][1] = 0x666;
        SioCommandRecv();
        EXPECT_EQ(gSioCommandRecv[1][0], 0x555);
        EXPECT_EQ(gSioCommandRecv[1][1], 0x101);
    });
}

TEST_F(SioLinkTest, BothUnitsApplyTheSameKeysOneExchangeLate) {
    ConnectByA();
    StartLink(SioKeySyncSend, SioKeySyncRecv);
    // A fixed seed gives the same key sequence on every run, so a failing frame can be reproduced.
    std::mt19937 rng(7);
    std::vector<std::array<u16, 2>> keys;
    std::vector<std::array<u16, 2>> fed[2];
    for (int f = 0; f < 300; f++) {
        std::array<u16, 2> k = {u16(rng() & KEYS_MASK), u16(rng() & KEYS_MASK)};
        keys.push_back(k);
        LinkFrame(k[0], k[1], [&](int u) {
            if (gSioStatus & SIO_STATUS_NO_RECV)
                fed[u].push_back({0xFFFF, 0xFFFF});
            else
                fed[u].push_back({SioKeyGetHeldA(), SioKeyGetHeldB()});
        });
    }
    // Every frame both units feed the same pair: the keys both held four
    // frames before (queued the frame after they were read, crossed, relayed
    // by the parent one exchange later, crossed again).
    int checked = 0;
    // The first ten frames are left out while the exchange gets going. From then on frame 10 must
    // feed keys[6], frame 11 keys[7], and so on.
    for (int f = 10; f < 300; f++) {
        ASSERT_EQ(fed[0][f], fed[1][f]) << f;
        EXPECT_EQ(fed[0][f], keys[f - 4]) << f;
        checked++;
    }
    EXPECT_EQ(checked, 290);
}

TEST_F(SioLinkTest, SummaryAndDeckCrossAndFillersAreIgnored) {
    ConnectByA();
    CharaLinkData chara[2] = {}, charaIn[2] = {};
    Deck deck[2] = {}, deckIn[2] = {};
    for (int u = 0; u < 2; u++) {
        // Every value depends on the unit, so a unit that got its own data back instead of the
        // partner's would fail the comparison.
        chara[u].hp = u16(100 + u);
        chara[u].learnedStocks = 0x1122334455667788ull + u;
        chara[u].seed = u16(0xBEEF - u);
        for (int i = 0; i < 99; i++) deck[u].cards[i] = u16(1000 * u + i);
        deck[u].cardCount = u16(30 + u);
        deck[u].unk_DE = u16(0xABC0 + u);
    }
    struct Transfer {
        // The length is in 16-bit words, and two words travel per frame: 16 words take 8 data
        // frames, 112 words take 56.
        void* send[2];
        void* recv[2];
        u16 words, end;
    } transfers[] = {
        {{&chara[0], &chara[1]}, {&charaIn[0], &charaIn[1]}, 16, SIO_EXCHANGE_END_CHARA},
        {{&deck[0], &deck[1]}, {&deckIn[0], &deckIn[1]}, 112, SIO_EXCHANGE_END_DECK},
    };
    for (const Transfer& t : transfers) {
        StartLink(SioExchangeSend, SioExchangeRecv);
        for (int u = 0; u < 2; u++) bus.Run(u, [&] { SioArmExchange(t.send[u], t.recv[u], t.words, t.end); });
        bool done[2] = {};
        for (int f = 0; f < 200 && !(done[0] && done[1]); f++) {
            LinkFrame();
            // The result reports the end only in the frame it happens, and the units may finish in
            // different frames, so it is latched for each.
            for (int u = 0; u < 2; u++) done[u] |= result[u] == SIO_LINK_RESULT_EXCHANGE_DONE;
        }
        EXPECT_TRUE(done[0] && done[1]);
    }
    EXPECT_EQ(std::memcmp(&charaIn[0], &chara[1], sizeof(CharaLinkData)), 0);
    EXPECT_EQ(std::memcmp(&charaIn[1], &chara[0], sizeof(CharaLinkData)), 0);
    EXPECT_EQ(std::memcmp(&deckIn[0], &deck[1], sizeof(Deck)), 0);
    EXPECT_EQ(std::memcmp(&deckIn[1], &deck[0], sizeof(Deck)), 0);
}

TEST_F(SioLinkTest, BlockTransferReceiveIgnoresFillersAndEarlySequences) {
    u16 data[16];
    std::memset(data, 0, sizeof data);
    // Only the receiving side is tested, so there is nothing to send.
    SioArmExchange(nullptr, data, 16, SIO_EXCHANGE_END_CHARA);
    gSioHandshakeDone = 1;
    // As player 0 the unit reads its partner's column, which is why the frames below are written
    // to index 1.
    gSioPlayerId = 0;
    struct Case {
        // Data starts at sequence 4 and each frame fills two words, so the index is (seq - 4) * 2:
        // 4 writes words 0 and 1, 11 writes 14 and 15. Sequence 12 is the end mark and writes
        // nothing. Lower sequences, the filler and a wrong tag are passed over.
        u16 tag, seq;
        s32 result;
        int written;  // index written, -1 none
    } cases[] = {
        {SIO_DATA_TAG, SIO_CMD_FILLER, SIO_LINK_RESULT_NONE, -1},
        {SIO_DATA_TAG, 1, SIO_LINK_RESULT_NONE, -1},
        {SIO_DATA_TAG, 3, SIO_LINK_RESULT_NONE, -1},
        {0x1234, 5, SIO_LINK_RESULT_NONE, -1},
        {SIO_DATA_TAG, 4, SIO_LINK_RESULT_NONE, 0},
        {SIO_DATA_TAG, 11, SIO_LINK_RESULT_NONE, 14},
        {SIO_DATA_TAG, 12, SIO_LINK_RESULT_EXCHANGE_DONE, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seq);
        std::memset(data, 0, sizeof data);
        gSioRecvFrame[0][1] = c.tag;
        gSioRecvFrame[1][1] = c.seq;
        gSioRecvFrame[2][1] = 0x4444;
        gSioRecvFrame[3][1] = 0x5555;
        EXPECT_EQ(SioExchangeRecv(), c.result);
        for (int i = 0; i < 16; i++) {
            // The frame's second data word belongs right after the first. The test for written >=
            // 0 keeps -1 + 1 from expecting a value at index 0.
            u16 expected = c.written == i ? 0x4444 : c.written + 1 == i && c.written >= 0 ? 0x5555 : 0;
            EXPECT_EQ(data[i], expected) << i;
        }
    }
}

TEST_F(SioLinkTest, LoopbackCopiesOnlyTheArmedLength) {
    u16 src[112], dst[112];
    for (int i = 0; i < 112; i++) src[i] = u16(i + 1);
    std::memset(dst, 0, sizeof dst);
    // Both buffers have room for 112 words but only 16 are armed: word 15 must arrive as 16, and
    // word 16 must stay zero.
    SioArmExchange(src, dst, 16, SIO_EXCHANGE_END_CHARA);
    SioExchangeLoopback();
    EXPECT_EQ(dst[15], 16);
    EXPECT_EQ(dst[16], 0);
}

TEST_F(SioLinkTest, MoreThan180ErrorFramesEndTheLink) {
    ConnectByA();
    StartLink(SioCommandSend, SioCommandRecv);
    // Set by hand so that the test can see the error path clear it.
    gSystemFlags |= SYSTEM_FLAG_LINK_ACTIVE;
    // Every burst's checksum word arrives wrong.
    bus.corrupt = [](u32, u16 words[2]) { words[0] ^= 1; };
    int frames = 0;
    while (gPendingMode == nullptr && frames < 400) {
        LinkFrame();
        frames++;
    }
    EXPECT_EQ(gPendingMode, &gModeSioError);
    EXPECT_EQ(gSystemFlags & SYSTEM_FLAG_LINK_ACTIVE, 0);
    for (int u = 0; u < 2; u++)
        bus.Run(u, [&] {
            EXPECT_GE(gSioErrorFrameCount, SIO_ERROR_FRAME_LIMIT - 1);
            EXPECT_NE(gSioErrorStatus & SIO_STATUS_ERRORS, 0u);
        });
    EXPECT_GE(frames, 181);
}

TEST_F(SioLinkTest, ThePartnersSummaryAndDeckAreCheckedBeforeUse) {
    // The input is followed by the fields expected after the check. In the second row hp 900 drops
    // to the maximum of 80, level 0 rises to 1, and the world flags keep only bits 1 to 12. In the
    // third, the maximum hp is cut to 999, the level and ap to 99 and the wins to 9999, while hp 5
    // stays.
    struct Case {
        CharaLinkData in;
        u16 level, maxHp, hp, ap, wins, worldFlags;
    } cases[] = {
        {{50, 80, 10, 3, 4, 7, 0, 0, 0x1FFE, 0}, 10, 80, 50, 7, 3, 0x1FFE},  // kept as it is
        {{900, 80, 0, 3, 4, 7, 0, 0, 0xFFFF, 0}, 1, 80, 80, 7, 3, 0x1FFE},   // hp above max, level 0
        {{5, 0xFFFF, 500, 0xFFFF, 4, 0xFFFF, 0, 0, 1, 0}, 99, 999, 5, 99, 9999, 0},
    };
    for (const Case& c : cases) {
        // The check corrects the data in place, so it works on a copy of the row.
        CharaLinkData d = c.in;
        SioCheckPartnerSummary(&d);
        EXPECT_EQ(d.level, c.level);
        EXPECT_EQ(d.maxHp, c.maxHp);
        EXPECT_EQ(d.hp, c.hp);
        EXPECT_EQ(d.ap, c.ap);
        EXPECT_EQ(d.winCount, c.wins);
        EXPECT_EQ(d.worldFlags, c.worldFlags);
    }
    Deck deck;
    // Filling with 0xFF leaves the name without a terminator and puts no valid card in the slots
    // that are not set below.
    std::memset(&deck, 0xFF, sizeof deck);
    deck.cards[0] = 5;
    deck.cards[1] = 0x0FFE;  // past the catalogue
    // The premium flag must not count as part of the card number: card 5 with the flag is still in
    // the catalogue and keeps it.
    deck.cards[2] = u16(5 | CARD_FLAG_PREMIUM);
    deck.cards[3] = 0x7FFF;
    deck.cardCount = 99;
    SioCheckPartnerDeck(&deck);
    EXPECT_EQ(deck.cards[0], 5);
    EXPECT_EQ(deck.cards[1], DECK_SLOT_HOLE);
    EXPECT_EQ(deck.cards[2], u16(5 | CARD_FLAG_PREMIUM));
    EXPECT_EQ(deck.cards[3], DECK_SLOT_HOLE);
    // The count is taken from the slots and not from the partner's 99: only slots 0 and 2 hold
    // real cards.
    EXPECT_EQ(deck.cardCount, 2);
    EXPECT_EQ(deck.name[DECK_NAME_SIZE - 1], 0);
    // A null deck has to be accepted; the call only needs to return.
    SioCheckPartnerDeck(nullptr);
}

TEST_F(SioLinkTest, TheRandomPartnersKeysFollowTheSeed) {
    // The direction and both timers are globals like the random state, so they are reset too;
    // otherwise a second run with the same seed would start in the middle of the first one's runs.
    auto run = [](u32 seed) {
        SeedRandom(seed);
        gRandomPartnerDpad = 0;
        gRandomPartnerDpadTimer = 0;
        gRandomPartnerATimer = 0;
        std::vector<u16> b;
        for (int f = 0; f < 600; f++) {
            SioRandomPartnerRecv();
            b.push_back(SioKeyGetHeldB());
        }
        return b;
    };
    std::vector<u16> a = run(99), again = run(99), other = run(100);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, other);
    // The first frame picks the timers and holds nothing.
    EXPECT_EQ(a[0] & (0xF0 | A_BUTTON), 0);
    // A is held in runs of 60 to 120 frames, released for one frame between.
    int run_ = 0, runs = 0;
    for (size_t f = 1; f < a.size(); f++) {
        if (a[f] & A_BUTTON) {
            run_++;
        } else {
            // Only a run that ends in a release is measured. One still held at the last frame is
            // cut short by the recording and could be under 60.
            if (run_ && f < a.size() - 1) {
                EXPECT_GE(run_, 60);
                EXPECT_LE(run_, 120);
                runs++;
            }
            run_ = 0;
        }
    }
    // Even the longest runs, 120 frames and a release, fit three times into the 600 frames: 3 *
    // 121 = 363.
    EXPECT_GE(runs, 3);
}

// The debug log: entry i of each log holds its argument tagged with the
// sequence in the top byte; the index wraps at 100 entries, the sequence at 256.
TEST(SioDebugLog, WrapsAt100EntriesAndItsSequenceAt256) {
    DebugLogClear();
    for (u32 n = 0; n < 260; n++) DebugLogAdd(n, n + 1, n + 2, n + 3);
    EXPECT_EQ(gDebugLogIndex, 60);  // 260 mod 100
    EXPECT_EQ(gDebugLogSeq, 4u);    // 260 mod 256
    // Entry 59 was written at 59, 159 and 259, so it holds 259 with sequence 259 - 256 = 3. Entry
    // 60 was last written at 160, as the loop stops before 260. Entry 56 got 256, whose sequence
    // has just wrapped to 0.
    struct Case {
        u32 entry, a;  // the last write to the entry, and the sequence it carried
        u32 seq;
    } cases[] = {{59, 259, 3}, {60, 160, 160}, {99, 199, 199}, {0, 200, 200}, {55, 255, 255}, {56, 256, 0}};
    for (const Case& c : cases) {
        const u32 tag = c.seq << 24;
        EXPECT_EQ(gDebugLogA[c.entry], tag | c.a) << c.entry;
        EXPECT_EQ(gDebugLogD[c.entry], tag | (c.a + 3)) << c.entry;
    }
    DebugLogResetSeq();
    EXPECT_EQ(gDebugLogSeq, 0u);
    // 256 steps from 0 go once round the sequence and end at 0 again.
    for (int n = 0; n < 256; n++) DebugLogNextSeq();
    EXPECT_EQ(gDebugLogSeq, 0u);
    DebugLogClear();
    EXPECT_EQ(gDebugLogIndex, 0);
    // Takes one entry from each of the four logs, all of them written above, to show that the
    // clearing reaches every log.
    EXPECT_EQ(gDebugLogA[59] | gDebugLogB[0] | gDebugLogC[99] | gDebugLogD[60], 0u);
}

// The stopwatch keeps the 16-bit difference of the vertical-blank count.
TEST(SioDebugLog, VBlankTimerKeepsTheLow16BitsOfTheDifference) {
    // The subtraction is unsigned, so a counter that wraps still works: 0x10 - 0xFFFFFFF0 = 0x20.
    // A difference of 0x10000 reads as 0, and 0x2FFFF - 7 = 0x2FFF8 keeps 0xFFF8.
    struct Case {
        u32 start, now, elapsed;
    } cases[] = {{100, 130, 30}, {0xFFFFFFF0u, 0x10, 0x20}, {5, 0x10005, 0}, {7, 0x2FFFF, 0xFFF8}};
    for (const Case& c : cases) {
        gVBlankCounter = c.start;
        VBlankTimerStart();
        gVBlankCounter = c.now;
        VBlankTimerUpdate();
        EXPECT_EQ(gVBlankTimerElapsed, c.elapsed) << c.start << " to " << c.now;
    }
    // The counter is a global, so it goes back to zero for the tests that follow.
    gVBlankCounter = 0;
}

}  // namespace
