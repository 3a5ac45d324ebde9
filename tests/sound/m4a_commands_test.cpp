// Track commands: flow, the scratch area, running status, ties and the ROM check.
#include <cstring>
#include <functional>
#include <string>

#include "sound_fixture.h"

namespace {

// Writes small command streams into the cartridge, runs them frame by frame and reads the outcome
// from the track, the channels, the scratch area or the captured log. Play reserves the block
// before building the bytes, because jumps and pattern calls hold absolute addresses inside the
// stream itself. Starting the song runs no command yet, so a test can preset the scratch area or a
// register between Play and the first Frame.
struct Commands : SoundTest {
    MusicPlayerInfo* mp = nullptr;

    // Builds a one-track song on player 1 from a stream laid out at a known
    // address, loads the cartridge and starts the song.
    void Play(const std::function<std::vector<uint8_t>(uint32_t at)>& build, uint32_t size = 64) {
        uint32_t at = song.Reserve(size);
        std::vector<uint8_t> bytes = build(at);
        ASSERT_LE(bytes.size(), size);
        cart.PutBytes(at, bytes.data(), bytes.size());
        AddSong(20, 1, {at});
        Boot();
        mp = gMPlayTable[1].info;
        m4aSongNumStart(20);
    }
    MusicPlayerTrack* T() { return Track(mp, 0); }
};

// Gives the address as a separate byte vector, so that Concat can place it between commands.
std::vector<uint8_t> Addr(uint32_t a) {
    std::vector<uint8_t> v;
    PutAddress(v, a);
    return v;
}

TEST_F(Commands, PatternsNestThreeLevelsDeep) {
    struct Case {
        bool fourthCall;  // the third-level pattern calls once more
        bool returned;
        const char* name;
    } cases[] = {{false, true, "three levels return"}, {true, false, "a fourth level ends the track"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play([&](uint32_t at) {
            // The offsets must match the padding below: the main part fills 16 bytes and each of
            // the first two patterns 8, being PATT, four address bytes and PEND with two zeros. A
            // command added without less padding would make the calls land in the wrong place.
            uint32_t p1 = at + 16, p2 = at + 24, p3 = at + 32, p4 = at + 40;
            return Concat(
                {{PATT},
                 Addr(p1),
                 {MEMACC, 0, 2, 1, FINE},
                 {0, 0, 0, 0, 0, 0},  // main, pad to 16
                 {PATT},
                 Addr(p2),
                 {PEND, 0, 0},  // p1 at 16
                 {PATT},
                 Addr(p3),
                 {PEND, 0, 0},  // p2 at 24
                 c.fourthCall ? Concat({{PATT}, Addr(p4), {PEND}}) : std::vector<uint8_t>{PEND, 0, 0, 0, 0, 0},
                 {0, 0},
                 {MEMACC, 0, 3, 1, PEND}});  // p4 at 40
        });
        memset(gMPlayMemAccArea, 0, 16);
        Frame();
        // Cell 2 is written after the outermost call returns, so 1 proves that all three levels
        // came back. In the fourth-call case the track ends at that call: neither cell 2 nor cell
        // 3, which the fourth pattern would set, is touched.
        EXPECT_EQ(gMPlayMemAccArea[2], c.returned ? 1 : 0);
        EXPECT_EQ(gMPlayMemAccArea[3], 0);
        EXPECT_EQ(T()->flags, 0) << "the track ended either way";
    }
}

TEST_F(Commands, RepeatThreePlaysTheBodyThreeTimes) {
    Play([](uint32_t at) {
        // VOL, its value and W01 take three bytes, so the body starts at the MEMACC that adds 1 to
        // cell 0. REPT 3 counts the first pass too: two jumps back, then cell 1 gets 7.
        uint32_t body = at + 3;
        return Concat({{VOL, 10, W01}, {MEMACC, 1, 0, 1, W01, REPT, 3}, Addr(body), {MEMACC, 0, 1, 7, FINE}});
    });
    memset(gMPlayMemAccArea, 0, 16);
    Frames(10);
    EXPECT_EQ(gMPlayMemAccArea[0], 3);
    EXPECT_EQ(gMPlayMemAccArea[1], 7);
    EXPECT_EQ(T()->flags, 0);
    EXPECT_EQ(mp->status, MUSICPLAYER_STATUS_PAUSE) << "no track left";
}

TEST_F(Commands, ScratchAreaOperations) {
    // Ops 0 to 2 set, add and subtract the value itself, while 3 to 5 take it as the index of a
    // second cell. Results wrap as bytes: 5 - 9 gives 252, and 5 - 7 gives 254. Ops 6 to 11
    // compare with the value and 12 to 17 with a cell; op 18, index 16 and second index 99 neither
    // change cell 2 nor jump.
    struct Case {
        uint8_t op, index, value, a, b;  // a = A[index] before, b = A[3]
        uint8_t after;
        bool jumped;
    } cases[] = {
        {0, 2, 9, 5, 0, 9, false},  {1, 2, 9, 5, 0, 14, false},  {2, 2, 9, 5, 0, 252, false},
        {3, 2, 3, 5, 7, 7, false},  {4, 2, 3, 5, 7, 12, false},  {5, 2, 3, 5, 7, 254, false},
        {6, 2, 5, 5, 0, 5, true},   {7, 2, 5, 5, 0, 5, false},   {8, 2, 5, 6, 0, 6, true},
        {9, 2, 5, 5, 0, 5, true},   {10, 2, 5, 6, 0, 6, false},  {11, 2, 5, 4, 0, 4, true},
        {12, 2, 3, 7, 7, 7, true},  {17, 2, 3, 9, 7, 9, false},  {18, 2, 9, 5, 0, 5, false},
        {0, 16, 9, 5, 0, 5, false}, {6, 2, 200, 5, 0, 5, false}, {15, 2, 99, 5, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << int(c.op) << " index " << int(c.index) << " value "
                                        << int(c.value));
        // Ops 6 to 17 carry a four-byte target after the value. It has to be stepped over when the
        // jump is not taken, or its bytes would be read as commands.
        bool jumps = c.op >= 6 && c.op <= 17;
        Play([&](uint32_t at) {
            std::vector<uint8_t> s = {MEMACC, c.op, c.index, c.value};
            if (jumps) PutAddress(s, at + 24);
            s = Concat({s, {MEMACC, 0, 15, 1, FINE}});
            // Padding puts the jump target at offset 24. Falling through marks cell 15 and ends
            // the track before the target, while a jump marks cell 14, so exactly one of the two
            // is set.
            s.resize(24, 0);
            return Concat({s, {MEMACC, 0, 14, 1, FINE}});
        });
        memset(gMPlayMemAccArea, 0, 16);
        gMPlayMemAccArea[2] = c.a;
        gMPlayMemAccArea[3] = c.b;
        Frame();
        EXPECT_EQ(gMPlayMemAccArea[2], c.after);
        EXPECT_EQ(gMPlayMemAccArea[14], c.jumped ? 1 : 0);
        EXPECT_EQ(gMPlayMemAccArea[15], c.jumped ? 0 : 1);
    }
}

TEST_F(Commands, RunningStatusRepeatsTheLastCommand) {
    // Bytes below 0x80 are data. The wait between 100 and 62 does not replace the note as the
    // command to repeat, so 62 becomes a key played with the last velocity, 100.
    Play([](uint32_t) { return std::vector<uint8_t>{VOL, 50, 0x40, VOICE, V_SAMPLE, N24, 60, 100, W01, 62, W96}; });
    Frame();
    EXPECT_EQ(T()->vol, 0x40) << "a data byte after a volume sets it again";
    Frame();
    ASSERT_EQ(ChannelsOn(), 2) << "a data byte after a note plays another note";
    EXPECT_EQ(gSoundInfo.chans[0].midiKey, 60);
    EXPECT_EQ(gSoundInfo.chans[1].midiKey, 62);
    EXPECT_EQ(gSoundInfo.chans[1].velocity, 100);
}

TEST_F(Commands, TiesHoldUntilTheirEndTie) {
    Play([](uint32_t) {
        // Both ties share key 60, so the first EOT has two matches and must stop just one. The
        // second EOT is followed by a wait instead of a key and falls back on 60, the key last
        // played.
        return std::vector<uint8_t>{VOICE, V_LOOP, N03, 67, 100, TIE, 60,  100, TIE, 60,
                                    100,   W01,    EOT, 60, W01, EOT, W01, W01, W96};
    });
    Frame();
    EXPECT_EQ(ChannelsOn(), 3);
    Frame();
    EXPECT_EQ(ChannelsOn(), 2) << "an end-tie stops one of the two channels";
    Frame();
    EXPECT_EQ(ChannelsOn(), 1) << "an end-tie without a key uses the track's key";
    EXPECT_TRUE(gSoundInfo.chans[0].statusFlags & SOUND_CHANNEL_SF_ON);
    EXPECT_EQ(gSoundInfo.chans[0].midiKey, 67);
    Frame();
    EXPECT_EQ(ChannelsOn(), 0) << "the gated note ends after 3 ticks";
}

TEST_F(Commands, PortWritesOnlyReachTheSoundRegisters) {
    Play([](uint32_t) { return std::vector<uint8_t>{PORT, 0x20, 0x33, PORT, 0x60, 0x12, W96}; });
    // PORT offsets count from register 0x60: 0x20 reaches 0x80, but 0x60 would reach 0xC0, the
    // destination address of DMA 1. The marker shows that this second write was dropped.
    REG_DMA_DAD(1) = 0xCAFE;
    testing::internal::CaptureStderr();
    Frame();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(REG8(0x80), 0x33);
    EXPECT_EQ(REG_DMA_DAD(1), 0xCAFEu);
    EXPECT_NE(log.find("outside the sound registers"), std::string::npos) << log;
}

TEST_F(Commands, CommandPointerLeavingTheRomEndsOnlyThatTrack) {
    // The jump target lies in work RAM. The second track shares the song and must keep its note,
    // which accounts for the one channel left on.
    uint32_t bad = Raw(Concat({{GOTO}, Addr(0x03000000)}));
    uint32_t good = Stream({VOICE, V_SAMPLE, TIE, 60, 100});
    uint32_t header = AddSong(21, 3, {bad, good});
    Boot();
    testing::internal::CaptureStderr();
    m4aSongNumStart(21);
    Frame();
    std::string log = testing::internal::GetCapturedStderr();
    MusicPlayerInfo* p = gMPlayTable[3].info;
    EXPECT_NE(log.find("m4a: player "), std::string::npos) << log;
    EXPECT_NE(log.find("track 0 command pointer 0x3000000 left the ROM"), std::string::npos) << log;
    char song[64];
    snprintf(song, sizeof song, "(song %p, last cmd b2)", GbaPtrFrom<void>(header));
    EXPECT_NE(log.find(song), std::string::npos) << log;
    EXPECT_EQ(Track(p, 0)->flags, 0);
    EXPECT_TRUE(Track(p, 1)->flags & MPT_FLG_EXIST);
    EXPECT_EQ(ChannelsOn(), 1);
}

TEST_F(Commands, ATrackLoopingWithoutAWaitEnds) {
    // The jump leads to itself, so without a limit on commands run per tick, Frame would not
    // return.
    Play([](uint32_t at) { return Concat({{GOTO}, Addr(at)}); });
    testing::internal::CaptureStderr();
    Frame();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(T()->flags, 0);
    EXPECT_NE(log.find("track runs without a wait"), std::string::npos) << log;
}

TEST_F(Commands, ExtendedCommands) {
    Play([](uint32_t) {
        // The W01 splits the stream: the three valid settings can be read after the first frame,
        // before sub-command 0x40 ends the track in the second.
        return std::vector<uint8_t>{XCMD, 0x08, 77, XCMD, 0x04, 9, XCMD, 0x0B, 0x21, W01, XCMD, 0x40};
    });
    Frame();
    EXPECT_EQ(T()->pseudoEchoVolume, 77);
    EXPECT_EQ(T()->tone.attack, 9);
    EXPECT_EQ(T()->tone.pan_sweep, 0x21);
    Frame();
    EXPECT_EQ(T()->flags, 0) << "an unknown sub-command ends the track";
}

}  // namespace
