// The link protocol: the common frame step, the connect handshake, command
// frames, the key exchange, the block transfer and the error rule.
#include "sio/sio_link.h"

#include <cstring>

#include "card/card_def.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "key.h"
#include "main.h"
#include "mode_table.h"
#include "port/game.h"
#include "port/port.h"
#include "random.h"
#include "sio/sio_screens.h"

// Runs a two-player protocol over the serial driver by filling a send frame and reading a receive
// frame indexed by word, then player. The connect updates step the driver themselves until both
// units agree; after that SioLinkUpdate does the transfer and hands the frame to the installed
// callbacks. Word 0 carries a command or the data tag and the later words the payload. The
// handshakes, the block transfer and the key exchange share the same frames and flags, so one
// phase has to finish before the next is armed. Errors add up across phases and lead to the link
// error mode.
u16 gSioSendFrame[SIO_FRAME_WORDS];
u16 gSioRecvFrame[SIO_FRAME_WORDS][SIO_PLAYERS];
u8 gSioHandshakeRequest;
u32 gSioStatus;
u32 gSioPlayerId;
u8 gSioPlayerCount;
u8 gSioHandshake;
// Kept when new callbacks are installed, so errors from an earlier phase still count towards the
// limit; SioLinkClearGlobals zeroes it.
s16 gSioErrorFrameCount;
u32 gSioErrorStatus;
u8 gSioLinkResult;
SioLinkCallback gSioLinkSendCallback;
SioLinkCallback gSioLinkRecvCallback;
u16 gSioConnectId;
// The handshake moves from neither flag set, to accepted, to connected. The retry counter runs
// only in the accepted stage.
s8 gSioConnectAccepted;
s8 gSioConnected;
s8 gSioConnectRetries;
SioVoidCallback gSioConnectCallback;
SioVoidCallback gSioCancelCallback;
s16 gSioCancelTimer;
u16 gSioCommandSend[SIO_FRAME_WORDS];
u16 gSioCommandRecv[SIO_FRAME_WORDS][SIO_PLAYERS];
// The parent's own keys (A) and the child's keys (B) from the last exchange in which both columns
// had the data tag.
u16 gSioRelayKeysA;
u16 gSioRelayKeysB;
// Number of the next frame to send. It starts at 1 when the handshake completes.
u16 gSioExchangeSeq;
u16 gSioExchangeSeqEnd;
u16* gSioExchangeSendData;
u16* gSioExchangeRecvData;
u16 gSioExchangeWords;
// Ack means a request was seen, done means the handshake is over, and confirm is used by the
// parent in the sync handshake. The block transfer and the sync share these flags, so they cannot
// overlap.
s8 gSioHandshakeAck;
s8 gSioHandshakeDone;
s8 gSioHandshakeConfirm;
Deck* gSioSendDeck;
Deck* gSioRecvDeck;
s8 gLinkDecksAllocated;
CharaLinkData gCharaLinkSend;
CharaLinkData gCharaLinkRecv;
u16 gSioWinCount;
u16 gSioLoseCount;
u16 gRandomPartnerDpad;
u16 gRandomPartnerDpadTimer;
u16 gRandomPartnerATimer;
s16 gSioAutoConnectState;
s16 gSioAutoConnectTimer;

// clang-format off
#define SIO_BLOCK(g) {&g, sizeof g}
// clang-format on
const SioStateBlock gSioLinkStateBlocks[] = {
    SIO_BLOCK(gSioSendFrame),        SIO_BLOCK(gSioRecvFrame),
    SIO_BLOCK(gSioHandshakeRequest), SIO_BLOCK(gSioStatus),
    SIO_BLOCK(gSioPlayerId),         SIO_BLOCK(gSioPlayerCount),
    SIO_BLOCK(gSioHandshake),        SIO_BLOCK(gSioErrorFrameCount),
    SIO_BLOCK(gSioErrorStatus),      SIO_BLOCK(gSioLinkResult),
    SIO_BLOCK(gSioLinkSendCallback), SIO_BLOCK(gSioLinkRecvCallback),
    SIO_BLOCK(gSioConnectId),        SIO_BLOCK(gSioConnectAccepted),
    SIO_BLOCK(gSioConnected),        SIO_BLOCK(gSioConnectRetries),
    SIO_BLOCK(gSioConnectCallback),  SIO_BLOCK(gSioCancelCallback),
    SIO_BLOCK(gSioCancelTimer),      SIO_BLOCK(gSioCommandSend),
    SIO_BLOCK(gSioCommandRecv),      SIO_BLOCK(gSioRelayKeysA),
    SIO_BLOCK(gSioRelayKeysB),       SIO_BLOCK(gSioExchangeSeq),
    SIO_BLOCK(gSioExchangeSeqEnd),   SIO_BLOCK(gSioExchangeSendData),
    SIO_BLOCK(gSioExchangeRecvData), SIO_BLOCK(gSioExchangeWords),
    SIO_BLOCK(gSioHandshakeAck),     SIO_BLOCK(gSioHandshakeDone),
    SIO_BLOCK(gSioHandshakeConfirm), SIO_BLOCK(gSioSendDeck),
    SIO_BLOCK(gSioRecvDeck),         SIO_BLOCK(gLinkDecksAllocated),
    SIO_BLOCK(gCharaLinkSend),       SIO_BLOCK(gCharaLinkRecv),
    SIO_BLOCK(gSioWinCount),         SIO_BLOCK(gSioLoseCount),
    SIO_BLOCK(gRandomPartnerDpad),   SIO_BLOCK(gRandomPartnerDpadTimer),
    SIO_BLOCK(gRandomPartnerATimer), SIO_BLOCK(gSioAutoConnectState),
    SIO_BLOCK(gSioAutoConnectTimer), SIO_BLOCK(gSioLastSendCount),
    SIO_BLOCK(gSioLastRecvCount),    SIO_BLOCK(gSioDriver),
};
const size_t gSioLinkStateBlockCount = sizeof gSioLinkStateBlocks / sizeof gSioLinkStateBlocks[0];

static u16 sSioTracedCommand;  // word 1 of the last command traced
// The last four entries each combine two of the first four bits. With eight entries, the low three
// bits of a random number are a valid index.
static const u16 kRandomPartnerDirections[8] = {0x10, 0x20, 0x40, 0x80, 0x50, 0x90, 0x60, 0xA0};

void SioLinkClearGlobals() {
    gSioStatus = 0;
    gSioErrorFrameCount = 0;
    gSioErrorStatus = 0;
    gSioPlayerId = 0;
    gSioPlayerCount = 0;
    gSioHandshake = 0;
    gSioHandshakeRequest = SIO_REQUEST_NONE;
    gSioLinkResult = SIO_LINK_RESULT_NONE;
    gSioLinkSendCallback = nullptr;
    gSioLinkRecvCallback = nullptr;
}

// This unit's column and the partner's in a received frame.
static u32 OwnColumn() { return gSioPlayerId & 1; }
// The mask in OwnColumn keeps the index to 0 or 1 even for an id outside that range, and the flip
// gives the other column.
static u32 PartnerColumn() { return OwnColumn() ^ 1; }

// Breaks the driver's status word into the globals that the rest of the protocol tests. It has to
// run right after each driver step, as LinkUp and FrameArrived read the result. Only a change is
// traced, so a steady link does not fill the log.
static void SplitStatus(u32 status) {
    if (status != gSioStatus) SioTrace("status %06x", unsigned(status));
    gSioStatus = status;
    gSioPlayerId = status & SIO_STATUS_PLAYER_ID;
    gSioPlayerCount = (status >> SIO_STATUS_PLAYER_COUNT_SHIFT) & 7;
    gSioHandshake = (status >> SIO_STATUS_HANDSHAKE_SHIFT) & 7;
}

// Only ids 0 and 1 count as a link, matching the two columns of the receive frame.
static bool LinkUp() { return gSioPlayerId <= 1 && (gSioStatus & SIO_STATUS_CONNECTED); }
static bool FrameArrived() { return !(gSioStatus & SIO_STATUS_RECV_EMPTY); }

// Saves the status for the error screen, which logs it on entry, and sets the result that the
// update functions return.
static void EndLink() {
    gSystemFlags &= u16(~SYSTEM_FLAG_LINK_ACTIVE);
    gSioErrorStatus = gSioStatus;
    ModeRequest(&gModeSioError, 0);
    gSioLinkResult = SIO_LINK_RESULT_ERROR;
}

// Error frames are counted while connected and never forgiven.
static void ApplyErrorRule() {
    if (!LinkUp() || gSioConnected != 1) return;
    if (!(gSioStatus & SIO_STATUS_ERRORS)) return;
    // With a limit of 181, 180 error frames are tolerated and the next one ends the link. They
    // need not be consecutive.
    if (++gSioErrorFrameCount >= SIO_ERROR_FRAME_LIMIT) EndLink();
}

// Used while no link is up. A press of B loads 9, each later call counts down, and the ninth shuts
// the driver down and reports the cancel. Another press before that starts the count again.
static void ConnectCancelStep() {
    if (GetKeysPressed() & B_BUTTON) {
        gSioCancelTimer = SIO_CANCEL_DELAY;
    } else if (gSioCancelTimer > 0 && --gSioCancelTimer == 0) {
        SioShutdown();
        if (gSioCancelCallback) gSioCancelCallback();
    }
}

// Accepted: wait for the parent's accept word.
static void ConnectAcceptStep(bool arrived) {
    // Written before the arrival test, so the accept goes on being offered on frames where nothing
    // came in.
    gSioSendFrame[0] = SIO_CMD_CONNECT_ACCEPT;
    if (!arrived) return;
    if (gSioRecvFrame[0][0] == SIO_CMD_CONNECT_ACCEPT) {
        gSioConnected = 1;
        // Each arrived frame without the parent's accept counts as a retry. Ten are allowed and
        // the eleventh ends the link.
        if (gSioConnectCallback) gSioConnectCallback();
    } else if (++gSioConnectRetries > SIO_CONNECT_RETRY_LIMIT) {
        EndLink();
    }
}

// Not accepted yet: A asks, B cancels; both players must carry our identifier.
static void ConnectRequestStep(bool arrived, bool checkId, u16 keys) {
    // A wins if both buttons are pressed. With neither, the frame is cleared so that an old
    // request or cancel is not sent again.
    if (keys & A_BUTTON) {
        gSioSendFrame[0] = SIO_CMD_CONNECT_REQUEST;
    } else if (keys & B_BUTTON) {
        gSioSendFrame[0] = SIO_CMD_CONNECT_CANCEL;
    } else {
        std::memset(gSioSendFrame, 0, sizeof gSioSendFrame);
    }
    gSioSendFrame[1] = gSioConnectId;
    if (!arrived) return;
    bool request = gSioRecvFrame[0][0] == SIO_CMD_CONNECT_REQUEST || gSioRecvFrame[0][1] == SIO_CMD_CONNECT_REQUEST;
    // Both columns have to carry the identifier, so a unit in battle mode (0xC2F0) and one in
    // trade mode (0xC2F1) do not accept each other.
    bool idsMatch = !checkId || (gSioRecvFrame[1][0] == gSioConnectId && gSioRecvFrame[1][1] == gSioConnectId);
    // A request from either player is enough, so one press of A moves both units on. It also takes
    // precedence over a cancel in the same frame.
    if (request && idsMatch) {
        gSioConnectAccepted = 1;
    } else if (gSioRecvFrame[0][0] == SIO_CMD_CONNECT_CANCEL || gSioRecvFrame[0][1] == SIO_CMD_CONNECT_CANCEL) {
        // A cancel by the partner only restarts the handshake.
        bool own = gSioRecvFrame[0][OwnColumn()] == SIO_CMD_CONNECT_CANCEL;
        // Whose cancel it was is worked out before the shutdown, from this frame's player id and
        // words.
        SioShutdown();
        if (own && gSioCancelCallback) gSioCancelCallback();
    }
}

static void RunStateMachineStep() {
    SplitStatus(SioRunStateMachine(&gSioHandshakeRequest, gSioSendFrame, gSioRecvFrame));
}

// One connect step per call: step the driver, then act on the stage reached. Once connected it
// sends empty frames until the screen moves on to its own callbacks.
s32 SioConnectUpdate() {
    RunStateMachineStep();
    if (!LinkUp()) {
        ConnectCancelStep();
    } else if (gSioConnected) {
        std::memset(gSioSendFrame, 0, sizeof gSioSendFrame);
        if (FrameArrived()) gSioLinkResult = SIO_LINK_RESULT_NONE;
        // Comes after the result is cleared, so an error found on this frame is what the caller
        // gets back.
        ApplyErrorRule();
    } else if (gSioConnectAccepted) {
        ConnectAcceptStep(FrameArrived());
    } else {
        ConnectRequestStep(FrameArrived(), true, GetKeysPressed());
    }
    return gSioLinkResult;
}

// The sending half of the connect handshake in callback form. It does not step the driver;
// SioLinkUpdate does that before calling it.
s32 SioConnectSend() {
    if (!LinkUp() || gSioConnected) return 0;
    if (gSioConnectAccepted) {
        gSioSendFrame[0] = SIO_CMD_CONNECT_ACCEPT;
    } else {
        u16 keys = GetKeysPressed();
        if (keys & A_BUTTON)
            gSioSendFrame[0] = SIO_CMD_CONNECT_REQUEST;
        else if (keys & B_BUTTON)
            gSioSendFrame[0] = SIO_CMD_CONNECT_CANCEL;
        else
            std::memset(gSioSendFrame, 0, sizeof gSioSendFrame);
        gSioSendFrame[1] = gSioConnectId;
    }
    return 0;
}

// The receiving half. Its return value becomes gSioLinkResult, so the 1 after too many retries
// reads as SIO_LINK_RESULT_ERROR. A cancel word is not acted on here.
s32 SioConnectRecv() {
    if (!LinkUp() || gSioConnected || !FrameArrived()) return 0;
    if (gSioConnectAccepted) {
        if (gSioRecvFrame[0][0] == SIO_CMD_CONNECT_ACCEPT) {
            gSioConnected = 1;
            if (gSioConnectCallback) gSioConnectCallback();
        } else if (++gSioConnectRetries > SIO_CONNECT_RETRY_LIMIT) {
            return 1;
        }
        return 0;
    }
    bool request = gSioRecvFrame[0][0] == SIO_CMD_CONNECT_REQUEST || gSioRecvFrame[0][1] == SIO_CMD_CONNECT_REQUEST;
    if (request && gSioRecvFrame[1][0] == gSioConnectId && gSioRecvFrame[1][1] == gSioConnectId)
        gSioConnectAccepted = 1;
    return 0;
}

// Connects without the player: the constant A_BUTTON makes every unaccepted step a request, and
// the identifier is not compared. While no link is up it just returns, with no cancel countdown.
s32 SioConnectUpdateAuto() {
    RunStateMachineStep();
    if (!LinkUp()) return gSioLinkResult;
    if (gSioConnected) {
        std::memset(gSioSendFrame, 0, sizeof gSioSendFrame);
        if (FrameArrived()) gSioLinkResult = SIO_LINK_RESULT_NONE;
        ApplyErrorRule();
    } else if (gSioConnectAccepted) {
        ConnectAcceptStep(FrameArrived());
    } else {
        ConnectRequestStep(FrameArrived(), false, A_BUTTON);
    }
    return gSioLinkResult;
}

// Sets word 0 only; word 1 keeps what the set-up left there.
s32 SioConnectSendAuto() {
    if (!LinkUp() || gSioConnected) return 0;
    gSioSendFrame[0] = gSioConnectAccepted ? SIO_CMD_CONNECT_ACCEPT : SIO_CMD_CONNECT_REQUEST;
    return 0;
}

s32 SioConnectRecvAuto() {
    if (!LinkUp() || gSioConnected || !FrameArrived()) return 0;
    // The stage is tested before the words, so a request and an accept are handled on separate
    // calls even if they arrive close together.
    if (!gSioConnectAccepted) {
        if (gSioRecvFrame[0][0] == SIO_CMD_CONNECT_REQUEST || gSioRecvFrame[0][1] == SIO_CMD_CONNECT_REQUEST)
            gSioConnectAccepted = 1;
    } else if (gSioRecvFrame[0][0] == SIO_CMD_CONNECT_ACCEPT) {
        gSioConnected = 1;
        if (gSioConnectCallback) gSioConnectCallback();
    } else if (++gSioConnectRetries > SIO_CONNECT_RETRY_LIMIT) {
        return 1;
    }
    return 0;
}

// The order matters: transfer, receive, send. The send callback sees what the receive callback has
// just stored and builds the frame for the next transfer. The error rule comes last so that the
// receive callback's result cannot overwrite an error.
s32 SioLinkUpdate() {
    SplitStatus(SioTransferFrames(&gSioHandshakeRequest, gSioSendFrame, gSioRecvFrame));
    if (LinkUp()) {
        if (gSioLinkRecvCallback) gSioLinkResult = u8(gSioLinkRecvCallback());
        if (gSioLinkSendCallback) gSioLinkSendCallback();
        ApplyErrorRule();
    }
    return gSioLinkResult;
}

// Called from inside SioConnectUpdateAuto when the parent's accept arrives, which moves
// SioAutoConnectUpdate to its next state.
static void AutoConnectOnConnect() { gSioAutoConnectState = SIO_AUTO_CONNECT_STATE_START_LINK; }

void SioAutoConnectStart() {
    SioReset();
    gSioConnectId = SIO_CONNECT_ID;
    gSioConnectAccepted = gSioConnected = gSioConnectRetries = 0;
    gSioConnectCallback = AutoConnectOnConnect;
    gSioCancelCallback = nullptr;
    // The filler matches none of the connect commands, so the first frames sent ask for nothing.
    gSioSendFrame[0] = gSioSendFrame[1] = SIO_CMD_FILLER;
    gSioAutoConnectState = SIO_AUTO_CONNECT_STATE_CONNECT;
    gSioAutoConnectTimer = 0;
}

// Call once per frame until it returns 1. Only the first state steps the driver; the sync state
// depends on SioLinkUpdate running as well, to carry its word and fill the receive frame.
s32 SioAutoConnectUpdate() {
    switch (gSioAutoConnectState) {
        case SIO_AUTO_CONNECT_STATE_CONNECT: SioConnectUpdateAuto(); break;
        case SIO_AUTO_CONNECT_STATE_START_LINK:
            // Four calls pass with no action and the fifth installs the key exchange.
            if (++gSioAutoConnectTimer < 5) break;
            gSioConnectRetries = 0;
            gSioErrorStatus = 0;
            gSioLinkResult = 0;
            std::memset(gSioSendFrame, 0, sizeof gSioSendFrame);
            std::memset(gSioRecvFrame, 0, sizeof gSioRecvFrame);
            gSioLinkSendCallback = SioKeySyncSend;
            gSioLinkRecvCallback = SioKeySyncRecv;
            gSioRelayKeysA = gSioRelayKeysB = 0;
            // The active flag is what later makes SioLinkClose shut the driver down.
            gSystemFlags = u16((gSystemFlags | SYSTEM_FLAG_LINK_ACTIVE) & ~SYSTEM_FLAG_DMA3_FLUSH_CPU);
            gSioAutoConnectTimer = 0;
            gSioAutoConnectState = SIO_AUTO_CONNECT_STATE_SYNC;
            break;
        case SIO_AUTO_CONNECT_STATE_SYNC:
            // Replaces the key word that SioKeySyncSend put there. Key words are masked to 0x3FF,
            // so held keys cannot be mistaken for 0x2811.
            if (++gSioAutoConnectTimer >= 5) gSioSendFrame[1] = SIO_CMD_AUTO_CONNECT_SYNC;
            // Both columns must show the word, so a unit does not finish while its partner is
            // still short of this state.
            if (gSioRecvFrame[1][0] == SIO_CMD_AUTO_CONNECT_SYNC && gSioRecvFrame[1][1] == SIO_CMD_AUTO_CONNECT_SYNC)
                gSioAutoConnectState = SIO_AUTO_CONNECT_STATE_DONE;
            break;
        default: break;
    }
    return gSioAutoConnectState == SIO_AUTO_CONNECT_STATE_DONE;
}

void SioConnectInit(SioVoidCallback connect, SioVoidCallback cancel, u16 mode) {
    // The mode goes into the identifier, so units that chose different modes fail the comparison
    // in ConnectRequestStep.
    gSioConnectId = SIO_CONNECT_ID | mode;
    gSioConnectAccepted = gSioConnected = gSioConnectRetries = 0;
    gSioConnectCallback = connect;
    gSioCancelCallback = cancel;
    gSioCancelTimer = 0;
    gSioSendFrame[0] = gSioSendFrame[1] = SIO_CMD_FILLER;
}

// Starts a new phase. Clearing the receive frame keeps the new callbacks from acting on words left
// by the old phase, and clearing the relay keys keeps old button presses out of the key exchange.
void SioSetLinkCallbacks(SioLinkCallback send, SioLinkCallback recv) {
    gSioConnectRetries = 0;
    gSioErrorStatus = 0;
    gSioLinkResult = SIO_LINK_RESULT_NONE;
    std::memset(gSioSendFrame, 0, sizeof gSioSendFrame);
    std::memset(gSioRecvFrame, 0, sizeof gSioRecvFrame);
    gSioRelayKeysA = gSioRelayKeysB = 0;
    gSioLinkSendCallback = send;
    gSioLinkRecvCallback = recv;
}

void SioCommandReset() {
    SioCommandClearSend();
    SioCommandClearRecv();
}
void SioCommandClearSend() { std::memset(gSioCommandSend, 0, sizeof gSioCommandSend); }
void SioCommandClearRecv() { std::memset(gSioCommandRecv, 0, sizeof gSioCommandRecv); }

// Sends the prepared command for one frame and then clears it, so a screen has to fill
// gSioCommandSend again for each frame that should carry one. Word 0 is overwritten with the tag;
// callers use the words from 1 on.
s32 SioCommandSend() {
    if (gSioCommandSend[1] != sSioTracedCommand) SioTrace("command %04x", gSioCommandSend[1]);
    sSioTracedCommand = gSioCommandSend[1];
    gSioCommandSend[0] = gSioSendFrame[0] = SIO_DATA_TAG;
    for (int i = 1; i < SIO_FRAME_WORDS; i++) gSioSendFrame[i] = gSioCommandSend[i];
    SioCommandClearSend();
    return 0;
}

// Columns without the tag keep their last values.
s32 SioCommandRecv() {
    for (int p = 0; p < SIO_PLAYERS; p++) {
        if (gSioRecvFrame[0][p] != SIO_DATA_TAG) continue;
        for (int i = 0; i < SIO_FRAME_WORDS; i++) gSioCommandRecv[i][p] = gSioRecvFrame[i][p];
    }
    return 0;
}

// Block transfer: a request/accept handshake, then one sequenced frame of two
// data words per game frame.
void SioArmExchange(void* send, void* recv, u16 words, u16 end) {
    // The buffers are not copied, so they must stay valid until the transfer ends. Each data frame
    // holds two words, beginning at sequence 4: the 16-word summary takes sequences 4 to 11, hence
    // its end value of 11. An end of 59 leaves room for 112 words.
    gSioExchangeSendData = static_cast<u16*>(send);
    gSioExchangeRecvData = static_cast<u16*>(recv);
    gSioExchangeWords = words;
    gSioExchangeSeqEnd = end;
    gSioExchangeSeq = 0;
    gSioHandshakeAck = gSioHandshakeDone = gSioHandshakeConfirm = 0;
}

s32 SioExchangeSend() {
    u16* f = gSioSendFrame;
    if (!gSioHandshakeDone) {
        // Asks until a request has been seen, then accepts until both units do.
        f[0] = gSioHandshakeAck ? SIO_CMD_EXCHANGE_ACCEPT : SIO_CMD_EXCHANGE_REQUEST;
        return 0;
    }
    u16 seq = gSioExchangeSeq++;
    f[0] = SIO_DATA_TAG;
    // Sequences 1 to 3 go out as filler, which gives a short lead-in before the first data.
    if (seq < SIO_EXCHANGE_FIRST_DATA) {
        f[1] = f[2] = f[3] = SIO_CMD_FILLER;
        return 0;
    }
    f[1] = seq;
    // Sequence 4 sends words 0 and 1, sequence 5 words 2 and 3, and sequence 11 words 14 and 15.
    // Both words must lie inside the area, so the word count should be even.
    u32 k = 2u * (seq - SIO_EXCHANGE_FIRST_DATA);
    bool inRange = seq <= gSioExchangeSeqEnd && k + 1 < gSioExchangeWords && gSioExchangeSendData;
    // Past the end the numbering goes on with zero data. The first number beyond the end tells the
    // partner that the transfer is over.
    f[2] = inRange ? gSioExchangeSendData[k] : 0;
    f[3] = inRange ? gSioExchangeSendData[k + 1] : 0;
    return 0;
}

s32 SioExchangeRecv() {
    if (!gSioHandshakeDone) {
        if (!gSioHandshakeAck) {
            if (gSioRecvFrame[0][0] == SIO_CMD_EXCHANGE_REQUEST || gSioRecvFrame[0][1] == SIO_CMD_EXCHANGE_REQUEST)
                gSioHandshakeAck = 1;
        } else if (gSioRecvFrame[0][0] == SIO_CMD_EXCHANGE_ACCEPT && gSioRecvFrame[0][1] == SIO_CMD_EXCHANGE_ACCEPT) {
            gSioHandshakeDone = 1;
            gSioExchangeSeq = 1;
        }
        return SIO_LINK_RESULT_NONE;
    }
    // Only the partner's column is read, as the unit's own words come back in the other one.
    u32 p = PartnerColumn();
    if (gSioRecvFrame[0][p] != SIO_DATA_TAG) return SIO_LINK_RESULT_NONE;
    u16 seq = gSioRecvFrame[1][p];
    // The filler, 0xDDDD, is larger than either end value, so without this test the lead-in frames
    // would count as the end of the transfer.
    if (seq < SIO_EXCHANGE_FIRST_DATA || seq == SIO_CMD_FILLER) return SIO_LINK_RESULT_NONE;
    if (seq > gSioExchangeSeqEnd) return SIO_LINK_RESULT_EXCHANGE_DONE;
    // Only words inside the armed area are written, whatever the partner sends.
    u32 k = 2u * (seq - SIO_EXCHANGE_FIRST_DATA);
    if (gSioExchangeRecvData && k + 1 < gSioExchangeWords) {
        gSioExchangeRecvData[k] = gSioRecvFrame[2][p];
        gSioExchangeRecvData[k + 1] = gSioRecvFrame[3][p];
    }
    return SIO_LINK_RESULT_NONE;
}

// Gives the receive buffer this unit's own data, as if the partner had sent the same. Arm the
// exchange first, since the length comes from it.
void SioExchangeLoopback() {
    if (gSioExchangeSendData && gSioExchangeRecvData)
        std::memcpy(gSioExchangeRecvData, gSioExchangeSendData, gSioExchangeWords * sizeof(u16));
}

static u16 WorldFlags() {
    u16 flags = 0;
    // Bit n stands for world n, so floors in worlds 1 and 12 give 0x1002. Bit 0 stays clear, in
    // line with the mask in SioCheckPartnerSummary.
    for (const GameFloor& f : gGameState.floors)
        if (f.world >= 1 && f.world <= 12) flags |= u16(1u << f.world);
    return flags;
}

// Takes a snapshot of the player's state and arms its transfer. The player id must be known by
// now, because only player 0 supplies a seed; the other unit sends 0.
void SioPrepareCharaLinkExchange() {
    CharaLinkData& d = gCharaLinkSend;
    const PlayerProgression& pr = gGameState.progression;
    d.hp = u16(gGameState.hp);
    d.maxHp = u16(pr.maxHp);
    d.level = pr.level;
    d.winCount = gSioWinCount;
    d.loseCount = gSioLoseCount;
    d.ap = u16(pr.ap);
    d.learnedStocks = pr.learnedStocks;
    d.learnedStocks2 = pr.learnedStocks2;
    d.worldFlags = WorldFlags();
    d.seed = 0;
    if (gSioPlayerId == 0) {
        // This reseeds the unit's own random generator too. A drawn 0xFFFF is sent as 0.
        SeedRandom(u16(gFrameCounter));
        u16 seed = GetRandom();
        d.seed = seed == 0xFFFF ? 0 : seed;
    }
    SioArmExchange(&gCharaLinkSend, &gCharaLinkRecv, sizeof(CharaLinkData) / 2, SIO_EXCHANGE_END_CHARA);
}

void SioPrepareDeckExchange() {
    gSioSendDeck = CreateLinkSendDeck();
    gSioRecvDeck = CreateLinkPartnerDeck();
    gLinkDecksAllocated = 1;
    // If either deck could not be created the length is 0: the handshake and the numbering still
    // run to the end, but no deck data is read or written.
    SioArmExchange(gSioSendDeck, gSioRecvDeck, gSioSendDeck && gSioRecvDeck ? sizeof(Deck) / 2 : 0,
                   SIO_EXCHANGE_END_DECK);
}

// Borrows the connect callback and the exchange flags, so call it only when neither of those
// handshakes is in progress.
void SioSyncInit(SioVoidCallback callback) {
    gSioHandshakeAck = gSioHandshakeDone = gSioHandshakeConfirm = 0;
    gSioConnectCallback = callback;
}

// Request, then accept, then the parent's confirm. Once done it leaves the frame alone, and the
// last word stays there until other code writes it.
s32 SioSyncSend() {
    if (gSioHandshakeDone) return 0;
    if (gSioHandshakeConfirm)
        gSioSendFrame[0] = SIO_CMD_SYNC_CONFIRM;
    else
        gSioSendFrame[0] = gSioHandshakeAck ? SIO_CMD_CONNECT_ACCEPT : SIO_CMD_CONNECT_REQUEST;
    return 0;
}

s32 SioSyncRecv() {
    if (gSioHandshakeDone) return 0;
    u16 a = gSioRecvFrame[0][0], b = gSioRecvFrame[0][1];
    // Both units, the parent included, finish on the confirm in column 0 and not on their own
    // state, so they act on the same word.
    if (a == SIO_CMD_SYNC_CONFIRM) {
        gSioHandshakeDone = 1;
        if (gSioConnectCallback) gSioConnectCallback();
        return 0;
    }
    if (a == SIO_CMD_CONNECT_REQUEST || b == SIO_CMD_CONNECT_REQUEST) gSioHandshakeAck = 1;
    // Only player 0 decides that both have accepted; the other unit waits for its confirm.
    if (gSioPlayerId == 0 && a == SIO_CMD_CONNECT_ACCEPT && b == SIO_CMD_CONNECT_ACCEPT) gSioHandshakeConfirm = 1;
    return 0;
}

// Key exchange: both units apply the parent's relay of the previous exchange
// on the same frame.
s32 SioKeySyncSend() {
    // Word 1 carries this unit's keys. Words 2 and 3 carry the parent's relay of both players'
    // keys, which is what the game is fed with.
    gSioSendFrame[0] = SIO_DATA_TAG;
    gSioSendFrame[1] = GetKeysHeld() & SIO_KEY_MASK;
    if (gSioPlayerId == 0) {
        gSioSendFrame[2] = gSioRelayKeysA;
        gSioSendFrame[3] = gSioRelayKeysB;
    } else {
        // Not used as keys, since FeedRelay is called with column 0 only.
        gSioSendFrame[2] = 0x1234;
        gSioSendFrame[3] = 0x3456;
    }
    return gSioLinkResult;
}

// Feeds player A from word 2 and player B from word 3. Clearing the empty bit marks the frame as
// usable; the callers set it when the parent's tag is missing, so the status also shows frames
// that brought no keys.
static void FeedRelay(u32 column) {
    SioKeyStateUpdateA(gSioRecvFrame[2][column] & SIO_KEY_MASK);
    SioKeyStateUpdateB(gSioRecvFrame[3][column] & SIO_KEY_MASK);
    gSioStatus &= ~u32(SIO_STATUS_RECV_EMPTY);
}

s32 SioKeySyncRecv() {
    if (gSioPlayerId != 0) {
        if (gSioRecvFrame[0][0] == SIO_DATA_TAG)
            FeedRelay(0);
        else
            gSioStatus |= SIO_STATUS_RECV_EMPTY;
        return gSioLinkResult;
    }
    // Keys are taken only when both columns are tagged; otherwise the previous pair is relayed
    // again. If word 1 holds 0x001 from the parent and 0x010 from the child, the next frame sends
    // them in words 2 and 3, and both units apply them when it arrives.
    if (gSioRecvFrame[0][0] == SIO_DATA_TAG && gSioRecvFrame[0][1] == SIO_DATA_TAG) {
        gSioRelayKeysA = gSioRecvFrame[1][0] & SIO_KEY_MASK;
        gSioRelayKeysB = gSioRecvFrame[1][1] & SIO_KEY_MASK;
    }
    if (gSioRecvFrame[0][0] == SIO_DATA_TAG)
        FeedRelay(0);
    else
        gSioStatus |= SIO_STATUS_RECV_EMPTY;
    return gSioLinkResult;
}

s32 SioRandomPartnerSend() { return gSioLinkResult; }

// Plays the partner's part with random keys. On the frame a timer is at zero its button is
// released and a new time is drawn, so there is a gap between two holds.
s32 SioRandomPartnerRecv() {
    u16 keys = 0;
    if (gRandomPartnerDpadTimer) {
        keys |= gRandomPartnerDpad;
        gRandomPartnerDpadTimer--;
    } else {
        // A direction is held for 30 to 120 frames.
        gRandomPartnerDpadTimer = u16(GetRandom() % 91 + 30);
        gRandomPartnerDpad = kRandomPartnerDirections[GetRandom() & 7];
    }
    if (gRandomPartnerATimer) {
        keys |= A_BUTTON;
        gRandomPartnerATimer--;
    } else {
        // The A button is held for 60 to 120 frames.
        gRandomPartnerATimer = u16(GetRandom() % 61 + 60);
    }
    if (GetRandom() % 30 == 0) keys |= L_BUTTON;
    if (GetRandom() % 50 == 0) keys |= L_BUTTON | R_BUTTON;
    // This unit's player takes side A and the random partner side B, the same split as in the key
    // exchange.
    SioKeyStateUpdateA(GetKeysHeld() & SIO_KEY_MASK);
    SioKeyStateUpdateB(keys);
    return gSioLinkResult;
}

void FreeLinkDecks() {
    FreeLinkSendDeck();
    FreeLinkPartnerDeck();
}

// Each part depends on its own flag, which is cleared afterwards, so a second call does not shut
// down or free again.
void SioLinkClose() {
    if (gSystemFlags & SYSTEM_FLAG_LINK_ACTIVE) {
        SioShutdown();
        gSystemFlags &= u16(~SYSTEM_FLAG_LINK_ACTIVE);
    }
    gSystemFlags &= u16(~SYSTEM_FLAG_DMA3_FLUSH_CPU);
    if (gLinkDecksAllocated == 1) {
        FreeLinkDecks();
        gLinkDecksAllocated = 0;
    }
}

// Looks at the latest status only, unlike the running count kept by the error rule.
bool SioHasError() { return (gSioStatus & SIO_STATUS_ERRORS) != 0; }

#define SIO_LEVEL_MAX 99
#define SIO_MAX_HP_MAX 999
#define SIO_AP_MAX 99
#define SIO_RESULT_COUNT_MAX 9999
#define SIO_WORLD_FLAGS_MASK 0x1FFE

// Sets the refused flag but does not clear it, so one flag can collect the outcome of several
// calls. A level of 120 with bounds 1 and 99 becomes 99, and a level of 0 becomes 1.
static u16 Clamp(u16 v, u16 lo, u16 hi, bool* refused) {
    if (v >= lo && v <= hi) return v;
    *refused = true;
    return v < lo ? lo : hi;
}

void SioCheckPartnerSummary(CharaLinkData* d) {
    bool refused = false;
    d->level = Clamp(d->level, 1, SIO_LEVEL_MAX, &refused);
    // Must come before hp, whose upper bound is the corrected maximum: 1500 of 2000 becomes 999 of
    // 999.
    d->maxHp = Clamp(d->maxHp, 1, SIO_MAX_HP_MAX, &refused);
    d->hp = Clamp(d->hp, 0, d->maxHp, &refused);
    d->ap = Clamp(d->ap, 0, SIO_AP_MAX, &refused);
    d->winCount = Clamp(d->winCount, 0, SIO_RESULT_COUNT_MAX, &refused);
    d->loseCount = Clamp(d->loseCount, 0, SIO_RESULT_COUNT_MAX, &refused);
    if (d->worldFlags & ~SIO_WORLD_FLAGS_MASK) {
        d->worldFlags &= SIO_WORLD_FLAGS_MASK;
        refused = true;
    }
    if (refused) PortLog("sio: the partner's summary held values out of range; clamped");
}

// Accepts null, which is what a deck that could not be created leaves behind.
void SioCheckPartnerDeck(Deck* d) {
    if (!d) return;
    u32 unknown = 0;
    u16 count = 0;
    for (u16& card : d->cards) {
        if (card == DECK_SLOT_HOLE) continue;
        if (!GetCardDef(card)) {
            // The slot is emptied in place, so the other cards keep their positions.
            card = DECK_SLOT_HOLE;
            unknown++;
            continue;
        }
        count++;
    }
    // The count is worked out from the known cards and replaces the one received.
    d->cardCount = count;
    // Ends the name inside its array even if the received bytes held no terminator.
    d->name[DECK_NAME_SIZE - 1] = 0;
    if (unknown) PortLog("sio: %u unknown card ids in the partner's deck left empty", unsigned(unknown));
}

// ---- Debug aids (nothing in the game calls them) ----

u32 gDebugLogA[DEBUG_LOG_ENTRIES];
u32 gDebugLogB[DEBUG_LOG_ENTRIES];
u32 gDebugLogC[DEBUG_LOG_ENTRIES];
u32 gDebugLogD[DEBUG_LOG_ENTRIES];
u16 gDebugLogIndex;
u32 gDebugLogSeq;
u32 gVBlankTimerBase;
u32 gVBlankTimerElapsed;

void DebugLogClear() {
    memset(gDebugLogA, 0, sizeof gDebugLogA);
    memset(gDebugLogB, 0, sizeof gDebugLogB);
    memset(gDebugLogC, 0, sizeof gDebugLogC);
    memset(gDebugLogD, 0, sizeof gDebugLogD);
    gDebugLogIndex = 0;
    gDebugLogSeq = 0;
}

void DebugLogAdd(u32 a, u32 b, u32 c, u32 d) {
    // The values should fit in 24 bits, as higher bits would mix with the tag. Sequence 5 and
    // value 0x1234 are stored as 0x05001234.
    const u32 tag = gDebugLogSeq << DEBUG_LOG_SEQ_SHIFT;
    gDebugLogA[gDebugLogIndex] = tag | a;
    gDebugLogB[gDebugLogIndex] = tag | b;
    gDebugLogC[gDebugLogIndex] = tag | c;
    gDebugLogD[gDebugLogIndex] = tag | d;
    // The index wraps at 100 and the sequence at 256, so the tags show which pass wrote an entry:
    // entry 0 gets 0, 100, 200 and then 44.
    gDebugLogIndex = u16((gDebugLogIndex + 1) % DEBUG_LOG_ENTRIES);
    DebugLogNextSeq();
}

// The write index stays where it is, so new entries follow the old ones.
void DebugLogResetSeq() { gDebugLogSeq = 0; }

void DebugLogNextSeq() { gDebugLogSeq = (gDebugLogSeq + 1) % DEBUG_LOG_SEQ_COUNT; }

void VBlankTimerStart() { gVBlankTimerBase = gVBlankCounter; }

// The cut to 16 bits gives the right difference across a wrap of the low half: from 0xFFF0 to
// 0x0010 is 0x20. Spans of 65536 blanks or more lose their upper part.
void VBlankTimerUpdate() { gVBlankTimerElapsed = u16(gVBlankCounter - gVBlankTimerBase); }
