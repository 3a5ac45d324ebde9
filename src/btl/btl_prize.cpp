// Orbs and the premium-card pickup: how a defeated enemy's or boss's
// experience is split into orbs, the pickups' bounce, collection and spiral,
// and the drop rules of the last enemy's card and of the premium card.
#include "btl/btl_prize.h"

#include "btl/btl_bot_view.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl/pickup_card.h"
#include "btl/prize_card.h"
#include "card/card_battle.h"
#include "card/deck.h"
#include "card/map_card.h"
#include "card/prize_assets.h"
#include "engine_math.h"
#include "game_state.h"
#include "gba/divide.h"
#include "lib/m4a.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"
#include "sprite.h"

// Turns a defeated body's experience into pickup tasks in the actor pool and runs those tasks
// until they are collected or expire. The drop functions fill one BtlPrizeSrc from the body's
// position and reuse it, changing only its kind from orb to orb. Both pickups share one cycle over
// a common record prefix: StartPickup launches, MovePickup bounces, StepTimeout ages, and
// StartSpiral with Spiral draws the pickup in. The reward is given at the moment of touch, before
// the spiral runs. StartPickup raises prizeCount in gBtlWork and ReleasePickupGfx lowers it, so
// the two have to stay paired.
#define SONG_PRIZE_COLLECTED 107
// Compared with a timer that starts at 0 and is raised at the end of an update, so a new pickup
// passes through its first 11 updates without being collectable.
#define ORB_COLLECTABLE_FROM 11
#define ORB_BLINK_FROM 361
#define ORB_GONE_AFTER 420
#define ORB_SPIRAL_FRAMES 60
// Reaches are distances in 24.8 from the body's position to either side, so 40 << 8 covers 40
// whole units left and right. An orb's y reach is half of its x reach.
#define ORB_REACH (40 << 8)
#define ORB_MAGNET_REACH (256 << 8)
#define PICKUP_REACH_Z (50 << 8)
#define PREMIRE_REACH_X (32 << 8)
#define PREMIRE_REACH_Y (16 << 8)
#define PREMIRE_MAGNET_X (256 << 8)
#define PREMIRE_MAGNET_Y (128 << 8)
#define PREMIRE_LAUNCH 384
#define PREMIRE_BOUNCE 1024
#define PREMIRE_ANIM 10
#define UC_EFFECT_MAGNET 6
#define ORB_TILE_BYTES 832
#define EXP_ORB_MAX 3
#define MIN_MAP_CARDS_FOR_ENEMY_CARD 5
#define ENEMY_KIND_NO_CARD 8
#define PREMIRE_MIN_DECK 10

// Columns are experience, healing, bounce speed, launch speed and frame. The row index is the
// BtlPrizeKind, so the order must follow that enum. Frame 0 is left out here because it is drawn
// as the shadow.
constexpr BtlPrizeRow gBtlPrizeRows[BTL_PRIZE_KIND_COUNT] = {
    {1400, 0, 1280, 384, 1},  // BTL_PRIZE_EXP_1400
    {0, 3, 768, 76, 2},       // BTL_PRIZE_HP_3
    {0, 10, 768, 76, 3},      // BTL_PRIZE_HP_10
    {1, 0, 1024, 128, 4},     // BTL_PRIZE_EXP_1
    {10, 0, 1024, 128, 5},    // BTL_PRIZE_EXP_10
    {60, 0, 1024, 128, 6},    // BTL_PRIZE_EXP_60
    {5, 0, 1024, 179, 7},     // BTL_PRIZE_EXP_5
    {30, 0, 1024, 179, 8},    // BTL_PRIZE_EXP_30
    {199, 0, 1024, 179, 9},   // BTL_PRIZE_EXP_199
};

// The only 0 belongs to kind 8. DrawEnemyCardDrop divides by the entry, so a new 0 needs its own
// exclusion there.
constexpr u8 gEnemyCardDropChances[BTL_ENEMY_CARD_KINDS] = {
    4, 3, 3, 3, 3, 4, 4, 3, 0, 4, 2, 4, 3, 3, 4, 2, 4, 3, 4, 3, 4, 4, 4, 3, 3, 2, 2, 2, 4, 4, 3, 2,
};

// Never cleared, so the full pool is logged once per program run and not for each lost prize.
static u8 sLoggedPoolFull;

// A failed creation loses the prize without telling the caller. The callers therefore count and
// subtract an orb whether or not it came into being.
static void CreatePrizeTask(const TaskDesc* desc, const BtlPrizeSrc* src) {
    if (TaskCreate(BtlPool(BTL_POOL_ACTORS), desc, src)) return;
    if (!sLoggedPoolFull) {
        sLoggedPoolFull = 1;
        PortLog("battle: the actor pool is full, a prize is not dropped");
    }
}

// ---- Splitting experience into orbs ------------------------------------------------

void CreateBtlPrizeTasks(BtlPrizeSrc* src, u16 kind, s16 value, s16* remaining) {
    // Keeps the division and the remainder below from running with 0.
    if (value <= 0) return;
    src->kind = kind;
    for (s16 n = *remaining / value; n > 0; n--) CreatePrizeTask(&gTaskDescBtlPrize, src);
    *remaining = s16(*remaining % value);
}

// Stops as soon as the shared count reaches three and returns 1, even when nothing remains to be
// split. The count is tested after an orb is made, so a call that starts with three already
// counted would still make one more; callers must stop at the first 1.
u8 CreateBtlPrizeTasksCapped(BtlPrizeSrc* src, u16 kind, s16 value, s16* remaining, s16* count) {
    if (value <= 0) return 0;
    src->kind = kind;
    while (*remaining >= value) {
        CreatePrizeTask(&gTaskDescBtlPrize, src);
        *remaining = s16(*remaining - value);
        if (++*count >= EXP_ORB_MAX) return 1;
    }
    return 0;
}

// Turns the percentage into a one-in-N draw with whole-number division. A chance of 3 gives 100 /
// 3 = 33, so one draw in 33 succeeds.
u8 DrawEnemyCardDrop(u16 kind) {
    if (CountRegularMapCards() < MIN_MAP_CARDS_FOR_ENEMY_CARD) return 0;
    // Has to come before the table is read and divided by: it keeps the index inside the 32
    // entries and keeps out kind 8, whose chance is 0.
    if (kind >= BTL_ENEMY_CARD_KINDS || kind == ENEMY_KIND_NO_CARD) return 0;
    if (gGameState.flags & GAME_FLAG_DORRAN) return 0;
    u32 chance = gEnemyCardDropChances[kind];
    // These two room effects multiply the chance by 2.5, rounded down: 4 becomes 10 and gives one
    // in 10, while 3 becomes 7 and gives one in 14.
    if (gGameState.roomEffect == 1 || gGameState.roomEffect == 10) chance = chance * 5 / 2;
    const u32 odds = DivU32(100, chance);
    return ModU32(GetRandom(), odds) == 0;
}

// Drops one card for the last enemy: its own card if the draw succeeds, otherwise the prize card.
// Both start where the enemy stood; the first takes whole units, hence the shifts by 8, and the
// second takes the 24.8 source.
static void DropLastEnemyCard(const BtlObj* enemy, BtlPrizeSrc* src) {
    const BtlWork* w = gBtlWork;
    // The count must still include the dying enemy when this runs, so 1 with nothing pending means
    // that no other enemy is left or due.
    if (w->enemyCount != 1 || w->pendingEnemies > 0) return;
    if (w->battleId == BATTLE_CARD_SOLDIERS || w->battleId == 124) return;
    if (DrawEnemyCardDrop(u16(enemy->kind)))
        CreateUmbralsCardTask(BtlPool(BTL_POOL_ACTORS), s16(enemy->x >> 8), s16(enemy->y >> 8), s16(enemy->z >> 8),
                              u16(enemy->kind));
    else
        CreatePrizeCardTask(BtlPool(BTL_POOL_ACTORS), src);
}

// At most three orbs an enemy, largest first; what a fourth orb would carry is lost.
static void DropEnemyExp(BtlPrizeSrc* src, s32 e) {
    // Shared by every step below, so the limit holds for the enemy as a whole and not for each
    // kind of orb.
    s16 count = 0;
    src->kind = BTL_PRIZE_EXP_1400;
    // One orb per full 1400, up to three. With 1500 the first step passes and the second, at 2800,
    // ends the loop with one orb made.
    for (s32 step = 1400; step <= 3 * 1400; step += 1400) {
        if (e < step) break;
        CreatePrizeTask(&gTaskDescBtlPrize, src);
        if (++count >= EXP_ORB_MAX) return;
    }
    // Splits what is left below 1400. For 1500, r is 100: a 60 orb leaves 40, then a 30 orb is the
    // third and the last 10 are dropped. For 75 the orbs are 60, 10 and 5, and nothing is lost.
    s16 r = s16(e % 1400);
    if (r > 198 && CreateBtlPrizeTasksCapped(src, BTL_PRIZE_EXP_199, 199, &r, &count)) return;
    r = s16(r % 199);
    if (r >= 60 && CreateBtlPrizeTasksCapped(src, BTL_PRIZE_EXP_60, 60, &r, &count)) return;
    r = s16(r % 60);
    if (r >= 30 && CreateBtlPrizeTasksCapped(src, BTL_PRIZE_EXP_30, 30, &r, &count)) return;
    r = s16(r % 30);
    if (CreateBtlPrizeTasksCapped(src, BTL_PRIZE_EXP_10, 10, &r, &count)) return;
    if (CreateBtlPrizeTasksCapped(src, BTL_PRIZE_EXP_5, 5, &r, &count)) return;
    CreateBtlPrizeTasksCapped(src, BTL_PRIZE_EXP_1, 1, &r, &count);
}

// Zeroes the whole record first, so kind starts as 0 and the reserved bytes are defined. Callers
// set kind before each orb.
static BtlPrizeSrc SourceAt(const BtlObj* obj, u16 noTimeout) {
    BtlPrizeSrc src = {};
    src.x = obj->x;
    src.y = obj->y;
    src.z = obj->z;
    src.noTimeout = noTimeout;
    return src;
}

// The card is created before the orbs, so it gets the first chance at a free slot when the actor
// pool is nearly full.
void DropEnemyPrizes(const BtlObj* enemy) {
    if (!gBtlWork || !enemy || (gBtlWork->flags & BTL_FLAG_NO_ENEMY_PRIZES)) return;
    BtlPrizeSrc src = SourceAt(enemy, 0);
    DropLastEnemyCard(enemy, &src);
    DropEnemyExp(&src, enemy->exp);
}

// Splits the experience like DropEnemyExp but with no limit on the number of orbs, so no part of
// it is cut off by a count. The orbs are marked to stay until collected, and since the victory
// waits for prizeCount, they hold it back until then. With 1500 the orbs are 1400, 60, 30 and 10.
void DropBossPrizes(const BtlObj* boss) {
    if (!gBtlWork || !boss) return;
    BtlPrizeSrc src = SourceAt(boss, 1);
    s16 e = s16(boss->exp % 1400);
    src.kind = BTL_PRIZE_EXP_1400;
    for (s32 n = boss->exp / 1400; n > 0; n--) CreatePrizeTask(&gTaskDescBtlPrize, &src);
    CreateBtlPrizeTasks(&src, BTL_PRIZE_EXP_199, 199, &e);
    CreateBtlPrizeTasks(&src, BTL_PRIZE_EXP_60, 60, &e);
    // A single test is enough, as the step before leaves less than 60 and so at most one 30 fits.
    // The same goes for the 5 further down, where less than 10 is left.
    if (e >= 30) {
        src.kind = BTL_PRIZE_EXP_30;
        CreatePrizeTask(&gTaskDescBtlPrize, &src);
        e = s16(e - 30);
    }
    CreateBtlPrizeTasks(&src, BTL_PRIZE_EXP_10, 10, &e);
    if (e >= 5) {
        src.kind = BTL_PRIZE_EXP_5;
        CreatePrizeTask(&gTaskDescBtlPrize, &src);
        e = s16(e - 5);
    }
    CreateBtlPrizeTasks(&src, BTL_PRIZE_EXP_1, 1, &e);
}

// Creates the premium pickup at most once per battle. It needs an active deck of at least 10 cards
// that still holds a non-premium one, and it is refused while GAME_FLAG_DORRAN is set or enemy
// prizes are switched off.
void TryDropPremireCard(const BtlObj* enemy) {
    BtlWork* w = gBtlWork;
    if (!w || !enemy || (gGameState.flags & GAME_FLAG_DORRAN)) return;
    if (IsActiveDeckAllPremium() || !HasNonPremiumCardsInActiveDeck()) return;
    if (w->flags & (BTL_FLAG_PREMIUM_DROPPED | BTL_FLAG_NO_ENEMY_PRIZES)) return;
    if (GetDeckCardCount(GetActiveDeckIndex()) < PREMIRE_MIN_DECK) return;
    // Set before the task is created, so a full pool uses up the battle's one drop as well.
    w->flags |= BTL_FLAG_PREMIUM_DROPPED;
    if (PortHarnessTraceBattle()) PortLog("trace: frame %u premium card dropped", unsigned(gFrameCounter));
    BtlPrizeSrc src = SourceAt(enemy, 0);
    CreatePrizeTask(&gTaskDescBtlPremire, &src);
}

// ---- The pickups' shared motion ------------------------------------------------------

// The fields both pickups share, in the same place in both records.
struct PickupMotion {
    // The pickup records are cast to this type, so these fields must match both of them in order
    // and type. The asserts below compare only the offset of the last field, which catches a
    // changed size but not two swapped fields of equal size. The speeds and the angle come after
    // this prefix at different offsets, which is why the helpers take them as separate pointers.
    s32 x, y, z, groundZ;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    GbaPtr<const u16> gfx2;
    s32 vz;
    s32 bounceSpeed;
    s16 timer;
    u8 spinSpeed;
    u16 flags;
    s32 collected;
    s32 orbitRadius;
};
static_assert(offsetof(PickupMotion, orbitRadius) == offsetof(BtlPrizeWork, orbitRadius));
static_assert(offsetof(PickupMotion, orbitRadius) == offsetof(BtlPremireWork, orbitRadius));

static s32 Sin(u8 a) { return gSineTable[a]; }
// A full turn is 256 steps and 64 is a quarter. The index is not wrapped, so it can reach 255 + 64
// = 319 and the table has to extend that far.
static s32 Cos(u8 a) { return gSineTable[a + 64]; }

// The callback gets pointers, so it can change the position and the floor height in place. Without
// a callback the floor stays at the 0 set by StartPickup.
static void CallBounds(PickupMotion* m) {
    BtlBoundsFunc* bounds = gBtlWork->boundsCallback;
    if (bounds) bounds(&m->x, &m->y, &m->z, &m->groundZ);
}

// Common start of both pickups. It leaves bounceSpeed, the sideways speeds and the graphics to the
// caller, which must set them before the first MovePickup and the first draw.
static void StartPickup(PickupMotion* m, const BtlPrizeSrc* src) {
    m->x = src->x;
    m->y = src->y;
    m->z = src->z;
    m->groundZ = 0;
    CallBounds(m);
    // Negative z is up. The remainder is 0 to 896, so the launch speed is 768 to 1664 upward.
    m->vz = -s32(GetRandom() % 897 + 768);
    m->timer = 0;
    m->flags = BTL_PRIZE_FLAG_VISIBLE | BTL_PRIZE_FLAG_IN_AIR;
    if (src->noTimeout) m->flags |= BTL_PRIZE_FLAG_NO_TIMEOUT;
    m->collected = 0;
    m->orbitRadius = 256;
    gBtlWork->prizeCount++;
}

// Falls, bounces off the arena's edges and keeps bouncing on the floor.
static void MovePickup(PickupMotion* m, s32* vx, s32* vy) {
    CallBounds(m);
    m->z += m->vz;
    m->vz += gBtlWork->gravity - 15;
    // A hit edge reverses the speed before it is added below, so the pickup already moves away
    // from that edge in the same frame.
    switch (ClampBattlePosition(&m->x, &m->y, 0, 0)) {
        case BATTLE_EDGE_LEFT:
        case BATTLE_EDGE_RIGHT: *vx = -*vx; break;
        case BATTLE_EDGE_TOP:
        case BATTLE_EDGE_BOTTOM: *vy = -*vy; break;
        default: break;
    }
    m->x += *vx;
    m->y += *vy;
    // z grows downward, so a larger z than groundZ means the pickup has passed the floor. It is
    // set back on the floor and thrown up again.
    if (m->z > m->groundZ) {
        m->flags &= ~BTL_PRIZE_FLAG_IN_AIR;
        m->z = m->groundZ;
        // The new upward speed lies between half of bounceSpeed and all of it: with 1280 that is
        // 640 plus 0 to 640. It does not depend on the speed of the fall, so the bouncing never
        // dies down.
        const s32 b = m->bounceSpeed;
        m->vz = -(b / 2 + s32(ModU32(GetRandom(), u32(b - b / 2 + 1))));
    } else {
        m->flags |= BTL_PRIZE_FLAG_IN_AIR;
    }
}

static s32 Abs(s32 v) { return v < 0 ? -v : v; }

// A box test with strict limits: a body exactly at the reach does not collect. Height counts too,
// so a pickup 50 units or more above or below the body's z is out of reach.
static bool InReach(const PickupMotion* m, const BtlObj* body, s32 rx, s32 ry) {
    return Abs(body->x - m->x) < rx && Abs(body->y - m->y) < ry && Abs(body->z - m->z) < PICKUP_REACH_Z;
}

// Reads the effect from the body's own side, so in a versus battle one side's magnet does not help
// the other. A body without a side uses gBtlWork.
static bool MagnetOn(const BtlObj* body) {
    const BtlWork* side = body->btl;
    if (!side) side = gBtlWork;
    return side->ucEffect == UC_EFFECT_MAGNET;
}

// The playable bodies in the order they may collect: one, or in a versus
// battle the nearer in x first (on a tie the link parent's own body); the
// premium pickup tests the partner's body first.
static u8 Collectors(const PickupMotion* m, BtlObj* out[2], bool premium) {
    BtlObj* own = gBtlWork->actor;
    // The second body exists only in a versus battle; in other battles just the main side's actor
    // is tested.
    BtlObj* other = (gBtlWork->flags & BTL_FLAG_VS_BATTLE) && gDorranBtlWork ? gDorranBtlWork->actor : nullptr;
    if (!other) {
        out[0] = own;
        return own ? 1 : 0;
    }
    if (!own) {
        out[0] = other;
        return 1;
    }
    const s32 dOwn = Abs(own->x - m->x), dOther = Abs(other->x - m->x);
    const bool ownFirst = !premium && dOwn <= dOther;
    out[0] = ownFirst ? own : other;
    out[1] = ownFirst ? other : own;
    return 2;
}

// Switches a pickup from bouncing to circling. Replacing the flags makes it visible even if it was
// in the dark half of a blink, and removes the in-air flag so that its shadow is no longer drawn.
// The timer restarts at 0 because Spiral counts its own frames with it, and the spin is 5 to 10
// angle steps a frame.
static void StartSpiral(PickupMotion* m, const BtlObj* body, u8* angle) {
    m->collected = 1;
    m->timer = 0;
    *angle = GetAngle(body->x, body->y, m->x, m->y);
    m->flags = BTL_PRIZE_FLAG_VISIBLE;
    m->spinSpeed = u8(GetRandom() % 6 + 5);
}

// Collected: circles in toward the collector on a shrinking ellipse.
static u8 Spiral(PickupMotion* m, const BtlObj* body, u8* angle) {
    *angle = u8(*angle + m->spinSpeed);
    if (body) {
        // At the first radius of 256 the ellipse reaches 32 units in x and 16 in y. The radius
        // loses 2 a frame, so after 60 frames it is 136, or 17 units in x. The target also rises
        // by half a unit a frame.
        const s32 r = m->orbitRadius;
        const s32 tx = body->x + ((r * Sin(*angle) * 32) >> 8);
        const s32 ty = body->y - ((r * Cos(*angle) * 16) >> 8);
        const s32 tz = body->z - ((m->timer / 2) << 8);
        // Moves a quarter of the remaining distance each frame, so the pickup glides onto the
        // ellipse instead of jumping and follows a collector who keeps moving.
        m->x += (tx - m->x) >> 2;
        m->y += (ty - m->y) >> 2;
        m->z += (tz - m->z) >> 2;
    }
    m->orbitRadius -= 2;
    return ++m->timer <= ORB_SPIRAL_FRAMES;
}

// Uncollected pickups that may vanish blink for their last 60 frames.
static u8 StepTimeout(PickupMotion* m) {
    if (!(m->flags & BTL_PRIZE_FLAG_NO_TIMEOUT)) {
        // A timer of 420 still gets its frame; 421 ends the task. The visible flag flips when the
        // timer is a multiple of 4, so the first flip comes at 364.
        if (m->timer > ORB_GONE_AFTER) return 0;
        if (m->timer >= ORB_BLINK_FROM && m->timer % 4 == 0) m->flags ^= BTL_PRIZE_FLAG_VISIBLE;
    }
    // Runs for pickups that never vanish as well, because the delay before collecting is measured
    // with the same timer.
    m->timer++;
    return 1;
}

// Runs however the pickup ended: after its spiral, on timeout or when the field is hidden. A
// collected orb therefore still counts in prizeCount until its spiral is over.
static void ReleasePickupGfx(PickupMotion* m) {
    ReleaseObjGfx(&m->tiles, &m->palette);
    if (gBtlWork) gBtlWork->prizeCount--;
}

// ---- Orbs ------------------------------------------------------------------------

static void PrizeInit(void* work, const void* arg) {
    BtlPrizeWork* w = static_cast<BtlPrizeWork*>(work);
    const BtlPrizeSrc* src = static_cast<const BtlPrizeSrc*>(arg);
    PickupMotion* m = reinterpret_cast<PickupMotion*>(w);
    StartPickup(m, src);
    w->angle = u8(GetRandom() & 0xFF);
    w->tiles = LoadObjTiles(PrizeAsset(ASSET_BTL_PRIZE_TILES), ORB_TILE_BYTES);
    w->palette = LoadObjPalette(PrizeAsset(ASSET_BSTATES_PALETTE), 32);
    // A kind outside the table falls back to the 199 row instead of reading past the end.
    const BtlPrizeRow& row = gBtlPrizeRows[src->kind < BTL_PRIZE_KIND_COUNT ? src->kind : u16(BTL_PRIZE_EXP_199)];
    w->gfx = PrizeFrame(ASSET_BTL_PRIZE_FRAMES, row.frame);
    w->gfx2 = PrizeFrame(ASSET_BTL_PRIZE_FRAMES, 0);
    w->exp = row.exp;
    w->healAmount = row.heal;
    w->bounceSpeed = row.bounceSpeed;
    // Kept unshifted for the test below. Values from -12800 to 13055 are those that become -50 to
    // 50 after the shift, and they are replaced by a drift of 51 to 128 with the same sign; 0 goes
    // to the right.
    const s32 sx = row.launchSpeed * Sin(w->angle);
    w->vx = sx >> 8;
    w->vy = -(row.launchSpeed * Cos(w->angle)) >> 8;
    // Every orb drifts sideways at least 51 units a frame.
    if (sx >= -12800 && sx <= 13055) {
        const s32 drift = s32(GetRandom() % 78 + 51);
        w->vx = sx < 0 ? -drift : drift;
    }
    w->actor = gBtlWork->actor;
    w->spinSpeed = 0;
}

// Gives the whole reward at once, so nothing is lost if the spiral is cut short later. In a versus
// battle the orb heals but gives no experience.
static void CollectOrb(BtlPrizeWork* w, BtlObj* body) {
    m4aSongNumStart(SONG_PRIZE_COLLECTED);
    // Added in 32 bits and limited to maxHp before it is narrowed to 16. Experience orbs add 0
    // here.
    s32 hp = body->hp + w->healAmount;
    body->hp = s16(hp > body->maxHp ? body->maxHp : hp);
    if (!(gBtlWork->flags & BTL_FLAG_VS_BATTLE)) AddExp(w->exp);
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u orb collected exp %d hp %d", unsigned(gFrameCounter), int(w->exp), int(w->healAmount));
    w->actor = body;
    StartSpiral(reinterpret_cast<PickupMotion*>(w), body, &w->angle);
}

static u8 PrizeUpdate(void* work, Task*) {
    BtlPrizeWork* w = static_cast<BtlPrizeWork*>(work);
    PickupMotion* m = reinterpret_cast<PickupMotion*>(w);
    // The level-up screen or the roulette has started: nothing is given any more.
    if (gBtlWork->flags & BTL_FLAG_FIELD_HIDDEN) return 0;
    // Comes before the movement and the collecting test, so a collected orb can neither bounce on
    // nor be given twice.
    if (w->collected) return Spiral(m, w->actor, &w->angle);
    if (!(w->flags & BTL_PRIZE_FLAG_FROZEN)) MovePickup(m, &w->vx, &w->vy);
    // The flag stays set until StartSpiral clears it, so collecting no longer depends on the timer
    // after this. A frozen orb keeps its place but still ages and can be taken.
    if (w->timer >= ORB_COLLECTABLE_FROM) w->flags |= BTL_PRIZE_FLAG_COLLECTABLE;
    if (w->flags & BTL_PRIZE_FLAG_COLLECTABLE) {
        BtlBotPrizeAt(m->x, m->y, m->z);
        BtlObj* bodies[2];
        const u8 n = Collectors(m, bodies, false);
        for (u8 i = 0; i < n; i++) {
            // With the magnet the reach is 256 by 128 units, without it 40 by 20.
            const s32 reach = MagnetOn(bodies[i]) ? ORB_MAGNET_REACH : ORB_REACH;
            if (InReach(m, bodies[i], reach, reach / 2)) {
                CollectOrb(w, bodies[i]);
                // The first body in reach takes the orb alone. Leaving here also skips
                // StepTimeout, so the spiral starts with its timer at 0.
                return 1;
            }
        }
    }
    return StepTimeout(m);
}

static void PrizeDraw(void* work) {
    BtlPrizeWork* w = static_cast<BtlPrizeWork*>(work);
    if (!(w->flags & BTL_PRIZE_FLAG_VISIBLE)) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, w->x, w->y, w->z);
    ObjAffine* affine = AllocObjAffine(0, gBtlWork->scale, gBtlWork->scale, 0);
    // Each whole unit of y lowers the depth by 4, and the mask drops the fraction: y = 100 units
    // gives -400 - 4100 = -4500, stored as 16 bits. The two low bits stay free for ordering
    // sprites at the same y.
    const u16 depth = u16(-((w->y / 64) & ~3) - 4100);
    DrawSprite(sx, sy, w->gfx, w->tiles, w->palette, affine, 0x800, depth);
    // The shadow stays at floor height under the orb and is drawn only while the orb is off the
    // floor.
    if (w->flags & BTL_PRIZE_FLAG_IN_AIR) {
        WorldToScreen(&sx, &sy, w->x, w->y, w->groundZ);
        DrawSprite(sx, sy, w->gfx2, w->tiles, w->palette, affine, 0x800, depth);
    }
}

static void PrizeDestroy(void* work) { ReleasePickupGfx(static_cast<PickupMotion*>(work)); }

extern const TaskDesc gTaskDescBtlPrize = {"task_btl_prize", PrizeInit,    PrizeUpdate,
                                           PrizeDraw,        PrizeDestroy, sizeof(BtlPrizeWork)};

// ---- The premium-card pickup --------------------------------------------------------

static void PremireInit(void* work, const void* arg) {
    BtlPremireWork* w = static_cast<BtlPremireWork*>(work);
    PickupMotion* m = reinterpret_cast<PickupMotion*>(w);
    StartPickup(m, static_cast<const BtlPrizeSrc*>(arg));
    w->angle = u8(GetRandom() & 0xFF);
    w->bounceSpeed = PREMIRE_BOUNCE;
    w->vx = (PREMIRE_LAUNCH * Sin(w->angle)) >> 8;
    w->vy = -(PREMIRE_LAUNCH * Cos(w->angle)) >> 8;
    w->tiles = AllocObjTiles(ORB_TILE_BYTES, w);
    w->palette = LoadObjPalette(PrizeAsset(ASSET_BSTATES_PALETTE), 32);
    AnimInit(&w->anim, static_cast<const AnimTableEntry*>(PrizeAsset(ASSET_BTL_PREMIRE_ANIMS)),
             static_cast<const AnimGfxEntry*>(PrizeAsset(ASSET_BTL_PREMIRE_GFX)));
    if (w->anim.anims) AnimStart(&w->anim, PREMIRE_ANIM, 0);
    // No frame exists until the first update has advanced the animation, and PremireDraw skips the
    // card until then.
    w->gfx = nullptr;
    w->gfx2 = PrizeFrame(ASSET_BTL_PRIZE_FRAMES, 0);
    w->actor = gBtlWork->actor;
    w->spinSpeed = 0;
}

// Follows the same steps as PrizeUpdate, with a smaller box and another reward: touching the card
// only sets a flag in gBtlWork, whichever body took it.
static u8 PremireUpdate(void* work, Task*) {
    BtlPremireWork* w = static_cast<BtlPremireWork*>(work);
    PickupMotion* m = reinterpret_cast<PickupMotion*>(w);
    if (gBtlWork->flags & BTL_FLAG_FIELD_HIDDEN) return 0;
    // Advanced before the collected test, so the card keeps animating while it spirals in.
    if (w->anim.frames) w->gfx = AnimUpdate(&w->anim);
    if (w->collected) return Spiral(m, w->actor, &w->angle);
    if (!(w->flags & BTL_PRIZE_FLAG_FROZEN)) MovePickup(m, &w->vx, &w->vy);
    if (w->timer >= ORB_COLLECTABLE_FROM) w->flags |= BTL_PRIZE_FLAG_COLLECTABLE;
    if (w->flags & BTL_PRIZE_FLAG_COLLECTABLE) {
        BtlBotPrizeAt(m->x, m->y, m->z);
        BtlObj* bodies[2];
        const u8 n = Collectors(m, bodies, true);
        for (u8 i = 0; i < n; i++) {
            const bool magnet = MagnetOn(bodies[i]);
            if (InReach(m, bodies[i], magnet ? PREMIRE_MAGNET_X : PREMIRE_REACH_X,
                        magnet ? PREMIRE_MAGNET_Y : PREMIRE_REACH_Y)) {
                m4aSongNumStart(SONG_PRIZE_COLLECTED);
                gBtlWork->flags |= BTL_FLAG_PREMIUM_CHANCE;
                if (PortHarnessTraceBattle())
                    PortLog("trace: frame %u premium card collected", unsigned(gFrameCounter));
                w->actor = bodies[i];
                StartSpiral(m, bodies[i], &w->angle);
                return 1;
            }
        }
    }
    return StepTimeout(m);
}

static void PremireDraw(void* work) {
    BtlPremireWork* w = static_cast<BtlPremireWork*>(work);
    if (!(w->flags & BTL_PRIZE_FLAG_VISIBLE)) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, w->x, w->y, w->z);
    const u16 flags = GetBattleSpritePriorityFlags(w->y);
    const u16 depth = u16(-((w->y / 64) & ~3) - 4100);
    if (w->gfx) DrawSpriteAllocatedTiles(sx, sy, w->gfx, w->tiles, w->palette, nullptr, flags, depth);
    if (w->flags & BTL_PRIZE_FLAG_IN_AIR) {
        WorldToScreen(&sx, &sy, w->x, w->y, w->groundZ);
        // The card's depth is a multiple of 4, so adding 2 gives the shadow a place of its own
        // between this y and the next.
        DrawSprite(sx, sy, w->gfx2, w->tiles, w->palette, nullptr, flags, u16(depth + 2));
    }
}

static void PremireDestroy(void* work) { ReleasePickupGfx(static_cast<PickupMotion*>(work)); }

extern const TaskDesc gTaskDescBtlPremire = {"task_btl_premire", PremireInit,    PremireUpdate,
                                             PremireDraw,        PremireDestroy, sizeof(BtlPremireWork)};
