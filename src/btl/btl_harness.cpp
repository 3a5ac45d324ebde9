// Test-harness commands that put a running battle into a prepared state: the
// player's hit points as a share of its maximum, the EXP counter showing a
// number, and the battle's end with or without a level-up.
#include "btl/btl_harness.h"

#include <cstring>

#include "btl/btl_effect.h"
#include "btl/btl_hud_tasks.h"
#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "game_state.h"
#include "port/port.h"

#define HARNESS_INVINCIBLE_FRAMES 3000
#define HARNESS_EXP_MODULO 100000u

int BtlHarnessHudHp(int arg) {
    if (!gBtlWork || !gBtlWork->actor) return 0;
    if (u32(arg) > 100) return 0;
    BtlObj* player = gBtlWork->actor.get();
    s32 hp = arg * player->maxHp / 100;
    player->hp = s16(hp < 1 ? 1 : hp);
    player->invincibleTimer = HARNESS_INVINCIBLE_FRAMES;
    PortLog("harness: hudhp %d/%d", player->hp, player->maxHp);
    return 1;
}

static BtlExpWork* FindOrCreateExpCounter() {
    TaskPool* pool = &gBtlWork->taskPools[BTL_POOL_HUD];
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &gTaskDescBtlExp) return static_cast<BtlExpWork*>(t->work.get());
    Task* t = TaskCreate(pool, &gTaskDescBtlExp, nullptr);
    return t ? static_cast<BtlExpWork*>(t->work.get()) : nullptr;
}

int BtlHarnessExpText(const char* name, int arg) {
    if (!gBtlWork) return 0;
    BtlExpWork* w = FindOrCreateExpCounter();
    if (!w) return 0;
    const PlayerProgression& p = gGameState.progression;
    const u32 value = u32(arg) % HARNESS_EXP_MODULO;
    w->level = strcmp(name, "textlevel") == 0 ? u8(p.level - 1) : p.level;
    w->lastExp = p.exp;
    w->timer = 0;
    w->state = BTL_EXP_STATE_GAIN;
    w->gfx = BtlExpNextLevelFrame();
    BtlExpSetNumber(w, value);
    PortLog("harness: %s %d", name, int(value));
    return 1;
}

int BtlHarnessEnd(int levelUp) {
    BtlWork* b = gBtlWork;
    if (!b) return 0;
    PlayerProgression& p = gGameState.progression;
    p.maxHp = 80;
    p.cp = 275;
    p.levelMilestone = 0;
    b->pendingLevelUps = levelUp ? 1 : 0;
    b->phase = BTL_PHASE_END;
    b->phaseStep = 0;
    b->prizeCount = 0;
    b->hitStop = 0x7FFF;
    b->flags |= BTL_FLAG_BGFX_FROZEN;
    // A frozen effect never ends by itself, and the end waits for none to run.
    if (BgFx* fx = BgFxGet()) {
        fx->flags &= u16(~BGFX_FLAG_ACTIVE);
        fx->update = nullptr;
    }
    return 1;
}
