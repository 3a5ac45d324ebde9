// The card ring that rises around the field player before a world is chosen,
// and the developer screens that show the roulette ("WORLDSELECT") or the
// level-up screen ("Mode_Premire") over a battle background.
#include "card/world_select.h"

#include "bg.h"
#include "card/deck.h"
#include "card/level_up.h"
#include "card/premire_chance.h"
#include "card/prize_assets.h"
#include "engine_math.h"
#include "fade.h"
#include "lib/m4a.h"
#include "mode_table.h"
#include "port/port.h"
#include "sprite.h"

// Runs a six-card ring as a task and two test screens as modes. The ring starts with its cards at
// one point on the ground; its update lifts them one after another, lets each risen card circle
// the player and steps a palette pulse, and its draw subtracts the camera. Each test screen sets
// up the background, starts one task in its own pool, updates and draws that pool every frame and
// destroys it on leaving. In the ring, negative z is up.
#define SONG_RING 212
#define RING_CARD_TILES 0x094CDAD8u
#define RING_CARD_PALETTE 0x0954C264u
#define RING_TILES 0x094CDBB8u
#define RING_PALETTES 0x0954C064u
#define RING_CARD_FRAMES 0x09F7C4FCu
#define RING_FRAMES 0x09F7C504u
#define BATTLE_BG_TILES 0x08CB0D3Cu
#define BATTLE_BG_PALETTE 0x08F64FDCu
#define BATTLE_BG_MAP 0x08F7ADFCu
#define RISE_STEP 576
#define RISEN_Z (-6144)
#define TURN_STEP 4
#define START_ANGLE 128

// Palettes 0, 1 … 15, 14 … 1 of the ring's pulse and their frame counts.
constexpr WorldSelAnim gWorldSelAnims[WORLD_SEL_ANIM_COUNT] = {
    {0, 10}, {1, 6},  {2, 4},  {3, 4},  {4, 4},  {5, 4},   {6, 4},  {7, 4},  {8, 4},  {9, 4},
    {10, 4}, {11, 4}, {12, 4}, {13, 4}, {14, 6}, {15, 10}, {14, 6}, {13, 4}, {12, 4}, {11, 4},
    {10, 4}, {9, 4},  {8, 4},  {7, 4},  {6, 4},  {5, 4},   {4, 4},  {3, 4},  {2, 4},  {1, 6},
};

static const void* RingPalette(u8 index) { return PrizeRom(RING_PALETTES + 32u * index); }

// Puts the card on an ellipse reaching 24 px to each side and 12 px up and down. At the starting
// angle 128 the sine is 0 and the cosine -256, so the card stands 12 px below the centre, at the
// front.
static void PlaceCard(WorldSelBeforeWork* w, u8 i) {
    w->cardX[i] = w->pos.x + 24 * gSineTable[w->angle[i]];
    w->cardY[i] = w->pos.y - 12 * gSineTable[w->angle[i] + 64];
}

static void WorldSelBeforeInit(void* work, const void* arg) {
    WorldSelBeforeWork* w = static_cast<WorldSelBeforeWork*>(work);
    *w = WorldSelBeforeWork{};
    // The position is copied, so the caller's arguments need not outlive the init; arg must not be
    // null.
    w->pos = *static_cast<const WorldSelBeforeArgs*>(arg);
    FadeToAmount(0, 16, 8);
    w->tiles = LoadObjTiles(PrizeRom(RING_CARD_TILES), 192);
    w->palette = LoadObjPalette(PrizeRom(RING_CARD_PALETTE), 32);
    w->tiles2 = LoadObjTiles(PrizeRom(RING_TILES), 1184);
    w->palette2 = AllocObjPalette(32);
    if (ObjPalette* p = w->palette2) UpdateAllocatedObjPalette(p, RingPalette(gWorldSelAnims[0].palette));
    // Object palettes follow the 16 background palettes, hence the + 16. Excluded from the fade,
    // the cards and the ring keep their colours while the rest changes.
    if (ObjPalette* p = w->palette) FadeSetPaletteExcluded(p->index + 16, 1);
    if (ObjPalette* p = w->palette2) FadeSetPaletteExcluded(p->index + 16, 1);
    w->spriteCount = WORLD_SEL_CARDS;
    for (u8 i = 0; i < WORLD_SEL_CARDS; i++) {
        w->angle[i] = START_ANGLE;
        w->cardZ[i] = 0;
        PlaceCard(w, i);
    }
    m4aSongNumStart(SONG_RING);
}

static u8 WorldSelBeforeUpdate(void* work, Task*) {
    WorldSelBeforeWork* w = static_cast<WorldSelBeforeWork*>(work);
    if (w->risenCount < WORLD_SEL_CARDS) {
        s32& z = w->cardZ[w->risenCount];
        z -= RISE_STEP;
        // 6144 / 576 rounds up to 11 frames a card, ending at -6336. Each card starts circling 11
        // frames after the one before and so trails it by 11 * 4 = 44 angle units, which spreads
        // six cards almost evenly over the 256 of a turn.
        if (z <= RISEN_Z) w->risenCount++;
    }
    for (u8 i = 0; i < w->risenCount; i++) {
        PlaceCard(w, i);
        w->angle[i] = u8(w->angle[i] + TURN_STEP);
    }
    // The 30 durations add up to 140 frames a pulse. The timer is tested for equality, so a
    // duration of 0 would hold its palette for 256 frames.
    if (++w->animTimer == gWorldSelAnims[w->animStep].duration) {
        w->animStep = u8((w->animStep + 1) % WORLD_SEL_ANIM_COUNT);
        w->animTimer = 0;
        if (ObjPalette* p = w->palette2) UpdateAllocatedObjPalette(p, RingPalette(gWorldSelAnims[w->animStep].palette));
    }
    return 1;
}

static void WorldSelBeforeDraw(void* work) {
    WorldSelBeforeWork* w = static_cast<WorldSelBeforeWork*>(work);
    s32 camX = 0, camY = 0;
    GetWorldSelCamera(&camX, &camY);
    const u16* card = static_cast<const u16*>(PrizeRomWord(RING_CARD_FRAMES, 0));
    // The last argument drops by 4 per pixel of y and ignores height, so rising does not change
    // it. With the centre at y 100 the ring gets -4492, a card at the front (112) -4548 and one at
    // the back (88) -4452: the ring's value lies between them.
    for (u8 i = 0; i < WORLD_SEL_CARDS; i++)
        DrawSprite(s16((w->cardX[i] - camX) >> 8), s16((w->cardY[i] + w->cardZ[i] + w->pos.z - camY) >> 8), card,
                   w->tiles, w->palette, nullptr, 0x800, u16(-4100 - 4 * (w->cardY[i] >> 8)));
    DrawSprite(s16(((w->pos.x - camX) >> 8) - 32), s16(((w->pos.y + w->pos.z - camY) >> 8) - 16),
               static_cast<const u16*>(PrizeRomWord(RING_FRAMES, 0)), w->tiles2, w->palette2, nullptr, 0x800,
               u16(-4092 - 4 * (w->pos.y >> 8)));
}

static void WorldSelBeforeDestroy(void* work) {
    WorldSelBeforeWork* w = static_cast<WorldSelBeforeWork*>(work);
    if (ObjTiles* t = w->tiles) ReleaseObjTiles(t);
    // Pairs the ring's tiles with the card palette; across the three calls each of the four
    // resources is released once.
    ReleaseObjGfx(&w->tiles2, &w->palette);
    if (ObjPalette* p = w->palette2) ReleaseObjPalette(p);
}

extern const TaskDesc gTaskDescWorldSelBefore = {"WorldSel Before",  WorldSelBeforeInit,    WorldSelBeforeUpdate,
                                                 WorldSelBeforeDraw, WorldSelBeforeDestroy, sizeof(WorldSelBeforeWork)};

Task* CreateWorldSelBeforeTask(TaskPool* pool, s32 x, s32 y, s32 z) {
    const WorldSelBeforeArgs args = {x, y, z};
    return pool ? TaskCreate(pool, &gTaskDescWorldSelBefore, &args) : nullptr;
}

// ---- The two developer screens ---------------------------------------------------------

// A battle background on BG3 (affine) and BG2 ready for the roulette's animation.
static void SetUpBattleBackground() {
    // Mode 2 makes BG2 and BG3 affine, which the BG3 scaling below needs.
    SetBgMode2();
    SetupBg(3, 0, 12, 0);
    SetBgSize(3, 0x8000);
    LoadBgTiles(3, PrizeRom(BATTLE_BG_TILES), 0x4000);
    LoadBgPalette(3, PrizeRom(BATTLE_BG_PALETTE), 256);
    LoadBgMapLz77(3, PrizeRom(BATTLE_BG_MAP));
    SetBgAffine(3, 0, 256, 256, 0x10000, 0x16800);
    SetupBg(2, 2, 28, 10);
}

static TaskPool sModeWorldselectTasks;
static TaskPool sModePremireTasks;

static void WORLDSELECT_0(s32 arg) {
    PortLog("mode: %s arg %d", gModeRouletteTest.name, int(arg));
    SetUpBattleBackground();
    TaskPoolInit(&sModeWorldselectTasks, 1);
    // On failure the mode goes on with an empty pool and shows just the background.
    if (!TaskCreate(&sModeWorldselectTasks, &gTaskDescPremireChance, nullptr))
        PortLog("roulette: could not create the roulette");
}
static void WORLDSELECT_1() {
    TaskPoolUpdate(&sModeWorldselectTasks);
    TaskPoolDraw(&sModeWorldselectTasks);
}
static void WORLDSELECT_2() { TaskPoolDestroy(&sModeWorldselectTasks); }

const Mode gModeRouletteTest = {"WORLDSELECT", WORLDSELECT_0, WORLDSELECT_1, WORLDSELECT_2};

static void Mode_Premire_0(s32 arg) {
    PortLog("mode: %s arg %d", gModePremire.name, int(arg));
    // The decks are set up before the level-up task is created.
    InitKeldanDecks();
    SetUpBattleBackground();
    TaskPoolInit(&sModePremireTasks, 1);
    if (!TaskCreate(&sModePremireTasks, &gTaskDescLevelUp, nullptr)) PortLog("level up: could not create the screen");
}
static void Mode_Premire_1() {
    TaskPoolUpdate(&sModePremireTasks);
    TaskPoolDraw(&sModePremireTasks);
}
static void Mode_Premire_2() { TaskPoolDestroy(&sModePremireTasks); }

const Mode gModePremire = {"Mode_Premire", Mode_Premire_0, Mode_Premire_1, Mode_Premire_2};
