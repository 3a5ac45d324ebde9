// World select: the carousel of available worlds, its turns, the name
// banner, the first visit's tutorial and the confirm actions.
#include "brm/brm_state.h"
#include "menu/mode_worldselect.h"

#include <cstring>

#include "bg.h"
#include "bg_anim.h"
#include "btl_effect_defs.h"
#include "card/map_card.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "map/map_story.h"
#include "mode_table.h"
#include "msg/msgwin.h"
#include "pallet.h"
#include "port/port.h"
#include "port/present_hooks.h"
#include "sprite.h"
#include "story_trace.h"
#include "taskpool.h"
#include "vtrans.h"
#include "worldselect_art.h"

#define SONG_TURN 205
#define SONG_START 206
#define SONG_BACK 104
// Bar and title positions are in 1/256 pixel and WorldselectDraw divides them by 256, so
// BAR_BOTTOM_IN puts the lower bar at y 152 and BAR_BOTTOM_OUT at y 168.
#define BAR_TOP_IN 0
#define BAR_BOTTOM_IN (152 * 256)
#define BAR_TOP_OUT (-8 * 256)
#define BAR_BOTTOM_OUT (168 * 256)
#define TITLE_OUT (-128 * 256)
#define NAME_STRIP_ROW_BYTES 576
#define NAME_STRIP_TILES 18

// The rest of the file passes rows of this table, not world numbers, and the two part at the end:
// bit 0x0400 belongs to world 13, while 0x0800 and 0x1000 belong to worlds 11 and 12. An event id
// of -1 means no event.
static const WorldselectWorldDef sWorldselectWorldDefs[WORLDSELECT_WORLD_COUNT] = {
    {0x0001, 1, 107, -1, 8192},   {0x0002, 2, 101, -1, 12288},  {0x0004, 3, 120, -1, 6144},
    {0x0008, 4, 94, -1, 0},       {0x0010, 5, 74, -1, 10240},   {0x0020, 6, 87, -1, 14336},
    {0x0040, 7, 115, -1, 16384},  {0x0080, 8, 127, 149, 20480}, {0x0100, 9, 53, 175, 2048},
    {0x0200, 10, 1, -1, 4096},    {0x0800, 11, 44, 184, 22528}, {0x1000, 12, 61, 190, 24576},
    {0x0400, 13, 132, -1, 18432},
};

const WorldselectWorldDef& WorldselectWorldDefOf(u32 row) {
    return sWorldselectWorldDefs[row < WORLDSELECT_WORLD_COUNT ? row : 0];
}

// Table rows of the available worlds, in table order; a slot's listIndex points into this list.
static s16 sWorldselectWorlds[14];
static s16 sWorldselectWorldCount;
static s16 sWorldselectSlotCount;
// Slot at the front, or the one turning towards it; SlotRow gives its table row.
static s16 sWorldselectCursor;
static u8 sWorldselectRotation;
static u8 sWorldselectStep;
static s16 sWorldselectTimer;
static u8 sWorldselectFirstVisit;
static s16 sWorldselectTutorialStep;
static u8 sWorldselectCancelled;
static u8 sWorldselectBgAnimActive;
static u8 sWorldselectNameMode;
// Tiles of the name shown on each side of its centre, 0 to 9.
static s16 sWorldselectNameWidth;
static s16 sWorldselectNameWorld;
static u8* sWorldselectNameBuffer;
static s32 sWorldselectFrameY[2];
static s32 sWorldselectTitleX;
static u8 sWorldselectBobPhase;
static s16 sWorldselectPaletteTimer;
static u16 sWorldselectPaletteFrame;
static TaskPool sWorldselectTaskPool;
static ObjTiles* sWorldselectCardTiles[2];
static ObjPalette* sWorldselectCardPalettes[2];
static ObjPalette* sWorldselectOverlayPalette;
static ObjTiles* sWorldselectTitleTiles;
static ObjTiles* sWorldselectFrameTiles;
// A loaded slot owns its tiles and palette until ReleaseSlot. Angles take 256 steps to a full
// circle, and 128 is the front.
static WorldselectSlot sWorldselectSlots[WORLDSELECT_MAX_SLOTS];

const Mode gModeWorldselect = {"mode_worldselect", mode_worldselect_0, mode_worldselect_1, mode_worldselect_2};

static const void* Rom(u32 addr) { return GBA_PTR(const void, addr); }
static const u16* RomFrame(u32 addr) { return GBA_PTR(const u16, addr); }
static u32 Language() { return gLanguage < 5 ? gLanguage : 0; }
static s32 Sin(u32 a) { return gSineTable[a & 0xFF]; }
// Cosine is the sine 64 steps on, so the table must reach index 319 (255 + 64).
static s32 Cos(u32 a) { return gSineTable[(a & 0xFF) + 64]; }
// The palette, tile and frame loaders each ask this on their own, so all three have to run for a
// slot while the answer is the same; the alternative palette is 64 bytes instead of 32.
static bool AltArt(s16 row) { return row == WORLDSELECT_ALT_ROW && IsBrmAltImageActive(); }
static s16 SlotRow(s32 slot) { return sWorldselectWorlds[sWorldselectSlots[slot].listIndex]; }
// Keeps slot and list indices in range for a step below zero: Mod(-2, 5) is 3, where plain % would
// give -2.
static s32 Mod(s32 v, s32 n) { return n > 0 ? ((v % n) + n) % n : 0; }

void WorldselectLoadSlotPalette(s16 row, s32 slot) {
    sWorldselectSlots[slot].palette = AltArt(row) ? LoadObjPalette(Rom(WORLDSELECT_ALT_PALETTE), 64)
                                                  : LoadObjPalette(Rom(WorldselectWorldArt(u32(row)).palette), 32);
}

void WorldselectLoadSlotTiles(s16 row, s32 slot) {
    u32 src = AltArt(row) ? WORLDSELECT_ALT_TILES : WorldselectWorldArt(u32(row)).tiles;
    sWorldselectSlots[slot].tiles = LoadObjTiles(Rom(src), WORLDSELECT_WORLD_TILES_SIZE);
}

void WorldselectSetSlotGfx(s16 row, s32 slot) {
    sWorldselectSlots[slot].gfx = RomFrame(AltArt(row) ? WORLDSELECT_ALT_FRAME : WorldselectWorldArt(u32(row)).gfx);
}

// Needs the slot's listIndex set first, and overwrites the slot's handles without releasing them.
static void LoadSlot(s32 slot) {
    s16 row = SlotRow(slot);
    WorldselectLoadSlotPalette(row, slot);
    WorldselectLoadSlotTiles(row, slot);
    WorldselectSetSlotGfx(row, slot);
}

static void ReleaseSlot(s32 slot) {
    WorldselectSlot& s = sWorldselectSlots[slot];
    ReleaseObjGfx(&s.tiles, &s.palette);
}

void WorldselectSetBgMode0() {
    SetBgMode0();
    SetupBg(0, 0, 28, 0);
    SetupBg(1, 0, 29, 0);
    SetupBg(2, 1, 30, 14);
    SetBgPriority(0, 3);
    SetBgPriority(1, 1);
    SetBgPriority(2, 0);
}

void WorldselectSetBgMode1() {
    SetBgMode1();
    SetupBg(2, 1, 30, 10);
    SetBgPriority(0, 3);
    SetBgPriority(1, 0);
    SetBgPriority(2, 2);
    // BG2 becomes the first blend target and BG0 and BG1 the second, both at full weight, so the
    // animation on BG2 adds its colours to the layer below.
    gBldCnt = 0x344;
    gBldAlpha = 0x1010;
}

// Needs the mode 1 set-up, which both callers make first. The flag lets WorldselectDraw advance
// the animation, so it is set only once one has been started.
static void StartIdleAnim() {
    BgAnimInit(2, 0x8000, 128);
    BgAnimStart(&gBgAnimDefWorldSelect, 120, 110);
    BgAnimSetLoopStartFrame(0);
    sWorldselectBgAnimActive = 1;
}

static void LoadGlowAndBarMaps() {
    LoadBgMap(0, Rom(WORLDSELECT_GLOW_MAP), WORLDSELECT_MAP_SIZE);
    LoadBgMap(1, Rom(WORLDSELECT_BAR_MAP(Language())), WORLDSELECT_MAP_SIZE);
}

// Each seventh call copies the next of 30 palettes over the last 32 of the 96 palette bytes loaded
// on entry, so a full cycle takes 210 calls.
void WorldselectCyclePalette() {
    if (++sWorldselectPaletteTimer < 7) return;
    sWorldselectPaletteTimer = 0;
    sWorldselectPaletteFrame = u16((sWorldselectPaletteFrame + 1) % 30);
    LoadPalette(Rom(WORLDSELECT_PALETTE_CYCLE + 32u * sWorldselectPaletteFrame), GBA_PTR(void, BG_PLTT + 0x40), 32);
}

// Enters the mode: lists the available worlds, fills the slots, loads the art and leaves the first
// step ready to run. With no world available it asks for the map mode and returns before any art
// is loaded; the slot count of 0 then makes mode_worldselect_1 skip its steps and drawing, and
// mode_worldselect_2 skip destroying a task pool that was not initialised.
void mode_worldselect_0(s32 arg) {
    PortLog("mode: %s arg %d", gModeWorldselect.name, int(arg));
    PortSideStyle(SIDE_STYLE_BANDS);
    SpriteReset();
    sWorldselectFirstVisit = !(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_WORLDSELECT);
    sWorldselectCancelled = 0;
    sWorldselectBgAnimActive = 0;
    FadeStartIn(2, 16);
    if (sWorldselectFirstVisit) {
        WorldselectSetBgMode0();
    } else {
        WorldselectSetBgMode1();
    }
    sWorldselectCursor = 0;
    sWorldselectRotation = WORLDSELECT_ROTATION_NONE;
    sWorldselectWorldCount = 0;
    u16 listed = 0;
    for (s16 row = 0; row < WORLDSELECT_WORLD_COUNT; row++) {
        if (gGameState.availableWorlds & sWorldselectWorldDefs[row].worldBit) {
            sWorldselectWorlds[sWorldselectWorldCount++] = row;
            listed |= sWorldselectWorldDefs[row].worldBit;
        }
    }
    if (gGameState.availableWorlds & ~listed)
        PortLog("worldselect: world bits 0x%04X have no world, ignored",
                unsigned(gGameState.availableWorlds & ~listed));
    s16 n = sWorldselectWorldCount < WORLDSELECT_MAX_SLOTS ? sWorldselectWorldCount : WORLDSELECT_MAX_SLOTS;
    sWorldselectSlotCount = n;
    // Cleared ahead of the early return below, because mode_worldselect_2 goes through every slot
    // and reads the name buffer pointer even when no world was found.
    memset(sWorldselectSlots, 0, sizeof sWorldselectSlots);
    sWorldselectTaskPool = TaskPool{};
    sWorldselectNameBuffer = nullptr;
    if (n == 0) {
        PortLog("worldselect: no world available, back to the field");
        sWorldselectStep = WORLDSELECT_STEP_DONE;
        RequestMapMode();
        return;
    }
    for (s16 k = 0; k < n; k++) {
        WorldselectSlot& s = sWorldselectSlots[k];
        // The last slot stands one step back from slot 0, so with three or more slots it takes the
        // list's last world: ten worlds in five slots give list indices 0, 1, 2, 3, 9. StartTurn
        // reloads slot 3 before it comes next to the front.
        s.listIndex = (k == n - 1 && n >= 3) ? s16(sWorldselectWorldCount - 1) : k;
        // Spaces the slots evenly with slot 0 in front. Five slots are 256 / 5 = 51 apart, so the
        // angles wrap in a byte to 128, 179, 230, 25 and 76.
        s.angle = u8(k * (256 / n) + 128);
        LoadSlot(k);
    }
    sWorldselectNameMode = WORLDSELECT_NAME_MODE_SHOW;
    sWorldselectNameWidth = 0;
    sWorldselectNameWorld = SlotRow(0);
    sWorldselectNameBuffer = static_cast<u8*>(EwramAlloc(WORLDSELECT_NAME_BUFFER_SIZE));
    sWorldselectPaletteTimer = 0;
    sWorldselectPaletteFrame = 0;
    sWorldselectStep = WORLDSELECT_STEP_BARS_IN;
    sWorldselectTimer = 16;
    sWorldselectFrameY[0] = BAR_TOP_OUT;
    sWorldselectFrameY[1] = BAR_BOTTOM_OUT;
    sWorldselectTitleX = TITLE_OUT;
    sWorldselectBobPhase = 0;

    LoadPalette(Rom(WORLDSELECT_BG_PALETTES), GBA_PTR(void, BG_PLTT), 96);
    LoadBgTiles(0, Rom(WORLDSELECT_BG_TILES), WORLDSELECT_BG_TILES_SIZE);
    // Width 0 writes a blank name; the letters appear as WorldselectDraw widens it from the first
    // frame on.
    WorldselectDrawName(sWorldselectNameWorld, 0);
    LoadGlowAndBarMaps();
    if (!sWorldselectFirstVisit) StartIdleAnim();
    sWorldselectCardPalettes[0] = LoadObjPalette(Rom(WORLDSELECT_CARD_PALETTE), 32);
    sWorldselectCardTiles[0] = LoadObjTiles(Rom(WORLDSELECT_CARD_TILES), WORLDSELECT_CARD_TILES_SIZE);
    sWorldselectCardPalettes[1] = LoadObjPalette(Rom(WORLDSELECT_FLIP_PALETTE), 32);
    sWorldselectCardTiles[1] = LoadObjTiles(Rom(WORLDSELECT_FLIP_TILES), WORLDSELECT_FLIP_TILES_SIZE);
    sWorldselectOverlayPalette = LoadObjPalette(Rom(WORLDSELECT_OVERLAY_PALETTE), 32);
    sWorldselectTitleTiles = LoadObjTiles(Rom(WORLDSELECT_TITLE_TILES(Language())),
                                          kWorldselectTitleTileSizes[Language()]);
    sWorldselectFrameTiles = LoadObjTiles(Rom(WORLDSELECT_BAR_TILES), WORLDSELECT_BAR_TILES_SIZE);
    TaskPoolInit(&sWorldselectTaskPool, 1);
    EnableBg(0);
    EnableBg(1);
    if (sWorldselectFirstVisit)
        DisableBg(2);
    else
        EnableBg(2);
    EVT_TRACE("story: worldselect %d worlds, first visit %d", int(sWorldselectWorldCount), int(sWorldselectFirstVisit));
}

// Starts a turn by one slot. The slot half the ring away in the turn's direction is given the
// world that belongs there, so a few slots can serve a longer list. With five slots, ten worlds
// and the first world in front, a left turn reloads slot Mod(-2, 5) = 3 with list index Mod(-2,
// 10) = 8. That slot shows its back when the ring is at rest, so its picture is not on screen.
static void StartTurn(bool right, bool fromRest) {
    s16 n = sWorldselectSlotCount;
    s16 h = s16(n / 2);
    s16 front = sWorldselectSlots[sWorldselectCursor].listIndex;
    s32 slot = Mod(right ? sWorldselectCursor + h : sWorldselectCursor - h, n);
    // LoadSlot overwrites the handles, so the old tiles and palette must be given back first.
    ReleaseSlot(slot);
    sWorldselectSlots[slot].listIndex = s16(Mod(right ? front + h : front - h, sWorldselectWorldCount));
    LoadSlot(slot);
    // The cursor moves at the start of the turn, after the lines above have used the old one; from
    // here Rotate watches the angle of the arriving slot.
    sWorldselectCursor = s16(Mod(right ? sWorldselectCursor + 1 : sWorldselectCursor - 1, n));
    m4aSongNumStart(SONG_TURN);
    // Only a turn from rest hides the name. In a chained or reversed turn the hiding has already
    // begun, and the old name stays in use until Snap.
    if (fromRest) sWorldselectNameMode = WORLDSELECT_NAME_MODE_HIDE;
    sWorldselectRotation = right ? WORLDSELECT_ROTATION_RIGHT : WORLDSELECT_ROTATION_LEFT;
    EVT_TRACE("story: worldselect turn %s to world %d", right ? "right" : "left",
              int(sWorldselectWorldDefs[SlotRow(sWorldselectCursor)].world));
}

// Ends a turn by shifting the whole ring so that the front slot is at exactly 128; if it stopped
// at 127, every angle gains 1. The front angle is copied first because the loop changes it too.
// The name then grows from whatever width it had reached.
static void Snap() {
    u8 front = sWorldselectSlots[sWorldselectCursor].angle;
    for (s16 i = 0; i < sWorldselectSlotCount; i++)
        sWorldselectSlots[i].angle = u8(sWorldselectSlots[i].angle - front + 128);
    sWorldselectNameMode = WORLDSELECT_NAME_MODE_SHOW;
    sWorldselectNameWorld = SlotRow(sWorldselectCursor);
    sWorldselectRotation = WORLDSELECT_ROTATION_NONE;
}

// Moves the ring one frame. Holding the opposite direction reverses the turn at once, and that
// frame only changes the cursor without moving the ring.
static void Rotate(bool right) {
    u16 held = GetKeysHeld();
    u16 same = right ? DPAD_RIGHT : DPAD_LEFT;
    u16 other = right ? DPAD_LEFT : DPAD_RIGHT;
    if (held & other) {
        StartTurn(!right, false);
        return;
    }
    for (s16 i = 0; i < sWorldselectSlotCount; i++)
        sWorldselectSlots[i].angle = u8(sWorldselectSlots[i].angle + (right ? -2 : 2));
    u8 front = sWorldselectSlots[sWorldselectCursor].angle;
    // A right turn brings the next slot down to 128 and a left turn brings the previous one up to
    // it. With five slots, 179 falls by 2 for 26 frames to 127, and 76 rises for 26 frames to 128.
    // With two slots the arriving one starts at 0, and a right turn takes it to 254 and on down.
    if (right ? front > 128 : front < 128) return;
    // A held key chains into the next turn without Snap, so an overshoot of 1 is carried along
    // until the ring comes to rest.
    if (held & same)
        StartTurn(right, false);
    else
        Snap();
}

// A and B are not looked at while the ring turns, so a choice is made only with a slot resting at
// the front.
void WorldselectHandleInput() {
    if (sWorldselectRotation == WORLDSELECT_ROTATION_RIGHT) {
        Rotate(true);
        return;
    }
    if (sWorldselectRotation == WORLDSELECT_ROTATION_LEFT) {
        Rotate(false);
        return;
    }
    u16 pressed = GetKeysPressed();
    if (pressed & A_BUTTON) {
        BgAnimInit(2, 0x8000, 128);
        BgAnimStart(&gBgAnimDefWorldStart, 112, 126);
        // Brings the start animation one priority step forward from the idle one's 2, and the
        // added blend bit makes sprites a second target, so it also blends with sprites under it.
        SetBgPriority(2, 1);
        gBldCnt |= 0x1000;
        sWorldselectBgAnimActive = 1;
        m4aSongNumStart(SONG_START);
        sWorldselectCancelled = 0;
        sWorldselectStep = WORLDSELECT_STEP_START_ANIM;
        EVT_TRACE("story: worldselect chooses world %d", int(sWorldselectWorldDefs[SlotRow(sWorldselectCursor)].world));
        return;
    }
    // A first visit cannot be cancelled; a world has to be chosen.
    if ((pressed & B_BUTTON) && !sWorldselectFirstVisit) {
        m4aSongNumStart(SONG_BACK);
        LoadGlowAndBarMaps();
        sWorldselectCancelled = 1;
        sWorldselectTimer = 16;
        sWorldselectStep = WORLDSELECT_STEP_TITLE_OUT;
        EVT_TRACE("story: worldselect cancelled");
        return;
    }
    if (sWorldselectSlotCount < 2) return;
    // Reads held keys, not new presses, so a direction already down when the ring stops starts
    // another turn. Left wins when both are held.
    u16 held = GetKeysHeld();
    if (held & DPAD_LEFT)
        StartTurn(false, true);
    else if (held & DPAD_RIGHT)
        StartTurn(true, true);
}

// Commits the choice. The world's bit is cleared only here, so a cancelled visit leaves it
// available. With an event id of 0 or more the event mode is requested and the rest is skipped;
// otherwise the map card is added when GAME_FLAG_DORRAN is set, and the floor is entered directly.
static void Confirm() {
    const WorldselectWorldDef& def = sWorldselectWorldDefs[SlotRow(sWorldselectCursor)];
    gGameState.availableWorlds &= u16(~def.worldBit);
    SetFloorWorld(u8(def.world));
    bool dorran = gGameState.flags & GAME_FLAG_DORRAN;
    s16 event = dorran ? def.dorranEventId : def.eventId;
    sWorldselectStep = WORLDSELECT_STEP_DONE;
    if (event >= 0) {
        EVT_TRACE("story: worldselect world %d requests Event %d", int(def.world), int(event));
        RequestEventMode(u16(event));
        return;
    }
    if (dorran) AddMapCard(WORLDSELECT_MAP_CARD);
    EVT_TRACE("story: worldselect world %d enters the floor", int(def.world));
    EnterFloorWorld();
    RequestMapMode();
}

// Runs one frame of the current step. The way in is bars, title, the tutorial on a first visit,
// then selection. A choice plays the start animation before the title leaves, while a cancel goes
// straight to the title leaving; both then take the bars out and fade. After the fade a cancel
// returns to the map and a choice waits in ENTER_WORLD before Confirm.
static void RunStep() {
    switch (sWorldselectStep) {
        case WORLDSELECT_STEP_BARS_IN:
        case WORLDSELECT_STEP_BARS_OUT: {
            bool in = sWorldselectStep == WORLDSELECT_STEP_BARS_IN;
            // The timer is passed before it is decremented, so ApproachValue gets 16 down to 1 and
            // not 0.
            ApproachValue(&sWorldselectFrameY[0], in ? BAR_TOP_IN : BAR_TOP_OUT, sWorldselectTimer);
            ApproachValue(&sWorldselectFrameY[1], in ? BAR_BOTTOM_IN : BAR_BOTTOM_OUT, sWorldselectTimer);
            if (--sWorldselectTimer > 0) break;
            sWorldselectStep = in ? WORLDSELECT_STEP_TITLE_IN : WORLDSELECT_STEP_FADE_OUT;
            sWorldselectTimer = 16;
            break;
        }
        case WORLDSELECT_STEP_TITLE_IN:
            ApproachValue(&sWorldselectTitleX, 0, sWorldselectTimer);
            if (--sWorldselectTimer > 0) break;
            LoadGlowAndBarMaps();
            if (sWorldselectFirstVisit) {
                sWorldselectTutorialStep = 0;
                CreateCardMessageTask(&sWorldselectTaskPool, 2, CARD_MSG_WORLDSELECT_TUTORIAL_0);
                EVT_TRACE("story: worldselect message %d", CARD_MSG_WORLDSELECT_TUTORIAL_0);
                sWorldselectStep = WORLDSELECT_STEP_TUTORIAL;
            } else {
                sWorldselectStep = WORLDSELECT_STEP_SELECT;
            }
            break;
        case WORLDSELECT_STEP_TUTORIAL:
            // Waits for each of the two messages to close. The tutorial flag is set only after the
            // second, so a visit that ends earlier still counts as the first next time.
            if (IsMessageWindowOpen()) break;
            if (sWorldselectTutorialStep == 0) {
                CreateCardMessageTask(&sWorldselectTaskPool, 2, CARD_MSG_WORLDSELECT_TUTORIAL_1);
                EVT_TRACE("story: worldselect message %d", CARD_MSG_WORLDSELECT_TUTORIAL_1);
                sWorldselectTutorialStep++;
                break;
            }
            gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_WORLDSELECT;
            EVT_TRACE("story: worldselect first visit done");
            // Makes the same set-up that a later visit gets on entry, with BG2 enabled here
            // because entry left it off.
            WorldselectSetBgMode1();
            EnableBg(2);
            StartIdleAnim();
            sWorldselectStep = WORLDSELECT_STEP_SELECT;
            break;
        case WORLDSELECT_STEP_SELECT: WorldselectHandleInput(); break;
        case WORLDSELECT_STEP_START_ANIM:
            // Nothing else ends this step, so the start animation has to be one that stops by
            // itself.
            if (!BgAnimIsStopped()) break;
            LoadGlowAndBarMaps();
            sWorldselectTimer = 16;
            sWorldselectStep = WORLDSELECT_STEP_TITLE_OUT;
            break;
        case WORLDSELECT_STEP_TITLE_OUT:
            ApproachValue(&sWorldselectTitleX, TITLE_OUT, sWorldselectTimer);
            if (--sWorldselectTimer > 0) break;
            sWorldselectTimer = 16;
            sWorldselectStep = WORLDSELECT_STEP_BARS_OUT;
            break;
        case WORLDSELECT_STEP_FADE_OUT:
            FadeLock();
            FadeStartOut(sWorldselectCancelled ? 0 : 2, 16);
            sWorldselectStep = WORLDSELECT_STEP_WAIT_FADE;
            break;
        case WORLDSELECT_STEP_WAIT_FADE:
            if (FadeIsActive()) break;
            if (sWorldselectCancelled) {
                sWorldselectStep = WORLDSELECT_STEP_DONE;
                EVT_TRACE("story: worldselect returns to the field");
                RequestMapMode();
                break;
            }
            sWorldselectTimer = 60;
            sWorldselectStep = WORLDSELECT_STEP_ENTER_WORLD;
            break;
        case WORLDSELECT_STEP_ENTER_WORLD:
            // Confirm runs on the 60th frame, and only once, because it moves the step to DONE.
            if (--sWorldselectTimer <= 0) Confirm();
            break;
        default: break;
    }
}

// Runs the step before drawing, so a step change already shows in the same frame. The bob phase
// gains 2 in a byte, which makes one bob last 128 frames.
void mode_worldselect_1() {
    UpdatePlayTime();
    sWorldselectBobPhase = u8(sWorldselectBobPhase + 2);
    if (sWorldselectSlotCount == 0) return;
    RunStep();
    WorldselectCyclePalette();
    if (FadeIsActive()) (void)FadeGetAmount();
    TaskPoolUpdate(&sWorldselectTaskPool);
    WorldselectDraw();
}

// Draws the name opened from its centre: the left half takes the strip's first tiles and the right
// half its last, so the ends of the name travel outwards as the width grows. Width 3 puts source
// tiles 0-2 at 6-8 and 15-17 at 9-11, and width 9 gives all 18. A width of 0 or less leaves the
// banner blank. The buffer must hold three rows of 576 bytes.
void WorldselectDrawName(s16 row, s16 width) {
    u8* buf = sWorldselectNameBuffer;
    if (!buf || row < 0 || row >= WORLDSELECT_WORLD_COUNT) return;
    memset(buf, 0, WORLDSELECT_NAME_BUFFER_SIZE);
    s16 w = width > 9 ? 9 : width;
    if (w > 0) {
        const u8* strip = GBA_PTR(const u8,
                                  WorldselectNameTiles(Language()) + sWorldselectWorldDefs[row].nameTilesOffset);
        for (u32 r = 0; r < 3; r++) {
            const u8* src = strip + r * NAME_STRIP_ROW_BYTES;
            u8* dst = buf + r * NAME_STRIP_ROW_BYTES;
            memcpy(dst + 32 * (9 - w), src, 32u * u32(w));
            memcpy(dst + 32 * 9, src + 32 * (NAME_STRIP_TILES - w), 32u * u32(w));
        }
    }
    RequestDma3Copy(buf, GetBgCharBase(0) + 1024, WORLDSELECT_NAME_BUFFER_SIZE);
}

// Places one slot on the ring and picks its look from the way it faces: flat at the front,
// narrowed at the sides, flip frames when it shows its back.
static void DrawCard(s32 i) {
    const WorldselectSlot& s = sWorldselectSlots[i];
    s32 n = sWorldselectSlotCount;
    u8 b = s.angle;
    s32 bob = Cos(u32(i * (256 / n) + sWorldselectBobPhase));
    // Makes the card sway. Since 32765 is 3 short of 32768, the byte keeps only about -3/128 of
    // the bob: a bob of 256 gives 65530, which is 250 or -6, so the facing swings up to 6 either
    // way of the angle.
    u8 facing = u8(b + ((bob * 32765) >> 7));
    // Edge-on cards are left out; the cosine reaches 0 at 64 and 192, which would give a width
    // scale of 0 below.
    if ((facing >= 62 && facing <= 64) || (facing >= 192 && facing <= 194)) return;
    s32 d = -(5 * Cos(b)) >> 5;
    // The divisor runs from -100 to -180 and cannot be 0. The front card has d 40 and scale 256,
    // full size; the back has d -40 and scale 142.
    s32 scale = s16(-25600 / (d - 140));  // d lies in -40..40
    s32 x = 120 + ((5 * Sin(b)) >> 4);
    // The bob is multiplied by the scale, so it moves the front card up to 8 pixels and the
    // farther ones less.
    s32 y = 64 + d + ((-(bob * scale * 8)) >> 16);
    const u16* frame = RomFrame(WORLDSELECT_CARD_FRAME);
    ObjTiles* tiles = sWorldselectCardTiles[0];
    ObjPalette* palette = sWorldselectCardPalettes[0];
    ObjAffine* affine = nullptr;
    // A front card at rest sways between 122 and 134, inside this range, so it is drawn without an
    // affine entry.
    if (facing >= 121 && facing <= 135) {
        if (sWorldselectStep >= WORLDSELECT_STEP_START_ANIM && !sWorldselectCancelled && i == sWorldselectCursor)
            BgAnimSetPosition(x - 1, y - 5);
    } else if (facing <= 61) {
        // Facing 61 gives flip frame 0 and facing 0 gives 62 * 20 >> 8 = 4; the other side below
        // mirrors this, from 0 at 195 to 4 at 255.
        frame = RomFrame(WORLDSELECT_FLIP_FRAME(((62 - facing) * 20) >> 8));
        tiles = sWorldselectCardTiles[1];
        palette = sWorldselectCardPalettes[1];
    } else if (facing >= 195) {
        frame = RomFrame(WORLDSELECT_FLIP_FRAME((((facing + 62) & 0xFF) * 79) >> 10));
        tiles = sWorldselectCardTiles[1];
        palette = sWorldselectCardPalettes[1];
    } else {
        // The cosine is negative over this range, so negating it keeps the width scale positive;
        // the height keeps the full scale.
        affine = AllocObjAffine(0, -(Cos(facing) * scale) >> 8, scale, 0);
    }
    // Nearer cards get lower numbers, from 2257 at the back to 2001 at the front. Cards use odd
    // numbers and their pictures the even one just below, so a picture lies on its own card and
    // does not tie with another card.
    u16 priority = u16(b <= 128 ? 2257 - 2 * b : 2 * b + 1745);
    DrawSprite(s16(x), s16(y), frame, tiles, palette, affine, 0x800, priority);
    if (facing >= 65 && facing <= 191)
        DrawSprite(s16(x), s16(y), s.gfx, s.tiles, s.palette, affine, 0x800, u16(priority - 1));
}

void WorldselectDraw() {
    u8 step = sWorldselectStep;
    // The title and bar sprites are drawn only while they slide or the screen fades. The test
    // relies on the numeric order of the steps, with TUTORIAL, SELECT and START_ANIM lying
    // together.
    if (step < WORLDSELECT_STEP_TUTORIAL || step > WORLDSELECT_STEP_START_ANIM) {
        DrawSprite(s16(sWorldselectTitleX / 256), 0, RomFrame(WORLDSELECT_TITLE_FRAME(Language())),
                   sWorldselectTitleTiles, sWorldselectOverlayPalette, nullptr, 0x400, 1000);
        DrawSprite(120, s16(sWorldselectFrameY[0] / 256), RomFrame(WORLDSELECT_TOP_BAR_FRAME), sWorldselectFrameTiles,
                   sWorldselectOverlayPalette, nullptr, 0x400, 1001);
        DrawSprite(120, s16(sWorldselectFrameY[1] / 256), RomFrame(WORLDSELECT_BOTTOM_BAR_FRAME),
                   sWorldselectFrameTiles, sWorldselectOverlayPalette, nullptr, 0xC00, 3002);
    }
    for (s32 i = 0; i < sWorldselectSlotCount; i++) DrawCard(i);
    // Both modes draw the current width before testing it, so the final width, 9 or 0, is on
    // screen before the mode goes idle.
    if (sWorldselectNameMode == WORLDSELECT_NAME_MODE_SHOW) {
        WorldselectDrawName(sWorldselectNameWorld, sWorldselectNameWidth);
        if (sWorldselectNameWidth > 8)
            sWorldselectNameMode = WORLDSELECT_NAME_MODE_IDLE;
        else
            sWorldselectNameWidth++;
    } else if (sWorldselectNameMode == WORLDSELECT_NAME_MODE_HIDE) {
        WorldselectDrawName(sWorldselectNameWorld, sWorldselectNameWidth);
        if (sWorldselectNameWidth <= 0)
            sWorldselectNameMode = WORLDSELECT_NAME_MODE_IDLE;
        else
            sWorldselectNameWidth--;
    }
    if (sWorldselectBgAnimActive) BgAnimUpdate();
    TaskPoolDraw(&sWorldselectTaskPool);
}

// Leaves the mode and gives back what entry took. Clearing the slot count last keeps the pool from
// being destroyed twice and stops further steps and drawing.
void mode_worldselect_2() {
    if (sWorldselectNameBuffer) EwramFree(sWorldselectNameBuffer);
    sWorldselectNameBuffer = nullptr;
    for (s32 i = 0; i < WORLDSELECT_MAX_SLOTS; i++) ReleaseSlot(i);
    for (s32 i = 0; i < 2; i++) ReleaseObjGfx(&sWorldselectCardTiles[i], &sWorldselectCardPalettes[i]);
    // The title and the bars share the overlay palette, so it is released once, with the title,
    // and the bars pass none.
    ReleaseObjGfx(&sWorldselectTitleTiles, &sWorldselectOverlayPalette);
    ReleaseObjGfx(&sWorldselectFrameTiles, nullptr);
    if (sWorldselectSlotCount) TaskPoolDestroy(&sWorldselectTaskPool);
    sWorldselectSlotCount = 0;
}

// The world list and the slots refer to the live arrays, not copies, and the name buffer is valid
// only until mode_worldselect_2 frees it.
WorldselectView GetWorldselectView() {
    return {sWorldselectWorlds,    sWorldselectWorldCount, sWorldselectSlotCount, sWorldselectCursor,
            sWorldselectRotation,  sWorldselectStep,       sWorldselectTimer,     sWorldselectFirstVisit,
            sWorldselectCancelled, sWorldselectNameMode,   sWorldselectNameWidth, sWorldselectNameWorld,
            sWorldselectSlots,     sWorldselectNameBuffer};
}
