#pragma once
// What the link screens share: their sounds, the match options both units
// agree on, the world list and the trace of the link.
#include "anim.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "msg/text.h"
#include "sprite.h"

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

void SioInitWorldList();
// The match options a new connection starts with.
void SioApplyOptionDefaults();

// Link screen texts (data/sio_texts.cpp).
extern const LocalizedText gSioBtlConnectTextByLanguage;
extern const LocalizedText gSioErrorTextByLanguage;

// One "trace: link ..." line when TAVRO_TRACE_LINK is set.
void SioTrace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The option screen's work, exposed so tests can run two units' screens.
enum SioBtlOptionMenu : s8 {
    SIO_BTL_OPTION_MENU_OK = 0,
    SIO_BTL_OPTION_MENU_REVIEW_DECKS = 1,
    SIO_BTL_OPTION_MENU_HANDICAP = 2,
};
enum SioBtlOptionState : s8 {
    SIO_BTL_OPTION_STATE_LOAD_BG = 0,
    SIO_BTL_OPTION_STATE_INIT_OBJS = 1,
    SIO_BTL_OPTION_STATE_LOAD_WORLD = 2,
    SIO_BTL_OPTION_STATE_FADE_IN = 3,
    SIO_BTL_OPTION_STATE_WAIT_START = 4,
    SIO_BTL_OPTION_STATE_IDLE = 5,
    SIO_BTL_OPTION_STATE_MENU = 6,
    SIO_BTL_OPTION_STATE_SET_HANDICAP = 7,
    SIO_BTL_OPTION_STATE_CHANGE_WORLD = 8,
    SIO_BTL_OPTION_STATE_WAIT_READY = 9,
    SIO_BTL_OPTION_STATE_CONFIRM = 10,
    SIO_BTL_OPTION_STATE_START_DECK_EXCHANGE = 11,
    SIO_BTL_OPTION_STATE_WAIT_DECK_EXCHANGE = 12,
    SIO_BTL_OPTION_STATE_RESUME_COMMANDS = 13,
    SIO_BTL_OPTION_STATE_WAIT_BEFORE_SYNC = 14,
    SIO_BTL_OPTION_STATE_SYNC_START = 15,
    SIO_BTL_OPTION_STATE_START_BATTLE = 16,
};
enum SioWorldChangeState : s8 {
    SIO_WORLD_CHANGE_STATE_FADE_OUT = 0,
    SIO_WORLD_CHANGE_STATE_LOAD_MAP = 1,
    SIO_WORLD_CHANGE_STATE_LOAD_TILES = 2,
    SIO_WORLD_CHANGE_STATE_FADE_IN = 3,
    SIO_WORLD_CHANGE_STATE_DONE = 4,
};

#define SIO_OPTION_TEXT_SLOTS 120
#define SIO_OPTION_NAME_SLOTS 20
#define SIO_OPTION_WORLD_NAME_SLOTS 40

struct SioBtlOptionWork {
    s8 cursor;
    u8 returnState;
    s8 state;
    s16 fadeLevel;
    s16 timer;
    s8 menuOpen;
    s32 cursorY;
    s8 cursorVisible;
    s8 handicapMarkerVisible;
    u16 frameCount;
    s8 handicaps[2];
    s8 handicap;
    s8 player1Ready, player2Ready;
    u16 modeArg;
    s8 messageVisible;
    s8 worldChangeState;
    s8 leaveDelay;
    s8 worldEntry;
    s8 sendReady;  // OK was chosen: this unit's READY word goes out every frame
    u8 messageSlotCount;
    u8 nameSlotCount[2];
    TextSlot messageSlots[SIO_OPTION_TEXT_SLOTS];
    TextSlot nameSlots[2][SIO_OPTION_NAME_SLOTS];
    u8 worldNameSlotCount;
    TextSlot worldNameSlots[SIO_OPTION_WORLD_NAME_SLOTS];
    GbaPtr<ObjPalette> palette;
    // Sprites: arrows, cursor, window, gauges, marker and panels share one
    // sheet; the menu has its language's tiles; each player has a character
    // (idle or ready tiles), a gauge palette and a panel of digit tiles.
    GbaPtr<ObjTiles> objTiles;
    GbaPtr<ObjPalette> objPalette;
    GbaPtr<ObjTiles> menuTiles;
    GbaPtr<ObjTiles> charaTiles[2];
    GbaPtr<ObjPalette> charaPalettes[2];
    AnimState charaAnims[2];
    GbaPtr<ObjPalette> gaugePalettes[2];
    s8 gaugeHandicaps[2];  // the handicaps the gauges show
    GbaPtr<ObjTiles> statsTiles[2];
};
static_assert(sizeof(SioBtlOptionWork) == 1740);

// An arena world: its backdrop (affine, 8-bit tiles), its name and the
// game's world id.
struct SioWorldEntry {
    u32 tiles;
    u16 tilesSize;
    u32 map;  // LZ77
    u16 mapSize;
    u32 palette;
    u16 paletteSize;
    const LocalizedText* text;
    u8 world;
    u16 textX;
};
extern const SioWorldEntry gSioWorldEntries[13];
extern const u16 gSioWorldSongs[13];
extern const s16 gSioHandicapAp[12];
extern const s8 gSioHandicapMarkerX[12];
extern const LocalizedText gSioBtlWaitingTextByLanguage;
extern const LocalizedText gSioBtlReadyTextByLanguage;
extern const LocalizedText gSioBtlSendingDeckTextByLanguage;

void SioBtlOptionInit(SioBtlOptionWork* w, s32 arg);
void SioBtlOptionStep(SioBtlOptionWork* w);
void SioBtlOptionRecvSettings();
void SioApplyBattleSettings(const SioBtlOptionWork* w);
void SioBtlOptionDraw(SioBtlOptionWork* w);
void SioBtlOptionDrawStats(SioBtlOptionWork* w);
void SioBtlOptionCancelReady(SioBtlOptionWork* w);
void SetSioBtlOptionAnimation(u32 player, u16 index, u16 flags);
// Releases the screen's sprites and text slots (not the work).
void SioBtlOptionRelease(SioBtlOptionWork* w);
// The highlighted gauge entries of a handicap: negative on the lower side.
s32 SioHandicapGauge(s32 handicap);
// A gauge's 16 colours for a handicap: `base` with the highlighted entries
// taken from `highlight` (lower side 5 downwards, upper side 6 upwards).
void SioHandicapGaugeColors(s32 handicap, const u16* base, const u16* highlight, u16* out);
// Where a player's statistics panel is drawn (clear of the characters and
// gauges; the cartridge's own layout is not known), and its digit tiles.
#define SIO_STATS_PANEL_X(player) ((player) ? 200 : 8)
#define SIO_STATS_PANEL_Y 40
#define SIO_STATS_TILES 14

// The result screen's loading steps and drawing.
void SioBtlCardgetLoadBgTiles();
void SioBtlCardgetLoadBg();
void SioBtlCardgetLoad1PWin();
void SioBtlCardgetLoad2PWin();
void SioBtlCardgetDraw();
// The link error screen's text; its mode's update is this drawing alone.
void SioErrorDraw();

// Where the screens' match state lives, for tests that hold two units.
extern const struct SioStateBlock gSioScreenStateBlocks[];
extern const size_t gSioScreenStateBlockCount;
