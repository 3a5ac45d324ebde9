#pragma once
// What the link screens share: their sounds, the match options both units
// agree on, the world list and the trace of the link.
#include "gba/types.h"
#include "msg/text.h"

enum SioSound : u16 {
    SIO_SE_CURSOR = 101,
    SIO_SE_CONFIRM = 102,
    SIO_SE_OPEN = 103,
    SIO_SE_CANCEL = 104,
    SIO_SE_BUZZ = 105,
    SIO_SE_CONNECTED = 106,
};

// Word 1 of the option and result screens' command frames.
enum SioBtlCommand : u16 {
    SIO_CMD_BTL_OPEN_MENU = 0x1F20,
    SIO_CMD_BTL_LEAVE = 0xC2F0,
    SIO_CMD_BTL_PLAYER1_READY = 0x2FCF,
    SIO_CMD_BTL_PLAYER2_READY = 0x6AD6,
    SIO_CMD_BTL_CONFIRM = 0xA926,
    SIO_CMD_BTL_CANCEL = 0xDD42,
    SIO_CMD_BTL_SYNC_START = 0x7CD2,
    SIO_CMD_BTL_CARDGET_CONTINUE = 0x45FC,
};

#define SIO_WORLD_LIST_SIZE 14
#define SIO_WORLD_COUNT 12
#define SIO_DECK_NAME_SIZE 20
#define SIO_DECK_NAME_CHUNKS 10
#define SIO_HANDICAP_MIN 1
#define SIO_HANDICAP_CENTRE 6
#define SIO_HANDICAP_MAX 11
#define SIO_COUNT_MAX 9999
#define SIO_STEP_DELAY 5
#define SIO_FADE_FRAMES 16

extern u8 gSioBattleFileLoaded;
extern s8 gSioWorldCursor;
extern s8 gSioPrevWorldCursor;
extern s8 gSioWorldList[SIO_WORLD_LIST_SIZE];
extern u8 gSioWorldCount;
extern u8 gSioHandicaps[2];
extern s8 gSioDeckNameChunk;
extern u8 gSioDeckNameRecvBuf[2][SIO_DECK_NAME_SIZE];
extern u8 gSioDeckNameRecv[2][SIO_DECK_NAME_SIZE];
extern u8 gSioDeckNames[2][SIO_DECK_NAME_SIZE];
extern s8 gSioDebugReady[2];
extern u8 gSioSavedWorld;

void ClearSioBattleFileLoaded();
void SioInitWorldList();
// The match options a new connection starts with.
void SioApplyOptionDefaults();

// Link screen texts (data/sio_texts.cpp).
extern const LocalizedText gSioBtlConnectTextByLanguage;
extern const LocalizedText gSioErrorTextByLanguage;

// One "trace: link ..." line when TAVRO_TRACE_LINK is set.
void SioTrace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
