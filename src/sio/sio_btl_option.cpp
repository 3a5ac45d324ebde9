// The link option screen: both players pick the arena world, set their
// handicaps, review decks, declare themselves ready and confirm; then the
// decks cross and the versus battle starts on both units in one frame.
// Every choice that affects both units is sent and applied from the
// received command frames, never from the local key alone.
#include <cstring>

#include "bg.h"
#include "card/deck.h"
#include "debug/sio_dbg_flg.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode_table.h"
#include "port/port.h"
#include "sio/sio_link.h"
#include "sio/sio_screens.h"

#define SIO_OPTION_LEAVE_DELAY 10
#define SIO_OPTION_IDLE_WORD 5
#define SIO_OPTION_MENU_WORD 6
#define SIO_OPTION_MENU_ITEMS 3
#define SIO_OPTION_WORLD_FADE_STEP 8
#define SIO_OPTION_WORLD_FADE_MAX 32
#define SIO_OPTION_DECK_EXCHANGE_DELAY 10
#define SIO_OPTION_LOOPBACK_DELAY 60
#define SIO_OPTION_SYNC_WAIT 31
#define SIO_OPTION_SYNC_DELAY 21
#define SIO_OPTION_CURSOR_Y(item) ((42 + 18 * (item)) * 256)

static SioBtlOptionWork* sSioBtlOptionWork;

static void PlaySe(u16 se) { m4aSongNumStart(se); }
static u32 Own() { return gSioPlayerId & 1; }
static u16 RecvWord(u32 word, u32 player) { return gSioCommandRecv[word][player]; }
static void SetState(SioBtlOptionWork* w, s8 state) {
    w->state = state;
    w->timer = 0;
}

s32 SioHandicapGauge(s32 handicap) {
    if (handicap >= 1 && handicap < SIO_HANDICAP_CENTRE) return -(SIO_HANDICAP_CENTRE - handicap);
    if (handicap > SIO_HANDICAP_CENTRE && handicap <= SIO_HANDICAP_MAX) return handicap - SIO_HANDICAP_CENTRE;
    return 0;
}

static void SetMessage(SioBtlOptionWork* w, const LocalizedText* text) {
    FreeTextSlots(w->messageSlots, SIO_OPTION_TEXT_SLOTS);
    w->messageSlotCount = text ? LoadTextSlots(GetLocalizedString(text), w->messageSlots) : 0;
    w->messageVisible = text != nullptr;
}

static void LayoutDeckName(SioBtlOptionWork* w, u32 player, const u8* name) {
    FreeTextSlots(w->nameSlots[player], SIO_OPTION_NAME_SLOTS);
    u8 text[SIO_DECK_NAME_SIZE + 1] = {};
    memcpy(text, name, SIO_DECK_NAME_SIZE);
    w->nameSlotCount[player] = LoadTextSlots(text, w->nameSlots[player]);
}

static void PlayWorldBgm(const SioBtlOptionWork* w) {
    s32 entry = w->worldEntry;
    if (entry >= 1 && entry <= SIO_WORLD_COUNT) m4aSongNumStart(gSioWorldSongs[entry]);
}

static s8 WorldEntryOf(s8 cursor) {
    return cursor >= 1 && cursor <= gSioWorldCount && cursor < SIO_WORLD_LIST_SIZE ? gSioWorldList[cursor] : 1;
}

// ---- The common steps ---------------------------------------------------------

static void MarkReady(SioBtlOptionWork* w, s8* flag) {
    if (*flag) return;
    *flag = 1;
    SioTrace("player %d ready", flag == &w->player1Ready ? 1 : 2);
}

static void CheckReady(SioBtlOptionWork* w) {
    if (gSioDebugMode) {
        if (gSioDebugReady[0] == 1) MarkReady(w, &w->player1Ready);
        if (gSioDebugReady[1] == 1) MarkReady(w, &w->player2Ready);
        return;
    }
    if (RecvWord(1, 0) == SIO_CMD_BTL_PLAYER1_READY) MarkReady(w, &w->player1Ready);
    if (RecvWord(1, 1) == SIO_CMD_BTL_PLAYER2_READY) MarkReady(w, &w->player2Ready);
}

// A received handicap byte outside 16-191 (handicap 1-11) is ignored.
static void SyncHandicaps(SioBtlOptionWork* w) {
    gSioCommandSend[2] = u16((gSioCommandSend[2] & ~0xF0u) | ((w->handicap & 0xF) << 4));
    for (u32 p = 0; p < 2; p++) {
        u16 low = RecvWord(2, p) & 0xFF;
        if (low < 16 || low > 191) continue;
        w->handicaps[p] = s8(low >> 4);
        gSioHandicaps[p] = u8(low >> 4);
    }
}

static void StartWorldChange(SioBtlOptionWork* w, s8 cursor) {
    gSioPrevWorldCursor = gSioWorldCursor;
    gSioWorldCursor = cursor;
    w->returnState = u8(w->state);
    w->fadeLevel = 0;
    w->worldChangeState = SIO_WORLD_CHANGE_STATE_FADE_OUT;
    PlaySe(SIO_SE_OPEN);
    SioTrace("world %d", int(cursor));
    SetState(w, SIO_BTL_OPTION_STATE_CHANGE_WORLD);
}

// Both units read the same pair of requests and take the larger cursor. A
// request that comes during a world change is dropped: the change runs out first.
static void CheckWorldRequest(SioBtlOptionWork* w) {
    u16 a = RecvWord(2, 0) & 0xF, b = RecvWord(2, 1) & 0xF;
    if ((a || b) && a < 13 && b < 13 && w->state != SIO_BTL_OPTION_STATE_CHANGE_WORLD)
        StartWorldChange(w, s8(a > b ? a : b));
}

static void SyncDeckNames(SioBtlOptionWork* w) {
    s32 k = gSioDeckNameChunk;
    if (k < 1 || k > SIO_DECK_NAME_CHUNKS) k = 1;
    const u8* name = GetActiveDeck()->name;
    gSioCommandSend[2] = u16((gSioCommandSend[2] & 0x0FFF) | (k << 12));
    gSioCommandSend[3] = u16(name[2 * k - 2] | (name[2 * k - 1] << 8));
    gSioDeckNameChunk = s8(k == SIO_DECK_NAME_CHUNKS ? 1 : k + 1);
    for (u32 p = 0; p < 2; p++) {
        u32 chunk = RecvWord(2, p) >> 12;
        if (chunk < 1 || chunk > SIO_DECK_NAME_CHUNKS) continue;
        u16 bytes = RecvWord(3, p);
        gSioDeckNameRecvBuf[p][2 * chunk - 2] = u8(bytes);
        gSioDeckNameRecvBuf[p][2 * chunk - 1] = u8(bytes >> 8);
        if (chunk != SIO_DECK_NAME_CHUNKS) continue;
        memcpy(gSioDeckNameRecv[p], gSioDeckNameRecvBuf[p], SIO_DECK_NAME_SIZE);
        if (memcmp(gSioDeckNames[p], gSioDeckNameRecv[p], SIO_DECK_NAME_SIZE) == 0) continue;
        memcpy(gSioDeckNames[p], gSioDeckNameRecv[p], SIO_DECK_NAME_SIZE);
        if (w) LayoutDeckName(w, p, gSioDeckNames[p]);
    }
}

static void CommonSteps(SioBtlOptionWork* w) {
    if (gSioDebugMode) {
        CheckReady(w);
        return;
    }
    CheckReady(w);
    SyncHandicaps(w);
    CheckWorldRequest(w);
    SyncDeckNames(w);
}

// The deck menu keeps the partner's settings arriving.
void SioBtlOptionRecvSettings() {
    for (u32 p = 0; p < 2; p++) {
        u16 low = RecvWord(2, p) & 0xFF;
        if (low >= 16 && low <= 191) gSioHandicaps[p] = u8(low >> 4);
    }
    u16 a = RecvWord(2, 0) & 0xF, b = RecvWord(2, 1) & 0xF;
    if ((a || b) && a < 13 && b < 13) {
        gSioPrevWorldCursor = gSioWorldCursor;
        gSioWorldCursor = s8(a > b ? a : b);
    }
    SyncDeckNames(nullptr);
}

// ---- States -------------------------------------------------------------------

static s8 PrevWorld() { return s8(gSioWorldCursor <= 1 ? gSioWorldCount : gSioWorldCursor - 1); }
static s8 NextWorld() { return s8(gSioWorldCursor >= gSioWorldCount ? 1 : gSioWorldCursor + 1); }

// L and R ask for the previous or next world; in loopback they change it.
static void WorldKeys(SioBtlOptionWork* w, u16 trg) {
    if (!(trg & (L_BUTTON | R_BUTTON))) return;
    if (gSioWorldCount <= 1) {
        PlaySe(SIO_SE_BUZZ);
        return;
    }
    s8 cursor = (trg & L_BUTTON) ? PrevWorld() : NextWorld();
    if (gSioDebugMode)
        StartWorldChange(w, cursor);
    else
        gSioCommandSend[2] = u16((gSioCommandSend[2] & ~0xFu) | u16(cursor));
}

static void OpenMenu(SioBtlOptionWork* w) {
    PlaySe(SIO_SE_OPEN);
    w->menuOpen = 1;
    SetState(w, SIO_BTL_OPTION_STATE_MENU);
}

static void IdleStep(SioBtlOptionWork* w) {
    u16 trg = GetKeysPressed();
    u16 word = SIO_OPTION_IDLE_WORD;
    if (trg & A_BUTTON) word |= SIO_CMD_BTL_OPEN_MENU;
    else if (trg & B_BUTTON) word |= SIO_CMD_BTL_LEAVE;
    gSioCommandSend[1] = word;
    WorldKeys(w, trg);
    if (gSioDebugMode) {
        if (trg & A_BUTTON) OpenMenu(w);
        return;
    }
    u16 p1 = RecvWord(1, 0), p2 = RecvWord(1, 1);
    bool leave = (p1 & 0xFFF0) == SIO_CMD_BTL_LEAVE || (p2 & 0xFFF0) == SIO_CMD_BTL_LEAVE;
    if (leave && (p1 & 0xF) == SIO_OPTION_IDLE_WORD && (p2 & 0xF) == SIO_OPTION_IDLE_WORD && w->leaveDelay == 0) {
        SioTrace("leave");
        SioLinkClose();
        m4aMPlayAllStop();
        gSioWinCount = gSioLoseCount = 0;
        ModeRequest(&gModeSioBtlConnect, 0);
        return;
    }
    auto isOpen = [](u16 v) { return v >= SIO_CMD_BTL_OPEN_MENU && v <= SIO_CMD_BTL_OPEN_MENU + 15; };
    // Player 1's request wins a frame in which both ask.
    if (isOpen(p1)) {
        w->leaveDelay = SIO_OPTION_LEAVE_DELAY;
        if (gSioPlayerId == 0) OpenMenu(w);
    } else if (isOpen(p2)) {
        w->leaveDelay = SIO_OPTION_LEAVE_DELAY;
        if (gSioPlayerId == 1) OpenMenu(w);
    }
}

static void MenuStep(SioBtlOptionWork* w) {
    u16 trg = GetKeysPressed();
    gSioCommandSend[1] = SIO_OPTION_MENU_WORD;
    if (trg & DPAD_UP) {
        w->cursor = s8(w->cursor == 0 ? SIO_OPTION_MENU_ITEMS - 1 : w->cursor - 1);
        PlaySe(SIO_SE_CURSOR);
    } else if (trg & DPAD_DOWN) {
        w->cursor = s8(w->cursor == SIO_OPTION_MENU_ITEMS - 1 ? 0 : w->cursor + 1);
        PlaySe(SIO_SE_CURSOR);
    }
    WorldKeys(w, trg);
    if (w->state != SIO_BTL_OPTION_STATE_MENU) return;
    if (trg & B_BUTTON) {
        PlaySe(SIO_SE_CANCEL);
        w->menuOpen = 0;
        SetState(w, SIO_BTL_OPTION_STATE_IDLE);
    } else if (trg & A_BUTTON) {
        PlaySe(SIO_SE_CONFIRM);
        switch (w->cursor) {
        case SIO_BTL_OPTION_MENU_HANDICAP:
            w->cursorVisible = 0;
            w->handicapMarkerVisible = 1;
            SetState(w, SIO_BTL_OPTION_STATE_SET_HANDICAP);
            break;
        case SIO_BTL_OPTION_MENU_REVIEW_DECKS:
            ModeRequest(&gModeDeck, 0);
            break;
        default:
            w->sendReady = 1;
            if (gSioDebugMode) gSioDebugReady[0] = 1;
            w->menuOpen = 0;
            SetMessage(w, &gSioBtlWaitingTextByLanguage);
            SetState(w, SIO_BTL_OPTION_STATE_WAIT_READY);
            break;
        }
    }
}

static void StepHandicap(s8* h, s32 delta, u8* store) {
    s32 v = *h + delta;
    if (v < SIO_HANDICAP_MIN || v > SIO_HANDICAP_MAX) {
        PlaySe(SIO_SE_BUZZ);
        return;
    }
    *h = s8(v);
    *store = u8(v);
    PlaySe(SIO_SE_CURSOR);
}

static void HandicapStep(SioBtlOptionWork* w) {
    u16 trg = GetKeysPressed();
    gSioCommandSend[1] = SIO_OPTION_MENU_WORD;
    if (gSioDebugMode) {
        if (trg & DPAD_LEFT) StepHandicap(&w->handicaps[0], -1, &gSioHandicaps[0]);
        if (trg & DPAD_RIGHT) StepHandicap(&w->handicaps[0], 1, &gSioHandicaps[0]);
        if (trg & L_BUTTON) StepHandicap(&w->handicaps[1], -1, &gSioHandicaps[1]);
        if (trg & R_BUTTON) StepHandicap(&w->handicaps[1], 1, &gSioHandicaps[1]);
        w->handicap = w->handicaps[0];
    } else {
        if (trg & DPAD_LEFT) StepHandicap(&w->handicap, -1, &gSioHandicaps[Own()]);
        if (trg & DPAD_RIGHT) StepHandicap(&w->handicap, 1, &gSioHandicaps[Own()]);
    }
    if (trg & (A_BUTTON | B_BUTTON)) {
        PlaySe(SIO_SE_CANCEL);
        w->cursorVisible = 1;
        w->handicapMarkerVisible = 0;
        SetState(w, SIO_BTL_OPTION_STATE_MENU);
    }
}

// The world backdrop fades out, the new one loads and fades in; the art
// itself is not known yet, so only the steps and the song remain.
static void ChangeWorldStep(SioBtlOptionWork* w) {
    switch (w->worldChangeState) {
    case SIO_WORLD_CHANGE_STATE_FADE_OUT:
        if ((w->timer++ & 1) == 0) w->fadeLevel = s16(w->fadeLevel + SIO_OPTION_WORLD_FADE_STEP);
        if (w->fadeLevel >= SIO_OPTION_WORLD_FADE_MAX) w->worldChangeState = SIO_WORLD_CHANGE_STATE_LOAD_MAP;
        break;
    case SIO_WORLD_CHANGE_STATE_LOAD_MAP:
        w->worldChangeState = SIO_WORLD_CHANGE_STATE_LOAD_TILES;
        break;
    case SIO_WORLD_CHANGE_STATE_LOAD_TILES:
        w->worldEntry = WorldEntryOf(gSioWorldCursor);
        w->timer = 0;
        w->worldChangeState = SIO_WORLD_CHANGE_STATE_FADE_IN;
        break;
    case SIO_WORLD_CHANGE_STATE_FADE_IN:
        if ((w->timer++ & 1) == 0) w->fadeLevel = s16(w->fadeLevel - SIO_OPTION_WORLD_FADE_STEP);
        if (w->fadeLevel <= 0) {
            w->fadeLevel = 0;
            PlayWorldBgm(w);
            w->worldChangeState = SIO_WORLD_CHANGE_STATE_DONE;
        }
        break;
    default:
        SetState(w, s8(w->returnState));
        break;
    }
}

static void ClearReady(SioBtlOptionWork* w) {
    w->player1Ready = w->player2Ready = 0;
    w->sendReady = 0;
    gSioDebugReady[0] = gSioDebugReady[1] = 0;
}

static void WaitReadyStep(SioBtlOptionWork* w) {
    if (!gSioDebugMode)
        gSioCommandSend[1] = gSioPlayerId == 0 ? SIO_CMD_BTL_PLAYER1_READY : SIO_CMD_BTL_PLAYER2_READY;
    else if (GetKeysPressed() & A_BUTTON)
        gSioDebugReady[1] = 1;
    if (!(w->player1Ready && w->player2Ready)) return;
    SetMessage(w, &gSioBtlReadyTextByLanguage);
    SetState(w, SIO_BTL_OPTION_STATE_CONFIRM);
}

static void ConfirmStep(SioBtlOptionWork* w) {
    u16 trg = GetKeysPressed();
    bool confirm, cancel;
    if (gSioDebugMode) {
        confirm = trg & A_BUTTON;
        cancel = trg & B_BUTTON;
    } else {
        if (trg & A_BUTTON) gSioCommandSend[1] = SIO_CMD_BTL_CONFIRM;
        else if (trg & B_BUTTON) gSioCommandSend[1] = SIO_CMD_BTL_CANCEL;
        confirm = RecvWord(1, 0) == SIO_CMD_BTL_CONFIRM || RecvWord(1, 1) == SIO_CMD_BTL_CONFIRM;
        cancel = RecvWord(1, 0) == SIO_CMD_BTL_CANCEL || RecvWord(1, 1) == SIO_CMD_BTL_CANCEL;
    }
    if (confirm) {
        PlaySe(SIO_SE_CONNECTED);
        SetMessage(w, &gSioBtlSendingDeckTextByLanguage);
        SioTrace("confirmed");
        SetState(w, SIO_BTL_OPTION_STATE_START_DECK_EXCHANGE);
    } else if (cancel) {
        w->leaveDelay = SIO_OPTION_LEAVE_DELAY;
        PlaySe(SIO_SE_CANCEL);
        SetMessage(w, nullptr);
        ClearReady(w);
        SioTrace("cancelled");
        SetState(w, SIO_BTL_OPTION_STATE_IDLE);
    }
}

void SioApplyBattleSettings(const SioBtlOptionWork* w) {
    const SioWorldEntry& entry = gSioWorldEntries[w->worldEntry >= 1 && w->worldEntry <= 12 ? w->worldEntry : 1];
    gSioSavedWorld = gGameState.world;
    gGameState.battleStage = entry.world;
    gGameState.world = entry.world;
    auto ap = [](s8 h) { return gSioHandicapAp[h >= 0 && h < 12 ? h : SIO_HANDICAP_CENTRE]; };
    gCharaLinkSend.ap = u16(gCharaLinkSend.ap + ap(w->handicaps[Own()]));
    gCharaLinkRecv.ap = u16(gCharaLinkRecv.ap + ap(w->handicaps[Own() ^ 1]));
    gGameState.linkMaxHp = gCharaLinkSend.maxHp;
    gGameState.linkAp = gCharaLinkSend.ap;
    gGameState.linkLevel = u8(gCharaLinkSend.level);
    gGameState.linkLearnedStocks = gCharaLinkSend.learnedStocks;
    gGameState.linkLearnedStocks2 = gCharaLinkSend.learnedStocks2;
    gGameState.linkPartnerMaxHp = gCharaLinkRecv.maxHp;
    gGameState.linkPartnerAp = gCharaLinkRecv.ap;
    gGameState.linkPartnerLevel = u8(gCharaLinkRecv.level);
    gGameState.linkPartnerLearnedStocks = gCharaLinkRecv.learnedStocks;
    gGameState.linkPartnerLearnedStocks2 = gCharaLinkRecv.learnedStocks2;
}

static bool After(SioBtlOptionWork* w, s16 frames) { return ++w->timer >= frames; }

static void ExchangeSteps(SioBtlOptionWork* w) {
    switch (w->state) {
    case SIO_BTL_OPTION_STATE_START_DECK_EXCHANGE:
        if (!After(w, SIO_OPTION_DECK_EXCHANGE_DELAY)) break;
        if (gSioDebugMode) {
            SioPrepareDeckExchange();
            SioExchangeLoopback();
        } else {
            SioSetLinkCallbacks(SioExchangeSend, SioExchangeRecv);
            SioPrepareDeckExchange();
        }
        SetState(w, SIO_BTL_OPTION_STATE_WAIT_DECK_EXCHANGE);
        break;
    case SIO_BTL_OPTION_STATE_WAIT_DECK_EXCHANGE:
        if (gSioDebugMode) {
            if (!After(w, SIO_OPTION_LOOPBACK_DELAY)) break;
            gSystemFlags |= SYSTEM_FLAG_LINK_ACTIVE;
            SioSetLinkCallbacks(SioRandomPartnerSend, SioRandomPartnerRecv);
            SioApplyBattleSettings(w);
            gRandomPartnerDpadTimer = 180;
            gRandomPartnerDpad = 0;
            gRandomPartnerATimer = 120;
            ModeRequest(&gModeVsbattle, 0);
            SetState(w, SIO_BTL_OPTION_STATE_START_BATTLE + 1);
            break;
        }
        if (gSioLinkResult != SIO_LINK_RESULT_EXCHANGE_DONE) break;
        SioCheckPartnerDeck(gSioRecvDeck);
        SetState(w, SIO_BTL_OPTION_STATE_RESUME_COMMANDS);
        break;
    case SIO_BTL_OPTION_STATE_RESUME_COMMANDS:
        if (!After(w, SIO_STEP_DELAY)) break;
        SioSetLinkCallbacks(SioCommandSend, SioCommandRecv);
        SioCommandReset();
        SetState(w, SIO_BTL_OPTION_STATE_WAIT_BEFORE_SYNC);
        break;
    case SIO_BTL_OPTION_STATE_WAIT_BEFORE_SYNC:
        if (After(w, SIO_OPTION_SYNC_WAIT)) SetState(w, SIO_BTL_OPTION_STATE_SYNC_START);
        break;
    case SIO_BTL_OPTION_STATE_SYNC_START:
        if (w->timer < SIO_OPTION_SYNC_DELAY) {
            w->timer++;
            break;
        }
        gSioCommandSend[1] = SIO_CMD_BTL_SYNC_START;
        if (RecvWord(1, 0) != SIO_CMD_BTL_SYNC_START || RecvWord(1, 1) != SIO_CMD_BTL_SYNC_START) break;
        gSystemFlags &= u16(~SYSTEM_FLAG_DMA3_FLUSH_CPU);
        SetState(w, SIO_BTL_OPTION_STATE_START_BATTLE);
        break;
    case SIO_BTL_OPTION_STATE_START_BATTLE:
        if (!After(w, SIO_STEP_DELAY)) break;
        SioSetLinkCallbacks(SioKeySyncSend, SioKeySyncRecv);
        SioApplyBattleSettings(w);
        SioTrace("versus battle as player %u", unsigned(gSioPlayerId));
        ModeRequest(&gModeVsbattle, gSioPlayerId == 0 ? 0 : 1);
        SetState(w, SIO_BTL_OPTION_STATE_START_BATTLE + 1);
        break;
    default:
        break;
    }
}

void SioBtlOptionInit(SioBtlOptionWork* w, s32 arg) {
    memset(w, 0, sizeof *w);
    w->modeArg = u16(arg);
    w->worldEntry = WorldEntryOf(gSioWorldCursor);
    w->state = SIO_BTL_OPTION_STATE_LOAD_BG;
    InitTextSlots(w->messageSlots, SIO_OPTION_TEXT_SLOTS);
    InitTextSlots(w->nameSlots[0], SIO_OPTION_NAME_SLOTS);
    InitTextSlots(w->nameSlots[1], SIO_OPTION_NAME_SLOTS);
    static const u8 kDeckI[SIO_DECK_NAME_SIZE] = "Deck I";
    static const u8 kDeckII[SIO_DECK_NAME_SIZE] = "Deck II";
    LayoutDeckName(w, 0, gSioDebugMode ? kDeckI : gSioDeckNames[0]);
    LayoutDeckName(w, 1, gSioDebugMode ? kDeckII : gSioDeckNames[1]);
}

void SioBtlOptionStep(SioBtlOptionWork* w) {
    w->frameCount++;
    switch (w->state) {
    case SIO_BTL_OPTION_STATE_LOAD_BG:
        SetState(w, SIO_BTL_OPTION_STATE_INIT_OBJS);
        return;
    case SIO_BTL_OPTION_STATE_INIT_OBJS:
        w->menuOpen = w->modeArg == 1;
        w->cursor = w->menuOpen ? SIO_BTL_OPTION_MENU_REVIEW_DECKS : SIO_BTL_OPTION_MENU_OK;
        w->cursorY = w->menuOpen ? SIO_OPTION_CURSOR_Y(1) : SIO_OPTION_CURSOR_Y(0);
        w->cursorVisible = 1;
        ClearReady(w);
        w->worldChangeState = SIO_WORLD_CHANGE_STATE_FADE_OUT;
        w->frameCount = 0;
        w->leaveDelay = 0;
        w->handicaps[0] = s8(gSioHandicaps[0]);
        w->handicaps[1] = s8(gSioHandicaps[1]);
        w->handicap = w->handicaps[Own()];
        SetState(w, SIO_BTL_OPTION_STATE_LOAD_WORLD);
        return;
    case SIO_BTL_OPTION_STATE_LOAD_WORLD:
        SetState(w, SIO_BTL_OPTION_STATE_FADE_IN);
        return;
    case SIO_BTL_OPTION_STATE_FADE_IN:
        if (w->timer == 0) FadeStartIn(FADE_MODE_BLACK, SIO_FADE_FRAMES);
        if (!After(w, SIO_FADE_FRAMES)) return;
        PlayWorldBgm(w);
        SetState(w, SIO_BTL_OPTION_STATE_WAIT_START);
        return;
    case SIO_BTL_OPTION_STATE_WAIT_START:
        if (!After(w, SIO_STEP_DELAY)) break;
        SetState(w, w->modeArg == 1 ? SIO_BTL_OPTION_STATE_MENU : SIO_BTL_OPTION_STATE_IDLE);
        break;
    case SIO_BTL_OPTION_STATE_IDLE:
        IdleStep(w);
        break;
    case SIO_BTL_OPTION_STATE_MENU:
        MenuStep(w);
        break;
    case SIO_BTL_OPTION_STATE_SET_HANDICAP:
        HandicapStep(w);
        break;
    case SIO_BTL_OPTION_STATE_CHANGE_WORLD:
        ChangeWorldStep(w);
        break;
    case SIO_BTL_OPTION_STATE_WAIT_READY:
        WaitReadyStep(w);
        break;
    case SIO_BTL_OPTION_STATE_CONFIRM:
        ConfirmStep(w);
        break;
    default:
        ExchangeSteps(w);
        return;
    }
    if (w->sendReady && w->state != SIO_BTL_OPTION_STATE_CONFIRM && !gSioDebugMode)
        gSioCommandSend[1] = gSioPlayerId == 0 ? SIO_CMD_BTL_PLAYER1_READY : SIO_CMD_BTL_PLAYER2_READY;
    CommonSteps(w);
    if (w->leaveDelay > 0) w->leaveDelay--;
}

static void DrawOption(SioBtlOptionWork* w) {
    DrawTextSlots(16, 144, w->nameSlots[0], w->palette, 50, w->nameSlotCount[0]);
    DrawTextSlots(136, 144, w->nameSlots[1], w->palette, 50, w->nameSlotCount[1]);
    if (w->menuOpen) ApproachValueHalf(&w->cursorY, SIO_OPTION_CURSOR_Y(w->cursor));
    if (w->messageVisible) {
        s32 width = GetTextSlotsMaxLineWidth(w->messageSlots, w->messageSlotCount);
        bool twoLines = false;
        for (u8 i = 0; i < w->messageSlotCount; i++) twoLines |= w->messageSlots[i].tiles == nullptr;
        DrawTextSlots(s16(120 - width / 2), twoLines ? 119 : 124, w->messageSlots, w->palette, 50,
                      w->messageSlotCount);
    }
}

static void mode_sio_btl_option_0(s32 arg) {
    PortLog("mode: mode_sio_btl_option arg %d", int(arg));
    auto* w = static_cast<SioBtlOptionWork*>(EwramAlloc(sizeof(SioBtlOptionWork)));
    sSioBtlOptionWork = w;
    if (!w) {
        PortLog("sio: no memory for the option screen; the link ends");
        gSioErrorStatus = gSioStatus;
        ModeRequest(&gModeSioError, 0);
        return;
    }
    SioBtlOptionInit(w, arg);
    SetBgMode1();
    EnableBg(0);
    EnableBg(1);
    EnableBg(2);
    w->palette = LoadTextPalette(TEXT_PALETTE_WHITE);
}

static void mode_sio_btl_option_1() {
    SioBtlOptionWork* w = sSioBtlOptionWork;
    if (!w) return;
    SioBtlOptionStep(w);
    DrawOption(w);
}

static void mode_sio_btl_option_2() {
    SioBtlOptionWork* w = sSioBtlOptionWork;
    if (!w) return;
    ReleaseObjPalette(w->palette);
    FreeTextSlots(w->messageSlots, SIO_OPTION_TEXT_SLOTS);
    FreeTextSlots(w->nameSlots[0], SIO_OPTION_NAME_SLOTS);
    FreeTextSlots(w->nameSlots[1], SIO_OPTION_NAME_SLOTS);
    EwramFree(w);
    sSioBtlOptionWork = nullptr;
}

const Mode gModeSioBtlOption = {"mode_sio_btl_option", mode_sio_btl_option_0, mode_sio_btl_option_1,
                                mode_sio_btl_option_2};
