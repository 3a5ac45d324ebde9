// Stand-ins for what the player actor calls of parts built elsewhere: the
// cards' move resolution (the first card's own move), the lock-on's new
// target (none), the shadow and status
// icon (nothing shown, but it keeps the bad status's clock), the level-up
// spark (none), and friend and summon
// tasks that set the side's summon flag and leave on the next frame. Weak;
// each owner's definition replaces its entry.
#include "btl/btl_neighbours.h"
#include "card/card_battle.h"
#include "card/card_def.h"

#define WEAK __attribute__((weak))

WEAK s32 ResolveActiveCardsMove(s32* out) {
    for (int i = 0; i < 6; i++) out[i] = -1;
    const CardBattleState* s = gCardBattleState;
    if (!s || s->activeCardCount == 0 || !s->activeCards[0] || !s->activeCards[0]->cardDef) return -1;
    out[0] = s32(s->activeCards[0]->cardDef->move);
    return out[0];
}

WEAK s32 ResolveLinkActiveCardsMove(s32* out, s32) { return ResolveActiveCardsMove(out); }

static u8 StandInEnds(void*, Task*) { return 0; }
WEAK extern const TaskDesc gTaskDescBtlShadow = {"task_btl_shadow", nullptr, StandInEnds, nullptr, nullptr, 0};

// The status clock: the body's timer runs down and the status ends with it.
struct BadStatusStandIn {
    GbaPtr<BtlObj> body;
};
static void BadStatusInit(void* work, const void* arg) {
    static_cast<BadStatusStandIn*>(work)->body = static_cast<BtlObj*>(const_cast<void*>(arg));
}
static u8 BadStatusUpdate(void* work, Task*) {
    BtlObj* body = static_cast<BadStatusStandIn*>(work)->body;
    if (!body || body->badStatus == BAD_STATUS_NONE) return 1;
    if (body->badStatusTimer-- <= 1) body->badStatus = BAD_STATUS_NONE;
    return 1;
}
WEAK extern const TaskDesc gTaskDescBtlBadstatus = {"task_btl_badstatus", BadStatusInit, BadStatusUpdate, nullptr,
                                                    nullptr, sizeof(BadStatusStandIn)};

WEAK u8 CreateLevelUpEffectTask(BtlObj*, TaskPool*) { return 0; }

// The lock-on keeps its target.
WEAK void SelectLockonTarget() {}

// A friend or summon that is there for one frame.
struct SummonStandIn {
    u8 mainSide;
    u8 frames;
};
static BtlWork* SummonSide(const SummonStandIn* w) { return w->mainSide ? gBtlWork : gDorranBtlWork; }
static void SummonInit(void* work, const void* arg) {
    SummonStandIn* w = static_cast<SummonStandIn*>(work);
    w->mainSide = arg ? static_cast<const u8*>(arg)[2] : 1;  // u16 tier, u8 side
    w->frames = 0;
    if (BtlWork* side = SummonSide(w)) side->flags |= BTL_FLAG_SUMMON_ACTIVE;
}
static u8 SummonUpdate(void* work, Task*) {
    SummonStandIn* w = static_cast<SummonStandIn*>(work);
    return ++w->frames < 2;
}
static void SummonDestroy(void* work) {
    if (BtlWork* side = SummonSide(static_cast<SummonStandIn*>(work))) side->flags &= ~BTL_FLAG_SUMMON_ACTIVE;
}
#define SUMMON_STANDIN(desc, name) \
    WEAK extern const TaskDesc desc = {name, SummonInit, SummonUpdate, nullptr, SummonDestroy, sizeof(SummonStandIn)}
SUMMON_STANDIN(gTaskDescFrdQuillan, "task_frd_quillan");
SUMMON_STANDIN(gTaskDescFrdTumbrel, "task_frd_tumbrel");
SUMMON_STANDIN(gTaskDescFrdRashadel, "task_frd_rashadel");
SUMMON_STANDIN(gTaskDescFrdLirienne, "task_frd_lirienne");
SUMMON_STANDIN(gTaskDescFrdGrimsby, "task_frd_grimsby");
SUMMON_STANDIN(gTaskDescFrdLark, "task_frd_lark");
SUMMON_STANDIN(gTaskDescFrdGrawl, "task_frd_grawl");
SUMMON_STANDIN(gTaskDescSmnFawnlet, "task_smn_fawnlet");
SUMMON_STANDIN(gTaskDescSmnFiz, "task_smn_fiz");
SUMMON_STANDIN(gTaskDescSmnEmberlin, "task_smn_emberlin");
SUMMON_STANDIN(gTaskDescSmnMahrex, "task_smn_mahrex");
SUMMON_STANDIN(gTaskDescSmnDjarro, "task_smn_djarro");
SUMMON_STANDIN(gTaskDescSmnFlapwing, "task_smn_flapwing");
SUMMON_STANDIN(gTaskDescSmnRavik, "task_smn_ravik");
