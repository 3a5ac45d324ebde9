// The link result screen: who won, the connection's win and loss counts,
// either player continues, both summaries are sent again and the option
// screen comes back for the next match.
#include <cstring>

#include "bg.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/ptr.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "pallet.h"
#include "port/port.h"
#include "sio/sio_art.h"
#include "sio/sio_dbg_flg.h"
#include "sio/sio_link.h"
#include "sio/sio_screens.h"

// Shows the result of a link match and prepares the next one on the same connection. The init
// function starts the first tile copy, then CardgetStep spreads the remaining loading over frames,
// counts and shows the result, and switches the link from command words to a summary exchange and
// back. The waits between link steps use the one timer through AfterDelay. In debug mode, the
// callback changes and the exchange are passed over. The screen ends with a heap reset, so the
// exit function just drops its pointer.
enum SioBtlCardgetState : s8 {
    SIO_BTL_CARDGET_STATE_LOAD_BG_TILES = 0,
    SIO_BTL_CARDGET_STATE_LOAD_BG = 1,
    SIO_BTL_CARDGET_STATE_SHOW_RESULT = 2,
    SIO_BTL_CARDGET_STATE_START_COMMANDS = 3,
    SIO_BTL_CARDGET_STATE_PAUSE = 4,
    SIO_BTL_CARDGET_STATE_WAIT_INPUT = 5,
    SIO_BTL_CARDGET_STATE_START_EXCHANGE = 6,
    SIO_BTL_CARDGET_STATE_EXCHANGE = 7,
    SIO_BTL_CARDGET_STATE_RESUME_COMMANDS = 8,
    SIO_BTL_CARDGET_STATE_RETURN = 9,
    SIO_BTL_CARDGET_STATE_DONE = 10,
};

#define SIO_CARDGET_TILE_STEP 0x2000
#define SIO_CARDGET_DEFAULT_MAP_ROW 5
#define SIO_CARDGET_POSE_WINNER 0
#define SIO_CARDGET_POSE_LOSER 1

struct SioBtlCardgetWork {
    // The two loading states advance with ++, so their enum values must stay consecutive.
    s8 state;
    s16 timer;
    // Outcome for this unit, 1 when it lost; winner below is the same result as a player number,
    // equal on both units.
    s8 lost;
    u8 winner;  // 1: player 1 (the parent), 2: player 2
    // Player 1's and player 2's characters and result labels.
    GbaPtr<ObjTiles> charaTiles[2];
    GbaPtr<ObjPalette> charaPalettes[2];
    GbaPtr<const u16> charaFrames[2];
    GbaPtr<ObjTiles> labelTiles;
    GbaPtr<ObjPalette> labelPalette;
    GbaPtr<const u16> labelFrames[2];
};
static_assert(sizeof(SioBtlCardgetWork) == 48);

static SioBtlCardgetWork* sSioBtlCardgetWork;

// One 8 KiB step of the backdrop's tiles into character block 0.
static void LoadBgTileStep(u32 step) {
    const u8* tiles = static_cast<const u8*>(SioArt(SIO_ART_CARDGET_BG_TILES));
    // The whole step has to lie inside the asset: step 2 needs 0x2000 * 3 = 0x6000 bytes, or
    // nothing is copied.
    if (!tiles || SIO_CARDGET_TILE_STEP * (step + 1) > SioArtSize(SIO_ART_CARDGET_BG_TILES)) return;
    RequestDma3Copy(tiles + SIO_CARDGET_TILE_STEP * step, GetBgCharBase(1) + SIO_CARDGET_TILE_STEP * step,
                    SIO_CARDGET_TILE_STEP);
}

// Step 1 of 0 to 2; the init function requests step 0 and SioBtlCardgetLoadBg step 2.
void SioBtlCardgetLoadBgTiles() { LoadBgTileStep(1); }

// The last tiles, the whole background palette and the language's BG1 map.
void SioBtlCardgetLoadBg() {
    LoadBgTileStep(2);
    if (const void* p = SioArt(SIO_ART_CARDGET_BG_PALETTE))
        LoadPalette(p, GbaPtrFrom(BG_PLTT), SioArtSize(SIO_ART_CARDGET_BG_PALETTE));
    SioLoadBgMap(1, SIO_ART_CARDGET_BG1_MAP, SioArtLanguage(SIO_CARDGET_DEFAULT_MAP_ROW));
}

// The winner's BG2 map, both characters in their poses and the labels.
static void LoadResultSet(SioBtlCardgetWork* w, u32 winner) {
    SioLoadBgMap(2, winner == 0 ? SIO_ART_CARDGET_1P_WIN_MAP : SIO_ART_CARDGET_2P_WIN_MAP);
    const u32 lang = SioArtLanguage(0);
    w->labelTiles = SioLoadObjTiles(SIO_ART_CARDGET_LABEL_TILES, lang);
    w->labelPalette = SioLoadObjPalette(SIO_ART_CARDGET_LABEL_PALETTE);
    for (u32 p = 0; p < 2; p++) {
        const u32 pose = p == winner ? SIO_CARDGET_POSE_WINNER : SIO_CARDGET_POSE_LOSER;
        w->charaTiles[p] = SioLoadObjTiles(SIO_ART_CARDGET_CHARA_TILES, p);
        w->charaPalettes[p] = SioLoadObjPalette(SIO_ART_CARDGET_CHARA_PALETTE, p);
        w->charaFrames[p] = SioArtFrame(SIO_ART_CARDGET_CHARA_FRAMES, p, pose);
        w->labelFrames[p] = SioArtFrame(SIO_ART_CARDGET_LABEL_FRAMES, 0, pose);
    }
}

void SioBtlCardgetLoad1PWin() {
    if (sSioBtlCardgetWork) LoadResultSet(sSioBtlCardgetWork, 0);
}
void SioBtlCardgetLoad2PWin() {
    if (sSioBtlCardgetWork) LoadResultSet(sSioBtlCardgetWork, 1);
}

void SioBtlCardgetDraw() {
    SioBtlCardgetWork* w = sSioBtlCardgetWork;
    if (!w) return;
    for (u32 p = 0; p < 2; p++) {
        DrawSprite(p ? 180 : 60, 116, w->charaFrames[p], w->charaTiles[p], w->charaPalettes[p], nullptr, 0x0400, 60);
        DrawSprite(p ? 135 : 13, 36, w->labelFrames[p], w->labelTiles, w->labelPalette, nullptr, 0x0400, 50);
    }
}

static void CountResult(u16* count) {
    // Stays at SIO_COUNT_MAX once it is reached.
    if (*count < SIO_COUNT_MAX) ++*count;
}

static void mode_sio_btl_cardget_0(s32 arg) {
    PortLog("mode: mode_sio_btl_cardget arg %d", int(arg));
    if (!gSioDebugMode) gSystemFlags |= SYSTEM_FLAG_DMA3_FLUSH_CPU;
    // The decks of the finished match go before this screen allocates; clearing the flag keeps
    // them from being freed twice.
    if (gLinkDecksAllocated == 1) {
        FreeLinkDecks();
        gLinkDecksAllocated = 0;
    }
    auto* w = static_cast<SioBtlCardgetWork*>(EwramAlloc(sizeof(SioBtlCardgetWork)));
    sSioBtlCardgetWork = w;
    if (!w) {
        PortLog("sio: no memory for the result screen; back to the options");
        ModeRequestHeapReset(&gModeSioBtlOption, 0);
        return;
    }
    memset(w, 0, sizeof *w);
    w->lost = arg != 0;
    SetBgMode0();
    // Both layers on character block 0 (24 KiB of tiles), BG1 in front.
    SetupBg(1, 0, 30, 0);
    SetBgPriority(1, 1);
    SetupBg(2, 0, 31, 0);
    SetBgPriority(2, 2);
    LoadBgTileStep(0);
    w->state = SIO_BTL_CARDGET_STATE_LOAD_BG_TILES;
}

// Both units pick the same winner: the parent's win is the child's loss.
static u8 Winner(const SioBtlCardgetWork* w) {
    // Worked through: the parent with lost 0 and the child with lost 1 both give 1; the parent
    // with lost 1 and the child with lost 0 both give 2.
    bool parent = gSioPlayerId == 0;
    return (parent && !w->lost) || (!parent && w->lost) ? 1 : 2;
}

static bool AfterDelay(SioBtlCardgetWork* w) {
    // True on call number SIO_STEP_DELAY; the reset lets the next state start its own wait from 0.
    if (++w->timer < SIO_STEP_DELAY) return false;
    w->timer = 0;
    return true;
}

static bool ContinueSeen() {
    if (gSioDebugMode) return GetKeysPressed() & (A_BUTTON | B_BUTTON | START_BUTTON);
    // Word 1 of either player is enough, so one press moves both units on.
    return gSioCommandRecv[1][0] == SIO_CMD_BTL_CARDGET_CONTINUE ||
           gSioCommandRecv[1][1] == SIO_CMD_BTL_CARDGET_CONTINUE;
}

static void CardgetStep(SioBtlCardgetWork* w) {
    switch (w->state) {
        case SIO_BTL_CARDGET_STATE_LOAD_BG_TILES:
            SioBtlCardgetLoadBgTiles();
            w->state++;
            break;
        case SIO_BTL_CARDGET_STATE_LOAD_BG:
            SioBtlCardgetLoadBg();
            w->state++;
            break;
        case SIO_BTL_CARDGET_STATE_SHOW_RESULT:
            FadeStartIn(FADE_MODE_BLACK, SIO_FADE_FRAMES);
            EnableBg(1);
            EnableBg(2);
            DisableBg(0);
            DisableBg(3);
            // Runs once per match because this state is left in the same call.
            CountResult(w->lost ? &gSioLoseCount : &gSioWinCount);
            w->winner = Winner(w);
            if (w->winner == 1)
                SioBtlCardgetLoad1PWin();
            else
                SioBtlCardgetLoad2PWin();
            // The match replaced the world, which comes back from the copy SioApplyBattleSettings
            // made; HP is taken from this unit's summary.
            gGameState.hp = s16(gCharaLinkSend.hp);
            gGameState.world = gSioSavedWorld;
            SioTrace("result lost %d winner %u wins %u losses %u", int(w->lost), unsigned(w->winner),
                     unsigned(gSioWinCount), unsigned(gSioLoseCount));
            w->state = SIO_BTL_CARDGET_STATE_START_COMMANDS;
            break;
        case SIO_BTL_CARDGET_STATE_START_COMMANDS:
            if (!AfterDelay(w)) break;
            if (!gSioDebugMode) {
                SioSetLinkCallbacks(SioCommandSend, SioCommandRecv);
                SioCommandReset();
            }
            w->state = SIO_BTL_CARDGET_STATE_PAUSE;
            break;
        case SIO_BTL_CARDGET_STATE_PAUSE:
            if (AfterDelay(w)) w->state = SIO_BTL_CARDGET_STATE_WAIT_INPUT;
            break;
        case SIO_BTL_CARDGET_STATE_WAIT_INPUT:
            // The key just sends the word; the state moves on when the word arrives in the
            // received frame, so a unit follows its partner's press in the same way.
            if (GetKeysPressed() & (A_BUTTON | B_BUTTON | START_BUTTON))
                gSioCommandSend[1] = SIO_CMD_BTL_CARDGET_CONTINUE;
            if (!ContinueSeen()) break;
            m4aSongNumStart(SIO_SE_CONNECTED);
            w->state = SIO_BTL_CARDGET_STATE_START_EXCHANGE;
            break;
        case SIO_BTL_CARDGET_STATE_START_EXCHANGE:
            if (gSioDebugMode) {
                w->state = SIO_BTL_CARDGET_STATE_EXCHANGE;
                break;
            }
            if (!AfterDelay(w)) break;
            // The exchange callbacks replace the command ones here, so no command words pass until
            // RESUME_COMMANDS puts them back.
            SioSetLinkCallbacks(SioExchangeSend, SioExchangeRecv);
            SioPrepareCharaLinkExchange();
            w->state = SIO_BTL_CARDGET_STATE_EXCHANGE;
            break;
        case SIO_BTL_CARDGET_STATE_EXCHANGE:
            if (!gSioDebugMode && gSioLinkResult != SIO_LINK_RESULT_EXCHANGE_DONE) break;
            // The partner's summary is checked before the option screen shows or uses it.
            if (!gSioDebugMode) SioCheckPartnerSummary(&gCharaLinkRecv);
            w->state = SIO_BTL_CARDGET_STATE_RESUME_COMMANDS;
            break;
        case SIO_BTL_CARDGET_STATE_RESUME_COMMANDS:
            if (!AfterDelay(w)) break;
            if (!gSioDebugMode) {
                SioSetLinkCallbacks(SioCommandSend, SioCommandRecv);
                SioCommandReset();
            }
            w->state = SIO_BTL_CARDGET_STATE_RETURN;
            break;
        case SIO_BTL_CARDGET_STATE_RETURN:
            // DONE matches no case, so the heap reset is requested once.
            ModeRequestHeapReset(&gModeSioBtlOption, 0);
            w->state = SIO_BTL_CARDGET_STATE_DONE;
            break;
        default: break;
    }
}

static void mode_sio_btl_cardget_1() {
    SioBtlCardgetWork* w = sSioBtlCardgetWork;
    if (!w) return;
    CardgetStep(w);
    // SHOW_RESULT fills the sprite pointers and moves to START_COMMANDS in the same call, so
    // drawing starts after they are loaded. It stops before RETURN gives up the heap.
    if (w->state >= SIO_BTL_CARDGET_STATE_START_COMMANDS && w->state <= SIO_BTL_CARDGET_STATE_RESUME_COMMANDS)
        SioBtlCardgetDraw();
}

// The work goes with the heap reset that leaves this screen.
static void mode_sio_btl_cardget_2() { sSioBtlCardgetWork = nullptr; }

const Mode gModeSioBtlCardget = {"mode_sio_btl_cardget", mode_sio_btl_cardget_0, mode_sio_btl_cardget_1,
                                 mode_sio_btl_cardget_2};

// For tests: the winner shown (1 or 2), 0 before the result is shown.
u8 SioBtlCardgetWinner() { return sSioBtlCardgetWork ? sSioBtlCardgetWork->winner : 0; }
