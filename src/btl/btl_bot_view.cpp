// What the platform's developer aids see of a battle: the automatic player's
// view (the player's body, its card ring, the nearest living body, with how
// high that body's floor stands over the player's, and a prize card on the
// floor), and the scripted use of the battle's gimmick.
#include "btl/btl_bot_view.h"

#include "btl/btl_collider.h"
#include "btl/btl_effect.h"
#include "btl/btl_obj.h"
#include "btl/btl_phase.h"
#include "btl/btl_work.h"
#include "card/card_battle.h"
#include "card/card_def.h"
#include "card/level_up.h"
#include "card/map_card.h"
#include "game_state.h"
#include "main.h"
#include "player_progression.h"
#include "records/battle_work.h"
#include "port/harness.h"
#include "port/port.h"

namespace {

constexpr s32 kStandSlack = 2 << 8;  // a body this close above its floor stands on it
constexpr u32 BATTLE_PIT = 152;      // the pit-lurker's, over a floor that hurts
// The battle flag the pit's boss sets while its floor is harmless (its bit serves others elsewhere).
constexpr u64 kPitFloorSafe = BTL_FLAG_BONUS_CONDITION;

int Abs(int v) { return v < 0 ? -v : v; }

struct {
    s32 x, y, z;
    u32 frame;
    bool seen;
} sPrize;

// Ring places of the shown cards: the one R turns to, the selected one, the
// one L turns to.
enum { RING_PREV, RING_SELECTED, RING_NEXT };

bool IsPlayable(const CardDisplayWork* d) {
    constexpr u32 kNotACard = CARD_DISP_FLAG_RELOAD_CARD | CARD_DISP_FLAG_NO_CARD;
    return d->cardDef.get() && !(d->flags & kNotACard);
}

// The card's face shows the cure spell.
constexpr u16 kCureKind = 21;
bool IsCure(const CardDef* def) {
    return def && def->category == CARD_CATEGORY_MAGIC && !(def->flags & CARD_DEF_FLAG_SUMMON) &&
           def->kind == kCureKind;
}

// The player's ring as it shows: the selected card and the cards beside it,
// with the values printed on them.
void FillRing(PortBotBattle* out) {
    const CardDisplayWork* d = sKeldanSelectedCard;
    if (!d) return;
    if (d->flags & CARD_DISP_FLAG_RELOAD_CARD)
        out->ringCard = d->flags & CARD_DISP_FLAG_RELOAD_DONE ? PORT_BOT_RING_RELOADED : PORT_BOT_RING_RELOAD;
    else if (IsPlayable(d))
        out->ringCard = PORT_BOT_RING_CARD;
    if (out->ringCard == PORT_BOT_RING_CARD) {
        out->ringValue = d->value;
        out->ringAttack = d->cardDef.get()->category == CARD_CATEGORY_ATTACK;
        if (out->ringAttack) out->ringKind = d->cardDef.get()->kind;
        out->ringCure = IsCure(d->cardDef.get());
    }
    const ListPool* ring = d->args.pool.get();
    if (!ring) return;
    for (const CardDisplayWork* o = static_cast<const CardDisplayWork*>(ListPoolFirst(ring)); o;
         o = static_cast<const CardDisplayWork*>(ListPoolNext(&o->node))) {
        if (o == d || !IsPlayable(o)) continue;
        out->ringOthers++;
        // A card on its way out of the ring (played, stocked, removed) holds no place.
        const bool leaving = o->command == CARD_DISP_COMMAND_PLAY || o->command == CARD_DISP_COMMAND_STOCK ||
                             o->command == CARD_DISP_COMMAND_REMOVE;
        const CardDef* def = o->cardDef.get();
        const int kind = def->category == CARD_CATEGORY_ATTACK ? def->kind : -1;
        if (!leaving && o->ringIndex == RING_NEXT)
            out->nextValue = o->value, out->nextKind = kind, out->nextCure = IsCure(def);
        if (!leaving && o->ringIndex == RING_PREV)
            out->prevValue = o->value, out->prevKind = kind, out->prevCure = IsCure(def);
    }
}

// The player's stock: its cards, their sum and their weapon kind; and
// whether it knows the sleights of three weapon cards of one kind.
constexpr u32 kWeaponSleightStock = 0, kBlastSleightStock = 2;
constexpr int kKindsDiffer = -2;
void FillStock(PortBotBattle* out) {
    out->weaponSleight = IsStockLearned(kWeaponSleightStock) != 0;
    out->blastSleight = IsStockLearned(kBlastSleightStock) != 0;
    const CardBattleState* s = gCardBattleState;
    if (!s) return;
    for (int i = 0; i < s->keldanStockedCount && i < 3; i++) {
        const CardDisplayWork* d = s->keldanStockedCards[i].get();
        if (!d) continue;
        const CardDef* def = d->cardDef.get();
        const int kind = def && def->category == CARD_CATEGORY_ATTACK ? def->kind : kKindsDiffer;
        out->stockKind = out->stockCount == 0 || out->stockKind == kind ? kind : kKindsDiffer;
        out->stockCount++, out->stockValue += d->value;
    }
}

// Whether the deck's cards not lost for the battle hold three weapon cards
// of one kind whose values add up to at least the blast's 20.
constexpr int kWeaponKinds = 17, kBlastSum = 20;
bool BlastDeck(const CardSlot* slots, int count) {
    int top[kWeaponKinds][3] = {};
    for (int i = 0; slots && i < count; i++) {
        if (slots[i].cardId >= CARD_ID_RELOAD || slots[i].removed) continue;
        const CardDef* def = GetCardDef(u16(slots[i].cardId));
        if (!def || def->category != CARD_CATEGORY_ATTACK || def->kind >= kWeaponKinds) continue;
        int* t = top[def->kind];
        int value = def->value;
        for (int k = 0; k < 3; k++)
            if (value > t[k]) {
                const int was = t[k];
                t[k] = value, value = was;
            }
    }
    for (const auto& t : top)
        if (t[0] + t[1] + t[2] >= kBlastSum) return true;
    return false;
}

// The level-up choice while it takes keys: its rows show which stats rise
// and whether a sleight can be learned.
constexpr u8 kLevelUpSleightRow = 2;
void FillLevelUp(const BtlWork* w, PortBotBattle* out) {
    const Task* t = w->task.get();
    if (!t || !IsTaskActiveNamed(t, gTaskDescLevelUp.name)) return;
    const LevelUpWork* lw = static_cast<const LevelUpWork*>(t->work.get());
    if (!lw || lw->state != LEVEL_UP_STATE_SELECT) return;
    out->levelUpRow = lw->cursor;
    out->levelUpSleight = !(gGameState.flags & GAME_FLAG_DORRAN) && IsLevelUpRowAvailable(kLevelUpSleightRow);
    out->levelUpMaxHp = gGameState.progression.maxHp;
}

// The other side's card in play, as the card over its body shows it, and
// since when (a card not seen on the last frame is a new one).
struct {
    u32 since, last;
    bool seen;
} sEnemyCard;
void FillEnemyCard(const BtlWork* w, PortBotBattle* out) {
    if (!gCardBattleState || !(w->flags & BTL_FLAG_CARD_ACTIVE) || w->keldanOwnsPlay) return;
    out->enemyCard = 1;
    out->enemyValue = gCardBattleState->activeValue;
    if (!sEnemyCard.seen || gFrameCounter - sEnemyCard.last > 1) sEnemyCard.since = gFrameCounter;
    sEnemyCard.last = gFrameCounter;
    sEnemyCard.seen = true;
    out->enemyCardFrames = int(gFrameCounter - sEnemyCard.since);
}

// A break as a person sees it: the other side's card in play on one frame,
// the player's own in its place on the next (a tie leaves none in play).
struct {
    u32 lastTheirs, brokeAt;
    bool seenTheirs, broke;
} sBreak;
void FillBreak(const BtlWork* w, PortBotBattle* out) {
    const bool ours = gCardBattleState && (w->flags & BTL_FLAG_CARD_ACTIVE) && w->keldanOwnsPlay;
    if (out->enemyCard) {
        sBreak.lastTheirs = gFrameCounter, sBreak.seenTheirs = true;
    } else if (ours && sBreak.seenTheirs && gFrameCounter - sBreak.lastTheirs == 1) {
        sBreak.brokeAt = gFrameCounter, sBreak.broke = true;
    }
    out->brokeFrames = sBreak.broke ? int(gFrameCounter - sBreak.brokeAt) : -1;
}

// The pit's floor that hurts while the boss's fight runs, and the platforms
// over it a person sees afloat (one under the surface is no floor).
void FillHurtingFloor(const BtlWork* w, const BtlObj* player, PortBotBattle* out) {
    if (w->battleId != BATTLE_PIT || (w->flags & kPitFloorSafe)) return;
    out->floorHurts = 1;
    out->onPlatform = w->platform.get() != nullptr;
    out->airborne = !out->onPlatform && player->z < -kStandSlack;
    out->onHurtingFloor = !out->onPlatform && !out->airborne;
    ListPool* pool = ColliderGetPool(COLLIDER_TYPE_PLATFORM);
    for (const Collider* c = static_cast<const Collider*>(ListPoolFirst(pool)); c && out->platformCount < 4;
         c = static_cast<const Collider*>(ListPoolNext(&c->node))) {
        if (c->type != COLLIDER_TYPE_PLATFORM || (c->node.flags & LIST_NODE_SKIP) || c->height <= 0) continue;
        out->platformDx[out->platformCount] = (c->x - player->x) >> 8;
        out->platformDy[out->platformCount] = (c->y / 2 - player->y) >> 8;
        out->platformCount++;
    }
}

// The wave on the floor, as a person sees it run or gather.
void FillWave(int px, int py, PortBotBattle* out) {
    s32 x, y;
    bool right;
    int in = 0;
    if (!BgFxVeyradWaveAt(&x, &y, &right) && !BgFxVeyradWaveGathering(&x, &y, &right, &in)) return;
    out->waveIn = in;
    out->wave = 1;
    out->waveDx = (x >> 8) - px, out->waveDy = (y >> 8) - py;
    out->waveRight = right;
}

// The three-body boss's battle: the colliders a body stands on or is stopped
// by (its hand while it strikes the floor, the platform its card calls up),
// as the pit's platforms are seen.
constexpr u32 BATTLE_THREE_BODY = 154;
constexpr s32 kPlateHeight = 8 << 8;  // a collider this thin is a plate to ride, not a body in the way
void FillStandables(const BtlWork* w, const BtlObj* player, PortBotBattle* out) {
    if (w->battleId != BATTLE_THREE_BODY) return;
    out->onPlatform = w->platform.get() != nullptr;
    out->airborne = !out->onPlatform && player->z < -kStandSlack;
    ListPool* pool = ColliderGetPool(COLLIDER_TYPE_PLATFORM);
    for (const Collider* c = static_cast<const Collider*>(ListPoolFirst(pool)); c && out->platformCount < 4;
         c = static_cast<const Collider*>(ListPoolNext(&c->node))) {
        if (c->type != COLLIDER_TYPE_PLATFORM || (c->node.flags & LIST_NODE_SKIP) || c->height <= 0) continue;
        const int dx = (c->x - player->x) >> 8, dy = (c->y / 2 - player->y) >> 8;
        if (c->height <= kPlateHeight) {
            out->hasLift = 1, out->liftDx = dx, out->liftDy = dy;
            continue;
        }
        out->platformDx[out->platformCount] = dx;
        out->platformDy[out->platformCount] = dy;
        out->platformCount++;
    }
}

// How that body moved since the last frame, as a person sees a fire come.
struct {
    const BtlObj* body;
    s32 x, y;
    u32 frame;
} sMinion;
void FillMinionMotion(const BtlObj* o, PortBotBattle* out) {
    if (o && sMinion.body == o && gFrameCounter - sMinion.frame == 1)
        out->minionVx = o->x - sMinion.x, out->minionVy = o->y - sMinion.y;
    sMinion = {o, o ? o->x : 0, o ? o->y : 0, gFrameCounter};
}

}  // namespace

void BtlBotPrizeAt(s32 x, s32 y, s32 z) { sPrize = {x, y, z, gFrameCounter, true}; }

void BtlBotBattle(PortBotBattle* out) {
    *out = {};
    const BtlWork* w = gBtlWork;
    if (!w) return;
    out->inBattle = 1;
    out->tutorial = (w->flags & BTL_FLAG_TUTORIAL) != 0;
    out->boss = (w->flags & (BTL_FLAG_BOSS_BATTLE | BTL_FLAG_HUM_BATTLE)) != 0;
    out->humanoid = (w->flags & BTL_FLAG_HUM_BATTLE) != 0;
    out->battleId = w->battleId;
    out->gauge = w->battleId == BATTLE_HUNDRED_FOES;
    FillLevelUp(w, out);
    const BtlObj* player = w->actor;
    if (!player) return;
    out->hasActor = 1;
    out->hp = player->hp, out->maxHp = player->maxHp;
    FillRing(out);
    FillEnemyCard(w, out);
    FillBreak(w, out);
    FillStock(out);
    if (const CardBattleWork* side = gCardBattleState ? gCardBattleState->keldanWork.get() : nullptr) {
        const CardSlot* slots = side->slots[0].get();
        for (int i = 0; slots && i < side->slotCounts[0]; i++)
            if (slots[i].cardId < CARD_ID_RELOAD && !slots[i].removed) out->deckCards++;
        out->blastDeck = BlastDeck(slots, side->slotCounts[0]);
    }
    FillHurtingFloor(w, player, out);
    FillStandables(w, player, out);
    const int px = player->x >> 8, py = player->y >> 8;
    out->actorX = px;
    out->roomUp = py - w->yMin, out->roomDown = w->yMax - py;
    FillWave(px, py, out);
    if (sPrize.seen && gFrameCounter - sPrize.frame <= 1) {
        out->hasPrize = 1;
        out->prizeDx = (sPrize.x >> 8) - px;
        out->prizeDy = (sPrize.y >> 8) - py;
        out->prizeRise = (player->groundZ - sPrize.z) >> 8;
    }
    // The nearest body, the nearest that can be hit (the first of equals) and
    // the one of the most hit points.
    int best = 0, bestHittable = 0, mostHp = 0;
    for (const BtlObj* o = static_cast<const BtlObj*>(ListPoolFirst(&w->pool)); o;
         o = static_cast<const BtlObj*>(ListPoolNext(&o->node))) {
        if (o->hp <= 0) continue;
        const int dx = (o->x >> 8) - px, dy = (o->y >> 8) - py;
        const int d = Abs(dx) + Abs(dy);
        const int rise = o->z >= o->groundZ - kStandSlack ? (player->groundZ - o->groundZ) >> 8 : 0;
        if (!out->hasTarget || d < best) {
            out->hasTarget = 1;
            out->dx = dx, out->dy = dy, out->rise = rise;
            best = d;
        }
        if (!(o->flags & BTLOBJ_FLAG_UNHITTABLE) && (!out->hasHittable || d < bestHittable)) {
            out->hasHittable = 1;
            out->hittableDx = dx, out->hittableDy = dy, out->hittableRise = rise;
            bestHittable = d;
        }
        if (o->maxHp > mostHp) {
            out->hasMain = 1;
            out->mainDx = dx, out->mainDy = dy;
            mostHp = o->maxHp;
        }
    }
    // The summoned bodies, and the nearest other body that can be hit.
    int bestMinion = 0, bestBig = 0;
    const BtlObj* minion = nullptr;
    for (const BtlObj* o = static_cast<const BtlObj*>(ListPoolFirst(&w->pool)); o;
         o = static_cast<const BtlObj*>(ListPoolNext(&o->node))) {
        if (o->hp <= 0 || (o->flags & BTLOBJ_FLAG_UNHITTABLE)) continue;
        const int dx = (o->x >> 8) - px, dy = (o->y >> 8) - py;
        const int d = Abs(dx) + Abs(dy);
        if (o->maxHp * 4 >= mostHp) {
            if (!out->hasBig || d < bestBig) out->hasBig = 1, out->bigDx = dx, bestBig = d;
            continue;
        }
        if (out->hasMinion && d >= bestMinion) continue;
        out->hasMinion = 1;
        out->minionDx = dx, out->minionDy = dy;
        out->lockedOnMinion = w->actor2.get() == o;
        bestMinion = d;
        minion = o;
    }
    FillMinionMotion(minion, out);
}

void BtlGimmickUsed(int index) {
    if (!gBtlWork || index < 0) return;
    SetGimmickFlag(u8(index));
    if (PortHarnessTraceBattle()) PortLog("trace: frame %u gimmick %d used", unsigned(gFrameCounter), index);
}
