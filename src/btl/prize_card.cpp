// The map-card prize of a defeated enemy and the battle-card prize of a
// defeated boss or opponent: the spawners' decisions, the per-world pick, the
// card tasks and the boss prize's sparkles.
#include "anim.h"
#include "btl/btl_bot_view.h"
#include "btl/btl_obj.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl/pickup_card.h"
#include "btl/prize_card.h"
#include "card/card_collection.h"
#include "card/card_def.h"
#include "card/card_name_display.h"
#include "card/card_services.h"
#include "card/deck.h"
#include "card/deck_menu.h"
#include "card/map_card.h"
#include "card/prize_assets.h"
#include "engine_math.h"
#include "game_state.h"
#include "gba/divide.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "random.h"
#include "sprite.h"

// Runs a prize from the decision to the card vanishing into the player. A spawner task decides
// once, on its first update, and creates the card in its own one-slot pool. The card moves in
// world space until its collider is touched; PickUp then banks it, rewrites posX and posY as
// screen coordinates and swaps the task's update to flight, then show, then shrink. Both card
// types share the draw and destroy callbacks, which read the boss and collected fields.
// StartPrizeCard raises the battle's prizeCount and PrizeCard_3 lowers it, so the two must stay
// paired.
#define SONG_BOSS_PRIZE 555
#define MAP_CARDS_FULL 98  // more regular map cards than this: no regular prize
#define KIND_NEARLY_FULL 90
#define PRIZE_PICK_TRIES 10000  // a guard; a sane state chooses in a few draws
#define PRIZE_LANDING 8
#define PRIZE_RADIUS 10
#define PRIZE_MAGNET_RADIUS 50
#define BOSS_PRIZE_MAGNET_RADIUS 30
#define UC_EFFECT_MAGNET 6
#define BOSS_PRIZE_ENABLE_FRAME 60
#define BOSS_FALL_SPEED 51
#define SPARKLE_PERIOD 9
#define SPARKLES_FALLING 4
#define SPARKLES_COLLECTED 8
#define SHOW_FRAMES 30
#define SHOW_FRAMES_LONG 120
#define SHOW_Y 88

// Acceptance chances in percent, indexed by the value digit. A digit is drawn evenly and then kept
// with its chance, and as the entries add up to 100 each one is also that digit's final share, as
// long as no id is at its limit.
constexpr u16 sPrizeMapCardValueChances[10] = {10, 5, 5, 15, 15, 15, 15, 10, 5, 5};
// Indexed by world and compared with <=, so 8 means 9 draws in 100 and a 0 would still pass on a
// draw of 0. The worlds holding 0 are the ones DecidePrizeMapCard sorts out first as plainWorld.
constexpr u16 sKeyToRewardsChances[16] = {0, 0, 8, 0, 0, 0, 0, 8, 8, 12, 0, 12, 16, 16, 16, 0};

// ---- The per-world tiers -----------------------------------------------------------

#define ENTRIES(name, ...) static constexpr PrizeMapCardEntry name[] = {__VA_ARGS__};
// clang-format off
#define E(id) {id, 0}
// clang-format on
#define N(a) u16(sizeof(a) / sizeof(a[0]))

// The ids are bases in steps of ten: base + 0 to base + 9 are the same kind with value digits 0 to
// 9.
ENTRIES(sW0T0, E(120))
ENTRIES(sW0T1, E(10), E(0), E(40), E(20))
ENTRIES(sW1T0, E(100), E(160))
ENTRIES(sCommon85, E(10), E(0), E(40), E(190), E(20), E(210), E(130))
ENTRIES(sW1T2, E(90), E(110), E(120), E(140), E(150), E(60), E(70), E(80))
ENTRIES(sW2T0, E(70))
ENTRIES(sCommon80, E(170), E(50), E(30), E(180), E(210))
ENTRIES(sW2T2, E(190), E(100), E(90), E(110), E(120), E(140), E(150), E(60), E(80))
ENTRIES(sW3T0, E(160), E(90))
ENTRIES(sW3T2, E(100), E(110), E(120), E(140), E(150), E(60), E(70), E(80))
ENTRIES(sW4T0, E(160), E(140))
ENTRIES(sW4T2, E(100), E(90), E(110), E(120), E(150), E(60), E(70), E(80))
ENTRIES(sW5T0, E(160), E(110))
ENTRIES(sW5T2, E(100), E(90), E(120), E(140), E(60), E(70), E(80))
ENTRIES(sW6T0, E(150), E(160))
ENTRIES(sW6T2, E(100), E(90), E(110), E(120), E(140), E(60), E(70), E(80))
ENTRIES(sW7T0, E(60))
ENTRIES(sW7T2, E(190), E(100), E(90), E(110), E(120), E(140), E(150), E(70), E(80))
ENTRIES(sW8T0, E(80))
ENTRIES(sW8T2, E(190), E(100), E(90), E(110), E(120), E(140), E(150), E(60), E(70))
ENTRIES(sW9T0, E(200))
ENTRIES(sW9T1, E(170), E(50), E(30), E(180))
ENTRIES(sW9T2, E(190), E(210), E(60), E(70), E(80))
ENTRIES(sW11T0, E(200))
ENTRIES(sW11T1, E(10), E(0), E(40), E(20), E(160), E(130))
ENTRIES(sW11T2, E(190), E(210), E(100), E(90), E(110), E(120), E(140), E(150))
ENTRIES(sW12T0, E(10), E(0), E(170), E(50), E(40), E(20), E(30), E(160), E(180))
ENTRIES(sW12T1, E(190), E(210), E(200))
ENTRIES(sDorranAll, E(10), E(0), E(50), E(40), E(190), E(20), E(30), E(200), E(140), E(150), E(130))
ENTRIES(sDorranW8, E(10), E(0), E(50), E(40), E(20), E(30), E(140), E(150), E(130))

static constexpr PrizeMapCardGroup sW0[] = {{sW0T0, N(sW0T0), 30}, {sW0T1, N(sW0T1), 100}};
// A tier's chance is tested against a fresh draw, so it is not a cumulative share. Here tier 0
// passes for 0 to 40 (41%), tier 1 takes 86% of the rest (about 51%) and the last tier, which
// cannot fail its draw, gets about 8%.
static constexpr PrizeMapCardGroup sW1[] = {
    {sW1T0, N(sW1T0), 40}, {sCommon85, N(sCommon85), 85}, {sW1T2, N(sW1T2), 100}};
static constexpr PrizeMapCardGroup sW2[] = {
    {sW2T0, N(sW2T0), 20}, {sCommon80, N(sCommon80), 80}, {sW2T2, N(sW2T2), 100}};
static constexpr PrizeMapCardGroup sW3[] = {
    {sW3T0, N(sW3T0), 40}, {sCommon85, N(sCommon85), 85}, {sW3T2, N(sW3T2), 100}};
static constexpr PrizeMapCardGroup sW4[] = {
    {sW4T0, N(sW4T0), 40}, {sCommon85, N(sCommon85), 85}, {sW4T2, N(sW4T2), 100}};
static constexpr PrizeMapCardGroup sW5[] = {
    {sW5T0, N(sW5T0), 40}, {sCommon85, N(sCommon85), 85}, {sW5T2, N(sW5T2), 100}};
static constexpr PrizeMapCardGroup sW6[] = {
    {sW6T0, N(sW6T0), 40}, {sCommon85, N(sCommon85), 85}, {sW6T2, N(sW6T2), 100}};
static constexpr PrizeMapCardGroup sW7[] = {
    {sW7T0, N(sW7T0), 20}, {sCommon80, N(sCommon80), 80}, {sW7T2, N(sW7T2), 100}};
static constexpr PrizeMapCardGroup sW8[] = {
    {sW8T0, N(sW8T0), 20}, {sCommon80, N(sCommon80), 80}, {sW8T2, N(sW8T2), 100}};
static constexpr PrizeMapCardGroup sW9[] = {{sW9T0, N(sW9T0), 30}, {sW9T1, N(sW9T1), 80}, {sW9T2, N(sW9T2), 100}};
static constexpr PrizeMapCardGroup sW11[] = {
    {sW11T0, N(sW11T0), 20}, {sW11T1, N(sW11T1), 80}, {sW11T2, N(sW11T2), 100}};
static constexpr PrizeMapCardGroup sW12[] = {{sW12T0, N(sW12T0), 85}, {sW12T1, N(sW12T1), 100}};
// With a single tier at 100 the draw passes each time, and a nearly full kind only causes another
// draw from the same list.
static constexpr PrizeMapCardGroup sDorran[] = {{sDorranAll, N(sDorranAll), 100}};
static constexpr PrizeMapCardGroup sDorran8[] = {{sDorranW8, N(sDorranW8), 100}};

// Indexed by world number. World 10 reuses the tiers of world 0, and world 13 those of world 12.
constexpr PrizeMapCardGroupList sKeldanPrizeMapCardGroups[PRIZE_WORLD_COUNT] = {
    {sW0, N(sW0)}, {sW1, N(sW1)}, {sW2, N(sW2)}, {sW3, N(sW3)}, {sW4, N(sW4)},   {sW5, N(sW5)},   {sW6, N(sW6)},
    {sW7, N(sW7)}, {sW8, N(sW8)}, {sW9, N(sW9)}, {sW0, N(sW0)}, {sW11, N(sW11)}, {sW12, N(sW12)}, {sW12, N(sW12)},
};
// World 8 differs from the others: its list leaves out the bases 190 and 200.
constexpr PrizeMapCardGroupList sDorranPrizeMapCardGroups[PRIZE_WORLD_COUNT] = {
    {sDorran, 1}, {sDorran, 1},  {sDorran, 1}, {sDorran, 1}, {sDorran, 1}, {sDorran, 1}, {sDorran, 1},
    {sDorran, 1}, {sDorran8, 1}, {sDorran, 1}, {sDorran, 1}, {sDorran, 1}, {sDorran, 1}, {sDorran, 1},
};

struct BossPrize {
    u16 battleId, cardId;
};
// Searched from the front by battle id, so the order is free as long as no battle appears twice.
// Two battles may share a card, as 157 and 158 do.
static constexpr BossPrize sBossPrizes[] = {
    {120, 545}, {121, 293}, {124, 413}, {148, 541}, {149, 552}, {150, 543}, {151, 554}, {152, 542}, {153, 556},
    {154, 544}, {155, 553}, {156, 562}, {157, 555}, {158, 555}, {159, 393}, {160, 551}, {161, 236}, {162, 175},
    {163, 197}, {164, 424}, {165, 561}, {167, 563}, {169, 402}, {170, 557}, {173, 558}, {174, 559}, {175, 560},
};

u16 GetBossPrizeCardId(u32 battleId) {
    // A battle id of 0, which the spawner passes when there is no battle work, matches no entry
    // and so gives no prize.
    for (const BossPrize& p : sBossPrizes)
        if (p.battleId == battleId) return p.cardId;
    return PRIZE_MAP_CARD_NONE;
}

// ---- Deciding the map card ---------------------------------------------------------

static bool IsDorran() { return gGameState.flags & GAME_FLAG_DORRAN; }
// Strictly more than the limit: 98 regular cards still allow a prize, 99 do not.
static bool IsFull() { return CountRegularMapCards() > MAP_CARDS_FULL; }
// Gives 0 to 99, so a test with < n passes n times in 100 and one with <= n passes n + 1 times.
static u16 Rand100() { return u16(GetRandom() % 100); }

// A base id from the world's tiers: a tier whose draw passes and whose drawn
// kind is not nearly full (an unlucky draw moves on to the next tier).
static u16 PickBaseForWorld(u16 world) {
    // The world indexes the group tables directly, so this bound must come before the lookup.
    if (world >= PRIZE_WORLD_COUNT) return PRIZE_MAP_CARD_NONE;
    const PrizeMapCardGroupList& list = (IsDorran() ? sDorranPrizeMapCardGroups : sKeldanPrizeMapCardGroups)[world];
    u16 tier = 0;
    for (u32 tries = 0; tries < PRIZE_PICK_TRIES; tries++) {
        const PrizeMapCardGroup& g = list.data[tier];
        if (Rand100() <= g.chance) {
            const u16 base = g.entries[ModU32(GetRandom(), g.count)].cardId;
            // A kind counts all its ten values together; at 90 cards it is passed over, and the
            // search goes on with the next tier.
            if (CountMapCardsOfKind(base) < KIND_NEARLY_FULL) return base;
        }
        // Wraps to the first tier, so a failed round starts over until the try limit is reached.
        tier = u16((tier + 1) % list.size);
    }
    PortLog("prize: no map card kind could be picked in world %u", world);
    return PRIZE_MAP_CARD_NONE;
}

u16 PickPrizeMapCardForWorld(u16 world) {
    if (IsFull()) return PRIZE_MAP_CARD_NONE;
    const u16 base = PickBaseForWorld(world);
    // Base 0 is a valid kind, so failure has its own marker and must not be tested as zero.
    if (base == PRIZE_MAP_CARD_NONE) return PRIZE_MAP_CARD_NONE;
    for (u32 tries = 0; tries < PRIZE_PICK_TRIES; tries++) {
        const u16 v = u16(GetRandom() % 10);
        const u16 r = Rand100();
        // Digit and chance are both redrawn after a rejection. Digit 3 is kept for draws 0 to 14,
        // digit 1 for 0 to 4. An id already at its per-id limit is rejected too, which leaves its
        // share to the other digits.
        if (r < sPrizeMapCardValueChances[v] && u32(base + v) < MAP_CARD_ID_COUNT &&
            gMapCardCounts[base + v] != MAP_CARD_PER_ID_LIMIT)
            return u16(base + v);
    }
    return PRIZE_MAP_CARD_NONE;
}

// The rules are tried in order and the first that applies decides: the one-time first prize, floor
// 0, two ranges of battles, the key card, then the ordinary pick for the world.
u16 DecidePrizeMapCard() {
    // A reference, so setting the bit below changes the game state itself.
    u16& tutorial = gGameState.progression.tutorialFlags;
    const u16 world = gGameState.world;
    // The first map-card prize of a game.
    if (!(tutorial & TUTORIAL_FLAG_MAP_CARD_PRIZE)) {
        // Set at the moment of decision, not at pickup: a first card that is never collected is
        // not offered again.
        tutorial |= TUTORIAL_FLAG_MAP_CARD_PRIZE;
        return PRIZE_MAP_CARD_FIRST;
    }
    if (gGameState.floor == 0) {
        // While no zero-value card is held, the bare base id is returned, which is the kind's card
        // with digit 0. PickBaseForWorld does not test the card limit itself, so IsFull has to be
        // asked here.
        if (CountZeroValueMapCards() != 0) return PickPrizeMapCardForWorld(world);
        return IsFull() ? PRIZE_MAP_CARD_NONE : PickBaseForWorld(world);
    }
    const u32 battle = gBtlWork ? gBtlWork->battleId : 0;
    if (battle >= 125 && battle <= 127) {
        // Outside Dorran's game, draws 0 to 19 give one of the ids 210 to 219; the other 80 in 100
        // fall back to the world's tiers.
        if (IsDorran() || Rand100() >= 20) return PickPrizeMapCardForWorld(world);
        return IsFull() ? PRIZE_MAP_CARD_NONE : u16(210 + GetRandom() % 10);
    }
    // These battles skip the world's tiers: the prize is one of the ids 160 to 169, all ten
    // equally likely.
    if (battle >= 131 && battle <= 133) return IsFull() ? PRIZE_MAP_CARD_NONE : u16(160 + GetRandom() % 10);
    const bool plainWorld = world <= 1 || (world >= 3 && world <= 6) || world == 10 || world == 15;
    // Any one of these rules out the key card, including already holding it.
    if (IsDorran() || HasMapCard(PRIZE_KEY_CARD) || gCardServices.worldPrizesCollected() || plainWorld)
        return PickPrizeMapCardForWorld(world);
    // The key card is not subject to the limit on regular cards, so IsFull is not asked. In world
    // 9 the entry 12 passes for draws 0 to 12, or 13 times in 100.
    if (world < 16 && Rand100() <= sKeyToRewardsChances[world]) return PRIZE_KEY_CARD;
    return PickPrizeMapCardForWorld(world);
}

// ---- The spawners --------------------------------------------------------------------

static void PrizeCardInitInit(void* work, const void* arg) {
    PrizeCardInitWork* w = static_cast<PrizeCardInitWork*>(work);
    // Only the position is read of the caller's record, whose size varies by caller.
    w->args = {};
    if (arg) {
        // The caller's record must begin with x, y and z as three consecutive s32 values. A null
        // argument leaves the position at the origin.
        const s32* pos = static_cast<const s32*>(arg);
        w->args.x = pos[0];
        w->args.y = pos[1];
        w->args.z = pos[2];
    }
    w->spawned = 0;
    // One slot is enough, as a spawner creates at most one card.
    TaskPoolInit(&w->tasks, 1);
}

// Passes the stored position on with the chosen id. A failed creation is only logged; the callers
// set spawned regardless, so it is not tried again.
static void Spawn(PrizeCardInitWork* w, const TaskDesc* desc, u16 cardId) {
    PrizeCardTaskArgs a = {};
    a.x = w->args.x;
    a.y = w->args.y;
    a.z = w->args.z;
    a.cardId = cardId;
    if (!TaskCreate(&w->tasks, desc, &a)) PortLog("battle: could not create %s", desc->name);
}

static u8 PrizeCardInit_1(void* work, Task*) {
    PrizeCardInitWork* w = static_cast<PrizeCardInitWork*>(work);
    if (!w->spawned) {
        // Deciding has side effects (random draws and the tutorial flag), so it must happen once
        // only; spawned is set even when no card results.
        const u16 id = DecidePrizeMapCard();
        if (id != PRIZE_MAP_CARD_NONE) Spawn(w, &gTaskDescPrizeMapCard, id);
        w->spawned = 1;
    }
    TaskPoolUpdate(&w->tasks);
    // The spawner keeps running after its card has ended, because the card lives in the spawner's
    // pool and is updated and drawn through it.
    return 1;
}

static u8 PrizeCardInit_Boss_1(void* work, Task*) {
    PrizeCardInitWork* w = static_cast<PrizeCardInitWork*>(work);
    if (!w->spawned) {
        const u32 battle = gBtlWork ? gBtlWork->battleId : 0;
        const u16 id = GetBossPrizeCardId(battle);
        // The hundred-foes battle gives its card every time.
        if (id != PRIZE_MAP_CARD_NONE && (battle == BATTLE_HUNDRED_FOES || !CollectionHasCard(id)))
            Spawn(w, &gTaskDescPrizeBoss, id);
        w->spawned = 1;
    }
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void PrizeCardInitDraw(void* work) { TaskPoolDraw(&static_cast<PrizeCardInitWork*>(work)->tasks); }
static void PrizeCardInitDestroy(void* work) { TaskPoolDestroy(&static_cast<PrizeCardInitWork*>(work)->tasks); }

extern const TaskDesc gTaskDescPrizeCardInit = {"PrizeCardInit",   PrizeCardInitInit,    PrizeCardInit_1,
                                                PrizeCardInitDraw, PrizeCardInitDestroy, sizeof(PrizeCardInitWork)};
extern const TaskDesc gTaskDescPrizeCardInitBoss = {"PrizeCardInit_Boss", PrizeCardInitInit,
                                                    PrizeCardInit_Boss_1, PrizeCardInitDraw,
                                                    PrizeCardInitDestroy, sizeof(PrizeCardInitWork)};

void CreatePrizeCardTask(TaskPool* pool, const void* src) {
    if (!pool || !TaskCreate(pool, &gTaskDescPrizeCardInit, src)) PortLog("battle: could not create PrizeCardInit");
}

void CreateBossPrizeCardTask(TaskPool* pool, const void* src) {
    if (!pool || !TaskCreate(pool, &gTaskDescPrizeCardInitBoss, src))
        PortLog("battle: could not create PrizeCardInit_Boss");
}

// ---- The prize card on the floor and in flight ---------------------------------------


static s32 Sin(u8 a) { return gSineTable[a]; }
// A full turn is 256 steps and a quarter is 64. The index reaches 319 for angle 255, so the table
// has to extend a quarter turn past its first 256 entries.
static s32 Cos(u8 a) { return gSineTable[a + 64]; }

// Gives the player's screen position in 24.8. Without a battle or an actor it falls back to the
// screen centre, so the shrink step has a target in either case.
static void PlayerScreen(s32* x, s32* y) {
    const BtlObj* body = gBtlWork ? static_cast<const BtlObj*>(gBtlWork->actor) : nullptr;
    s16 sx = SCREEN_CENTER_X, sy = SCREEN_CENTER_Y;
    if (body) WorldToScreen(&sx, &sy, body->x, body->y, body->z);
    *x = s32(sx) << 8;
    *y = s32(sy) << 8;
}

// Shared setup for both card types. The caller must set posZ beforehand, because the collider is
// placed with it here; vz, speed, moveAngle, the face and back graphics and the child pool are
// left to the caller.
void StartPrizeCard(PrizeCardWork* w, const PrizeCardTaskArgs* a) {
    w->cardId = a->cardId;
    w->posX = a->x;
    w->posY = a->y;
    w->groundZ = 0;
    w->rotation = 24;
    // 256 is full size, so the card lies on the floor at half size and grows after pickup.
    w->scaleX = w->scaleY = w->scale = 128;
    w->flipAngleX = w->flipAngleY = 0;
    w->timer = w->holdTimer = w->collected = w->steps = 0;
    w->effectCount = w->effectTimer = 0;
    w->worldPrize = w->onField = 0;
    ColliderInit(&w->collider, COLLIDER_TYPE_PICKUP, 8, 10);
    ColliderSetPosition(&w->collider, w->posX, w->posY, w->posZ);
    // Stays off until the update's timer reaches the enable frame, so the card cannot be taken the
    // moment it appears.
    ColliderSetDisabled(&w->collider, 1);
    w->tiles4 = LoadObjTiles(PrizeAsset(ASSET_CARD_VALUE_DIGIT_TILES), 480);
    w->tiles5 = LoadObjTiles(PrizeAsset(ASSET_BTL_SHADOW_TILES), 256);
    if (gBtlWork) gBtlWork->prizeCount++;
}

static void PrizeCard_0(void* work, const void* arg) {
    PrizeCardWork* w = static_cast<PrizeCardWork*>(work);
    const PrizeCardTaskArgs* a = static_cast<const PrizeCardTaskArgs*>(arg);
    w->boss = 0;
    // A map card starts on the ground whatever height the caller gave; its upward vz makes it hop
    // out.
    w->posZ = 0;
    StartPrizeCard(w, a);
    // The unsigned cast turns a negative id into a huge one, so a single comparison rejects both
    // ends. A rejected id leaves the graphics null and the attributes 0.
    const MapCardDef* def = u32(a->cardId) < MAP_CARD_DEF_COUNT ? &gMapCardDefs[a->cardId] : nullptr;
    const MapCardBackDef* back = def && def->backIndex < MAP_CARD_BACK_COUNT ? &gMapCardBackDefs[def->backIndex]
                                                                             : nullptr;
    w->kind = def ? def->attributes.kind : 0;
    w->value = def ? def->attributes.value : 0;
    w->category = def ? def->backIndex : 0;
    w->tiles = def ? LoadObjTiles(PrizeRom(def->tiles), 768) : nullptr;
    w->palette = def ? LoadObjPalette(PrizeRom(def->palette), 32) : nullptr;
    // Face and back are frame lists: frame 0 is drawn.
    w->faceFrame = def ? static_cast<const u16*>(PrizeRomWord(def->sprites, 0)) : nullptr;
    w->tiles2 = back ? LoadObjTiles(PrizeRom(back->tiles), back->tilesSize) : nullptr;
    w->palette2 = back ? LoadObjPalette(PrizeRom(back->palette), 32) : nullptr;
    w->backFrame2 = back ? static_cast<const u16*>(PrizeRomWord(back->sprites, 0)) : nullptr;
    w->palette3 = LoadObjPalette(PrizeAsset(ASSET_COMMON_OBJ_PALETTE), 32);
    w->digitFrame = PrizeFrame(ASSET_CARD_VALUE_DIGIT_FRAMES, w->value % 10);
    // Negative z is up: the card starts upwards at 768 to 896, or 3 to 3.5 units a frame in 24.8.
    w->vz = -s32(GetRandom() % 129 + 768);
    // From 128 to 256, that is half a unit to one unit a frame along the floor.
    w->speed = s32(GetRandom() % 129 + 128);
    w->moveAngle = u16(GetRandom() & 0xFF);
    w->showFrames = SHOW_FRAMES;
    // The only child is the name display created when the flight ends.
    TaskPoolInit(&w->tasks, 1);
}

// The battle card's face, the back of its category, its digit and palettes.
void LoadBattleCardPrize(PrizeCardWork* w, const PrizeCardTaskArgs* a) {
    const CardDef* def = GetCardDef(u16(a->cardId));
    // The mask keeps the index within four card backs.
    w->category = def ? def->category & 3 : 0;
    w->value = def ? def->value : 0;
    w->tiles = def ? LoadObjTiles(PrizeRom(def->tiles), 768) : nullptr;
    w->palette = def ? LoadObjPalette(PrizeRom(def->palette), 32) : nullptr;
    // Used directly as the frame, unlike the map card's sprites, which are a list of frames.
    w->faceFrame = def ? static_cast<const u16*>(PrizeRom(def->gfx)) : nullptr;
    const CardBackRecord* backs = static_cast<const CardBackRecord*>(PrizeAsset(ASSET_CARD_BACKS));
    w->tiles2 = backs ? LoadObjTiles(PrizeRom(backs[w->category].tiles), 640) : nullptr;
    w->backFrame2 = backs ? static_cast<const u16*>(PrizeRom(backs[w->category].gfx)) : nullptr;
    w->palette2 = LoadObjPalette(PrizeAsset(ASSET_CARD00_PALETTE), 32);
    w->palette3 = LoadObjPalette(PrizeAsset(ASSET_BSTATES_PALETTE), 32);
    w->digitFrame = PrizeFrame(ASSET_CARD_VALUE_DIGIT_FRAMES, w->value % 10);
    // Prize 293 is shown for 30 frames and prize 545 for 120.
    w->showFrames = u32(a->cardId) <= 450 ? SHOW_FRAMES : SHOW_FRAMES_LONG;
}

static void PrizeBoss_0(void* work, const void* arg) {
    PrizeCardWork* w = static_cast<PrizeCardWork*>(work);
    const PrizeCardTaskArgs* a = static_cast<const PrizeCardTaskArgs*>(arg);
    w->boss = 1;
    // Unlike the map card, this one keeps the given height and sinks from there; it has to be set
    // before StartPrizeCard places the collider.
    w->posZ = a->z;
    StartPrizeCard(w, a);
    LoadBattleCardPrize(w, a);
    w->vz = 0;
    w->speed = 0;
    w->moveAngle = 0;
    m4aSongNumStart(SONG_BOSS_PRIZE);
    // Shared by the falling sparkles and the later name display.
    TaskPoolInit(&w->tasks, 10);
}

static void PlaceOnFloor(PrizeCardWork* w) {
    ColliderSetPosition(&w->collider, w->posX, w->posY, w->posZ);
    WorldToScreen(&w->x, &w->y, w->posX, w->posY, w->posZ);
    // Projected from groundZ instead of posZ, so the shadow stays on the floor while the card is
    // in the air.
    WorldToScreen(&w->shadowX, &w->shadowY, w->posX, w->posY, w->groundZ);
    SetPrizePriorityAndScale(w);
}

void SetPrizePriorityAndScale(PrizeCardWork* w) {
    // Each pixel row down lowers the priority by 4. For posY 25600 (row 100) the result is -400 -
    // 4100 = -4500, stored as u16. PrizeCard_2 uses p - 1 to p + 2, exactly four values, so cards
    // on neighbouring rows do not share one.
    w->priority = u16(-s32((u32(w->posY) >> 6) & 0xFFFC) - 4100);
    w->scaleX = CardFlipScale(w->flipAngleX, w->scale);
    w->scaleY = CardFlipScale(w->flipAngleY, w->scale);
    // Turns the card on its way along the floor: 2 steps a frame make a full turn in 128 frames,
    // and the u8 wraps cleanly.
    w->flipAngleX = u8(w->flipAngleX + 2);
}

static void PickUp(PrizeCardWork* w, Task* task) {
    // From here on PrizeCard_2 reads posX and posY as screen coordinates, so the conversion below
    // has to be finished before the next draw.
    w->collected = 1;
    m4aSongNumStart(SONG_CARD_PICKED);
    if (w->boss) {
        ObtainCard(u16(w->cardId));
        if (gGameState.flags & GAME_FLAG_DORRAN) InitDorranDeckForWorld(gGameState.world);
        // Lets UpdatePrizeShow ease the card into place over 16 frames; a map card gets 0 there
        // and snaps.
        w->steps = 16;
    } else {
        AddMapCard(u16(w->cardId));
    }
    s16 sx, sy;
    // Needs the world position, so it must run before posX and posY are overwritten with its
    // result in 24.8.
    WorldToScreen(&sx, &sy, w->posX, w->posY, w->posZ);
    w->posX = s32(sx) << 8;
    w->posY = s32(sy) << 8;
    ColliderSetDisabled(&w->collider, 1);
    w->priority = 50;
    // The flight starts away from the screen centre and then curves back to it, so this must use
    // the screen position just stored.
    AimCardAway(w->posX, w->posY, SCREEN_CENTER_X << 8, SCREEN_CENTER_Y << 8, &w->dirX, &w->dirY, &w->distance);
    w->speed = 768;
    w->vz = 2;
    SetTaskUpdate(task, UpdatePrizeFlight);
}

static u8 PrizeCard_1(void* work, Task* task) {
    PrizeCardWork* w = static_cast<PrizeCardWork*>(work);
    w->vz += PRIZE_GRAVITY;
    w->posZ += w->vz;
    const u8 a = u8(w->moveAngle);
    // Angle 0 moves towards smaller Y and angle 64 towards larger X.
    w->posX += (w->speed * Sin(a)) >> 8;
    w->posY -= (w->speed * Cos(a)) >> 8;
    // At an edge the card turns by 100 to 156 steps, roughly 141 to 219 degrees, which sends it
    // back into the field with some spread.
    if (ClampBattlePosition(&w->posX, &w->posY, -10, -10) != BATTLE_EDGE_NONE)
        w->moveAngle = u16(w->moveAngle + GetRandom() % 57 + 100);
    ColliderSetRadius(&w->collider, gBtlWork->ucEffect == UC_EFFECT_MAGNET ? PRIZE_MAGNET_RADIUS : PRIZE_RADIUS);
    if (w->posZ - PRIZE_LANDING > w->groundZ) {
        // Set slightly above the ground so that the landing test does not pass again before the
        // bounce has begun.
        w->posZ = w->groundZ - PRIZE_LANDING;
        // Keeps 217/256 of the speed, about 85%: landing at 768 gives -651.
        w->vz = -((w->vz * 217) >> 8);
        const BtlObj* body = gBtlWork->actor;
        const u8 toPlayer = body ? GetAngle(w->posX, w->posY, body->x, body->y) : a;
        // Heads for the player with a random error of up to 32 steps, or 45 degrees, either way.
        // Without an actor the old heading is used as the centre.
        w->moveAngle = u16(u8(toPlayer + GetRandom() % 65 - 32));
        // Keeps the card hopping: landing at 600 would give -508, so it is raised to -512 and the
        // bounces never die out.
        if (w->vz >= -511) w->vz = -512;
    }
    // An equality test, so the collider is switched on at one frame only; the cap below stops the
    // timer from wrapping round to it again.
    if (w->timer == MAP_PRIZE_ENABLE_FRAME) ColliderSetDisabled(&w->collider, 0);
    if (w->timer < PRIZE_TIMER_MAX) w->timer++;
    if (ColliderIsColliding(&w->collider)) {
        PickUp(w, task);
        // Leaves before PlaceOnFloor, which would treat the screen coordinates now in posX and
        // posY as a world position.
        return 1;
    }
    PlaceOnFloor(w);
    return 1;
}

static void AddSparkle(PrizeCardWork* w, u8 screenSpace);

static u8 PrizeBoss_1(void* work, Task* task) {
    PrizeCardWork* w = static_cast<PrizeCardWork*>(work);
    // Sinks by 51, about a fifth of a unit, each frame and stops exactly at 0. From a height of 20
    // units (-5120) this takes 101 frames.
    if (w->posZ < 0) {
        w->posZ += BOSS_FALL_SPEED;
        if (w->posZ > 0) w->posZ = 0;
        if (++w->effectTimer >= SPARKLE_PERIOD) {
            w->effectTimer = 0;
            // effectCount is the number of sparkles alive, lowered by each one as it ends, so this
            // limits how many exist together, not the total.
            if (w->effectCount < SPARKLES_FALLING) AddSparkle(w, 0);
        }
    }
    ColliderSetRadius(&w->collider, gBtlWork->ucEffect == UC_EFFECT_MAGNET ? BOSS_PRIZE_MAGNET_RADIUS : PRIZE_RADIUS);
    if (w->timer == BOSS_PRIZE_ENABLE_FRAME) ColliderSetDisabled(&w->collider, 0);
    // Reported only once the collider is on, and then on each frame with the current position.
    if (w->timer >= BOSS_PRIZE_ENABLE_FRAME) BtlBotPrizeAt(w->posX, w->posY, w->posZ);
    if (w->timer < PRIZE_TIMER_MAX) w->timer++;
    if (ColliderIsColliding(&w->collider)) {
        PickUp(w, task);
        return 1;
    }
    PlaceOnFloor(w);
    TaskPoolUpdate(&w->tasks);
    return 1;
}

// The field card ends with the field's menus and room creation.
static bool FieldCardInterrupted(const PrizeCardWork* w) {
    // onField is tested first, so the service is not consulted for a card in battle, where
    // StartPrizeCard has left it 0.
    return w->onField && gCardServices.fieldPrizeCardInterrupted();
}

static u8 UpdatePrizeShrink(void* work, Task*) {
    PrizeCardWork* w = static_cast<PrizeCardWork*>(work);
    if (FieldCardInterrupted(w)) return 0;
    // Returning 0 ends the task. Starting at 256 and losing 10 a frame, the card gets to 16 after
    // 24 frames and ends on the next update.
    if (w->scaleX < 21) return 0;
    w->rotation = u8(w->rotation + 32);
    s32 px, py;
    PlayerScreen(&px, &py);
    // Covers an eighth of the remaining distance each frame. The target is read anew each time, so
    // the card follows a moving player.
    w->posX += (px - w->posX) >> 3;
    w->posY += (py - w->posY) >> 3;
    w->scaleX = s16(w->scaleX - 10);
    w->scaleY = s16(w->scaleY - 10);
    TaskPoolUpdate(&w->tasks);
    return 1;
}

// Divides what is left by the steps left. With the count falling by one per call the motion is
// even and exact: 160 over 16 steps moves 10 a time and the last step lands on the target. Zero
// steps jumps there at once.
static void Approach(s32* v, s32 target, u8 steps) {
    if (steps == 0)
        *v = target;
    else
        *v += (target - *v) / steps;
}

static u8 UpdatePrizeShow(void* work, Task* task) {
    PrizeCardWork* w = static_cast<PrizeCardWork*>(work);
    if (FieldCardInterrupted(w)) return 0;
    s32 flip = w->flipAngleY, rot = w->rotation;
    // Makes the angle signed so it unwinds the short way: 240 becomes -16 and turns forward to 0.
    if (rot > 128) rot -= 256;
    Approach(&flip, 0, w->steps);
    Approach(&rot, 0, w->steps);
    Approach(&w->posX, SCREEN_CENTER_X << 8, w->steps);
    Approach(&w->posY, SHOW_Y << 8, w->steps);
    // Lowered after all four values have used it, so they arrive on the same frame.
    if (w->steps) w->steps--;
    w->flipAngleY = u8(flip);
    w->rotation = u8(rot);
    if (w->scale < 256) w->scale = s16(w->scale + 2 > 256 ? 256 : w->scale + 2);
    w->scaleX = CardFlipScale(w->flipAngleX, w->scale);
    w->scaleY = CardFlipScale(w->flipAngleY, w->scale);
    TaskPoolUpdate(&w->tasks);
    // The count includes the frames spent easing in, so of a boss card's 30 frames 16 are still
    // moving.
    if (++w->holdTimer >= w->showFrames) SetTaskUpdate(task, UpdatePrizeShrink);
    return 1;
}

u8 UpdatePrizeFlight(void* work, Task* task) {
    PrizeCardWork* w = static_cast<PrizeCardWork*>(work);
    if (FieldCardInterrupted(w)) return 0;
    if (StepCardBoomerang(&w->posX, &w->posY, &w->dirX, &w->dirY, &w->speed, &w->vz, &w->distance, SCREEN_CENTER_X << 8,
                          SCREEN_CENTER_Y << 8)) {
        // A boss card keeps the 16 steps set at pickup.
        if (!w->boss) w->steps = 0;
        w->rotation = 0;
        if (w->boss) {
            const CardDef* def = GetCardDef(u16(w->cardId));
            // The name display joins the card's own pool, so it is updated, drawn and destroyed
            // along with the card.
            CreateCardNameDisplay(&w->tasks, def ? PrizeRom(def->name) : nullptr);
        } else {
            CreateCardNameDisplay(&w->tasks, GetRoomName(w->kind));
        }
        w->holdTimer = 0;
        SetTaskUpdate(task, UpdatePrizeShow);
        return 1;
    }
    w->rotation = u8(w->rotation + 32);
    // Closes a sixteenth of the gap to 64 each frame. From 0 it goes 4, 7, 10 and comes to rest at
    // 49, where 15 >> 4 is 0, so the card gets narrower without reaching the edge-on angle.
    w->flipAngleY = u8(w->flipAngleY + ((64 - w->flipAngleY) >> 4));
    if (w->scale < 256) w->scale = s16(w->scale + 3);
    w->scaleX = CardFlipScale(w->flipAngleX, w->scale);
    w->scaleY = CardFlipScale(w->flipAngleY, w->scale);
    TaskPoolUpdate(&w->tasks);
    return 1;
}

void PrizeCard_2(void* work) {
    PrizeCardWork* w = static_cast<PrizeCardWork*>(work);
    s16 x = w->x, y = w->y;
    u16 flags = 0;
    if (w->collected) {
        x = s16(w->posX >> 8);
        y = s16(w->posY >> 8);
    } else {
        // Only a card on the floor is sorted against the battle scene by its world Y.
        flags = GetBattleSpritePriorityFlags(w->posY);
    }
    ObjAffine* affine = nullptr;
    // An unrotated map card with scaleX at 256 is drawn without a transform.
    if (w->boss || w->scaleX != 256 || w->rotation != 0) affine = AllocObjAffine(w->rotation, w->scaleX, w->scaleY, 1);
    const u16 p = w->priority;
    DrawSprite(x, s16(y - 8), w->faceFrame, w->tiles, w->palette, affine, flags, u16(p + 1));
    DrawSprite(x, s16(y - 8), w->backFrame2, w->tiles2, w->palette2, affine, flags, p);
    // One category of each card type shows no digit; the numbering differs between battle and map
    // cards, hence the two tests.
    const bool digit = w->boss ? w->category != CARD_CATEGORY_ENEMY : w->category != 4;
    if (digit) DrawSprite(x, s16(y - 8), w->digitFrame, w->tiles4, w->palette2, affine, flags, u16(p - 1));
    if (!w->collected) {
        // The shadow loses 2 for each unit of height: 204 on the ground, 164 at 20 units. The
        // lower bound keeps the scale from reaching zero or going negative.
        s32 s = 204 - ((w->groundZ - w->posZ) >> 7);
        if (s < 2) s = 2;
        DrawSprite(w->shadowX, w->shadowY, PrizeFrame(ASSET_BTL_SHADOW_FRAMES, 0), w->tiles5, w->palette3,
                   AllocObjAffine(0, s, s, 1), flags, u16(p + 2));
    }
    TaskPoolDraw(&w->tasks);
}


// Frees graphics, collider and child tasks but leaves prizeCount alone; PrizeCard_3 handles that.
// The pool must be destroyed while the work still exists, as the sparkles lower effectCount inside
// it.
void ReleasePrizeCard(PrizeCardWork* w) {
    ColliderUnregister(&w->collider);
    ReleaseObjGfx(&w->tiles, nullptr);
    ReleaseObjGfx(&w->tiles2, nullptr);
    ReleaseObjGfx(&w->tiles4, nullptr);
    ReleaseObjGfx(&w->tiles5, nullptr);
    ReleaseObjGfx(nullptr, &w->palette);
    ReleaseObjGfx(nullptr, &w->palette2);
    ReleaseObjGfx(nullptr, &w->palette3);
    TaskPoolDestroy(&w->tasks);
}

static void PrizeCard_3(void* work) {
    PrizeCardWork* w = static_cast<PrizeCardWork*>(work);
    ReleasePrizeCard(w);
    if (gBtlWork) gBtlWork->prizeCount--;
}

extern const TaskDesc gTaskDescPrizeMapCard = {"PrizeCard", PrizeCard_0, PrizeCard_1,
                                               PrizeCard_2, PrizeCard_3, sizeof(PrizeCardWork)};
// Differs from the map card's task only in how it starts and moves before pickup.
extern const TaskDesc gTaskDescPrizeBoss = {"PrizeBoss", PrizeBoss_0, PrizeBoss_1,
                                            PrizeCard_2, PrizeCard_3, sizeof(PrizeCardWork)};

// ---- Sparkles --------------------------------------------------------------------------

struct CardEffectArgs {
    s32 x, y, z;
    u8 screenSpace;
    // Points into the owning card's work, which therefore has to outlive the sparkle.
    GbaPtr<u8> count;
};

struct CardEffectWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    GbaPtr<const u16> gfx;
    s32 posX, posY, posZ;
    s16 x, y;
    u16 priority;
    CardEffectArgs args;
};
static_assert(sizeof(CardEffectWork) == 76);

static void AddSparkle(PrizeCardWork* w, u8 screenSpace) {
    // With screenSpace set, x and y are taken as 24.8 screen coordinates, so the flag must match
    // what the card's posX and posY hold at that time.
    CardEffectArgs a = {w->posX, w->posY, w->posZ, screenSpace, &w->effectCount};
    TaskCreate(&w->tasks, &gTaskDescCardEFFECT, &a);
}

static void Card_EFFECT_0(void* work, const void* arg) {
    CardEffectWork* w = static_cast<CardEffectWork*>(work);
    // Copied whole, because the record lives on AddSparkle's stack.
    w->args = *static_cast<const CardEffectArgs*>(arg);
    if (w->args.screenSpace) {
        // Spreads the start over 16 pixels to either side, in whole pixels, and 16 above the card.
        w->posX = w->args.x + s32(GetRandom() % 33) * 256 - 4096;
        w->posY = w->args.y - 4096;
        w->posZ = 0;
    } else {
        // In world space the spread is 4 units to either side, and the start is 8 units above the
        // card.
        w->posX = w->args.x + s32(GetRandom() % 9) * 256 - 1024;
        w->posY = w->args.y;
        w->posZ = w->args.z - 2048;
    }
    w->tiles = LoadObjTiles(PrizeAsset(ASSET_CARD_SPARKLE_TILES), 128);
    w->palette = LoadObjPalette(PrizeAsset(ASSET_CARD_SPARKLE_PALETTE), 32);
    AnimInit(&w->anim, static_cast<const AnimTableEntry*>(PrizeAsset(ASSET_CARD_SPARKLE_ANIMS)),
             static_cast<const AnimGfxEntry*>(PrizeAsset(ASSET_CARD_SPARKLE_FRAMES)));
    const u16 which = u16(GetRandom() % 3);
    if (w->anim.anims) AnimStart(&w->anim, which, 0);
    w->gfx = nullptr;
    // Counted here and not in AddSparkle, so the matching decrement in Card_EFFECT_3 belongs to a
    // sparkle that really started.
    if (u8* c = w->args.count) ++*c;
}

static u8 Card_EFFECT_1(void* work, Task*) {
    CardEffectWork* w = static_cast<CardEffectWork*>(work);
    // Ends at once when no animation could be started.
    if (!w->anim.frames) return 0;
    w->gfx = AnimUpdate(&w->anim);
    if (w->args.screenSpace) {
        // Rises one pixel a frame; in the world branch the height changes instead and the
        // projection follows.
        w->posY -= 256;
        w->x = s16(w->posX >> 8);
        w->y = s16(w->posY >> 8);
    } else {
        w->posZ -= 256;
        WorldToScreen(&w->x, &w->y, w->posX, w->posY, w->posZ);
    }
    return !AnimIsFinished(&w->anim);
}

static void Card_EFFECT_2(void* work) {
    CardEffectWork* w = static_cast<CardEffectWork*>(work);
    DrawSprite(w->x, w->y, w->gfx, w->tiles, w->palette, nullptr, 0, u16(-4100 - 4 * (w->y >> 8)));
}

static void Card_EFFECT_3(void* work) {
    CardEffectWork* w = static_cast<CardEffectWork*>(work);
    ReleaseObjGfx(&w->tiles, nullptr);
    ReleaseObjGfx(nullptr, &w->palette);
    // Frees a place under the limit, so PrizeBoss_1 can add another sparkle while the card is
    // still falling.
    if (u8* c = w->args.count) --*c;
}

extern const TaskDesc gTaskDescCardEFFECT = {"Card_EFFECT", Card_EFFECT_0, Card_EFFECT_1,
                                             Card_EFFECT_2, Card_EFFECT_3, sizeof(CardEffectWork)};
