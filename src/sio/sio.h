#pragma once
// The serial link driver: fixed four-word frames between two units in the
// multi-player mode of the serial port, paced by timer 3. The frame code
// queues one frame and takes one per game frame; the serial, timer 3 and
// VBlank handlers move the words.
#include <cstddef>

#include "gba/types.h"

enum SioState : u8 {
    SIO_STATE_STOP = 0,
    SIO_STATE_INIT = 1,
    SIO_STATE_HANDSHAKE = 2,
    SIO_STATE_INIT_TIMER = 3,
    SIO_STATE_CONNECTED = 4,
};
enum SioRole : u8 { SIO_ROLE_CHILD = 0, SIO_ROLE_PARENT = 8 };
enum SioRequest : u8 { SIO_REQUEST_NONE = 0, SIO_REQUEST_START = 1, SIO_REQUEST_RESET = 2 };
enum SioQueueFull : u8 { SIO_QUEUE_FULL_SEND = 1, SIO_QUEUE_FULL_RECV = 2 };
enum SioTimeout : u8 { SIO_TIMEOUT_PARENT = 1, SIO_TIMEOUT_CHILD = 2 };
enum SioHandshakeWord : u16 { SIO_HANDSHAKE_START = 0x8FFF, SIO_HANDSHAKE_IDLE = 0xD5E0 };

#define SIO_QUEUE_SLOTS 32
#define SIO_FRAME_WORDS 4
#define SIO_PLAYERS 2
// Bit 12 of word 0: the sender's receive queue is filling up, hold back.
#define SIO_FLOW_CONTROL 0x1000
#define SIO_FLOW_CONTROL_AT 4
#define SIO_PAUSE_VBLANKS 5
#define SIO_CHILD_IDLE_LIMIT 7
#define SIO_TIMER3_RELOAD 0xFF2D
#define SIO_NO_UNIT 0xFFFF

// Status word bits.
enum SioStatusBit : u32 {
    SIO_STATUS_PLAYER_ID = 0x3,
    SIO_STATUS_PLAYER_COUNT_SHIFT = 2,
    SIO_STATUS_PARENT = 1 << 5,
    SIO_STATUS_CONNECTED = 1 << 6,
    SIO_STATUS_RECV_EMPTY = 1 << 8,
    SIO_STATUS_HANDSHAKE_SHIFT = 9,
    SIO_STATUS_HARDWARE_ERROR = 1 << 16,
    SIO_STATUS_CHECKSUM_ERROR = 1 << 17,
    SIO_STATUS_QUEUE_FULL_SHIFT = 18,
    SIO_STATUS_TIMEOUT_SHIFT = 20,
    SIO_STATUS_EXTRA_UNIT = 1 << 22,
    SIO_STATUS_ERRORS = 0x7F0000,
};

struct SioWork {
    u8 isParent;
    u8 state;
    u8 playerId;
    u8 playerCount;
    u16 recv[4];
    u8 recvEmpty;
    u8 transferCount;
    u8 paused;
    u8 spare0;
    u8 startPending;
    u8 handshake;
    u8 hardwareError;
    u8 checksumError;
    u8 queueFull;
    u8 timeout;
    u16 checksum;
    u8 sendWordIdx;
    u8 recvWordIdx;
    u8 spare1;
    u16 sendBuf[SIO_FRAME_WORDS][SIO_QUEUE_SLOTS];
    u8 sendReadIdx;
    u8 sendCount;
    u8 spare2;
    u16 recvBuf[SIO_PLAYERS][SIO_FRAME_WORDS][SIO_QUEUE_SLOTS];
    u8 recvReadIdx;
    u8 recvCount;
    u8 spare3[2];
};
static_assert(offsetof(SioWork, recv) == 4);
static_assert(offsetof(SioWork, checksum) == 22);
static_assert(offsetof(SioWork, sendBuf) == 28);
static_assert(offsetof(SioWork, sendReadIdx) == 284);
static_assert(offsetof(SioWork, recvBuf) == 288);
static_assert(offsetof(SioWork, recvReadIdx) == 800);
static_assert(sizeof(SioWork) == 804);

// The driver's whole state: the work and what the handlers keep between
// calls. One record, so a test can hold several units' drivers.
struct SioDriver {
    SioWork work;
    u16 savedIme;
    u8 idleVBlanks;  // child: VBlanks since the last serial interrupt
    u8 sendEmpty;    // the frame on the wire is a zero filler
    u8 pauseTimer;
    u8 prevPlayerCount;  // playerCount of the previous handshake interrupt
    s8 autoStartDone;
    u8 checksumReady;  // a checksum word is due from the second burst on
    u16 sendNonzero;
    u16 recvNonzero;
};

extern SioDriver gSioDriver;
extern SioWork& gSioWork;
extern u8 gSioLastSendCount;
extern u8 gSioLastRecvCount;

void SioInit();
void SioReset();
void SioStop();
void SioShutdown();
u32 SioRunStateMachine(u8* request, u16* sendFrame, u16 (*recvFrame)[SIO_PLAYERS]);
u32 SioTransferFrames(u8* request, u16* sendFrame, u16 (*recvFrame)[SIO_PLAYERS]);
u32 SioQueueSendFrame(u16* frame);
void SioReadRecvFrame(u16 (*frame)[SIO_PLAYERS]);
void SioVBlankUpdate();
void SioSerialIntr();
void SioTimer3Intr();
bool SioIsConnected();
u32 SioStatusWord();
