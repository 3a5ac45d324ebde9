// The link option screen: both players pick the arena world, set their
// handicaps, review decks, declare themselves ready and confirm; then the
// decks cross and the versus battle starts on both units in one frame.
// Every choice that affects both units is sent and applied from the
// received command frames, never from the local key alone.
#include <cstring>

#include "bg.h"
#include "card/deck.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "menu/pomkin_shop.h"
#include "mode_table.h"
#include "pallet.h"
#include "port/port.h"
#include "sio/sio_art.h"
#include "sio/sio_dbg_flg.h"
#include "sio/sio_link.h"
#include "sio/sio_screens.h"
#include "vtrans.h"
#include "rom_texts.h"

// Drives the option screen as a state machine on SioBtlOptionWork. SioBtlOptionStep runs one state
// function, then CommonSteps, which turns the received command words into ready marks, handicaps,
// world changes and deck names. A confirmation leads to ExchangeSteps, which swaps the link
// callbacks for the deck transfer, returns to command words for a common start and then requests
// the battle. In debug mode there are no received words, so keys change the work directly.
// Handicaps, the world cursor and the deck names are also kept in globals, because the deck menu
// leaves and re-enters this screen.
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
// In 1/256 pixel, 18 pixels apart: items 0, 1 and 2 lie at 42, 60 and 78.
#define SIO_OPTION_CURSOR_Y(item) ((42 + 18 * (item)) * 256)
// Tiles go over in two parts, at most 0x2000 bytes each, on separate steps.
#define SIO_OPTION_WORLD_FIRST_TILES 0x2000
#define SIO_OPTION_WORLD_TILES_MAX 0x4000  // character block 2
#define SIO_OPTION_WORLD_MAP_MAX 0x1000    // 512x512 pixels, screen blocks 30-31
#define SIO_OPTION_BG_PALETTE_BANK 12      // above the worlds' colours
#define SIO_READY_LABEL_BYTES 192
// A label is 192 / 32 = 6 tiles: player 0 takes tiles 1-6 and player 1 tiles 24-29.
#define SIO_READY_LABEL_TILE(player) ((player) ? 24 : 1)
// In the art the ready label follows 0xC0 = 192 bytes after the other; player 1's ready label is
// at 0x400 + 0xC0 = 0x4C0.
#define SIO_READY_LABEL_OFFSET(player, ready) (0x400u * (player) + ((ready) ? 0xC0u : 0))
#define SIO_CHARA_ANIM_IDLE 0
#define SIO_CHARA_ANIM_READY 1

static SioBtlOptionWork* sSioBtlOptionWork;

static void PlaySe(u16 se) { m4aSongNumStart(se); }
static u32 Own() { return gSioPlayerId & 1; }
static u16 RecvWord(u32 word, u32 player) { return gSioCommandRecv[word][player]; }
// A state change through here restarts the timer, which After and the world fades count from 0.
static void SetState(SioBtlOptionWork* w, s8 state) {
    w->state = state;
    w->timer = 0;
}

// Entries 1 to 12 are valid; anything else, 0 included, gives entry 1, so a caller gets a
// reference inside the table.
static const SioWorldEntry& WorldEntry(s8 entry) { return gSioWorldEntries[entry >= 1 && entry <= 12 ? entry : 1]; }

// ---- Pictures -----------------------------------------------------------------

enum SioWorldPart : u32 { SIO_WORLD_PART_TILES, SIO_WORLD_PART_MAP, SIO_WORLD_PART_PALETTE };
static u64 sSioWorldArtLogged;  // one bit per entry and part

// A part of a world's art, or null (logged once) when it is not whole in
// the cartridge or larger than its place.
static const void* WorldPart(const SioWorldEntry& e, SioWorldPart part, u32 limit) {
    const u32 addr = part == SIO_WORLD_PART_TILES ? e.tiles : part == SIO_WORLD_PART_MAP ? e.map : e.palette;
    const u32 size = part == SIO_WORLD_PART_TILES ? e.tilesSize
                     : part == SIO_WORLD_PART_MAP ? e.mapSize
                                                  : e.paletteSize;
    if (size && size <= limit && IsRomAddress(addr, size, 2)) return GBA_PTR(const void, addr);
    // Three bits per entry: entry 12 with the palette part is bit 3 * 12 + 2 = 38, which needs the
    // 64-bit mask.
    const u64 bit = u64(1) << (3 * u32(&e - gSioWorldEntries) + part);
    if (!(sSioWorldArtLogged & bit)) {
        sSioWorldArtLogged |= bit;
        PortLog("sio: world art at %08X (%u bytes) is not usable, skipped", unsigned(addr), unsigned(size));
    }
    return nullptr;
}

// The world's colours at fade level 0 (as given) to 32 (black).
static void LoadWorldPalette(const SioWorldEntry& e, s16 level) {
    // The world may fill banks 0 to 11, 12 * 32 = 384 bytes; a larger palette would run into the
    // colours of BG0 and BG1 and is refused.
    const void* src = WorldPart(e, SIO_WORLD_PART_PALETTE, SIO_OPTION_BG_PALETTE_BANK * 32);
    if (!src) return;
    void* dst = GbaPtrFrom(BG_PLTT);
    if (level <= 0)
        LoadPalette(src, dst, e.paletteSize);
    else
        FadePaletteToBlack(src, dst, e.paletteSize, u16(level > 32 ? 32 : level));
}

static void LoadWorldName(SioBtlOptionWork* w, const SioWorldEntry& e) {
    // The old slots are freed before the array is filled again; an entry without text leaves a
    // count of 0, so no name is drawn.
    FreeTextSlots(w->worldNameSlots, SIO_OPTION_WORLD_NAME_SLOTS);
    w->worldNameSlotCount = e.text ? LoadTextSlots(GetLocalizedString(e.text), w->worldNameSlots) : 0;
}

// The map and the first 8 KiB of tiles; the rest of the tiles follow a step later.
static void LoadWorldMap(const SioWorldEntry& e) {
    if (const void* map = WorldPart(e, SIO_WORLD_PART_MAP, SIO_OPTION_WORLD_MAP_MAX)) {
        // The unpacked size is tested before unpacking, as the packed size says nothing about it.
        // The 0x1000 limit is 64 * 64 one-byte entries of a 512x512 affine map.
        if (Lz77GetUncompSize(map) <= SIO_OPTION_WORLD_MAP_MAX)
            LoadBgMapLz77(2, map);
        else
            PortLog("sio: world map at %08X unpacks past its screen blocks, skipped", unsigned(e.map));
    }
    if (const void* tiles = WorldPart(e, SIO_WORLD_PART_TILES, SIO_OPTION_WORLD_TILES_MAX))
        LoadBgTiles(2, tiles, e.tilesSize < SIO_OPTION_WORLD_FIRST_TILES ? e.tilesSize : SIO_OPTION_WORLD_FIRST_TILES);
}

static void LoadWorldRestTiles(const SioWorldEntry& e) {
    // A world of at most 0x2000 bytes was copied whole by LoadWorldMap. With 0x3000 bytes, the
    // remaining 0x1000 go to offset 0x2000 here.
    if (e.tilesSize <= SIO_OPTION_WORLD_FIRST_TILES) return;
    if (const u8* tiles = static_cast<const u8*>(WorldPart(e, SIO_WORLD_PART_TILES, SIO_OPTION_WORLD_TILES_MAX)))
        RequestDma3Copy(tiles + SIO_OPTION_WORLD_FIRST_TILES, GetBgCharBase(2) + SIO_OPTION_WORLD_FIRST_TILES,
                        e.tilesSize - SIO_OPTION_WORLD_FIRST_TILES);
}

// A player's label in background character block 0: ready or not.
static void CopyReadyLabel(u32 player, bool ready) {
    const u8* art = static_cast<const u8*>(SioArt(SIO_ART_OPTION_READY_TILES));
    if (!art) return;
    RequestDma3Copy(art + SIO_READY_LABEL_OFFSET(player, ready), GetBgCharBase(0) + 32 * SIO_READY_LABEL_TILE(player),
                    SIO_READY_LABEL_BYTES);
}

static void SetCharaTiles(SioBtlOptionWork* w, u32 player, bool ready) {
    ReleaseObjTiles(w->charaTiles[player]);
    w->charaTiles[player] = SioLoadObjTiles(ready ? SIO_ART_OPTION_CHARA_READY_TILES : SIO_ART_OPTION_CHARA_IDLE_TILES,
                                            player);
}

void SetSioBtlOptionAnimation(u32 player, u16 index, u16 flags) {
    SioBtlOptionWork* w = sSioBtlOptionWork;
    // A null anims pointer means SioArtAnimInit refused the tables, and the call is dropped; so is
    // one made without the screen.
    if (w && player < 2 && w->charaAnims[player].anims) AnimChange(&w->charaAnims[player], index, flags);
}

static void SetCharaReady(SioBtlOptionWork* w, u32 player, bool ready) {
    SetCharaTiles(w, player, ready);
    if (w->charaAnims[player].anims)
        AnimChange(&w->charaAnims[player], ready ? SIO_CHARA_ANIM_READY : SIO_CHARA_ANIM_IDLE, ANIM_FLAG_LOOP);
}

void SioHandicapGaugeColors(s32 handicap, const u16* base, const u16* highlight, u16* out) {
    // Starts from the 16 base colours, then replaces entries outward from the middle: gauge -2
    // takes entries 5 and 4, gauge 2 takes 6 and 7, and gauge 0 leaves the base.
    memcpy(out, base, 32);
    const s32 g = SioHandicapGauge(handicap);
    for (s32 k = 0; k < -g; k++) out[5 - k] = highlight[5 - k];
    for (s32 k = 0; k < g; k++) out[6 + k] = highlight[6 + k];
}

static void RecolourGauges(SioBtlOptionWork* w) {
    const u16* base = static_cast<const u16*>(SioArt(SIO_ART_OPTION_GAUGE_PALETTE));
    const u16* highlight = static_cast<const u16*>(SioArt(SIO_ART_OPTION_GAUGE_HIGHLIGHT_PALETTE));
    if (!base || !highlight) return;
    for (u32 p = 0; p < 2; p++) {
        // Colours are rebuilt only when the handicap differs from the one last drawn, as this runs
        // on each common step.
        if (!w->gaugePalettes[p] || w->gaugeHandicaps[p] == w->handicaps[p]) continue;
        u16 colours[16];
        SioHandicapGaugeColors(w->handicaps[p], base, highlight, colours);
        UpdateAllocatedObjPalette(w->gaugePalettes[p], colours);
        w->gaugeHandicaps[p] = w->handicaps[p];
    }
}

// Level (two digits), maximum HP (three), wins and losses (four each) of
// both players as digit tiles in each panel's own sprite tiles.
void SioBtlOptionDrawStats(SioBtlOptionWork* w) {
    const void* digits = SioArt(SIO_ART_OPTION_DIGIT_TILES);
    if (!digits) return;
    for (u32 p = 0; p < 2; p++) {
        ObjTiles* t = w->statsTiles[p];
        if (!t) continue;
        // gCharaLinkSend holds this unit's data, so the player number decides which panel shows
        // it: on the unit with id 1, panel 1 shows the sent summary and panel 0 the received one.
        // In loopback panel 0 is the own one.
        const bool own = gSioDebugMode ? p == 0 : p == Own();
        const CharaLinkData& c = own ? gCharaLinkSend : gCharaLinkRecv;
        u8* at = GbaPtrFrom<u8>(OBJ_VRAM0 + 32u * t->index);
        // The remainders keep each number within its digits: 1234 HP would show as 234. Tiles 0-1
        // hold the level, 2-4 HP, 6-9 wins and 10-13 losses.
        LoadDecimalDigitTiles(c.level % 100u, digits, at, 32, 2);
        LoadDecimalDigitTiles(c.maxHp % 1000u, digits, at + 2 * 32, 32, 3);
        LoadDecimalDigitTiles(c.winCount % 10000u, digits, at + 6 * 32, 32, 4);
        LoadDecimalDigitTiles(c.loseCount % 10000u, digits, at + 10 * 32, 32, 4);
    }
}

static void LoadOptionSprites(SioBtlOptionWork* w) {
    w->objTiles = SioLoadObjTiles(SIO_ART_OPTION_OBJ_TILES);
    w->objPalette = SioLoadObjPalette(SIO_ART_OPTION_OBJ_PALETTE);
    w->menuTiles = SioLoadObjTiles(SIO_ART_OPTION_MENU_TILES, SioArtLanguage(0));
    for (u32 p = 0; p < 2; p++) {
        SetCharaTiles(w, p, false);
        w->charaPalettes[p] = SioLoadObjPalette(SIO_ART_OPTION_CHARA_PALETTE, p);
        if (SioArtAnimInit(&w->charaAnims[p], SIO_ART_OPTION_CHARA_ANIMS, SIO_ART_OPTION_CHARA_FRAMES, p))
            AnimStart(&w->charaAnims[p], SIO_CHARA_ANIM_IDLE, ANIM_FLAG_LOOP);
        w->gaugePalettes[p] = AllocObjPalette(32);
        // -1 equals no handicap, so the next RecolourGauges fills the newly allocated palette.
        w->gaugeHandicaps[p] = -1;
        // The digits are written in place; no frame streams over them.
        w->statsTiles[p] = AllocObjTiles(32 * SIO_STATS_TILES, nullptr);
    }
}

// Gives back the sprites, palettes and text slots held in the work, so it must run before the work
// is freed.
void SioBtlOptionRelease(SioBtlOptionWork* w) {
    ReleaseObjPalette(w->palette);
    ReleaseObjTiles(w->objTiles);
    ReleaseObjPalette(w->objPalette);
    ReleaseObjTiles(w->menuTiles);
    for (u32 p = 0; p < 2; p++) {
        ReleaseObjTiles(w->charaTiles[p]);
        ReleaseObjPalette(w->charaPalettes[p]);
        ReleaseObjPalette(w->gaugePalettes[p]);
        ReleaseObjTiles(w->statsTiles[p]);
    }
    FreeTextSlots(w->messageSlots, SIO_OPTION_TEXT_SLOTS);
    FreeTextSlots(w->nameSlots[0], SIO_OPTION_NAME_SLOTS);
    FreeTextSlots(w->nameSlots[1], SIO_OPTION_NAME_SLOTS);
    FreeTextSlots(w->worldNameSlots, SIO_OPTION_WORLD_NAME_SLOTS);
}

// The per-language backdrops of BG0 and BG1.
static void LoadOptionBackdrops() {
    const u32 lang = SioArtLanguage(0);
    SioLoadBgTiles(0, SIO_ART_OPTION_BG0_TILES);
    SioLoadBgTiles(1, SIO_ART_OPTION_BG1_TILES);
    SioLoadBgPalette(0, SIO_ART_OPTION_BG_PALETTE);
    SioLoadBgMap(0, SIO_ART_OPTION_BG0_MAP, lang);
    SioLoadBgMap(1, SIO_ART_OPTION_BG1_MAP, lang);
}

// Distance from the centre: one below gives -1, two above gives 2. The centre and values outside
// the range give 0, so the colours stay at their base.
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
    // One byte longer than a name and zero-filled, so a name that uses all SIO_DECK_NAME_SIZE
    // bytes still ends in a zero.
    u8 text[SIO_DECK_NAME_SIZE + 1] = {};
    memcpy(text, name, SIO_DECK_NAME_SIZE);
    w->nameSlotCount[player] = LoadTextSlots(text, w->nameSlots[player]);
}

static void PlayWorldBgm(const SioBtlOptionWork* w) {
    s32 entry = w->worldEntry;
    if (entry >= 1 && entry <= SIO_WORLD_COUNT) m4aSongNumStart(gSioWorldSongs[entry]);
}

static s8 WorldEntryOf(s8 cursor) {
    // The cursor is a 1-based place in the list of worlds on offer, the result an index into
    // gSioWorldEntries. A cursor past the count, or past the array, gives entry 1.
    return cursor >= 1 && cursor <= gSioWorldCount && cursor < SIO_WORLD_LIST_SIZE ? gSioWorldList[cursor] : 1;
}

// ---- The common steps ---------------------------------------------------------

// Each frame a ready is seen its label is copied; the first time the
// character turns to its ready animation and tiles.
static void MarkReady(SioBtlOptionWork* w, u32 player) {
    CopyReadyLabel(player, true);
    s8* flag = player ? &w->player2Ready : &w->player1Ready;
    if (*flag) return;
    *flag = 1;
    SetCharaReady(w, player, true);
    SioTrace("player %u ready", unsigned(player + 1));
}

static void CheckReady(SioBtlOptionWork* w) {
    if (gSioDebugMode) {
        if (gSioDebugReady[0] == 1) MarkReady(w, 0);
        if (gSioDebugReady[1] == 1) MarkReady(w, 1);
        return;
    }
    // Each player's ready word is looked for in that player's own slot; player 2's word in slot 0
    // marks nobody.
    if (RecvWord(1, 0) == SIO_CMD_BTL_PLAYER1_READY) MarkReady(w, 0);
    if (RecvWord(1, 1) == SIO_CMD_BTL_PLAYER2_READY) MarkReady(w, 1);
}

// A received handicap byte outside 16-191 (handicap 1-11) is ignored.
static void SyncHandicaps(SioBtlOptionWork* w) {
    // Word 2 is shared: bits 0-3 carry a world request, 4-7 the handicap and 12-15 the number of a
    // deck name part. A writer must replace just its own bits; handicap 7 becomes 0x70 here.
    gSioCommandSend[2] = u16((gSioCommandSend[2] & ~0xF0u) | ((w->handicap & 0xF) << 4));
    for (u32 p = 0; p < 2; p++) {
        u16 low = RecvWord(2, p) & 0xFF;
        // A received 0x70 is 112 and gives 112 >> 4 = 7. The global copy lets the value survive a
        // visit to the deck menu.
        if (low < 16 || low > 191) continue;
        w->handicaps[p] = s8(low >> 4);
        gSioHandicaps[p] = u8(low >> 4);
    }
    RecolourGauges(w);
}

static void StartWorldChange(SioBtlOptionWork* w, s8 cursor) {
    gSioPrevWorldCursor = gSioWorldCursor;
    gSioWorldCursor = cursor;
    // The change can interrupt different states, so the one to resume is kept before SetState
    // replaces it.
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
    // 0 means no request and values from 13 are refused. With a = 3 and b = 5 both units choose 5;
    // with b = 0 the single request 3 wins.
    if ((a || b) && a < 13 && b < 13 && w->state != SIO_BTL_OPTION_STATE_CHANGE_WORLD)
        StartWorldChange(w, s8(a > b ? a : b));
}

static void SyncDeckNames(SioBtlOptionWork* w) {
    s32 k = gSioDeckNameChunk;
    if (k < 1 || k > SIO_DECK_NAME_CHUNKS) k = 1;
    const u8* name = GetActiveDeck()->name;
    gSioCommandSend[2] = u16((gSioCommandSend[2] & 0x0FFF) | (k << 12));
    // Parts count from 1 and carry two bytes, low byte first: part 1 holds bytes 0 and 1, part 2
    // bytes 2 and 3. One part goes out per call, and after the last the sending starts over.
    gSioCommandSend[3] = u16(name[2 * k - 2] | (name[2 * k - 1] << 8));
    gSioDeckNameChunk = s8(k == SIO_DECK_NAME_CHUNKS ? 1 : k + 1);
    for (u32 p = 0; p < 2; p++) {
        u32 chunk = RecvWord(2, p) >> 12;
        // Part 0 would write at offset -2, so numbers outside the range are dropped before they
        // are used as an index.
        if (chunk < 1 || chunk > SIO_DECK_NAME_CHUNKS) continue;
        u16 bytes = RecvWord(3, p);
        gSioDeckNameRecvBuf[p][2 * chunk - 2] = u8(bytes);
        gSioDeckNameRecvBuf[p][2 * chunk - 1] = u8(bytes >> 8);
        if (chunk != SIO_DECK_NAME_CHUNKS) continue;
        memcpy(gSioDeckNameRecv[p], gSioDeckNameRecvBuf[p], SIO_DECK_NAME_SIZE);
        // The name is compared once per round, after its last part; an unchanged one is not laid
        // out again.
        if (memcmp(gSioDeckNames[p], gSioDeckNameRecv[p], SIO_DECK_NAME_SIZE) == 0) continue;
        memcpy(gSioDeckNames[p], gSioDeckNameRecv[p], SIO_DECK_NAME_SIZE);
        // The deck menu calls in without a work: the name is stored, and SioBtlOptionInit lays it
        // out when the screen returns.
        if (w) LayoutDeckName(w, p, gSioDeckNames[p]);
    }
}

static void CommonSteps(SioBtlOptionWork* w) {
    CheckReady(w);
    // No frames are received in loopback, so just the gauge colours need updating; the handicaps
    // were changed directly by HandicapStep.
    if (gSioDebugMode) {
        RecolourGauges(w);
        return;
    }
    SyncHandicaps(w);
    CheckWorldRequest(w);
    SyncDeckNames(w);
}

// The deck menu keeps the partner's settings arriving.
void SioBtlOptionRecvSettings() {
    // Same tests as SyncHandicaps and CheckWorldRequest, but the results go to the globals alone,
    // as the exit function has freed the option work. The screen reads them when it starts again,
    // so the world changes without a fade.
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
    // L wins when both are pressed. On a link the request goes into bits 0-3, and the cursor
    // itself stays put until CheckWorldRequest reads it back.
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
    if (trg & A_BUTTON)
        word |= SIO_CMD_BTL_OPEN_MENU;
    else if (trg & B_BUTTON)
        word |= SIO_CMD_BTL_LEAVE;
    // The low four bits, 5, tell the partner that this unit is idle; a request is added above them
    // in the same word.
    gSioCommandSend[1] = word;
    WorldKeys(w, trg);
    if (gSioDebugMode) {
        if (trg & A_BUTTON) OpenMenu(w);
        return;
    }
    u16 p1 = RecvWord(1, 0), p2 = RecvWord(1, 1);
    bool leave = (p1 & 0xFFF0) == SIO_CMD_BTL_LEAVE || (p2 & 0xFFF0) == SIO_CMD_BTL_LEAVE;
    // Leaving needs both units idle: one with its menu open sends 6 in the low bits, so the test
    // fails. leaveDelay also blocks it shortly after a menu request or a cancelled confirmation.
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
        // Both units start the delay from the same received word, but only the one that asked
        // opens its menu.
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
    // In loopback WorldKeys may just have switched to CHANGE_WORLD. Acting on A or B now would
    // overwrite that state, so the rest of the step is skipped.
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
            // The deck menu replaces this screen. Entering again with argument 1 opens the menu on
            // this item.
            case SIO_BTL_OPTION_MENU_REVIEW_DECKS: ModeRequest(&gModeDeck, 0); break;
            default:
                // sendReady lets SioBtlOptionStep keep sending the ready word while another state,
                // such as a world change, is running.
                w->sendReady = 1;
                if (gSioDebugMode) gSioDebugReady[0] = 1;
                w->menuOpen = 0;
                SetMessage(w, &CartridgeText(gSioBtlWaitingTextByLanguage));
                SetState(w, SIO_BTL_OPTION_STATE_WAIT_READY);
                break;
        }
    }
}

static void StepHandicap(s8* h, s32 delta, u8* store) {
    s32 v = *h + delta;
    // At either end of the range the value stays and the buzzer sounds. A new value goes to the
    // work and to the global that outlives it.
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
        // Only the own value changes here; its gauge follows when SyncHandicaps receives the
        // handicap back from the link.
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

// The world backdrop fades out, the new one loads and fades in.
static void ChangeWorldStep(SioBtlOptionWork* w) {
    switch (w->worldChangeState) {
        case SIO_WORLD_CHANGE_STATE_FADE_OUT:
            // Every second call steps the level: with the timer at 0, 2, 4 and 6 it becomes 8, 16,
            // 24 and 32, so the fade takes 7 calls. worldEntry still names the old world, whose
            // colours are being darkened.
            if ((w->timer++ & 1) == 0) {
                w->fadeLevel = s16(w->fadeLevel + SIO_OPTION_WORLD_FADE_STEP);
                LoadWorldPalette(WorldEntry(w->worldEntry), w->fadeLevel);
            }
            if (w->fadeLevel >= SIO_OPTION_WORLD_FADE_MAX) w->worldChangeState = SIO_WORLD_CHANGE_STATE_LOAD_MAP;
            break;
        case SIO_WORLD_CHANGE_STATE_LOAD_MAP: {
            const SioWorldEntry& next = WorldEntry(WorldEntryOf(gSioWorldCursor));
            // The new palette is loaded black first, so the swap of map and tiles is not seen.
            LoadWorldPalette(next, SIO_OPTION_WORLD_FADE_MAX);
            LoadWorldMap(next);
            w->worldChangeState = SIO_WORLD_CHANGE_STATE_LOAD_TILES;
            break;
        }
        case SIO_WORLD_CHANGE_STATE_LOAD_TILES:
            // The shown entry changes only now, when the fade-out no longer needs the old one; the
            // name, the fade-in and the music read it from here on.
            w->worldEntry = WorldEntryOf(gSioWorldCursor);
            LoadWorldRestTiles(WorldEntry(w->worldEntry));
            LoadWorldName(w, WorldEntry(w->worldEntry));
            w->timer = 0;
            w->worldChangeState = SIO_WORLD_CHANGE_STATE_FADE_IN;
            break;
        case SIO_WORLD_CHANGE_STATE_FADE_IN:
            if ((w->timer++ & 1) == 0) {
                w->fadeLevel = s16(w->fadeLevel - SIO_OPTION_WORLD_FADE_STEP);
                LoadWorldPalette(WorldEntry(w->worldEntry), w->fadeLevel);
            }
            if (w->fadeLevel <= 0) {
                w->fadeLevel = 0;
                PlayWorldBgm(w);
                w->worldChangeState = SIO_WORLD_CHANGE_STATE_DONE;
            }
            break;
        default: SetState(w, s8(w->returnState)); break;
    }
}

static void ClearReady(SioBtlOptionWork* w) {
    // Both flags have to be cleared, or MarkReady would take the next ready as already shown and
    // leave the character idle.
    w->player1Ready = w->player2Ready = 0;
    w->sendReady = 0;
    gSioDebugReady[0] = gSioDebugReady[1] = 0;
}

// Both labels back to their not-ready art, both characters idle.
void SioBtlOptionCancelReady(SioBtlOptionWork* w) {
    for (u32 p = 0; p < 2; p++) {
        CopyReadyLabel(p, false);
        SetCharaReady(w, p, false);
    }
    ClearReady(w);
}

static void WaitReadyStep(SioBtlOptionWork* w) {
    if (!gSioDebugMode)
        gSioCommandSend[1] = gSioPlayerId == 0 ? SIO_CMD_BTL_PLAYER1_READY : SIO_CMD_BTL_PLAYER2_READY;
    else if (GetKeysPressed() & A_BUTTON)
        gSioDebugReady[1] = 1;
    // The flags are set by CheckReady after this function has run, so the second ready is acted on
    // in the next step at the earliest.
    if (!(w->player1Ready && w->player2Ready)) return;
    SetMessage(w, &CartridgeText(gSioBtlReadyTextByLanguage));
    SetState(w, SIO_BTL_OPTION_STATE_CONFIRM);
}

static void ConfirmStep(SioBtlOptionWork* w) {
    u16 trg = GetKeysPressed();
    bool confirm, cancel;
    if (gSioDebugMode) {
        confirm = trg & A_BUTTON;
        cancel = trg & B_BUTTON;
    } else {
        if (trg & A_BUTTON)
            gSioCommandSend[1] = SIO_CMD_BTL_CONFIRM;
        else if (trg & B_BUTTON)
            gSioCommandSend[1] = SIO_CMD_BTL_CANCEL;
        // One player's word is enough, and both units test the same received pair, so they decide
        // alike. When a confirm and a cancel arrive together, confirm wins.
        confirm = RecvWord(1, 0) == SIO_CMD_BTL_CONFIRM || RecvWord(1, 1) == SIO_CMD_BTL_CONFIRM;
        cancel = RecvWord(1, 0) == SIO_CMD_BTL_CANCEL || RecvWord(1, 1) == SIO_CMD_BTL_CANCEL;
    }
    if (confirm) {
        PlaySe(SIO_SE_CONNECTED);
        SetMessage(w, &CartridgeText(gSioBtlSendingDeckTextByLanguage));
        SioTrace("confirmed");
        SetState(w, SIO_BTL_OPTION_STATE_START_DECK_EXCHANGE);
    } else if (cancel) {
        w->leaveDelay = SIO_OPTION_LEAVE_DELAY;
        PlaySe(SIO_SE_CANCEL);
        SetMessage(w, nullptr);
        SioBtlOptionCancelReady(w);
        SioTrace("cancelled");
        SetState(w, SIO_BTL_OPTION_STATE_IDLE);
    }
}

void SioApplyBattleSettings(const SioBtlOptionWork* w) {
    const SioWorldEntry& entry = gSioWorldEntries[w->worldEntry >= 1 && w->worldEntry <= 12 ? w->worldEntry : 1];
    // The world is overwritten two lines down; the result screen puts this copy back.
    gSioSavedWorld = gGameState.world;
    gGameState.battleStage = entry.world;
    gGameState.world = entry.world;
    auto ap = [](s8 h) { return gSioHandicapAp[h >= 0 && h < 12 ? h : SIO_HANDICAP_CENTRE]; };
    // The handicap's AP is added in place, so a second call for the same summaries would add it
    // again. Each side uses its own handicap: on unit 0, handicaps[0] goes to the sent data and
    // handicaps[1] to the received.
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

// Counts one frame per call: After(w, 10) turns true on the 10th call and stays true until
// SetState clears the timer.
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
                // One past START_BATTLE matches no case, so the battle is requested once.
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
            // The timer holds at 21 and the sync word is then sent on each call. The state ends
            // when one received frame has the word from both players, so both units count the last
            // delay from the same frame.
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
        default: break;
    }
}

void SioBtlOptionInit(SioBtlOptionWork* w, s32 arg) {
    // Clears the whole work, so the caller loads the text palette after this call; loaded earlier,
    // its pointer would be lost.
    memset(w, 0, sizeof *w);
    SetBgMode1();
    // BG0 and BG1 over the world's colours; the world a 512x512 affine layer.
    SetupBg(0, 0, 7, SIO_OPTION_BG_PALETTE_BANK);
    SetupBg(1, 1, 15, SIO_OPTION_BG_PALETTE_BANK + 1);
    SetupBg(2, 2, 30, 0);
    SetBgSize(2, 0x8000);
    SetBgAffine(2, 0, 256, 256, 120 << 8, 80 << 8);  // the map's corner at the screen's
    w->modeArg = u16(arg);
    w->worldEntry = WorldEntryOf(gSioWorldCursor);
    w->state = SIO_BTL_OPTION_STATE_LOAD_BG;
    InitTextSlots(w->messageSlots, SIO_OPTION_TEXT_SLOTS);
    InitTextSlots(w->nameSlots[0], SIO_OPTION_NAME_SLOTS);
    InitTextSlots(w->nameSlots[1], SIO_OPTION_NAME_SLOTS);
    InitTextSlots(w->worldNameSlots, SIO_OPTION_WORLD_NAME_SLOTS);
    static const u8 kDeckI[SIO_DECK_NAME_SIZE] = "Deck I";
    static const u8 kDeckII[SIO_DECK_NAME_SIZE] = "Deck II";
    LayoutDeckName(w, 0, gSioDebugMode ? kDeckI : gSioDeckNames[0]);
    LayoutDeckName(w, 1, gSioDebugMode ? kDeckII : gSioDeckNames[1]);
}

void SioBtlOptionStep(SioBtlOptionWork* w) {
    w->frameCount++;
    // The loading states return before the common steps, so no received request can start a world
    // change while the screen is half built.
    switch (w->state) {
        case SIO_BTL_OPTION_STATE_LOAD_BG:
            LoadOptionBackdrops();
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
            // Handicaps come from the globals, so those set before a visit to the deck menu, or
            // received during it, are kept.
            w->handicaps[0] = s8(gSioHandicaps[0]);
            w->handicaps[1] = s8(gSioHandicaps[1]);
            w->handicap = w->handicaps[Own()];
            // Sprites first: the gauge palettes and digit tiles written by the next two calls are
            // allocated here.
            LoadOptionSprites(w);
            RecolourGauges(w);
            SioBtlOptionDrawStats(w);
            SetState(w, SIO_BTL_OPTION_STATE_LOAD_WORLD);
            return;
        case SIO_BTL_OPTION_STATE_LOAD_WORLD:
            LoadWorldPalette(WorldEntry(w->worldEntry), 0);
            LoadWorldMap(WorldEntry(w->worldEntry));
            LoadWorldName(w, WorldEntry(w->worldEntry));
            SetState(w, SIO_BTL_OPTION_STATE_FADE_IN);
            return;
        case SIO_BTL_OPTION_STATE_FADE_IN:
            // Timer 0 marks the first call of this state, so the fade, the remaining tiles and the
            // layers are started once.
            if (w->timer == 0) {
                FadeStartIn(FADE_MODE_BLACK, SIO_FADE_FRAMES);
                LoadWorldRestTiles(WorldEntry(w->worldEntry));
                for (s32 bg = 0; bg < 3; bg++) EnableBg(bg);
            }
            if (!After(w, SIO_FADE_FRAMES)) return;
            PlayWorldBgm(w);
            SetState(w, SIO_BTL_OPTION_STATE_WAIT_START);
            return;
        case SIO_BTL_OPTION_STATE_WAIT_START:
            // The break, unlike the returns above, lets the common steps run during the wait.
            if (!After(w, SIO_STEP_DELAY)) break;
            SetState(w, w->modeArg == 1 ? SIO_BTL_OPTION_STATE_MENU : SIO_BTL_OPTION_STATE_IDLE);
            break;
        case SIO_BTL_OPTION_STATE_IDLE: IdleStep(w); break;
        case SIO_BTL_OPTION_STATE_MENU: MenuStep(w); break;
        case SIO_BTL_OPTION_STATE_SET_HANDICAP: HandicapStep(w); break;
        case SIO_BTL_OPTION_STATE_CHANGE_WORLD: ChangeWorldStep(w); break;
        case SIO_BTL_OPTION_STATE_WAIT_READY: WaitReadyStep(w); break;
        case SIO_BTL_OPTION_STATE_CONFIRM: ConfirmStep(w); break;
        // The exchange states return before the common steps, since the link carries no command
        // words while the decks cross.
        default: ExchangeSteps(w); return;
    }
    // Overrides whatever the state wrote to word 1, so the partner keeps seeing ready. CONFIRM is
    // left out because confirm and cancel use the same word.
    if (w->sendReady && w->state != SIO_BTL_OPTION_STATE_CONFIRM && !gSioDebugMode)
        gSioCommandSend[1] = gSioPlayerId == 0 ? SIO_CMD_BTL_PLAYER1_READY : SIO_CMD_BTL_PLAYER2_READY;
    CommonSteps(w);
    if (w->leaveDelay > 0) w->leaveDelay--;
}

static void DrawObj(s16 x, s16 y, SioOptionFrame frame, ObjTiles* tiles, ObjPalette* palette, u16 priority) {
    DrawSprite(x, y, SioArtFrame(SIO_ART_OPTION_OBJ_FRAMES, 0, frame), tiles, palette, nullptr, 0x0400, priority);
}

void SioBtlOptionDraw(SioBtlOptionWork* w) {
    for (u32 p = 0; p < 2; p++)
        DrawSprite(p ? 180 : 60, 88, AnimUpdate(&w->charaAnims[p]), w->charaTiles[p], w->charaPalettes[p], nullptr,
                   0x0400, 70);
    s32 nameWidth = GetTextSlotsMaxLineWidth(w->worldNameSlots, w->worldNameSlotCount);
    DrawTextSlots(s16(162 - nameWidth / 2), 4, w->worldNameSlots, w->palette, 50, w->worldNameSlotCount);
    DrawTextSlots(16, 144, w->nameSlots[0], w->palette, 50, w->nameSlotCount[0]);
    DrawTextSlots(136, 144, w->nameSlots[1], w->palette, 50, w->nameSlotCount[1]);
    // 0 to 3 pixels, one more each 8 frames, moving the arrows apart; frameCount 24 gives 3 and 32
    // gives 0 again.
    const s16 bob = s16((w->frameCount / 8) % 4);
    DrawObj(s16(88 - bob), 2, SIO_OPTION_FRAME_LEFT_ARROW, w->objTiles, w->objPalette, 60);
    DrawObj(s16(224 + bob), 2, SIO_OPTION_FRAME_RIGHT_ARROW, w->objTiles, w->objPalette, 60);
    if (w->menuOpen) {
        DrawSprite(72, 38, SioArtFrame(SIO_ART_OPTION_MENU_FRAME, 0, 0), w->menuTiles, w->objPalette, nullptr, 0x0400,
                   45);
        ApproachValueHalf(&w->cursorY, SIO_OPTION_CURSOR_Y(w->cursor));
        if (w->cursorVisible)
            DrawObj(64, s16(w->cursorY / 256), SIO_OPTION_FRAME_CURSOR, w->objTiles, w->objPalette, 40);
    }
    if (w->messageVisible) {
        DrawObj(120, 131, SIO_OPTION_FRAME_MESSAGE_WINDOW, w->objTiles, w->objPalette, 55);
        s32 width = GetTextSlotsMaxLineWidth(w->messageSlots, w->messageSlotCount);
        bool twoLines = false;
        // A slot without tiles is taken as a line break, and two lines start 5 pixels higher, at
        // 119 instead of 124.
        for (u8 i = 0; i < w->messageSlotCount; i++) twoLines |= w->messageSlots[i].tiles == nullptr;
        DrawTextSlots(s16(120 - width / 2), twoLines ? 119 : 124, w->messageSlots, w->palette, 50, w->messageSlotCount);
    }
    DrawObj(32, 24, SIO_OPTION_FRAME_GAUGE, w->objTiles, w->gaugePalettes[0], 65);
    DrawObj(132, 24, SIO_OPTION_FRAME_GAUGE, w->objTiles, w->gaugePalettes[1], 65);
    if (w->handicapMarkerVisible) {
        // The handicap indexes the marker table, so a value outside 0-11 takes the centre
        // position.
        const s32 h = w->handicap >= 0 && w->handicap < 12 ? w->handicap : SIO_HANDICAP_CENTRE;
        DrawObj(s16(101 * s32(Own()) + gSioHandicapMarkerX[h] + 44), s16(21 + ((w->frameCount >> 4) & 1)),
                SIO_OPTION_FRAME_MARKER, w->objTiles, w->objPalette, 62);
    }
    for (u32 p = 0; p < 2; p++)
        DrawObj(SIO_STATS_PANEL_X(p), SIO_STATS_PANEL_Y, SIO_OPTION_FRAME_STATS, w->statsTiles[p], w->objPalette, 65);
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
    w->palette = LoadTextPalette(TEXT_PALETTE_WHITE);
}

static void mode_sio_btl_option_1() {
    SioBtlOptionWork* w = sSioBtlOptionWork;
    if (!w) return;
    SioBtlOptionStep(w);
    SioBtlOptionDraw(w);
}

static void mode_sio_btl_option_2() {
    SioBtlOptionWork* w = sSioBtlOptionWork;
    if (!w) return;
    SioBtlOptionRelease(w);
    EwramFree(w);
    sSioBtlOptionWork = nullptr;
}

const Mode gModeSioBtlOption = {"mode_sio_btl_option", mode_sio_btl_option_0, mode_sio_btl_option_1,
                                mode_sio_btl_option_2};
