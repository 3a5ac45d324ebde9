// The serial link driver. Words cross in bursts of five transfers: the
// checksum of the previous burst, then the frame's four words. Only the
// parent starts transfers; timer 3 paces the words of a burst.
#include "sio/sio.h"

#include <cstring>

#include "gba/io_reg.h"
#include "intr.h"
#include "sio/sio_link.h"
#include "sio/sio_screens.h"

// Carries four-word frames between the game's code and the serial port through a send and a
// receive ring. SioRunStateMachine steps from stop through init to the handshake, and the serial
// interrupt ends the handshake once both units agree. When connected, the parent's VBlank handler
// starts a burst, the serial interrupt takes one word in and loads the next, and timer 3 starts
// the remaining transfers. Frame code and interrupts share the rings, so the queue calls turn
// interrupts off while they work.
SioDriver gSioDriver;
SioWork& gSioWork = gSioDriver.work;
u8 gSioLastSendCount;
u8 gSioLastRecvCount;

#define REG_SIOCNT REG16(REG_OFFSET_SIOCNT)
#define REG_SIOMLT_SEND REG16(REG_OFFSET_SIOMLT_SEND)
#define REG_SIOMULTI(n) REG16(REG_OFFSET_SIOMULTI0 + 2 * (n))
#define REG_RCNT REG16(REG_OFFSET_RCNT)
#define REG_TM3CNT_L REG16(REG_OFFSET_TM3CNT_L)
#define REG_TM3CNT_H REG16(REG_OFFSET_TM3CNT_H)

enum : u16 {
    SIOCNT_BAUD_3 = 0x0003,
    SIOCNT_ROLE_BITS = 0x000C,
    SIOCNT_ROLE_PARENT = 0x0008,  // SI low, SD high
    SIOCNT_ID_SHIFT = 4,
    SIOCNT_ERROR = 0x0040,
    SIOCNT_START = 0x0080,
    SIOCNT_MULTI_MODE = 0x2000,
    SIOCNT_IRQ = 0x4000,
    TM3_START = 0x0080,
    TM3_IRQ_PRESCALE_64 = 0x0041,
};

static SioWork& W() { return gSioDriver.work; }

// The old master enable goes into a single slot, so these sections must not nest: a second enter
// would save 0 and the last leave would keep interrupts off.
static void EnterCritical() {
    gSioDriver.savedIme = REG_IME;
    REG_IME = 0;
}
static void LeaveCritical() { REG_IME = gSioDriver.savedIme; }

void SioClearRegs() {
    REG_RCNT = 0;
    REG_SIOCNT = 0;
    REG_SIOMLT_SEND = 0;
    for (int i = 0; i < 4; i++) REG_SIOMULTI(i) = 0;
}

void SioResetSendQueue() {
    SioWork& w = W();
    w.sendReadIdx = w.sendCount = 0;
    w.sendWordIdx = 0;
    for (auto& word : w.sendBuf)
        for (u16& v : word) v = 0xEFFF;
}

void SioResetRecvQueue() {
    SioWork& w = W();
    w.recvReadIdx = w.recvCount = 0;
    w.recvWordIdx = 0;
    for (auto& player : w.recvBuf)
        for (auto& word : player)
            for (u16& v : word) v = 0xEFFF;
}

// Sources are disabled before the pending flags are acknowledged, so no old request fires later.
// Zeroing the work also puts the state back to SIO_STATE_STOP; driver fields outside the work keep
// their values.
static void StopSequence() {
    REG_IE &= u16(~(INTR_FLAG_TIMER3 | INTR_FLAG_SERIAL));
    REG_SIOCNT = 0;
    REG_TM3CNT_H = 0;
    REG_IF = INTR_FLAG_TIMER3 | INTR_FLAG_SERIAL;
    std::memset(&gSioDriver.work, 0, sizeof gSioDriver.work);
}

void SioInit() {
    REG_IE &= u16(~(INTR_FLAG_TIMER3 | INTR_FLAG_SERIAL));
    REG_RCNT = 0;
    REG_SIOCNT = SIOCNT_MULTI_MODE;
    REG_SIOCNT |= SIOCNT_IRQ | SIOCNT_BAUD_3;
    SetVBlankCallback(VBlankIntrSio);
    if (!IsVBlankIntrLive()) *gIntrTableVBlank = VBlankIntrSio;
    SetSerialCallback(SioSerialIntr);
    SetTimer3Callback(SioTimer3Intr);
    REG_IE |= INTR_FLAG_SERIAL;
    REG_SIOMLT_SEND = 0;
    for (int i = 0; i < 4; i++) REG_SIOMULTI(i) = 0;
    // Clears the whole driver, autoStartDone included, so a new handshake may start by itself
    // again.
    gSioDriver = SioDriver{};
    gSioLastSendCount = gSioLastRecvCount = 0;
    SioLinkClearGlobals();
}

void SioStop() { StopSequence(); }

// Leaves the callbacks installed but the serial and timer interrupts off; the next state machine
// steps bring the link up again.
void SioReset() {
    SioInit();
    StopSequence();
}

void SioShutdown() {
    SioClearRegs();
    REG_IME = 0;
    *gIntrTableVBlank = gVBlankCallback = VBlankIntr;
    ResetSerialCallback();
    ResetTimer3Callback();
    REG_IE = INTR_FLAG_GAMEPAK | INTR_FLAG_VBLANK;
    REG_DISPSTAT = 8;
    REG_IME = 1;
    StopSequence();
}

bool SioIsConnected() { return W().state == SIO_STATE_CONNECTED; }

// The port must read as parent and the last serial interrupt must have reported player 0;
// otherwise the unit counts as a child.
void SioCheckParent() {
    SioWork& w = W();
    w.isParent = ((REG_SIOCNT & SIOCNT_ROLE_BITS) == SIOCNT_ROLE_PARENT && w.playerId == 0) ? SIO_ROLE_PARENT
                                                                                            : SIO_ROLE_CHILD;
}

// Loads the timer without starting it; SioFinishTransfer sets the start bit after a word. From
// 0xFF2D it counts 211 ticks of 64 cycles, 13504 cycles or about 0.8 ms between words.
void SioInitTimer() {
    if (W().isParent != SIO_ROLE_PARENT) return;
    REG_TM3CNT_L = SIO_TIMER3_RELOAD;
    REG_TM3CNT_H = TM3_IRQ_PRESCALE_64;
    REG_IE |= INTR_FLAG_TIMER3;
}

void SioStartTransfer() { REG_SIOCNT |= SIOCNT_START; }

void SioStopTimer() {
    REG_TM3CNT_H = 0;
    REG_TM3CNT_L = SIO_TIMER3_RELOAD;
}

static u32 RunStateMachineStep(u8* request, u16* sendFrame, u16 (*recvFrame)[SIO_PLAYERS]);

// The error, queue-full and timeout fields are sticky: this driver clears them only by zeroing the
// work. A connected parent with two units, handshake 1 and nothing else set gives 0x268: 0x8 for
// the count, 0x20, 0x40 and 0x200.
u32 SioStatusWord() {
    const SioWork& w = W();
    u32 s = (w.playerId & 3u) | (u32(w.playerCount & 7) << SIO_STATUS_PLAYER_COUNT_SHIFT);
    if (w.isParent == SIO_ROLE_PARENT) s |= SIO_STATUS_PARENT;
    if (w.state == SIO_STATE_CONNECTED) s |= SIO_STATUS_CONNECTED;
    if (w.recvEmpty) s |= SIO_STATUS_RECV_EMPTY;
    s |= u32(w.handshake & 7) << SIO_STATUS_HANDSHAKE_SHIFT;
    if (w.hardwareError) s |= SIO_STATUS_HARDWARE_ERROR;
    if (w.checksumError) s |= SIO_STATUS_CHECKSUM_ERROR;
    s |= u32(w.queueFull & 3) << SIO_STATUS_QUEUE_FULL_SHIFT;
    s |= u32(w.timeout & 3) << SIO_STATUS_TIMEOUT_SHIFT;
    if (w.playerId >= 2) s |= SIO_STATUS_EXTRA_UNIT;
    return s;
}

// Takes the frame over by zeroing the caller's words as it copies them. With a full ring the
// caller's frame is left untouched and only the queue-full bit is set.
u32 SioQueueSendFrame(u16* frame) {
    SioWork& w = W();
    EnterCritical();
    if (w.sendCount < SIO_QUEUE_SLOTS) {
        // The free slot follows the waiting frames and wraps: read index 30 with 3 waiting gives
        // slot 1.
        u32 slot = (w.sendReadIdx + w.sendCount) % SIO_QUEUE_SLOTS;
        for (int i = 0; i < SIO_FRAME_WORDS; i++) {
            w.sendBuf[i][slot] = frame[i];
            gSioDriver.sendNonzero |= frame[i];
            frame[i] = 0;
        }
        // An all-zero frame is never queued: its slot is taken again.
        if (gSioDriver.sendNonzero) {
            w.sendCount++;
            gSioDriver.sendNonzero = 0;
        }
    } else {
        w.queueFull |= SIO_QUEUE_FULL_SEND;
    }
    gSioLastSendCount = w.sendCount;
    LeaveCritical();
    return w.sendCount;
}

// Capped at the two units the receive buffers have room for.
static u32 PresentPlayers() { return W().playerCount < SIO_PLAYERS ? W().playerCount : SIO_PLAYERS; }

void SioReadRecvFrame(u16 (*frame)[SIO_PLAYERS]) {
    SioWork& w = W();
    EnterCritical();
    u32 players = PresentPlayers();
    // An empty ring yields zeros and sets recvEmpty, so the caller can tell no frame from a
    // received one. Columns of absent units are not written.
    if (w.recvCount == 0) {
        for (int i = 0; i < SIO_FRAME_WORDS; i++)
            for (u32 p = 0; p < players; p++) frame[i][p] = 0;
        w.recvEmpty = 1;
    } else {
        for (int i = 0; i < SIO_FRAME_WORDS; i++)
            for (u32 p = 0; p < players; p++) frame[i][p] = w.recvBuf[p][i][w.recvReadIdx];
        w.recvReadIdx = (w.recvReadIdx + 1) % SIO_QUEUE_SLOTS;
        w.recvCount--;
        w.recvEmpty = 0;
    }
    LeaveCritical();
}

u32 SioRunStateMachine(u8* request, u16* sendFrame, u16 (*recvFrame)[SIO_PLAYERS]) {
    u8 before = W().state;
    u32 status = RunStateMachineStep(request, sendFrame, recvFrame);
    if (W().state != before) SioTrace("driver state %u", unsigned(W().state));
    return status;
}

// Advances at most one stage per call, apart from the timer stage, which runs on into the
// connected one. The request is cleared in whichever state it arrives, but is acted on only during
// the handshake.
static u32 RunStateMachineStep(u8* request, u16* sendFrame, u16 (*recvFrame)[SIO_PLAYERS]) {
    SioWork& w = W();
    switch (w.state) {
        case SIO_STATE_STOP:
            StopSequence();
            W().state = SIO_STATE_INIT;
            break;
        case SIO_STATE_INIT:
            SioInit();
            // Written after SioInit, which zeroes the state with the rest of the work.
            W().state = SIO_STATE_HANDSHAKE;
            break;
        case SIO_STATE_HANDSHAKE:
            if (*request == SIO_REQUEST_RESET) {
                w.state = SIO_STATE_STOP;
                REG_SIOMLT_SEND = 0;
            } else if (*request == SIO_REQUEST_START) {
                if (w.isParent == SIO_ROLE_PARENT && w.playerCount == 2) w.startPending = 1;
                // A start request uses up the automatic start even when the unit cannot begin yet.
                gSioDriver.autoStartDone = 1;
            } else {
                SioCheckParent();
                if (!gSioDriver.autoStartDone && w.isParent == SIO_ROLE_PARENT && w.playerCount == 2) {
                    w.startPending = 1;
                    gSioDriver.autoStartDone = 1;
                }
            }
            break;
        case SIO_STATE_INIT_TIMER:
            SioInitTimer();
            w.state = SIO_STATE_CONNECTED;
            [[fallthrough]];
        case SIO_STATE_CONNECTED:
            // While paused the caller's frame is neither queued nor cleared, but receiving goes
            // on.
            if (!w.paused) SioQueueSendFrame(sendFrame);
            SioReadRecvFrame(recvFrame);
            break;
    }
    *request = SIO_REQUEST_NONE;
    return SioStatusWord();
}

u32 SioTransferFrames(u8* request, u16* sendFrame, u16 (*recvFrame)[SIO_PLAYERS]) {
    SioWork& w = W();
    // Sampled once, so the connected bit returned matches what was done with the frames even if an
    // interrupt changes the state meanwhile.
    bool connected = w.state == SIO_STATE_CONNECTED;
    if (connected) {
        if (!w.paused) SioQueueSendFrame(sendFrame);
        SioReadRecvFrame(recvFrame);
    }
    *request = SIO_REQUEST_NONE;
    u32 s = SioStatusWord() & ~u32(SIO_STATUS_CONNECTED);
    return connected ? s | SIO_STATUS_CONNECTED : s;
}

// A handshake word: the START word, or the idle word with any low two bits.
static bool HandshakeWordValid(u16 v) { return v == SIO_HANDSHAKE_START || (v & 0xFFFC) == SIO_HANDSHAKE_IDLE; }

// One handshake interrupt; 1 when the parent's START was seen with two units
// twice running.
u32 SioHandshake() {
    SioWork& w = W();
    // This word goes out with the next transfer. START is sent once per request, then the idle
    // word again.
    REG_SIOMLT_SEND = w.startPending == 1 ? SIO_HANDSHAKE_START : SIO_HANDSHAKE_IDLE;
    w.startPending = 0;
    for (int i = 0; i < 4; i++) w.recv[i] = REG_SIOMULTI(i);

    u8 count;
    if (HandshakeWordValid(w.recv[0])) {
        count = 1;
    } else if (w.recv[0] == SIO_NO_UNIT) {
        count = 0;
    } else {
        // A foreign word in the parent's slot discards the progress, so two units must be seen
        // afresh before START counts.
        w.playerCount = w.handshake = gSioDriver.prevPlayerCount = 0;
        return 0;
    }

    if (HandshakeWordValid(w.recv[1])) {
        w.playerCount = count + 1;
        if (w.playerCount == 2) {
            if (w.recv[0] == SIO_HANDSHAKE_START && gSioDriver.prevPlayerCount == 2) return 1;
            // The lower word's two low bits give the stage: two idle words of 0xD5E0 give 1.
            u16 low = w.recv[0] < w.recv[1] ? w.recv[0] : w.recv[1];
            w.handshake = (low & 3) + 1;
            gSioDriver.prevPlayerCount = 2;
        } else {
            w.handshake = 0;
            gSioDriver.prevPlayerCount = 1;
        }
    } else if (w.recv[1] == SIO_NO_UNIT) {
        // If this unit is player 1, the empty slot is its own, so it counts nobody, not even the
        // parent.
        w.playerCount = gSioDriver.prevPlayerCount = w.playerId == 1 ? 0 : count;
        w.handshake = 0;
    } else {
        w.playerCount = w.handshake = gSioDriver.prevPlayerCount = 0;
    }
    return 0;
}

// Must run before SioSendWord, which advances sendWordIdx and sends the checksum completed here.
void SioRecvWord() {
    SioWork& w = W();
    u16 words[SIO_PLAYERS] = {REG_SIOMULTI(0), REG_SIOMULTI(1)};
    u32 players = PresentPlayers();
    if (w.sendWordIdx == 0) {
        // Both units see all words of a transfer and so build the same 16-bit sum, which wraps;
        // each unit's word is compared with the local one. The first burst has no predecessor to
        // check.
        if (gSioDriver.checksumReady)
            for (u32 p = 0; p < players; p++)
                if (words[p] != w.checksum) w.checksumError = 1;
        w.checksum = 0;
        gSioDriver.checksumReady = 1;
        return;
    }
    if (w.recvCount < SIO_QUEUE_SLOTS) {
        u32 slot = (w.recvReadIdx + w.recvCount) % SIO_QUEUE_SLOTS;
        for (u32 p = 0; p < players; p++) {
            w.recvBuf[p][w.recvWordIdx][slot] = words[p];
            w.checksum += words[p];
            gSioDriver.recvNonzero |= words[p];
            // Index 1 means that word 0 has just arrived. A unit also reads back its own word, so
            // a hold request pauses the sender of the bit as well.
            if (w.sendWordIdx == 1 && (words[p] & SIO_FLOW_CONTROL) && !w.paused) {
                w.paused = 1;
                gSioDriver.pauseTimer = SIO_PAUSE_VBLANKS;
            }
        }
    } else {
        w.queueFull |= SIO_QUEUE_FULL_RECV;
    }
    // The index advances even when the ring is full, keeping the burst in step. An all-zero frame
    // is not counted, and the next one reuses its slot.
    if (++w.recvWordIdx == SIO_FRAME_WORDS) {
        if (gSioDriver.recvNonzero) {
            if (w.recvCount < SIO_QUEUE_SLOTS) w.recvCount++;
            gSioDriver.recvNonzero = 0;
        }
    }
}

void SioSendWord() {
    SioWork& w = W();
    // Fifth interrupt of a burst: the frame's words are out, so the checksum is loaded and the
    // frame leaves the ring. Until now its slot stayed occupied and could not be refilled. A
    // filler took nothing from the ring, so nothing is removed.
    if (w.sendWordIdx == SIO_FRAME_WORDS) {
        REG_SIOMLT_SEND = w.checksum;
        if (gSioDriver.sendEmpty) {
            gSioDriver.sendEmpty = 0;
        } else {
            w.sendCount--;
            w.sendReadIdx = (w.sendReadIdx + 1) % SIO_QUEUE_SLOTS;
        }
        return;
    }
    // Whether to send a filler is decided at word 0 and holds for the whole burst; a frame queued
    // in between waits for the next one.
    if ((w.sendWordIdx == 0 && w.sendCount == 0) || gSioDriver.sendEmpty) {
        gSioDriver.sendEmpty = 1;
        REG_SIOMLT_SEND = 0;
    } else {
        u16 v = w.sendBuf[w.sendWordIdx][w.sendReadIdx];
        // With four or more received frames unread, word 0 asks for a hold, unless a pause is
        // already running.
        if (w.sendWordIdx == 0 && !w.paused && w.recvCount >= SIO_FLOW_CONTROL_AT) v |= SIO_FLOW_CONTROL;
        REG_SIOMLT_SEND = v;
    }
    w.sendWordIdx++;
}

// After four data words both indexes return to 0 and the timer stays off, so the next burst waits
// for VBlank. Before that the parent arms the timer for the next word.
void SioFinishTransfer() {
    SioWork& w = W();
    if (w.recvWordIdx == SIO_FRAME_WORDS) {
        w.recvWordIdx = w.sendWordIdx = 0;
    } else if (w.isParent == SIO_ROLE_PARENT) {
        REG_TM3CNT_H |= TM3_START;
    }
}

void SioSerialIntr() {
    SioWork& w = W();
    w.playerId = (REG_SIOCNT >> SIOCNT_ID_SHIFT) & 3;
    if (w.state == SIO_STATE_HANDSHAKE) {
        if (SioHandshake()) {
            if (w.isParent == SIO_ROLE_PARENT) {
                w.state = SIO_STATE_INIT_TIMER;
                // The increment below makes this 5, which SioVBlankUpdate takes as a finished
                // burst, so the first real one can start.
                w.transferCount = 4;
            } else {
                w.state = SIO_STATE_CONNECTED;
            }
        }
    } else if (w.state == SIO_STATE_CONNECTED) {
        if (REG_SIOCNT & SIOCNT_ERROR) w.hardwareError = 1;
        SioRecvWord();
        SioSendWord();
        SioFinishTransfer();
    }
    w.transferCount++;
    gSioDriver.idleVBlanks = 0;
    if (w.transferCount == 4) gSioLastRecvCount = w.recvCount;
}

// The parent's timer is stopped on each overflow, which makes it a one-shot: one transfer per
// arming.
void SioTimer3Intr() {
    if (W().isParent == SIO_ROLE_PARENT) SioStopTimer();
    SioStartTransfer();
}

void SioVBlankUpdate() {
    SioWork& w = W();
    if (w.paused) {
        // Set to 5, the counter returns early on four VBlanks and resumes on the fifth.
        if (gSioDriver.pauseTimer) gSioDriver.pauseTimer--;
        if (gSioDriver.pauseTimer) return;
        w.paused = 0;
    }
    if (w.isParent == SIO_ROLE_PARENT) {
        if (w.state == SIO_STATE_CONNECTED) {
            // More than 4 means that all five transfers of the last burst arrived. Once a timeout
            // is recorded, no new burst starts.
            if (w.transferCount > 4) {
                if (w.timeout == 0) {
                    w.transferCount = 0;
                    SioStartTransfer();
                }
            } else if (w.hardwareError) {
                // The burst is incomplete after a hardware error: one more transfer is started
                // without resetting the count, to push it onward.
                SioStartTransfer();
            } else {
                // An incomplete burst without a hardware error means that the link stalled for a
                // frame.
                w.timeout = SIO_TIMEOUT_PARENT;
            }
        } else if (w.state == SIO_STATE_HANDSHAKE) {
            SioStartTransfer();
        }
    } else if (w.state == SIO_STATE_HANDSHAKE || w.state == SIO_STATE_CONNECTED) {
        // A child cannot start transfers, so it measures silence; the serial interrupt resets the
        // count. At the seventh silent VBlank a handshake forgets the units it saw, while a
        // connected link records a timeout.
        gSioDriver.idleVBlanks++;
        if (gSioDriver.idleVBlanks >= SIO_CHILD_IDLE_LIMIT) {
            if (w.state == SIO_STATE_HANDSHAKE) {
                w.playerId = w.playerCount = w.handshake = 0;
            } else {
                w.timeout = SIO_TIMEOUT_CHILD;
            }
        }
    }
}
