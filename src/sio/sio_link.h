#pragma once
// The link protocol over the serial driver: one exchange per game frame,
// interpreted by a pair of callbacks (send, receive) the current screen
// installs: the connect handshake, command frames, the lock-step key
// exchange, the sequenced block transfer and the error count.
#include <cstddef>

#include "card/deck.h"
#include "gba/types.h"
#include "sio/sio.h"

enum SioLinkResult : u8 {
    SIO_LINK_RESULT_NONE = 0,
    SIO_LINK_RESULT_ERROR = 1,
    SIO_LINK_RESULT_EXCHANGE_DONE = 2,
};

enum SioProtocolCommand : u16 {
    SIO_CMD_FILLER = 0xDDDD,
    SIO_CMD_CONNECT_REQUEST = 0xFEFE,
    SIO_CMD_CONNECT_CANCEL = 0xAFAF,
    SIO_CMD_CONNECT_ACCEPT = 0xECEC,
    SIO_CMD_SYNC_CONFIRM = 0xDF89,
    SIO_CMD_EXCHANGE_REQUEST = 0x1BFE,
    SIO_CMD_EXCHANGE_ACCEPT = 0xC5A0,
    SIO_CMD_AUTO_CONNECT_SYNC = 0x2811,
};

enum SioConnectMode : u16 { SIO_CONNECT_MODE_BATTLE = 0, SIO_CONNECT_MODE_TRADE = 1 };

enum SioAutoConnectState : s16 {
    SIO_AUTO_CONNECT_STATE_CONNECT = 0,
    SIO_AUTO_CONNECT_STATE_START_LINK = 1,
    SIO_AUTO_CONNECT_STATE_SYNC = 2,
    SIO_AUTO_CONNECT_STATE_DONE = 3,
};

#define SIO_DATA_TAG 0x0ACD
#define SIO_CONNECT_ID 0xC2F0
#define SIO_CANCEL_DELAY 9
#define SIO_CONNECT_RETRY_LIMIT 10
#define SIO_ERROR_FRAME_LIMIT 181
#define SIO_EXCHANGE_FIRST_DATA 4
#define SIO_EXCHANGE_END_CHARA 11
#define SIO_EXCHANGE_END_DECK 59
#define SIO_KEY_MASK 0x3FF

// A unit's player summary as it crosses the cable.
struct CharaLinkData {
    u16 hp;
    u16 maxHp;
    u16 level;
    u16 winCount;
    u16 loseCount;
    u16 ap;
    u64 learnedStocks __attribute__((packed));
    u64 learnedStocks2 __attribute__((packed));
    u16 worldFlags;
    u16 seed;
};
static_assert(offsetof(CharaLinkData, winCount) == 6);
static_assert(offsetof(CharaLinkData, ap) == 10);
static_assert(offsetof(CharaLinkData, learnedStocks) == 12);
static_assert(offsetof(CharaLinkData, learnedStocks2) == 20);
static_assert(offsetof(CharaLinkData, worldFlags) == 28);
static_assert(offsetof(CharaLinkData, seed) == 30);
static_assert(sizeof(CharaLinkData) == 32);

typedef s32 (*SioLinkCallback)();
typedef void (*SioVoidCallback)();

extern u16 gSioSendFrame[SIO_FRAME_WORDS];
extern u16 gSioRecvFrame[SIO_FRAME_WORDS][SIO_PLAYERS];
extern u8 gSioHandshakeRequest;
extern u32 gSioStatus;
extern u32 gSioPlayerId;
extern u8 gSioPlayerCount;
extern u8 gSioHandshake;
extern s16 gSioErrorFrameCount;
extern u32 gSioErrorStatus;
extern u8 gSioLinkResult;
extern SioLinkCallback gSioLinkSendCallback;
extern SioLinkCallback gSioLinkRecvCallback;
extern u16 gSioConnectId;
extern s8 gSioConnectAccepted;
extern s8 gSioConnected;
extern s8 gSioConnectRetries;
extern SioVoidCallback gSioConnectCallback;
extern SioVoidCallback gSioCancelCallback;
extern s16 gSioCancelTimer;
extern u16 gSioCommandSend[SIO_FRAME_WORDS];
extern u16 gSioCommandRecv[SIO_FRAME_WORDS][SIO_PLAYERS];
extern u16 gSioRelayKeysA;
extern u16 gSioRelayKeysB;
extern u16 gSioExchangeSeq;
extern u16 gSioExchangeSeqEnd;
extern u16* gSioExchangeSendData;
extern u16* gSioExchangeRecvData;
extern u16 gSioExchangeWords;
extern s8 gSioHandshakeAck;
extern s8 gSioHandshakeDone;
extern s8 gSioHandshakeConfirm;
extern Deck* gSioSendDeck;
extern Deck* gSioRecvDeck;
extern s8 gLinkDecksAllocated;
extern CharaLinkData gCharaLinkSend;
extern CharaLinkData gCharaLinkRecv;
extern u16 gSioWinCount;
extern u16 gSioLoseCount;
extern u16 gRandomPartnerDpad;
extern u16 gRandomPartnerDpadTimer;
extern u16 gRandomPartnerATimer;
extern s16 gSioAutoConnectState;
extern s16 gSioAutoConnectTimer;

// Where the protocol's state lives, for a test that holds several units.
struct SioStateBlock {
    void* data;
    size_t size;
};
extern const SioStateBlock gSioLinkStateBlocks[];
extern const size_t gSioLinkStateBlockCount;

// Zeroes the status, error and result globals and both link callbacks.
void SioLinkClearGlobals();

s32 SioConnectUpdate();
s32 SioLinkUpdate();
s32 SioConnectUpdateAuto();
void SioAutoConnectStart();
s32 SioAutoConnectUpdate();

void SioConnectInit(SioVoidCallback connect, SioVoidCallback cancel, u16 mode);
void SioSetLinkCallbacks(SioLinkCallback send, SioLinkCallback recv);
void SioCommandReset();
void SioCommandClearSend();
void SioCommandClearRecv();
void SioPrepareCharaLinkExchange();
void SioPrepareDeckExchange();
// Arms a block transfer of `words` words from send into recv, ending after
// sequence `end`.
void SioArmExchange(void* send, void* recv, u16 words, u16 end);
void SioExchangeLoopback();
void SioSyncInit(SioVoidCallback callback);
void SioLinkClose();
// The partner's summary and deck are checked before any table is read with
// them: values are clamped and unknown card ids become empty slots, with one
// log line for a refused value.
void SioCheckPartnerSummary(CharaLinkData* d);
void SioCheckPartnerDeck(Deck* d);
void FreeLinkDecks();
bool SioHasError();

s32 SioCommandSend();
s32 SioCommandRecv();
s32 SioExchangeSend();
s32 SioExchangeRecv();
s32 SioKeySyncSend();
s32 SioKeySyncRecv();
s32 SioRandomPartnerSend();
s32 SioRandomPartnerRecv();
s32 SioConnectSend();
s32 SioConnectRecv();
s32 SioConnectSendAuto();
s32 SioConnectRecvAuto();
s32 SioSyncSend();
s32 SioSyncRecv();

// ---- Debug aids: nothing in the game calls them ----
// Four parallel logs of 100 entries, each entry tagged with an 8-bit sequence
// number in its top byte, and a stopwatch in vertical blanks.
#define DEBUG_LOG_ENTRIES 100
#define DEBUG_LOG_SEQ_COUNT 256
#define DEBUG_LOG_SEQ_SHIFT 24

extern u32 gDebugLogA[DEBUG_LOG_ENTRIES];
extern u32 gDebugLogB[DEBUG_LOG_ENTRIES];
extern u32 gDebugLogC[DEBUG_LOG_ENTRIES];
extern u32 gDebugLogD[DEBUG_LOG_ENTRIES];
extern u16 gDebugLogIndex;
extern u32 gDebugLogSeq;
extern u32 gVBlankTimerBase;
extern u32 gVBlankTimerElapsed;

void DebugLogClear();
// Writes (seq << 24) | value into the current entry of each log (a into A,
// b into B, ...), then moves the index on (mod 100) and the sequence (mod 256).
void DebugLogAdd(u32 a, u32 b, u32 c, u32 d);
void DebugLogResetSeq();
void DebugLogNextSeq();
void VBlankTimerStart();
// Stores the vertical blanks since VBlankTimerStart, as a 16-bit difference.
void VBlankTimerUpdate();
