// The serial link driver: alone (no interrupt ever arrives), and between two
// units on the simulated cable.
#include <gtest/gtest.h>

#include <cstring>

#include "gba/io_reg.h"
#include "intr.h"
#include "sio/sio_link.h"
#include "sio_bus.h"

namespace {

// Exercises the serial driver by calling it directly and checking its globals, its registers and
// the status word it returns. The first fixture has no partner: the test itself plays the
// interrupts and VBlanks and writes driver state by hand. The second puts two units on a SioBus,
// and driver code or state is reached through bus.Run(u, ...), which selects the unit. There a
// frame steps both units first and then lets bus.VBlank() do the transfers, so a status shows what
// had arrived before that frame's VBlank. Most of the two-unit tests call Connect() first and then
// disturb the cable through the bus's hooks.
#define REG_SIOCNT REG16(REG_OFFSET_SIOCNT)
#define REG_SIOMULTI(n) REG16(REG_OFFSET_SIOMULTI0 + 2 * (n))

// Runs the state machine once with no request pending. Without an argument it offers a frame of
// zeros, which the send queue drops; the received words go to a scratch buffer that the tests do
// not read.
u32 Step(u16* send = nullptr) {
    static u16 zero[4];
    static u16 recv[4][2];
    u8 request = SIO_REQUEST_NONE;
    return SioRunStateMachine(&request, send ? send : zero, recv);
}

struct SioDriverTest : testing::Test {
    void SetUp() override {
        // The driver puts its serial handler into the interrupt table, so the table has to be set
        // up before the first step.
        InitIntrTable();
        // The driver's state is global; without this a test would start in the state and with the
        // counters the previous one left.
        gSioDriver = SioDriver{};
    }
    void TearDown() override { gSioDriver = SioDriver{}; }
};

TEST_F(SioDriverTest, WithoutInterruptsTheDriverWaitsInTheHandshake) {
    EXPECT_EQ(Step(), 0u);
    EXPECT_EQ(gSioWork.state, SIO_STATE_INIT);
    Step();
    EXPECT_EQ(gSioWork.state, SIO_STATE_HANDSHAKE);
    EXPECT_EQ(*gIntrTableSerial, SioSerialIntr);
    EXPECT_EQ(REG_SIOCNT & 0x6003, 0x6003);  // multi-player, interrupt, baud 3
    // Thirty VBlanks run far past the seventh idle one, where a child forgets its partner, so the
    // wait must survive that reset as well.
    for (int i = 0; i < 30; i++) {
        u32 status = Step();
        EXPECT_EQ(status & SIO_STATUS_CONNECTED, 0u);
        EXPECT_EQ((status >> SIO_STATUS_PLAYER_COUNT_SHIFT) & 7, 0u);
        SioVBlankUpdate();
    }
    EXPECT_EQ(gSioWork.state, SIO_STATE_HANDSHAKE);
    EXPECT_FALSE(SioIsConnected());
}

TEST_F(SioDriverTest, AChildForgetsThePartnerFromTheSeventhIdleVBlank) {
    Step();
    Step();
    // Plants by hand what a completed handshake would leave in a child, since no interrupt arrives
    // here to do it.
    auto seen = [] {
        gSioWork.playerId = 1;
        gSioWork.playerCount = 2;
        gSioWork.handshake = 3;
    };
    seen();
    // Six idle VBlanks must change nothing; the next one clears the id, the count and the
    // handshake quality together.
    for (int i = 1; i <= 6; i++) SioVBlankUpdate();
    EXPECT_EQ(gSioWork.playerCount, 2);
    SioVBlankUpdate();
    EXPECT_EQ(gSioWork.playerId, 0);
    EXPECT_EQ(gSioWork.playerCount, 0);
    EXPECT_EQ(gSioWork.handshake, 0);
    seen();
    // The idle count is not restarted by the clearing, so a single VBlank is enough to wipe the
    // planted values a second time.
    SioVBlankUpdate();  // and again at every later VBlank
    EXPECT_EQ(gSioWork.playerCount, 0);
    // A serial interrupt restarts the count.
    gSioWork.playerCount = 2;
    // Two words of 0xFFFF are no handshake, so it is the interrupt itself and not a good word that
    // restarts the count.
    REG_SIOMULTI(0) = REG_SIOMULTI(1) = 0xFFFF;
    SioSerialIntr();
    EXPECT_EQ(gSioDriver.idleVBlanks, 0);
}

TEST_F(SioDriverTest, HandshakeWordsGiveCountAndQuality) {
    // Two words from 0xD5E0 to 0xD5E3 count two units, with the smaller last digit plus one as the
    // quality: 0xD5E1 and 0xD5E3 give 1 + 1 = 2. A 0x8FFF beside a handshake word gives 4. With
    // 0xFFFF in one slot only the parent (id 0) still counts one unit; an unknown word such as
    // 0x1234 or 0xD5E4 voids both results.
    struct Case {
        u16 w0, w1;
        u16 siocntId;
        u8 count, handshake;
    } cases[] = {
        {0xD5E0, 0xD5E0, 0, 2, 1}, {0xD5E1, 0xD5E3, 0, 2, 2}, {0xD5E3, 0xD5E2, 0, 2, 3}, {0x8FFF, 0xD5E0, 0, 2, 4},
        {0xD5E0, 0x8FFF, 0, 2, 4}, {0xFFFF, 0xD5E0, 0, 1, 0}, {0xD5E0, 0xFFFF, 0, 1, 0}, {0xD5E0, 0xFFFF, 1, 0, 0},
        {0xFFFF, 0xFFFF, 0, 0, 0}, {0x1234, 0xD5E0, 0, 0, 0}, {0xD5E0, 0x1234, 0, 0, 0}, {0xD5E4, 0xD5E0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.w0 << " " << c.w1 << " id " << c.siocntId);
        gSioDriver = SioDriver{};
        gSioWork.state = SIO_STATE_HANDSHAKE;
        // No case expects 7, so a handler that left the field alone would fail every row.
        gSioWork.handshake = 7;
        // Bits 4 and 5 of SIOCNT hold the unit's own multi-player id, which the handler needs to
        // tell the parent from a child.
        REG_SIOCNT = u16(c.siocntId << 4);
        REG_SIOMULTI(0) = c.w0;
        REG_SIOMULTI(1) = c.w1;
        SioSerialIntr();
        EXPECT_EQ(gSioWork.playerCount, c.count);
        EXPECT_EQ(gSioWork.handshake, c.handshake);
        EXPECT_EQ(gSioWork.state, SIO_STATE_HANDSHAKE);
    }
}

TEST_F(SioDriverTest, StatusWordLayout) {
    SioWork& w = gSioWork;
    w.playerId = 1;
    w.playerCount = 2;
    w.isParent = SIO_ROLE_PARENT;
    w.state = SIO_STATE_CONNECTED;
    w.recvEmpty = 1;
    w.handshake = 4;
    // The id fills bits 0-1, the count starts at bit 2 and the quality at bit 9: 0x1 + 0x8 + 0x20
    // + 0x40 + 0x100 + 0x800 = 0x969.
    EXPECT_EQ(SioStatusWord(), 0x1u | (2u << 2) | 0x20 | 0x40 | 0x100 | (4u << 9));
    w = SioWork{};
    w.hardwareError = w.checksumError = 1;
    w.queueFull = SIO_QUEUE_FULL_SEND | SIO_QUEUE_FULL_RECV;
    w.timeout = SIO_TIMEOUT_CHILD;
    w.playerId = 2;
    EXPECT_EQ(SioStatusWord(), 0x2u | 0x10000 | 0x20000 | 0xC0000 | 0x200000 | 0x400000);
    w.timeout = SIO_TIMEOUT_PARENT;
    // Only the timeout field changes, from 0x200000 to 0x100000. The mask drops the player id,
    // which leaves 0xF0000 + 0x100000 + 0x400000 = 0x5F0000.
    EXPECT_EQ(SioStatusWord() & SIO_STATUS_ERRORS, 0x5F0000u);
}

TEST_F(SioDriverTest, SendQueueDropsZeroFramesAndThe33rdFrame) {
    // No interrupt or VBlank runs in this test, so nothing drains the queue and its count can only
    // grow.
    gSioWork.state = SIO_STATE_CONNECTED;
    u16 zero[4] = {};
    SioQueueSendFrame(zero);
    EXPECT_EQ(gSioWork.sendCount, 0);
    for (int i = 0; i < 32; i++) {
        // The first word is never zero, so no frame is dropped as empty, and it tells later which
        // frame sits in which slot.
        u16 f[4] = {u16(i + 1), 2, 3, 4};
        EXPECT_EQ(SioQueueSendFrame(f), u32(i + 1));
        EXPECT_EQ(f[0], 0);  // the caller's frame is taken
    }
    EXPECT_EQ(gSioWork.queueFull, 0);
    u16 extra[4] = {0x33, 0, 0, 0};
    SioQueueSendFrame(extra);
    EXPECT_EQ(gSioWork.sendCount, 32);
    EXPECT_EQ(gSioWork.queueFull, SIO_QUEUE_FULL_SEND);
    EXPECT_EQ(gSioLastSendCount, 32);
    // The buffer is indexed by word, then by slot. The last slot still holds 32 and not 0x33, so
    // the refused frame overwrote nothing.
    EXPECT_EQ(gSioWork.sendBuf[0][31], 32);
    EXPECT_NE(Step(extra) & (SIO_QUEUE_FULL_SEND << SIO_STATUS_QUEUE_FULL_SHIFT), 0u);
}

TEST_F(SioDriverTest, ReadingAnEmptyQueueYieldsZerosAndBit8) {
    gSioWork.state = SIO_STATE_CONNECTED;
    gSioWork.playerCount = 2;
    u16 recv[4][2];
    // A non-zero fill makes any word the call fails to clear show up, including those of the two
    // players who are not there.
    std::memset(recv, 0x55, sizeof recv);
    u16 send[4] = {};
    u8 request = SIO_REQUEST_NONE;
    u32 status = SioTransferFrames(&request, send, recv);
    EXPECT_NE(status & SIO_STATUS_RECV_EMPTY, 0u);
    for (auto& w : recv) EXPECT_EQ(w[0] | w[1], 0);
}

// Two units on the cable.
struct SioBusTest : testing::Test {
    void SetUp() override { InitIntrTable(); }

    // Indexed by unit, then word. The driver clears a frame when it takes it, so a test that wants
    // data on the cable refills this before every frame.
    u16 send[2][4] = {};
    // Indexed by unit, then word, then the player who sent it: recv[1][2][0] is the third word of
    // the parent's frame as the child got it.
    u16 recv[2][4][2] = {};
    u32 status[2] = {};
    // Set to false, a connected unit only queues frames and never reads, so its receive queue
    // fills up.
    bool read[2] = {true, true};

    // One game frame: each unit's step (the state machine until connected,
    // then the transfer call), then VBlank and its transfers.
    void Frame() {
        // Both units step before the VBlank, so neither can see in its step what the other queued
        // in the same frame.
        Steps();
        bus.VBlank();
    }
    void Steps() {
        for (int u = 0; u < 2; u++) {
            bus.Run(u, [&] {
                u8 request = SIO_REQUEST_NONE;
                if (gSioWork.state != SIO_STATE_CONNECTED) {
                    status[u] = SioRunStateMachine(&request, send[u], recv[u]);
                } else if (read[u]) {
                    status[u] = SioTransferFrames(&request, send[u], recv[u]);
                } else if (!gSioWork.paused) {
                    // A unit that has been told to hold back must not go on filling its own send
                    // queue.
                    SioQueueSendFrame(send[u]);
                }
            });
        }
    }
    void Connect() {
        for (int i = 0; i < 20 && !(Connected(0) && Connected(1)); i++) Frame();
        ASSERT_TRUE(Connected(0) && Connected(1));
    }
    bool Connected(int u) {
        bool c = false;
        bus.Run(u, [&] { c = SioIsConnected(); });
        return c;
    }
    // Reads one field of a unit's work state. The read has to happen inside bus.Run, because
    // gSioWork stands for whichever unit is running.
    template <typename T>
    T Get(int u, T SioWork::*field) {
        T v{};
        bus.Run(u, [&] { v = gSioWork.*field; });
        return v;
    }

    SioBus bus;
};

TEST_F(SioBusTest, BothUnitsConnectAndReportTheirRoles) {
    Connect();
    // The statuses left by Connect() were taken before the VBlank that completed the connection,
    // so one more frame is needed to see it reported.
    Frame();
    // 0x7F keeps the id, count, role and connected bits and leaves out the receive-empty bit and
    // the handshake quality above them.
    EXPECT_EQ(status[0] & 0x7F, 0u | (2u << 2) | SIO_STATUS_PARENT | SIO_STATUS_CONNECTED);
    EXPECT_EQ(status[1] & 0x7F, 1u | (2u << 2) | SIO_STATUS_CONNECTED);
    EXPECT_EQ(status[0] & SIO_STATUS_ERRORS, 0u);
    EXPECT_EQ(status[1] & SIO_STATUS_ERRORS, 0u);
}

TEST_F(SioBusTest, FramesCrossAndBothUnitsSeeTheSameTable) {
    Connect();
    std::vector<std::array<u16, 8>> seen[2];
    for (int i = 0; i < 40; i++) {
        for (int u = 0; u < 2; u++)
            for (int w = 0; w < 4; w++) send[u][w] = u16(0x100 * (u + 1) + 4 * i + w);
        Frame();
        for (int u = 0; u < 2; u++) {
            // Frames without data are skipped, so the two lists line up by arrival and not by the
            // frame number in which each unit read them.
            if (status[u] & SIO_STATUS_RECV_EMPTY) continue;
            std::array<u16, 8> t;
            std::memcpy(t.data(), recv[u], sizeof recv[u]);
            seen[u].push_back(t);
        }
        ASSERT_EQ(status[0] & SIO_STATUS_ERRORS, 0u) << i;
        ASSERT_EQ(status[1] & SIO_STATUS_ERRORS, 0u) << i;
    }
    // A few of the 40 frames are still under way at the start and the end, hence the slack of
    // five.
    ASSERT_GE(seen[0].size(), 35u);
    ASSERT_EQ(seen[0].size(), seen[1].size());
    for (size_t k = 0; k < seen[0].size(); k++) {
        EXPECT_EQ(seen[0][k], seen[1][k]) << k;
        // The parent's and the child's frames of the same game frame, word by word.
        u16 base = seen[0][k][0];
        // In game frame 3 the parent sends 0x10C to 0x10F and the child 0x20C to 0x20F. The fixed
        // distance of 0x100 breaks as soon as halves of different game frames are paired.
        for (int w = 0; w < 4; w++) {
            EXPECT_EQ(seen[0][k][2 * w], base + w);
            EXPECT_EQ(seen[0][k][2 * w + 1], base + 0x100 + w);
        }
    }
}

TEST_F(SioBusTest, ZeroFramesAreNotCountedOnArrival) {
    Connect();
    // The send frames are never filled here, so both units exchange nothing but zeros while
    // connected.
    for (int i = 0; i < 5; i++) {
        Frame();
        EXPECT_NE(status[0] & SIO_STATUS_RECV_EMPTY, 0u);
        EXPECT_NE(status[1] & SIO_STATUS_RECV_EMPTY, 0u);
    }
    EXPECT_EQ(Get(1, &SioWork::recvCount), 0);
}

TEST_F(SioBusTest, AFullReceiveQueueHoldsThePartnerBackForFiveVBlanks) {
    Connect();
    read[0] = false;  // the parent stops reading
    int frames = 0;
    while (!Get(1, &SioWork::paused) && frames < 20) {
        send[0][0] = send[1][0] = 0x77;
        Frame();
        frames++;
    }
    ASSERT_TRUE(Get(1, &SioWork::paused));
    // The count may pass the threshold, because the child stops only after the parent's flag has
    // crossed the cable.
    EXPECT_GE(Get(0, &SioWork::recvCount), SIO_FLOW_CONTROL_AT);
    // The parent drains its queue: no more flags; the child resumes on the fifth VBlank.
    bus.Run(0, [] {
        u16 f[4][2];
        while (gSioWork.recvCount) SioReadRecvFrame(f);
    });
    read[0] = true;
    int vblanks = 0;
    while (Get(1, &SioWork::paused) && vblanks < 10) {
        // Only the VBlank runs, without the units' steps, so no new frame is queued while the
        // pause is counted down.
        bus.VBlank();
        vblanks++;
    }
    EXPECT_EQ(vblanks, SIO_PAUSE_VBLANKS);
}

TEST_F(SioBusTest, ChecksumErrorsCountFromTheSecondBurst) {
    Connect();
    u32 burstStart = bus.transfers();
    int corruptBurst = 0;
    bus.corrupt = [&](u32 index, u16 words[2]) {
        // The counter goes down only at a burst's first word, the checksum. burstStart must
        // therefore be read again just before each frame, and setting the counter to 1 spoils
        // exactly one burst.
        if (index == burstStart && corruptBurst-- > 0) words[0] ^= 0x5555;
    };
    // The first burst after connecting carries the handshake word as its checksum.
    EXPECT_EQ(Get(1, &SioWork::checksumError), 0);
    for (int i = 0; i < 3; i++) {
        send[0][0] = send[1][0] = u16(0x10 + i);
        burstStart = bus.transfers();
        Frame();
    }
    EXPECT_EQ(Get(0, &SioWork::checksumError), 0);
    EXPECT_EQ(Get(1, &SioWork::checksumError), 0);
    corruptBurst = 1;
    send[0][0] = 0x99;
    burstStart = bus.transfers();
    Frame();
    EXPECT_EQ(Get(1, &SioWork::checksumError), 1);
    // The hook alters the word as both units receive it, so the parent finds its own checksum
    // wrong too.
    EXPECT_EQ(Get(0, &SioWork::checksumError), 1);
    // The status is composed before the VBlank, so the error found in the last burst shows one
    // frame later.
    Frame();
    EXPECT_NE(status[1] & SIO_STATUS_CHECKSUM_ERROR, 0u);
}

TEST_F(SioBusTest, TheFirstBurstsChecksumWordIsNotChecked) {
    // Corrupting the very first checksum word after connecting is harmless.
    u32 first = ~0u;
    bus.corrupt = [&](u32 index, u16 words[2]) {
        if (index == first) words[0] = words[1] = 0x4242;
    };
    for (int i = 0; i < 20 && first == ~0u; i++) {
        Steps();
        // The test has to look between the steps and the VBlank: the parent has just connected and
        // transfers() is the index of the word about to go out.
        if (Connected(0)) first = bus.transfers();  // this VBlank starts the first burst
        bus.VBlank();
    }
    ASSERT_NE(first, ~0u);
    for (int i = 0; i < 4; i++) Frame();
    EXPECT_EQ(Get(0, &SioWork::checksumError), 0);
    EXPECT_EQ(Get(1, &SioWork::checksumError), 0);
}

TEST_F(SioBusTest, AnUnfinishedBurstTimesTheParentOut) {
    Connect();
    Frame();
    // transfers() is the index of the next word, so the words at +0 and +1 still cross and the one
    // at +2 is lost.
    u32 cut = bus.transfers() + 2;
    bus.drop = [&](u32 index) { return index == cut; };
    Frame();  // the burst stops after two words
    Frame();  // this VBlank finds it unfinished
    EXPECT_EQ(Get(0, &SioWork::timeout), SIO_TIMEOUT_PARENT);
    Frame();
    EXPECT_NE(status[0] & (3u << SIO_STATUS_TIMEOUT_SHIFT), 0u);
    u32 after = bus.transfers();
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_EQ(bus.transfers(), after);  // no further bursts
}

TEST_F(SioBusTest, AChildWithoutTransfersTimesOutAfterSevenVBlanks) {
    Connect();
    bus.parentUnplugged = true;
    // Six silent VBlanks are still tolerated; the child gives up on the seventh, the same limit as
    // for the idle count in the handshake.
    for (int i = 0; i < 6; i++) Frame();
    EXPECT_EQ(Get(1, &SioWork::timeout), 0);
    Frame();
    EXPECT_EQ(Get(1, &SioWork::timeout), SIO_TIMEOUT_CHILD);
}

TEST_F(SioBusTest, ALoneParentSeesOneUnit) {
    bus.childUnplugged = true;
    for (int i = 0; i < 10; i++) Frame();
    // The parent counts only itself. The quality stays 0, and so it never leaves the handshake.
    EXPECT_EQ(Get(0, &SioWork::playerCount), 1);
    EXPECT_EQ(Get(0, &SioWork::handshake), 0);
    EXPECT_FALSE(Connected(0));
}

}  // namespace
